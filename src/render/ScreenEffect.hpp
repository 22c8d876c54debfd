#pragma once
// The stage's screen effects ("画面エフェクトの実行"): after the stage has
// drawn itself, the finished picture is copied into a work record, the back
// buffer is cleared to palette colour 16 and the picture is drawn back
// through the effect. The run state (value, speed, repeats) lives with the
// stage; this draws one frame of it.

// Effect kinds (the handler table is indexed by kind + 1; 0 is none).
enum ScreenEffectKind {
  kScreenNone = 0,
  kScreenMove = 1,
  kScreenShakeX = 2,
  kScreenShakeY = 3,
  kScreenSplitRows = 4,
  kScreenSplitColumns = 5,
  kScreenWaveRows = 6,
  kScreenWaveColumns = 7,
  kScreenBlink = 8,
  kScreenRotate = 9,
  kScreenCircle = 10,
  kScreenZoom = 11,
  kScreenLens = 12,
  kScreenMosaic = 13,
  kScreenEffectKindCount = 14,
};

// The program's name of a kind ("移動", ...); the list ends with an empty 14th
// text, and kinds outside it give "".
const char* ScreenEffectName(int nKind);

// One frame of a running screen effect.
struct ScreenEffectDraw {
  int nKind = kScreenNone;
  // Parameters 1 to 5 of the effect entry: 1 is the run time in tenths of a
  // second; 2 and 3 (start and end) are what the value runs between; 4 and 5
  // are the kind's own (strips, waves, band height, lens offset; the end
  // position of a move).
  int nParam[5] = {10, 0, 0, 0, 0};
  double dValue = 0;     // the current value of the run state
  int nFrame = 0;        // frames since the effect started (moves)
  int nHeroX = 320, nHeroY = 240;  // the hero's centre on the screen
  // Kept between frames by the routines: the wave phase (degrees) and the
  // shake offset with its direction.
  int nPhase = 0;
  double dShake = 0;
  int nShakeDirection = 1;
};

// Draws the frame; false when the kind draws nothing (none, blink).
// Kind 0 switches the virtual back buffer off.
bool DrawScreenEffect(ScreenEffectDraw& e);
