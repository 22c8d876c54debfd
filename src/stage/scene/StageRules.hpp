#pragma once
// The rules of the stage scene's states that are plain arithmetic: which start
// banner shows on a frame, the stage-clear counter and the menus' cursors.
#include <vector>

#include "stage/draw/StatusDraw.hpp"

// The start state, frame by frame (from 0): the replay banner in replay
// playback, otherwise the counted banner (#32) and then the second banner
// (#33), each for 80 frames.
struct StartBannerFrame {
  bool done = false;   // the state is over on this frame
  bool shown = false;  // a banner shows
  Banner banner = Banner::Start;
};
StartBannerFrame StartBannerAt(int frame, bool replay, bool counted, bool second);

// The stage-clear counter after one more frame: with the banner it grows by
// 4 up to 200; without it, it is 200 at once.
int NextClearCounter(int counter, bool banner);
constexpr int kClearCounterDone = 200;
constexpr int kClearFadeEnd = 96;

// A menu cursor moved by `step` (+1 down, -1 up) to the next enabled entry,
// wrapping round; it stays when no other entry is enabled.
int MoveMenuCursor(int cursor, int step, const std::vector<bool>& enabled);
