/*
 * Declares the fields of each database record type per file version, and reads the nested lists
 * and version fixes that field lists alone do not cover. RegisterFields(v) adds fields in file
 * order, gated on version, so fields absent from old files are not read. Records with sub-lists
 * handle the inherited fields first, then a counted list. After reading, old files get fixed
 * values: flag words cleared, flight animations filled in, and effect parameters set to defaults.
 */
#include "data/DatabaseRecords.hpp"

#include "core/Text.hpp"

namespace {
// Files before version 153 carry no meaningful flag word.
void ClearOldFlags(int& flags, int version) {
  if (version < 153) flags = 0;
}
}  // namespace

void AnimeFrame::RegisterFields(int) {
  ClearFields();
  AddField(nCell, "cell");
  AddField(nDuration, "duration");
  AddField(nLoop, "loop");
}

void Anime::RegisterFields(int v) {
  ClearFields();
  AddString(name, "name");
  // Files before version 55 hold only the name; the three values are not read from them.
  if (v >= 55) {
    AddField(nValueA, "valueA");
    AddField(nValueB, "valueB");
    AddField(nValueC, "valueC");
  }
}

// Reads the registered fields, then the frame list; false if either fails.
bool Anime::ReadRecord(RecordReader& in) { return cRecord::ReadRecord(in) && ReadCountedList(in, frames); }

void Anime::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  WriteCountedList(out, frames);
}

namespace {
const std::string& FlightName() {
  static const std::string s = Utf8ToSjis("飛行");
  return s;
}
const std::string& FlightMoveName() {
  static const std::string s = Utf8ToSjis("飛行移動");
  return s;
}
}  // namespace

AnimeSet::AnimeSet() : anims(4) {
  // A new set starts with four animations: standing, walking, flight and flight movement, as
  // Shift_JIS names converted once into statics.
  static const std::string stand = Utf8ToSjis("立ち"), walk = Utf8ToSjis("立ち移動");
  anims[0].name = stand;
  anims[1].name = walk;
  anims[2].name = FlightName();
  anims[3].name = FlightMoveName();
}

void AnimeSet::RegisterFields(int v) {
  ClearFields();
  AddString(name, "name");
  AddField(nInvincibleColumn, "invincibleColumn");
  AddField(nBlockColumn, "blockColumn");
  if (v >= 119) AddField(nFlightColumn, "flightColumn");
}

bool AnimeSet::ReadRecord(RecordReader& in) {
  if (!cRecord::ReadRecord(in) || !ReadCountedList(in, anims)) return false;
  // Sets from before version 128 end with exactly four animations, the last two renamed for
  // flight, whatever count the file held.
  if (in.Version() < 128) {
    anims.resize(4);
    anims[2].name = FlightName();
    anims[3].name = FlightMoveName();
  }
  return true;
}

void AnimeSet::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  WriteCountedList(out, anims);
}

void CharaExcEntry::RegisterFields(int v) {
  ClearFields();
  AddString(name, "name");
  // The flags field is read from version 152; ClearOldFlags still zeroes it below 153.
  if (v > 151) AddField(dwFlags, "flags");
  AddString(file, "file");
  if (v >= 172) {
    AddField(nUnreadA, "unreadA");
    AddField(nUnreadB, "unreadB");
  }
}

bool CharaExcEntry::ReadRecord(RecordReader& in) {
  if (!cRecord::ReadRecord(in)) return false;
  ClearOldFlags(dwFlags, in.Version());
  return true;
}

void SwordFrame::RegisterFields(int v) {
  ClearFields();
  AddField(nOffsetX, "offsetX");
  AddField(nOffsetY, "offsetY");
  // The mirror fields are present from version 138.
  if (v > 137) {
    AddField(nMirrorX, "mirrorX");
    AddField(nMirrorY, "mirrorY");
  }
  AddField(nPlacement, "placement");
  AddField(nPictureX, "pictureX");
  AddField(nPictureY, "pictureY");
  AddField(nWidth, "width");
  AddField(nHeight, "height");
  AddField(nDuration, "duration");
}

void SwordType::RegisterFields(int v) {
  ClearFields();
  AddString(name, "name");
  if (v > 150) AddField(dwFlags, "flags");
  AddString(file1, "file1");
  AddString(file2, "file2");
}

bool SwordType::ReadRecord(RecordReader& in) {
  if (!cRecord::ReadRecord(in) || !ReadCountedList(in, frames)) return false;
  ClearOldFlags(dwFlags, in.Version());
  return true;
}

void SwordType::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  WriteCountedList(out, frames);
}

void EffectFrame::RegisterFields(int) {
  ClearFields();
  AddField(nCell, "cell");
  AddField(nDuration, "duration");
}

void EffectEntry::RegisterFields(int v) {
  ClearFields();
  AddString(name, "name");
  if (v > 150) AddField(dwFlags, "flags");
  AddString(file, "file");
  AddField(nCellWidth, "cellWidth");
  AddField(nCellHeight, "cellHeight");
  AddField(bSized, "sized");
}

bool EffectEntry::ReadRecord(RecordReader& in) {
  if (!cRecord::ReadRecord(in) || !ReadCountedList(in, frames)) return false;
  ClearOldFlags(dwFlags, in.Version());
  return true;
}

void EffectEntry::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  WriteCountedList(out, frames);
}

void EffectParams::RegisterFields(int) {
  ClearFields();
  AddString(name, "name");
  AddField(nKind, "kind");
  static const char* const kNames[5] = {"param1", "param2", "param3", "param4", "param5"};
  // Five parameters, registered as param1 to param5 for every version.
  for (int i = 0; i < 5; ++i) AddField(nParam[i], kNames[i]);
}

// Files of version 510 or older lack the parameters that later versions added
// to some kinds; those take the kind's default.
bool CharaEffect::ReadRecord(RecordReader& in) {
  if (!cRecord::ReadRecord(in)) return false;
  if (in.Version() <= 510) {
    // For version 510 or older, kinds 4 and 5 get 2 in the fifth parameter and kind 10 gets 2 in
    // the fourth.
    if (nKind == 4 || nKind == 5) nParam[4] = 2;
    if (nKind == 10) nParam[3] = 2;
  }
  return true;
}

bool ScrEffect::ReadRecord(RecordReader& in) {
  if (!cRecord::ReadRecord(in)) return false;
  if (in.Version() <= 510) {
    // For version 510 or older, kind 6 gets 8 and kind 7 gets 10 in the fifth parameter; kind 10
    // gets 8 in the fourth.
    if (nKind == 6) nParam[4] = 8;
    if (nKind == 7) nParam[4] = 10;
    if (nKind == 10) nParam[3] = 8;
  }
  return true;
}

void FileEntry::RegisterFields(int v) {
  ClearFields();
  AddString(name, "name");
  if (v > 150) AddField(dwFlags, "flags");
  AddString(file, "file");
}

bool FileEntry::ReadRecord(RecordReader& in) {
  if (!cRecord::ReadRecord(in)) return false;
  ClearOldFlags(dwFlags, in.Version());
  return true;
}

void BgmEntry::RegisterFields(int v) {
  FileEntry::RegisterFields(v);
  // playParam follows the FileEntry fields and is present from version 814.
  if (v >= 814) AddField(nPlayParam, "playParam");
}
