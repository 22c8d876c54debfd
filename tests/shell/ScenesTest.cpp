#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/Palette.hpp"
#include "core/Log.hpp"
#include "shell/scene/SceneManager.hpp"
#include "support/TestSupport.hpp"

namespace {

int gDestroyed = 0;

// A scene with three states: fade in, a state that picks the next scene, fade out.
class TestScene : public cScene {
 public:
  explicit TestScene(int index, int next) : cScene(index) {
    routines = {[](cScene& s) { return static_cast<TestScene&>(s).RunFadeIn(); },
                [next](cScene& s) {
                  Scenes().nextScene = next;
                  s.state = 2;
                  return 1;
                },
                [](cScene& s) { return static_cast<TestScene&>(s).RunFadeOut(); }};
  }
  ~TestScene() override { ++gDestroyed; }
  void Init() override { ++inits; }
  int inits = 0;
};

class SceneSwitching : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitReport((dir_ / "Report_Game.txt").string()));
    Scenes() = SceneManager{};
    Scenes().fadeSteps = 90;  // fades of two steps
    FadeInPhase() = 0;
    FadeOutPhase() = 90;
    Scenes().factory = [](int index) { return std::make_unique<TestScene>(index, (index + 1) % kSceneCount); };
    gDestroyed = 0;
  }
  void TearDown() override { Scenes().DeleteAll(); }
  // One frame as the frame loop runs it.
  void Frame() {
    Scenes().SwitchScene(Scenes().curScene);
    if (cScene* s = Scenes().Current()) s->Frame();
  }
  testsupport::TempDir dir_;
};

TEST_F(SceneSwitching, RunsStatesThenHandsOverAfterTheFadeOut) {
  Frame();  // creates scene 0, initialises it, first fade-in step
  auto* scene = static_cast<TestScene*>(Scenes().Current());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->inits, 1);
  EXPECT_EQ(scene->state, 0);
  Frame();  // fade-in done
  EXPECT_EQ(scene->state, 1);
  Frame();  // chooses scene 1
  EXPECT_EQ(scene->state, 2);
  Frame();  // first fade-out step
  EXPECT_EQ(Scenes().curScene, 0);
  Frame();  // fade-out done: hand over, the object stays until the next frame
  EXPECT_EQ(Scenes().curScene, 1);
  EXPECT_EQ(Scenes().prevScene, 0);
  EXPECT_EQ(Scenes().scenes[0].get(), scene);
  EXPECT_EQ(gDestroyed, 0);
  Frame();  // the switch deletes scene 0 and creates scene 1
  EXPECT_EQ(Scenes().scenes[0], nullptr);
  EXPECT_EQ(gDestroyed, 1);
  ASSERT_NE(Scenes().scenes[1], nullptr);
}

TEST_F(SceneSwitching, IndexOutOfRangeRunsNothing) {
  Frame();
  Scenes().curScene = 6;
  Frame();
  for (auto& s : Scenes().scenes) EXPECT_EQ(s, nullptr);
  EXPECT_EQ(Scenes().Current(), nullptr);
}

TEST_F(SceneSwitching, StageSceneIsKnownWhileItLives) {
  Scenes().curScene = kSceneStage;
  Frame();
  EXPECT_EQ(StageScene(), Scenes().scenes[kSceneStage].get());
  Scenes().curScene = kSceneTitle;
  Frame();
  EXPECT_EQ(StageScene(), nullptr);
}

TEST_F(SceneSwitching, TextThrownByInitIsLoggedAndTheSceneGoesOn) {
  class Throwing : public cScene {
   public:
    Throwing() : cScene(0) { routines = {[](cScene&) { return 1; }}; }
    void Init() override { throw "broken scene"; }
  } scene;
  EXPECT_EQ(scene.Frame(), 1);
  EXPECT_EQ(scene.state, 0);
}

}  // namespace
