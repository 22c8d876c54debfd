#include "scenes/PlayStart.hpp"

#include "data/GameProgress.hpp"
#include "data/SystemData.hpp"
#include "core/Checked.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/StageInPlay.hpp"
#include "stage/StageLoad.hpp"

namespace {
constexpr int kFreePlay = 2;
constexpr int kEndlessLives = 999999;
}  // namespace

bool StartSingleStage(const std::string& path, bool versionSearch, const StageLoader* loader) {
  GameProgress& p = Progress();
  ResetProgressForNewPlay(p);
  cStage& stage = PlayStage();
  if (!LoadStageForPlay(path, versionSearch, stage, &KeptStage(), &HeroCopy(), CurrentStageReadContext(), loader))
    return false;
  p.nStageNumber = 1;
  p.nRunCount = 1;
  const SystemData& sys = System();
  if (Scenes().freeStageStart || At(sys.unlimitedLives, kFreePlay) != 0) {
    p.lives = p.nExtraLives = kEndlessLives;
  } else {
    p.lives = At(sys.lives, kFreePlay);
    p.nExtraLives = p.lives - 1;
  }
  SetCurrentStage(p, stage.sPath);
  return true;
}
