#pragma once
// cScene: the base of every scene. A scene is a small state machine: `state`
// selects one routine of its table; -1 means the first frame has not
// initialised the scene yet. State 0 fades in, the last state fades out and
// hands over to `nextScene`.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class cScene {
 public:
  using StateRoutine = std::function<int(cScene&)>;

  explicit cScene(int index) : index_(index) {}
  virtual ~cScene() = default;

  // Operation 1: one frame. Menu scenes apply the menu input filters first; the
  // first frame initialises; then the routine of `state` runs.
  virtual int Frame();
  // Operation 2: load pictures, start music, set up menus. May throw a text.
  virtual void Init() {}
  // Operation 3: one fade-in step; true when the fade has finished.
  virtual bool FadeIn();
  // Operation 4: one fade-out step; true when the fade has finished.
  virtual bool FadeOut();

  int Index() const { return index_; }
  virtual bool IsMenuScene() const { return true; }
  // What the state dump shows of the scene beyond its state: named values
  // such as the menu cursor row.
  using Values = std::vector<std::pair<std::string, int>>;
  virtual void Describe(Values& /*out*/) const {}

  int state = -1;
  int subState = 0;
  std::vector<StateRoutine> routines;

 protected:
  // State 0's routine: fade in, then go on to state 1.
  int RunFadeIn();
  // The exit protocol of the last state: fade out; when finished clear the back
  // buffer and hand over to nextScene.
  int RunFadeOut();

 private:
  int index_;
};

// A scene that fades in and then shows a box of sample text and icons: what
// every scene index shows without a scene factory (--text-sample).
class cIdleScene : public cScene {
 public:
  explicit cIdleScene(int index);

 private:
  // A box that names the scene, in the menu font.
  void Draw();
};
