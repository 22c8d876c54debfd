/*
 * Blocks, characters and items are read and written in the same order: the visited fields, the
 * position as two 16-bit values, a counted byte or flag array, the condition list and, for
 * characters and items, the flow list. Each WriteRecord mirrors its Read, so a change to one order
 * must be made to the other. After a read, records from older versions are brought forward:
 * picture numbers of the shifted source move up, and characters get zeroed fields and extra flags.
 * Empty builds palette entry 0 of each kind.
 */
#include "stage/StageRecords.hpp"

#include <algorithm>

namespace {

// Lengths of the zero-filled byte arrays of the empty block and the empty item.
constexpr std::size_t kBlockEmptyBytes = 11;
constexpr std::size_t kItemEmptyBytes = 13;

bool ReadPosition(RecordReader& in, std::int16_t& x, std::int16_t& y) {
  return in.Read(&x, sizeof x) && in.Read(&y, sizeof y);
}

void WritePosition(RecordWriter& out, std::int16_t x, std::int16_t y) {
  out.Write(&x, sizeof x);
  out.Write(&y, sizeof y);
}

// Picture numbers of source kind 3 moved up by one at version 219.
void ShiftPicture(int version, std::int8_t source, std::int16_t& picture) {
  // The result is clamped, so an old picture 119 stays 119 instead of becoming 120.
  if (version < 219 && source == kShiftedPictureSource)
    picture = static_cast<std::int16_t>(std::min(picture + 1, kMaxPictureNumber));
}

// Inserts a set flag at pos (later flags move up) and keeps the list at its
// current length of 37.
void InsertFlag(std::vector<std::uint8_t>& flags, std::size_t pos) {
  // Example: with 37 flags and pos 27, a 1 goes in at 27, old flags 27..35 move to 28..36 and old
  // flag 36 is cut off. A list shorter than pos is zero-padded first.
  if (flags.size() < pos) flags.resize(pos, 0);
  flags.insert(flags.begin() + static_cast<std::ptrdiff_t>(pos), 1);
  flags.resize(kCharaFlagCount, 0);
}

}  // namespace

bool cStageBlock::Read(RecordReader& in, const FlowReadContext& ctx) {
  if (!ReadFields(in) || !ReadPosition(in, x, y) || !ReadCountedArray(in, abBytes) ||
      !ReadRecordList(in, conds, ctx))
    return false;
  ShiftPicture(ctx.version, nPictureSource, nPicture);
  // Load rules clear the hit kind and summon guard of a block with no picture; the file itself is
  // unchanged until written again.
  if (ctx.loadRules && nPicture == 0) {
    nHitKind = 0;
    bSummonGuard = 0;
  }
  return true;
}

void cStageBlock::WriteRecord(RecordWriter& out) {
  WriteFields(out);
  WritePosition(out, x, y);
  WriteCountedArray(out, abBytes);
  WriteRecordList(out, conds);
}

cStageBlock cStageBlock::Empty() {
  cStageBlock b;
  b.nHitKind = 1;
  b.nPassSide = 255;
  b.nPicture = 0;
  b.abBytes.assign(kBlockEmptyBytes, 0);
  return b;
}

bool cStageChara::Read(RecordReader& in, const FlowReadContext& ctx) {
  if (!ReadFields(in) || !ReadPosition(in, x, y) || !in.ReadInt32(nCarriedItem) ||
      !ReadCountedArray(in, abFlags) || !ReadRecordList(in, conds, ctx) || !ReadFlowList(in, flows, ctx))
    return false;
  // Runs after every part is read, because it edits abFlags.
  Upgrade(ctx.version);
  return true;
}

void cStageChara::Upgrade(int v) {
  // v <= 167 and v <= 200 match the visit gates at 168 and 201, so each reset covers the files
  // that lack that field.
  if (v >= kDataVersion) return;
  ShiftPicture(v, nPictureSource, nPicture);
  if (v <= 167) {
    nDefence = 0;
    InsertFlag(abFlags, 27);
  }
  // A version 167 file takes all three inserts; each later insert at a lower position moves the
  // flags inserted before it up by one, so the flag inserted at 27 ends at 29.
  if (v <= 200) {
    nBoxAOption = 0;
    InsertFlag(abFlags, 24);
  }
  if (v < 196) {
    nAppearEffectValue = 0;
    nDeathEffectValue = 0;
  }
  // Files up to 200 had nBoxAOption zeroed above, so this step only changes files of versions 201
  // to 205.
  if (v < 206 && nBoxAOption > 1) ++nBoxAOption;
  if (v < 210) {
    bScrollSync = 0;
    InsertFlag(abFlags, 21);
  }
  if (v < 285) nColourAnim = 1;
}

void cStageChara::WriteRecord(RecordWriter& out) {
  WriteFields(out);
  WritePosition(out, x, y);
  out.WriteInt32(nCarriedItem);
  WriteCountedArray(out, abFlags);
  WriteRecordList(out, conds);
  WriteRecordList(out, flows);
}

// Differs from a new character only in carrying item 0 instead of -1.
cStageChara cStageChara::Empty() {
  cStageChara c;
  c.nCarriedItem = 0;
  return c;
}

bool cStageItem::Read(RecordReader& in, const FlowReadContext& ctx) {
  if (!ReadFields(in) || !ReadPosition(in, x, y) || !ReadCountedArray(in, abBytes) ||
      !ReadRecordList(in, conds, ctx) || !ReadFlowList(in, flows, ctx))
    return false;
  ShiftPicture(ctx.version, nPictureSource, nPicture);
  return true;
}

void cStageItem::WriteRecord(RecordWriter& out) {
  WriteFields(out);
  WritePosition(out, x, y);
  WriteCountedArray(out, abBytes);
  WriteRecordList(out, conds);
  WriteRecordList(out, flows);
}

cStageItem cStageItem::Empty() {
  cStageItem i;
  i.abBytes.assign(kItemEmptyBytes, 0);
  i.nPictureSource = 2;
  i.nPicture = 0;
  i.bShowOnTaker = 1;
  i.nSize = 1;
  i.nZ = 6;
  return i;
}
