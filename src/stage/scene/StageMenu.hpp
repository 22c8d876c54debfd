#pragma once
// The small menus of the stage scene (the pause menu, the continue choice): a
// framed box of entries in the menu font, centred on the screen, with a cursor
// arrow; entries the game mode disables are skipped and refused.
#include <string>
#include <vector>

#include "render/Surface.hpp"

struct PADSTATE;

class StageMenu {
 public:
  // Opens the menu on `cursor` (moved to an enabled entry).
  void Open(std::vector<std::string> entries, std::vector<bool> enabled, int cursor);
  // One frame of the menu's input (after the menu filters): up and down move
  // the cursor; a newly pressed button 0 chooses. The chosen entry, or -1.
  int Step(const PADSTATE& pad);
  void Draw(DDSURFACEDATA* dst) const;
  int Cursor() const { return cursor_; }

 private:
  std::vector<std::string> entries_;
  std::vector<bool> enabled_;
  int cursor_ = 0;
};
