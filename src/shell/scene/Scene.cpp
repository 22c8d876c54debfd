#include "shell/scene/Scene.hpp"

#include <string>

#include "input/FrameInput.hpp"
#include "render/Display.hpp"
#include "shell/core/Log.hpp"
#include "shell/scene/SceneManager.hpp"

int cScene::Frame() {
  if (IsMenuScene()) ApplyMenuFilters();
  if (state == -1) {
    try {
      Init();
    } catch (const char* text) {
      LogECClose("%s", text);
    } catch (const std::string& text) {
      LogECClose("%s", text.c_str());
    }
    state = 0;
  }
  if (state < 0 || state >= static_cast<int>(routines.size()) || !routines[state]) return 1;
  return routines[state](*this);
}

bool cScene::FadeIn() { return ++fadeStep_ >= Scenes().fadeSteps; }

bool cScene::FadeOut() { return ++fadeStep_ >= Scenes().fadeSteps; }

int cScene::RunFadeIn() {
  if (FadeIn()) {
    fadeStep_ = 0;
    state = 1;
  }
  return 1;
}

int cScene::RunFadeOut() {
  if (!FadeOut()) return 1;
  fadeStep_ = 0;
  DDClearBackBuffer();
  SceneManager& sm = Scenes();
  sm.prevScene = index_;
  sm.curScene = sm.nextScene;
  return 1;
}

cIdleScene::cIdleScene(int index) : cScene(index) {
  routines = {[](cScene& s) { return static_cast<cIdleScene&>(s).RunFadeIn(); },
              [](cScene&) { return 1; }};
}
