// Story slots (StoryNN.dat) and the challenge progress (Challenge.dat).
#include "ProgressJson.hpp"

#include "../Kinds.hpp"
#include "data/GameProgress.hpp"
#include "data/PlayerFiles.hpp"
#include "data/ProjectPaths.hpp"
#include "data/SystemData.hpp"
#include "data/WorldMap.hpp"
#include "flow/FlowReadContext.hpp"
#include "stage/StageInPlay.hpp"
#include "stage/StageJson.hpp"

namespace {
// A kept hero: its five stored ints and the hero's placed character record, in
// the stage JSON form.
json HeroToJson(HeroStock& h) {
  json j = FieldsToJson(h);
  if (auto* chara = dynamic_cast<cStageChara*>(h.chara.get())) j["chara"] = StageCharaToJson(*chara);
  return j;
}

void HeroFromJson(HeroStock& h, const json& j, const std::string& where) {
  FieldsFromJson(h, j, where, {"chara"});
  auto chara = std::make_shared<cStageChara>();
  if (j.contains("chara")) {
    try {
      StageCharaFromJson(j["chara"], *chara, where + ".chara");
    } catch (const StageJsonError& e) {
      throw DataError(e.what());
    }
  }
  h.chara = chara;
}

}  // namespace

json ProgressToJson(GameProgress& p) {
  json j = FieldsToJson(p);
  const auto& t = p.saveTime;
  j["saveTime"] = {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
  j["generalValues"] = ArrayToJson(p.generalValues);
  j["heroStock"] = ListToJson(p.heroStock, HeroToJson);
  j["stageRecords"] = ListToJson(p.stageRecords, PlainToJson<StageRecord>);
  j["challengeRecords"] = ListToJson(p.challengeRecords, PlainToJson<ChallengeRecord>);
  j["switches"] = ArrayToJson(p.switches);
  j["variables"] = ArrayToJson(p.variables);
  return j;
}

void ProgressFromJson(GameProgress& p, const json& j, const std::string& where) {
  FieldsFromJson(p, j, where,
                 {"saveTime", "generalValues", "heroStock", "stageRecords", "challengeRecords", "switches", "variables"});
  auto at = [&](const char* key) { return where + "." + key; };
  if (j.contains("saveTime")) {
    auto t = ArrayFromJson<std::uint16_t>(j["saveTime"], at("saveTime"));
    if (t.size() != 8) throw DataError(at("saveTime") + ": eight values are expected");
    p.saveTime = {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]};
  }
  if (j.contains("generalValues")) p.generalValues = ArrayFromJson<int>(j["generalValues"], at("generalValues"));
  if (j.contains("heroStock")) p.heroStock = ListFromJson<HeroStock>(j["heroStock"], at("heroStock"), HeroFromJson);
  if (j.contains("stageRecords"))
    p.stageRecords = ListFromJson<StageRecord>(j["stageRecords"], at("stageRecords"), PlainFromJson<StageRecord>);
  if (j.contains("challengeRecords"))
    p.challengeRecords =
        ListFromJson<ChallengeRecord>(j["challengeRecords"], at("challengeRecords"), PlainFromJson<ChallengeRecord>);
  if (j.contains("switches")) p.switches = ArrayFromJson<int>(j["switches"], at("switches"));
  if (j.contains("variables")) p.variables = ArrayFromJson<int>(j["variables"], at("variables"));
}

namespace {
// The play normalised as the player does after every read once it has
// started: against the game folder's System.dat (its challenge stage count)
// and its world map (a map position outside the map goes to the map's start).
void NormaliseAsLoaded(GameProgress& p, const DumpMode&) {
  SystemData sys;
  LoadRecordFile(sys, paths::kSystem, FileKind::Database);
  SetProgressLimits(std::nullopt, sys.nChallengeStages);
  LoadWorldMap(sys.nChallengeStages);
  NormaliseProgress(p);
}

bool IsProgressFile(const std::string& n) {
  return n == "challenge.dat" || (n.size() == 11 && n.rfind("story", 0) == 0 && n.substr(7) == ".dat");
}

const bool registered = [] {
  // Kept heroes are read as placed characters with every flow they hold (a
  // dump keeps everything the file holds).
  UseStageCharaForKeptHeroes();
  FlowReading().keepTestPlayOnly = true;
  return RegisterKind(
      RecordFileKind<GameProgress>("GameProgress", IsProgressFile, ProgressToJson, ProgressFromJson, NormaliseAsLoaded));
}();
}  // namespace
