/*
 * Turns a stage-clear command into the play's StageClearRequest: the next area, a given area
 * number, a stage file named by the command's text, or a world clear. It can also set a world-map
 * position, and a start position and facing. It then sets nEndRequest to 1. The character and item
 * handlers share RequestClear and differ only in what they return.
 */
#include "stage/flows/CmdStageClear.hpp"

#include <algorithm>

#include "data/WorldMap.hpp"
#include "stage/StageAreas.hpp"

namespace {

constexpr const char* kBadStageFile = "ステージファイル %s が不正です。\nステージファイルとして認識できません。";
// The stage-file extension a stage named by path gets.
constexpr const char* kStageExtension = ".stg4_***";

void RequestClear(cPlay& play, const cChara& self, const cEdCmd& cmd) {
  StageClearRequest& r = play.stageClear;
  // Stage numbers here are the areas of the stage being played ("name-N").
  const int current = StageAreaNumber(play.Stage().sPath);
  r.bRequested = true;
  r.bWorldClear = false;
  r.path.clear();
  switch (CmdParam(cmd, 0)) {
    case 0:
      r.nStage = current + 1;
      break;
    case 1:
      r.nStage = CmdParam(cmd, 1);
      break;
    case 2:
      if (cmd.sText.empty()) {
        std::string text = kBadStageFile;
        // With no text, the message is shown with %s removed, and the stage stays the current one.
        text.replace(text.find("%s"), 2, "");
        play.Services().ShowBox(text);
        r.nStage = current;
      } else {
        r.path = cmd.sText + kStageExtension;
      }
      break;
    case 3:
      r.bWorldClear = true;
      break;
    default:
      break;
  }
  if (CmdParam(cmd, 2) != 0) {
    const WorldMapData& map = WorldMap();
    r.bMapPos = true;
    // Positions are clamped into the map; an empty map clamps them to 0.
    r.nMapX = std::clamp(CmdParam(cmd, 3), 0, std::max(map.nWidth - 1, 0));
    r.nMapY = std::clamp(CmdParam(cmd, 4), 0, std::max(map.nHeight - 1, 0));
  }
  r.bStartPos = CmdParam(cmd, 5) != 0;
  if (r.bStartPos) {
    r.nStartX = CmdParam(cmd, 6);
    r.nStartY = CmdParam(cmd, 7);
    const int facing = CmdParam(cmd, 8);
    // Facing 2 keeps the executing character's current facing, 1 faces right, and any other value
    // faces left.
    r.bStartFacesRight = facing == 2 ? self.FacesRight() : facing == 1;
  }
  play.nEndRequest = 1;
}

}  // namespace

int CmdStageClear(CmdCall& call) {
  RequestClear(call.play, call.self, call.cmd);
  return 0;
}

int ItemStageClear(CmdCall& call) {
  RequestClear(call.play, call.self, call.cmd);
  return 1;
}
