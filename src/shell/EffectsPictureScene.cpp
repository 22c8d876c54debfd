#include "shell/EffectsPictureScene.hpp"

#include <memory>

#include "render/EffectsPicture.hpp"
#include "shell/scene/SceneManager.hpp"

namespace {

// Draws the picture once; the back buffer keeps it from frame to frame.
class cEffectsPictureScene : public cScene {
 public:
  explicit cEffectsPictureScene(int index) : cScene(index) {
    routines = {[](cScene& s) {
      DrawEffectsPicture();
      s.state = 1;
      return 1;
    }, [](cScene&) { return 1; }};
  }
  bool IsMenuScene() const override { return false; }
};

}  // namespace

void UseEffectsPictureScenes() {
  Scenes().factory = [](int index) { return std::make_unique<cEffectsPictureScene>(index); };
}
