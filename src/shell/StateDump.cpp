#include "shell/StateDump.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "input/FrameInput.hpp"
#include "shell/FrameLoop.hpp"
#include "shell/scene/SceneManager.hpp"

bool WriteStateDump(const std::string& path) {
  const SceneManager& sm = Scenes();
  nlohmann::json j;
  j["frames"] = Frames().frameCounter;
  j["exitReason"] = ExitReason();
  j["scene"] = {{"current", sm.curScene}, {"previous", sm.prevScene}, {"next", sm.nextScene},
                {"gameMode", sm.gameMode}, {"playKind", sm.playKind}};
  if (const cScene* s = sm.Current()) j["scene"]["state"] = s->state;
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
