#pragma once
// Replays: the pad of every frame of one stage attempt, run-length coded, with
// the seed of the attempt; and the replay file, which holds the stage played,
// the replay and the play record as the attempt began.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameProgress.hpp"
#include "data/Record.hpp"
#include "stage/Stage.hpp"

// "rpl4_" and the file version: the extension of replay files.
constexpr const char* kReplayExtension = "rpl4_828";
constexpr const char* kReplayFolder = "user_data\\rpl4\\";
// Files up to this version hold no play record after the pad streams.
constexpr int kLastReplayVersionWithoutProgress = 172;

// One pad word over the frames: value i held for runs[i] frames, and where
// playback stands in it.
struct PadStream {
  std::vector<std::int16_t> values;
  std::vector<std::int32_t> runs;
  std::size_t run = 0;   // the run playback is in
  std::int64_t used = 0;  // frames of that run already played

  void Record(std::uint16_t value);
  // The word of the next frame; false when the stream is exhausted.
  bool Play(std::uint16_t& value);
  // The runs it holds (a damaged file may give fewer lengths than values).
  std::size_t RunCount() const { return std::min(values.size(), runs.size()); }
};

class cReplay : public cRecord {
 public:
  std::int32_t nSeed = 0;
  PadStream dir;
  PadStream buttons;

  void RegisterFields(int version) override;
  bool ReadRecord(RecordReader& in) override;
  void WriteRecord(RecordWriter& out) override;

  // Empties both streams (the seed stays).
  void Clear();
  // Playback from the first frame again.
  void Rewind();
  void RecordFrame(std::uint16_t dirBits, std::uint16_t buttonBits);
  // The pad words of the next frame; true when the replay has ended (either
  // stream exhausted).
  bool PlayFrame(std::uint16_t& dirBits, std::uint16_t& buttonBits);
  // Nothing worth keeping was played: the direction stream has at most one run.
  bool Empty() const { return dir.RunCount() <= 1; }
};

// The parts of a replay file after its version header.
struct ReplayFile {
  cStage stage;
  cReplay replay;
  GameProgress progress;
  bool bHasProgress = true;  // false for files of version 172 and older
};

// Reads the body of a replay file (the header already read, its version in
// the reader). False when it is damaged: the reader says where.
bool ReadReplayBody(RecordReader& in, ReplayFile& file, const StageReadContext& ctx);
// Writes the body of a current replay file.
void WriteReplayBody(RecordWriter& out, ReplayFile& file);

// The stage a replay stores: the settings, record switches, removal rules,
// background layers and texts of the kept stage (as loaded), the palettes
// and placed objects of the stage in play.
cStage ReplayStageOf(const cStage& inPlay, const cStage& kept);

// Writes a replay file to a game path, atomically. False (reported) when it
// cannot be written.
bool SaveReplay(const std::string& gamePath, const cReplay& replay, const cStage& inPlay, const cStage& kept,
                const GameProgress& snapshot);

// Reads a replay file (a game path or an absolute path) for playback: the
// stage into `stage` and its play data into `kept`, the replay (rewound) and,
// for files of version 173 and later, the play record into `progress`.
// Nothing changes on failure; the reason goes to the report and an error box
// (the newer-version message for a file newer than this program).
bool LoadReplay(const std::string& path, cStage& stage, cStage& kept, cReplay& replay, GameProgress& progress);
