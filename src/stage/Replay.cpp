/*
 * Run-length codes each frame's two pad words into value and run pairs, and reads and writes them
 * after the seed field. It also builds and parses replay file bodies: the stage, the replay and,
 * for newer files, the play record. Saving merges the stage in play with the kept copy. Loading
 * reads the whole file, checks the stage's end value for newer versions and finishes the stage
 * load. Only then are the results moved into the caller's objects.
 */
#include "stage/Replay.hpp"

#include <algorithm>

#include "core/FileRead.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"
#include "stage/StageLoad.hpp"

namespace {
constexpr int kFirstVersionWithCheckedEnd = 174;
}  // namespace

void PadStream::Record(std::uint16_t value) {
  const auto v = static_cast<std::int16_t>(value);
  // Recording 3, 3, 3, 5 gives values {3, 5} and runs {3, 1}.
  if (!values.empty() && !runs.empty() && values.back() == v) {
    ++runs.back();
    return;
  }
  values.push_back(v);
  runs.push_back(1);
}

bool PadStream::Play(std::uint16_t& value) {
  // Playback stops at the shorter of values and runs, so surplus entries from a damaged file are
  // not played.
  if (run >= RunCount()) return false;
  value = static_cast<std::uint16_t>(values[run]);
  // A run of 0 or less (a damaged file) is played for one frame.
  if (++used >= runs[run]) {
    ++run;
    used = 0;
  }
  return true;
}

void cReplay::RegisterFields(int) {
  ClearFields();
  AddField(nSeed, "seed");
}

bool cReplay::ReadRecord(RecordReader& in) {
  Clear();
  // On disk the seed fields come first, then both value arrays, then both run arrays; WriteRecord
  // keeps the same order.
  return cRecord::ReadRecord(in) && ReadCountedArray(in, dir.values) && ReadCountedArray(in, buttons.values) &&
         ReadCountedArray(in, dir.runs) && ReadCountedArray(in, buttons.runs);
}

void cReplay::WriteRecord(RecordWriter& out) {
  cRecord::WriteRecord(out);
  WriteCountedArray(out, dir.values);
  WriteCountedArray(out, buttons.values);
  WriteCountedArray(out, dir.runs);
  WriteCountedArray(out, buttons.runs);
}

void cReplay::Clear() {
  // Assigning empty streams also resets the playback position.
  dir = {};
  buttons = {};
}

void cReplay::Rewind() {
  dir.run = buttons.run = 0;
  dir.used = buttons.used = 0;
}

void cReplay::RecordFrame(std::uint16_t dirBits, std::uint16_t buttonBits) {
  dir.Record(dirBits);
  buttons.Record(buttonBits);
}

bool cReplay::PlayFrame(std::uint16_t& dirBits, std::uint16_t& buttonBits) {
  // Either stream running out ends the replay, so the two advance together. Both positions were
  // just checked, so Play's results are not needed.
  if (dir.run >= dir.RunCount() || buttons.run >= buttons.RunCount()) return true;
  dir.Play(dirBits);
  buttons.Play(buttonBits);
  return false;
}

bool ReadReplayBody(RecordReader& in, ReplayFile& file, const StageReadContext& ctxIn) {
  StageReadContext ctx = ctxIn;
  ctx.flow.version = in.Version();
  if (!file.stage.Read(in, ctx)) return false;
  // The stage's end value, which stages of version 174 on must carry.
  if (in.Version() >= kFirstVersionWithCheckedEnd) {
    const std::size_t after = in.Offset();
    std::int32_t end = 0;
    // The stage reader consumed the end value as its last int32. The reader steps back four bytes
    // to compare it with END_MARKER and finishes back at `after`.
    in.Rewind(after - sizeof end);
    if (!in.ReadInt32(end) || end != END_MARKER) {
      in.FailAt("the stage does not end with its end value", after - sizeof end);
      return false;
    }
  }
  if (!file.replay.ReadRecord(in)) {
    in.AddContext("replay");
    return false;
  }
  // Playback starts at the first frame.
  file.replay.Rewind();
  // Files of version 172 and older end after the pad streams.
  file.bHasProgress = in.Version() > kLastReplayVersionWithoutProgress;
  if (file.bHasProgress && !file.progress.ReadRecord(in)) {
    in.AddContext("play record");
    return false;
  }
  return true;
}

void WriteReplayBody(RecordWriter& out, ReplayFile& file) {
  file.stage.WriteRecord(out);
  file.replay.WriteRecord(out);
  if (file.bHasProgress) file.progress.WriteRecord(out);
}

cStage ReplayStageOf(const cStage& inPlay, const cStage& kept) {
  // Palettes and placed objects come from the stage in play; the fields below are taken from the
  // kept copy as loaded.
  cStage s = inPlay;
  s.sText = kept.sText;
  s.s = kept.s;
  s.nTicksPerTenth = kept.nTicksPerTenth;
  s.recordSwitches = kept.recordSwitches;
  s.areas = kept.areas;
  s.backgrounds = kept.backgrounds;
  s.texts = kept.texts;
  return s;
}

bool SaveReplay(const std::string& gamePath, const cReplay& replay, const cStage& inPlay, const cStage& kept,
                const GameProgress& snapshot) {
  ReplayFile file;
  file.stage = ReplayStageOf(inPlay, kept);
  file.replay = replay;
  file.progress = snapshot;
  RecordWriter out = OpenRecordFileWrite();
  WriteReplayBody(out, file);
  return CommitRecordFile(gamePath, out);
}

bool LoadReplay(const std::string& path, cStage& stage, cStage& kept, cReplay& replay, GameProgress& progress) {
  bool newer = false;
  std::string bytes;
  const auto disk = DiskPath(path);
  // `newer` is set when the file's version is newer than this program, so ReportLoadFailure can
  // give that message.
  auto in = disk && ReadWholeFile(*disk, FileKind::Stage, bytes) ? OpenRecordBytes(std::move(bytes), path, &newer)
                                                                  : nullptr;
  if (!in) {
    ReportLoadFailure(path, newer);
    return false;
  }
  in->SetStripCR(true);
  ReplayFile file;
  if (!ReadReplayBody(*in, file, CurrentStageReadContext())) {
    // The read error's detail is reported first. `newer` is false because the header was already
    // accepted.
    ReportReadError(*in);
    ReportLoadFailure(path, false);
    return false;
  }
  // A replay of a stage without a hero cannot be played (reported there).
  if (!FinishStageLoad(file.stage, nullptr, nullptr)) return false;
  // Outputs are overwritten only after every check has passed, so a failure leaves them as they
  // were.
  file.stage.sPath = path;
  file.stage.bLoaded = true;
  stage = std::move(file.stage);
  kept.CopyPlayDataFrom(stage);
  replay = std::move(file.replay);
  // Files without a play record leave `progress` untouched.
  if (file.bHasProgress) progress = std::move(file.progress);
  return true;
}
