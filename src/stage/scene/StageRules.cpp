/*
 * Stateless arithmetic for the stage scene: the start banner schedule, the clear counter's step
 * and wrapping menu cursor moves.
 */
#include "stage/scene/StageRules.hpp"

#include <algorithm>

namespace {
constexpr int kBannerFrames = 80;
}

StartBannerFrame StartBannerAt(int frame, bool replay, bool counted, bool second) {
  StartBannerFrame f;
  if (replay) {
    if (frame < kBannerFrames) return {false, true, Banner::Replay};
    f.done = true;
    return f;
  }
  if (counted) {
    if (frame < kBannerFrames) return {false, true, Banner::Start};
    // With both banners on, frames 0-79 show Start, frames 80-159 show Second, and frame 160 is
    // done.
    frame -= kBannerFrames;
  }
  if (second) {
    if (frame < kBannerFrames) return {false, true, Banner::Second};
  }
  f.done = true;
  return f;
}

int NextClearCounter(int counter, bool banner) {
  if (!banner) return kClearCounterDone;
  // From 0, the counter reaches 200 after 50 frames.
  return std::min(counter + 4, kClearCounterDone);
}

int MoveMenuCursor(int cursor, int step, const std::vector<bool>& enabled) {
  const int count = static_cast<int>(enabled.size());
  for (int i = 1; i < count; ++i) {
    // The double modulo keeps the index non-negative: moving up from 0 in 4 entries gives (-1 % 4
    // + 4) % 4 = 3. The loop tries every other entry once.
    int c = ((cursor + step * i) % count + count) % count;
    if (enabled[c]) return c;
  }
  return cursor;
}
