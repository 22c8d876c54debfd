#include "shell/StateDump.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "data/GameProgress.hpp"
#include "input/FrameInput.hpp"
#include "shell/FrameLoop.hpp"
#include "core/Text.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/StageInPlay.hpp"
#include "stage/play/Play.hpp"
#include "stage/play/PlayDump.hpp"

bool WriteStateDump(const std::string& path) {
  const SceneManager& sm = Scenes();
  nlohmann::json j;
  j["frames"] = Frames().frameCounter;
  j["exitReason"] = ExitReason();
  j["scene"] = {{"current", sm.curScene}, {"previous", sm.prevScene}, {"next", sm.nextScene},
                {"gameMode", sm.gameMode}, {"playKind", sm.playKind}, {"freeStageStart", sm.freeStageStart},
                {"stageEntry", sm.stageEntry}};
  if (const cScene* s = sm.Current()) {
    j["scene"]["state"] = s->state;
    j["scene"]["subState"] = s->subState;
  }
  const cStage& stage = PlayStage();
  j["stage"] = {{"loaded", stage.bLoaded},
                {"path", SjisToUtf8(stage.sPath)},
                {"mapSize", {stage.s.nMapWidth, stage.s.nMapHeight}},
                {"characters", stage.charas.size()},
                {"hero", FindHero(stage)},
                {"keptCharacters", KeptStage().charas.size()}};
  if (const cPlay* play = CurrentPlay()) j["play"] = PlayToJson(*play);
  const GameProgress& p = Progress();
  j["progress"] = {{"stageFile", SjisToUtf8(p.stageFile)}, {"stageText2", SjisToUtf8(p.stageText2)},
                   {"stageNumber", p.nStageNumber},           {"runCount", p.nRunCount},
                   {"lives", p.lives},                        {"extraLives", p.nExtraLives}};
  const PADSTATE& pad = Pads()[0];
  j["pad"] = {{"directions", pad.wDir},
              {"buttons", pad.wButton},
              {"directionNumber", pad.nDirNumber},
              {"directionHistory", pad.wDirHistory},
              {"repeat", {pad.nRepeatX, pad.nRepeatY}},
              {"oneShot", pad.bOneShot}};
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << j.dump(2) << '\n';
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}
