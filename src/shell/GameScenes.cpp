#include "shell/GameScenes.hpp"

#include <memory>
#include <string>

#include "scenes/PlayStart.hpp"
#include "shell/FrameLoop.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/StageInPlay.hpp"
#include "stage/scene/StageScene.hpp"

void UseGameScenes() {
  Scenes().factory = [](int index) -> std::unique_ptr<cScene> {
    if (index != kSceneStage) return std::make_unique<cIdleScene>(index);
    StageSceneHooks hooks;
    hooks.beginWaitFrame = [] { return BeginWaitFrame(Frames()); };
    hooks.presentWaitFrame = [] { PresentWaitFrame(Frames()); };
    hooks.reloadSingleStage = [] {
      const std::string path = PlayStage().sPath;
      return StartSingleStage(path, false, nullptr);
    };
    return std::make_unique<cStageScene>(std::move(hooks));
  };
}
