#pragma once
// The record kinds of the ten database files. Every kind's first registered
// item is its name text; the registration follows the file versions that hold
// each item. Names passed to AddField/AddString are what the data tool shows.
#include <string>
#include <vector>

#include "data/Record.hpp"

struct AnimeFrame : cRecord {
  int nCell = 0;
  int nDuration = 0;  // in steps of 6 game frames
  int nLoop = 0;      // non-zero: the loop restarts here
  void RegisterFields(int version) override;
};

struct Anime : cRecord {
  std::string name;
  std::int16_t nValueA = 0;
  std::uint8_t nValueB = 0;
  std::int16_t nValueC = 0;
  std::vector<AnimeFrame> frames;
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;
};

struct AnimeSet : cRecord {
  std::string name;
  int nInvincibleColumn = 4;
  int nBlockColumn = 8;
  int nFlightColumn = 0;
  std::vector<Anime> anims;
  AnimeSet();
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;
};

struct CharaExcEntry : cRecord {
  std::string name;
  int dwFlags = 0;
  std::string file;
  int nUnreadA = 0, nUnreadB = 0;  // stored, never read by the player
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
};

struct SwordFrame : cRecord {
  int nOffsetX = 0, nOffsetY = 0;
  int nMirrorX = 0, nMirrorY = 0;
  int nPlacement = 0;  // 0 in front of the owner, 1 behind, 2 above, 3 below
  int nPictureX = 0, nPictureY = 0;
  int nWidth = 0, nHeight = 0;
  int nDuration = 0;  // tenths of a second
  void RegisterFields(int version) override;
};

struct SwordType : cRecord {
  std::string name;
  int dwFlags = 0;
  std::string file1, file2;
  std::vector<SwordFrame> frames;
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;
};

struct EffectFrame : cRecord {
  int nCell = 0;
  int nDuration = 0;  // in steps of 6 game frames
  void RegisterFields(int version) override;
};

struct EffectEntry : cRecord {
  std::string name;
  int dwFlags = 0;
  std::string file;
  int nCellWidth = 0, nCellHeight = 0;
  int bSized = 0;
  std::vector<EffectFrame> frames;
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;
};

// CharaEffect.dat and ScrEffect.dat: a kind and its five parameters
// (parameter 1 is the run time).
struct EffectParams : cRecord {
  std::string name;
  int nKind = 0;
  int nParam[5] = {0, 0, 0, 0, 0};
  void RegisterFields(int version) override;
};

struct CharaEffect : EffectParams {
  bool ReadRecord(RecordReader& in) override;
};

struct ScrEffect : EffectParams {
  bool ReadRecord(RecordReader& in) override;
};

// Picture.dat and Sound.dat: a name, a flag word and a file name.
struct FileEntry : cRecord {
  std::string name;
  int dwFlags = 0;
  std::string file;
  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
};

struct PictureEntry : FileEntry {};
struct SoundEntry : FileEntry {};

struct BgmEntry : FileEntry {
  int nPlayParam = 100;  // the music volume 0 to 100
  void RegisterFields(int version) override;
};
