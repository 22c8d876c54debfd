/*
 * Prepares the shared play record for each kind of play: a single stage file, a new or stored
 * story game, the challenge mode, and stages entered from the map or the challenge. The project's
 * system data decides the lives. A kind with unlimited lives always gets endless counts; otherwise
 * the project's lives apply, with one fewer kept in stock on a fresh start.
 */
#include "scenes/PlayStart.hpp"

#include "core/Checked.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"
#include "data/PlayerFiles.hpp"
#include "data/SystemData.hpp"
#include "data/WorldMap.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/StageInPlay.hpp"
#include "stage/StageLoad.hpp"
#include "stage/play/Play.hpp"

namespace {
// Lives of a fresh play of a kind: endless, or the project's lives with one
// fewer in stock.
void SetFreshLives(GameProgress& p, int kind) {
  const SystemData& sys = System();
  // A nonzero unlimited flag for the kind makes both counts endless. Otherwise, with 3 project
  // lives, lives becomes 3 and the stock 2.
  if (At(sys.unlimitedLives, kind) != 0) {
    p.lives = p.nExtraLives = kEndlessLives;
  } else {
    p.lives = At(sys.lives, kind);
    p.nExtraLives = p.lives - 1;
  }
}

// Lives of a stored play: endless when the kind's lives are; otherwise a
// stored endless value becomes the project's lives.
void FixStoredLives(GameProgress& p, int kind) {
  const SystemData& sys = System();
  if (At(sys.unlimitedLives, kind) != 0) {
    p.lives = p.nExtraLives = kEndlessLives;
    return;
  }
  // Only endless values are replaced, so a stored stock of 2 stays 2.
  if (p.lives == kEndlessLives) p.lives = At(sys.lives, kind);
  if (p.nExtraLives == kEndlessLives) p.nExtraLives = At(sys.lives, kind);
}
}  // namespace

bool StartSingleStage(const std::string& path, bool versionSearch, const StageLoader* loader) {
  GameProgress& p = Progress();
  // The record is reset before the load, so a failed load still leaves it reset.
  ResetProgressForNewPlay(p);
  cStage& stage = PlayStage();
  if (!LoadStageForPlay(path, versionSearch, stage, &KeptStage(), &HeroCopy(), CurrentStageReadContext(), loader))
    return false;
  p.nStageNumber = 1;
  p.nRunCount = 1;
  // With freeStageStart set, lives are endless whatever the project gives free plays.
  if (Scenes().freeStageStart) {
    p.lives = p.nExtraLives = kEndlessLives;
  } else {
    SetFreshLives(p, kPlayFree);
  }
  SetCurrentStage(p, stage.sPath);
  return true;
}

void NewGame(GameProgress& p) {
  ResetProgressForNewPlay(p);
  p.nMapX = WorldMap().nStartX;
  p.nMapY = WorldMap().nStartY;
  SetFreshLives(p, kPlayStory);
}

bool LoadStoryGame(GameProgress& p, int slot) {
  if (!LoadStorySlot(p, slot)) return false;
  FixStoredLives(p, kPlayStory);
  return true;
}

void LoadChallengeGame(GameProgress& p) {
  if (LoadChallengeProgress(p)) {
    FixStoredLives(p, kPlayChallenge);
    return;
  }
  NewGame(p);
  // A fresh challenge gets the new-game resets and then one zeroed record per challenge stage. A
  // negative stage count gives none.
  p.challengeRecords.assign(static_cast<std::size_t>(std::max(0, System().nChallengeStages)), ChallengeRecord{});
}

bool LoadPlayStage(const std::string& name) {
  return LoadStageForPlay(name, true, PlayStage(), &KeptStage(), &HeroCopy(), CurrentStageReadContext());
}

void StageLoadFailedBox(const std::string& name) {
  ErrorBox("ステージファイル %s が読み込めません！", SjisToUtf8(name).c_str());
}

void BeginMapStage(GameProgress& p, const std::string& file, const StartPoint& start, int stageNumber) {
  SetCurrentStage(p, file, start);
  p.nStageNumber = stageNumber;
  p.nRunCount = 1;
  StartRun(p);
  p.nContinue[0] = 0;  // the hero starts where the stage places it
  const SystemData& sys = System();
  // With the lives stock, the stage starts with the stored extra lives plus one, so 2 in stock
  // gives 3. Without the stock, every map stage starts with the project's full story lives.
  if (sys.bLivesStock) {
    p.lives = At(sys.unlimitedLives, kPlayStory) != 0 ? kEndlessLives : p.nExtraLives + 1;
  } else {
    p.lives = At(sys.lives, kPlayStory);
  }
}

void BeginChallengeStage(GameProgress& p, int stageNumber) {
  // This records PlayStage's own path, so the challenge stage must already be loaded.
  SetCurrentStage(p, PlayStage().sPath);
  p.nStageNumber = stageNumber;
  p.nRunCount = 1;
  p.nContinue[0] = 0;
  p.bChallengePlay = 1;
  StartRun(p);
  SetFreshLives(p, kPlayChallenge);
}
