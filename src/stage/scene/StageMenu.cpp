/*
 * A small framed menu. Open stores the entries and their enabled flags and places the cursor. Step
 * applies one frame of pad input and returns a choice. Draw sizes a box from the measured entries
 * and centres it on a 640x480 screen. Step and Draw share cursor_, so Draw shows where Step left
 * it.
 */
#include "stage/scene/StageMenu.hpp"

#include <algorithm>

#include "input/Pad.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"
#include "render/SurfaceTable.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/scene/StageRules.hpp"

namespace {
constexpr int kSoundCursor = 0, kSoundDecide = 1, kSoundRefused = 3;
constexpr int kArrow = 16, kPadding = 12;
}

void StageMenu::Open(std::vector<std::string> entries, std::vector<bool> enabled, int cursor) {
  entries_ = std::move(entries);
  enabled_ = std::move(enabled);
  // Entries without a flag count as enabled, and extra flags are dropped.
  enabled_.resize(entries_.size(), true);
  cursor_ = std::clamp(cursor, 0, std::max(0, static_cast<int>(entries_.size()) - 1));
  // A disabled starting entry moves the cursor down to the next enabled one; if none is enabled it
  // stays.
  if (!entries_.empty() && !enabled_[cursor_]) cursor_ = MoveMenuCursor(cursor_, 1, enabled_);
}

int StageMenu::Step(const PADSTATE& pad) {
  if (entries_.empty()) return -1;
  // When up and down are both held, up wins.
  int step = (pad.wDir & kPadUp) ? -1 : (pad.wDir & kPadDown) ? 1 : 0;
  if (step != 0) {
    int moved = MoveMenuCursor(cursor_, step, enabled_);
    if (moved != cursor_) PlaySystemSound(kSoundCursor);
    cursor_ = moved;
  }
  if (!(pad.wButton & 1)) return -1;
  // This is reached when no entry is enabled, since the cursor then stays on a disabled one.
  if (!enabled_[cursor_]) {
    PlaySystemSound(kSoundRefused);
    return -1;
  }
  PlaySystemSound(kSoundDecide);
  return cursor_;
}

void StageMenu::Draw(DDSURFACEDATA* dst) const {
  Font& font = MenuFont();
  int width = 0, lineHeight = 0;
  for (const std::string& e : entries_) {
    TEXTSIZE s = font.Measure(e);
    width = std::max(width, s.cx);
    lineHeight = std::max(lineHeight, s.cy);
  }
  lineHeight = std::max(lineHeight, kArrow);
  // With the widest entry 100 and lines of 20 for 4 entries, the box is 140 x 104 at (250, 188).
  const int w = width + kArrow + 2 * kPadding, h = lineHeight * static_cast<int>(entries_.size()) + 2 * kPadding;
  const int x = (640 - w) / 2, y = (480 - h) / 2;
  font.DrawWindowFrame(dst, x, y, w, h);
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
    const int ly = y + kPadding + i * lineHeight;
    font.DrawText(dst, x + kPadding + kArrow, ly, entries_[i]);
    // The arrow sits 4 pixels inside the left padding, in front of the entry text.
    if (i == cursor_) DDBlt(dst, x + kPadding - 4, ly, kArrow, kArrow, &AppSurfaces()[SD_ACCESSORY], 4, 34, 1);
  }
}
