#pragma once
// The options scene (scene 5): the colour set, music on or off, the sound
// volume, the ranking registration mode and name. The colour set and the
// volume apply at once, the music when the scene is left; the options are
// written to "user_data\Option.dat" on leaving.
#include <vector>

#include "shell/scene/Scene.hpp"
#include "ui/Dialog.hpp"

enum OptionItem { kOptionColours = 0, kOptionMusic, kOptionVolume, kOptionRankingMode, kOptionName, kOptionBack };

class cSceneOption : public cScene {
 public:
  cSceneOption();
  void Init() override;
  void Describe(Values& out) const override;

 private:
  enum State { kFadeIn = 0, kOptions, kFadeOut };
  enum Sub { kFirstFrame = 0, kChoosing, kEditing };
  int OptionsState();
  int FadeOutState();
  void Choose();
  void Edit();
  // The setting of an item, or null for items without a number.
  int* Setting(int item) const;
  void Apply(int item) const;
  void Draw() const;

  std::vector<int> items_;
  DialogHost nameEntry_;
  int edited_ = 0;
  int savedValue_ = 0;
  int maximum_ = 0;
};
