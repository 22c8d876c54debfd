#pragma once
// The title scene (scene 0): the title picture and the game-mode menu, and
// the story slot choice of a new game or a continued one.
#include <vector>

#include "data/PlayerFiles.hpp"
#include "shell/scene/Scene.hpp"
#include "ui/Dialog.hpp"

// Title menu items.
enum TitleItem { kTitleNew = 0, kTitleContinue, kTitleChallenge, kTitleFree, kTitleReplay, kTitleOptions, kTitleQuit };

class cSceneTitle : public cScene {
 public:
  cSceneTitle();
  void Init() override;
  void Describe(Values& out) const override;

  // The enabled items in item order (item 0 alone when none is).
  static std::vector<int> EnabledItems();

 private:
  enum State { kFadeIn = 0, kMenu, kNewSlot, kContinueSlot, kFadeOut };
  int MenuState();
  int SlotState();
  void Choose(int item);
  // Free play and replays: the file choice over the stage or replay folder,
  // then the play of the file chosen.
  void OpenFileChoice(int item);
  int FileChoiceFrame();
  void StartChosenFile(const std::string& path);
  void Draw();
  // The menu window's left edge.
  int MenuX() const;
  // The width of the labels: the menu picture's, or the longest text label's.
  int LabelsWidth() const;

  std::vector<int> items_;
  std::vector<SlotSummary> slots_;
  int firstSlot_ = 0;
  DialogHost files_;
};
