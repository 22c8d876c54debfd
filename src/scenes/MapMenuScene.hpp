#pragma once
// The world-map menu (scene 2): saving to a story slot, the auto-save
// switch, back to the map and back to the title.
#include <string>
#include <vector>

#include "data/PlayerFiles.hpp"
#include "shell/scene/Scene.hpp"

enum MapMenuItem { kMapMenuSave = 0, kMapMenuAutoSave, kMapMenuBack, kMapMenuTitle };

class cSceneMapMenu : public cScene {
 public:
  cSceneMapMenu();
  void Init() override;
  void Describe(Values& out) const override;

 private:
  enum State { kFadeIn = 0, kMenu, kSave, kAutoSave, kBackToMap, kBackToTitle, kFadeOut };
  int MenuState();
  int SaveState();
  int AutoSaveState();
  int BackToMapState();
  int BackToTitleState();
  // One frame of a two-row question on the top cursor: the row chosen with
  // decide, -2 on cancel, -1 otherwise.
  int Question(int firstLabel);
  void Draw();

  std::vector<int> items_;
  std::vector<SlotSummary> slots_;
  int firstSlot_ = 0;
  std::vector<std::string> question_;
};
