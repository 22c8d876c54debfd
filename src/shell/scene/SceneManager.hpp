#pragma once
// SceneManager: which scene runs, which ran before, the chosen game mode and
// kind of play, and at most one live object per scene index.
#include <array>
#include <functional>
#include <memory>

#include "shell/scene/Scene.hpp"

// The kinds of play (`playKind`).
enum PlayKind { kPlayStory = 0, kPlayChallenge = 1, kPlayFree = 2, kPlayReplay = 3 };

enum SceneIndex { kSceneTitle = 0, kSceneWorldMap = 1, kSceneMapMenu = 2, kSceneChallenge = 3, kSceneStage = 4, kSceneOption = 5, kSceneCount = 6 };

struct SceneManager {
  std::array<std::unique_ptr<cScene>, kSceneCount> scenes;
  int curScene = 0;
  int nextScene = 0;
  int prevScene = 0;
  int gameMode = 0;
  int playKind = 0;
  int rankingOn = 0;
  // The play was started from FreeStage or the command line: no life is taken.
  int freeStageStart = 0;
  // Set when the stage scene is entered directly at start.
  int stageEntry = 0;
  double speedFactor[2] = {1.0, 1.0};
  int frameRate = 60;
  int fadeSteps = 10;
  int lastBgmNumber = 0;
  int lastBgmFlag = 0;
  // Builds the scene object of an index; may throw a text.
  std::function<std::unique_ptr<cScene>(int)> factory;

  // Deletes every scene but index, then creates index's object if missing.
  void SwitchScene(int index);
  cScene* Current() const;
  void DeleteAll();
};

SceneManager& Scenes();
// The stage scene while it exists (its quit-requested flag is set on WM_CLOSE).
cScene*& StageScene();

// Asks the main thread for scene music slot `slot` unless the same music is
// already playing. number and flag are the slot's entry of the project's scene
// music table.
void RequestBgm(int slot, int number, int flag);
// Asks the main thread to play sound n (system sounds 0..16, project sound k as
// k + 16).
void PlaySystemSound(int n);
