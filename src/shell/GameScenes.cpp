/*
 * Points the scene manager's factory at the game's scenes. Five indices build their own scene
 * types, and every other index builds a cStageScene whose hooks tie it back to the frame loop.
 */
#include "shell/GameScenes.hpp"

#include <memory>
#include <string>

#include "scenes/ChallengeScene.hpp"
#include "scenes/MapMenuScene.hpp"
#include "scenes/OptionScene.hpp"
#include "scenes/PlayStart.hpp"
#include "scenes/TitleScene.hpp"
#include "scenes/WorldMapScene.hpp"
#include "shell/FrameLoop.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/StageInPlay.hpp"
#include "stage/scene/StageScene.hpp"

void UseGameScenes(bool replaySaveDialog) {
  // replaySaveDialog is captured by value, so every scene built later uses the value given here.
  Scenes().factory = [replaySaveDialog](int index) -> std::unique_ptr<cScene> {
    switch (index) {
      case kSceneTitle: return std::make_unique<cSceneTitle>();
      case kSceneWorldMap: return std::make_unique<cSceneWorldMap>();
      case kSceneMapMenu: return std::make_unique<cSceneMapMenu>();
      case kSceneChallenge: return std::make_unique<cSceneChallenge>();
      case kSceneOption: return std::make_unique<cSceneOption>();
      default: break;
    }
    StageSceneHooks hooks;
    // A stage's modal wait goes through the same global FrameLoop, so it is paced, counted and
    // presented like a main-loop frame.
    hooks.beginWaitFrame = [] { return BeginWaitFrame(Frames()); };
    hooks.presentWaitFrame = [] { PresentWaitFrame(Frames()); };
    hooks.replaySaveDialog = replaySaveDialog;
    hooks.reloadSingleStage = [] {
      // The path is read when the reload runs, not when the scene is built.
      const std::string path = PlayStage().sPath;
      return StartSingleStage(path, false, nullptr);
    };
    return std::make_unique<cStageScene>(std::move(hooks));
  };
}
