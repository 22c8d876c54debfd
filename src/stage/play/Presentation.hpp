#pragma once
// What flow commands put over the play: message windows, shown pictures and
// the screen tint. Each is updated once per drawn frame (PresentFrame of the
// play) and drawn by the stage drawing; a frozen frame (anything but a play
// frame) counts down only what stops the play.
#include <cstddef>
#include <string>
#include <vector>

// At most this many message windows and as many pictures are kept: a flow
// that shows one in every frame without erasing drops the oldest instead of
// taking the memory.
constexpr std::size_t kMaxShown = 256;

// Display modes of messages and pictures.
enum ShowMode { kShowUntilKey = 0, kShowUntilStageEnd = 1, kShowForTime = 2 };

// Kinds of message windows.
enum MsgKind { kMsgTimer = 0, kMsgText = 1, kMsgPicturePopUp = 2, kMsgIconPopUp = 3 };

// Pop-ups rise above their character for this many frames.
constexpr int kPopUpFrames = 30;

// One message window: a message, an invisible timer entry, or a pop-up
// rising above a character (a picture, or the extra-life icon).
struct MsgWindow {
  int nSerial = 0;  // tells the window apart after a wait
  int nKind = 1;
  std::string written;  // the command's text, Shift_JIS
  std::string shown;    // after variable substitution
  int nPosition = 0;    // 0 screen centre, 1-3 at the executing character, 4-6 at the hero, 7 screen, 8 stage
  int nX = 0, nY = 0;   // blocks
  int nOffX = 0, nOffY = 0;
  bool bKeepInside = false;
  int nMode = kShowUntilKey;
  bool bFixed = false;
  bool bRefresh = false;
  int nRefreshEvery = 0;  // frames
  bool bFrame = false;
  bool bById = false;
  int nId = 0;
  bool bSubstitute = false;
  bool bStops = false;
  int nAnchor = -1;  // in-play id, or -1
  int nLeft = 0;     // remaining frames (mode 2)
  int w = 0, h = 0;
  bool bPopIn = false;
  double popIn = 0;  // grows by 1 per drawn frame
  bool bLatched = false;
  double latchX = 0, latchY = 0;
  int x = 0, y = 0;  // top-left on the screen in this frame
  // A picture pop-up's picture: source kind, number and cell.
  int nPicSource = 0, nPicNumber = 0, nPicCell = 0;
};

// One picture of the project's picture list shown over the play (the
// scene keeps the loaded pictures).
struct ShownPicture {
  int nSerial = 0;
  int nPicture = 0;
  int nPosition = 0;  // 0 screen centre, 1 executing character, 2 hero, 3 screen, 4 stage
  int nX = 0, nY = 0;
  int nOffX = 0, nOffY = 0;
  int nLayer = 0;  // 0 behind the map, 1 in front
  int w = 0, h = 0;
  bool bScaled = false;
  int nMode = kShowUntilKey;
  int nLeft = 0;
  bool bStops = false;
  bool bFixed = false;
  bool bById = false;
  int nId = 0;
  int nAnchor = -1;
  double anchorX = 0, anchorY = 0;  // the anchor's last known centre, world dots
  bool bLatched = false;
  double latchX = 0, latchY = 0;
  int x = 0, y = 0;  // top-left on the screen in this frame
};

// The colour laid over the screen by "画面の色を変更".
struct ScreenTint {
  int r = 0, g = 0, b = 0;
  int strength = 0;  // percent
  bool bRestore = false;
  int nTime = 0;     // frames
  bool bFlash = false;
  int nFlashes = 0;
  bool bActive = false;
  int nCounter = 0;
  int nFlashesDone = 0;
  int level = 255;  // 255: no tint
  int prevR = 0, prevG = 0, prevB = 0, prevStrength = 0, prevLevel = 255;
  bool bSet = false;
  // What this frame draws: the overlay's colour and level.
  bool bDrawn = false;
  int drawR = 0, drawG = 0, drawB = 0, drawLevel = 255;
};

// The strength level of a tint after c of T frames: 255 fades toward
// 255 - strength x 2.55.
int TintLevel(int c, int time, int strength);
