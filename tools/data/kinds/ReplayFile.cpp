// user_data\rpl4\*.rpl4_*: replays. The stage in the stage JSON form, the
// replay's seed and pad streams, and the play record as saves show it.
#include "ProgressJson.hpp"
#include "StageDump.hpp"

#include "../Kinds.hpp"
#include "stage/Replay.hpp"
#include "stage/StageJson.hpp"

namespace {

json ReplayToJson(const cReplay& r) {
  return {{"seed", r.nSeed},
          {"directionValues", ArrayToJson(r.dir.values)},
          {"buttonValues", ArrayToJson(r.buttons.values)},
          {"directionRuns", ArrayToJson(r.dir.runs)},
          {"buttonRuns", ArrayToJson(r.buttons.runs)}};
}

void ReplayFromJson(cReplay& r, const json& j) {
  const std::string where = "replay";
  r.nSeed = Member(j, "seed", where).get<std::int32_t>();
  r.dir.values = ArrayFromJson<std::int16_t>(Member(j, "directionValues", where), where + ".directionValues");
  r.buttons.values = ArrayFromJson<std::int16_t>(Member(j, "buttonValues", where), where + ".buttonValues");
  r.dir.runs = ArrayFromJson<std::int32_t>(Member(j, "directionRuns", where), where + ".directionRuns");
  r.buttons.runs = ArrayFromJson<std::int32_t>(Member(j, "buttonRuns", where), where + ".buttonRuns");
}

json DumpReplay(const std::string& bytes, const std::string& file, const DumpMode& mode) {
  auto in = OpenForDump(bytes, file, mode, EndRule::kWholeFile);
  ReplayFile replay;
  cCommonPalette common;
  ReadReplayBody(*in, replay, StageDumpContext(in->Version(), mode, common));
  ThrowIfFailed(*in, file);
  json j = FileHeaderJson("Replay", in->Version());
  j["stage"] = StageToJson(replay.stage);
  j["replay"] = ReplayToJson(replay.replay);
  // Files of version 172 and older hold no play record.
  if (replay.bHasProgress) j["progress"] = ProgressToJson(replay.progress);
  AddTrailing(*in, j);
  return j;
}

// A current file always holds a play record: one the JSON does not give is a
// new one.
std::string BuildReplay(const json& j) {
  ReplayFile replay;
  try {
    StageFromJson(Member(j, "stage", "file"), replay.stage);
  } catch (const StageJsonError& e) {
    throw DataError(e.what());
  }
  ReplayFromJson(replay.replay, Member(j, "replay", "file"));
  if (j.contains("progress")) ProgressFromJson(replay.progress, j["progress"], "progress");
  RecordWriter out = OpenForBuild();
  WriteReplayBody(out, replay);
  AppendTrailing(j, out);
  return out.Bytes();
}

const bool registered = RegisterKind(
    {"Replay", [](const std::string& n) { return n.find(".rpl4_") != std::string::npos; }, DumpReplay, BuildReplay});

}  // namespace
