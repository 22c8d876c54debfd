/*
 * Draws one frame of a stage screen effect. DrawScreenEffect copies the finished 640x480 back
 * buffer into effect scratch record 0, clears the back buffer to colour 16, then Redraw blits the
 * copy back through the blit routine of the kind. Moves read nFrame, waves keep their phase in
 * nPhase, and shakes keep offset and direction in dShake and nShakeDirection, all stored in the
 * caller's ScreenEffectDraw between frames.
 */
#include "render/ScreenEffect.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/Blit.hpp"
#include "render/CharaEffects.hpp"
#include "render/Display.hpp"

namespace {

constexpr int kW = 640, kH = 480;
constexpr DWORD kBackgroundColour = 16;

DDSURFACEDATA* Back() { return &Display().BackBuffer; }

// Parameter 1 is tenths of a second at 6 frames each, so 10 gives 60 frames; a zero or negative
// time still gives 1, keeping the divisions below finite.
int Frames(const ScreenEffectDraw& e) { return std::max(1, e.nParam[0] * 6); }

// The shake offset of this frame: it swings between -amplitude and
// +amplitude by 4 x count x amplitude / (6 x time) per frame.
int Shake(ScreenEffectDraw& e) {
  // With amplitude 8, count 2 and time 10 the step is 4 x 2 x 8 / 60, about 1.07 pixels a frame,
  // so the offset crosses 0 to 8 to -8 and back twice over the run.
  double amplitude = e.nParam[1], step = 4.0 * e.nParam[2] * amplitude / Frames(e);
  // The frame uses the value from before this step, truncated toward zero; reaching either bound
  // clamps it there and reverses the direction.
  int offset = static_cast<int>(e.dShake);
  e.dShake += step * e.nShakeDirection;
  if (e.dShake > amplitude) {
    e.dShake = amplitude;
    e.nShakeDirection = -1;
  } else if (e.dShake < -amplitude) {
    e.dShake = -amplitude;
    e.nShakeDirection = 1;
  }
  return offset;
}

int Redraw(ScreenEffectDraw& e, DDSURFACEDATA* work) {
  DDSURFACEDATA* back = Back();
  const int value = static_cast<int>(e.dValue);
  switch (e.nKind) {
    case kScreenMove: {
      double t = e.nFrame;
      // Linear run from (p2, p3) to (p4, p5): going from x 0 to 100 over 60 frames, frame 30 gives
      // 50.
      int x = static_cast<int>((e.nParam[3] - e.nParam[1]) / static_cast<double>(Frames(e)) * t + e.nParam[1]);
      int y = static_cast<int>((e.nParam[4] - e.nParam[2]) / static_cast<double>(Frames(e)) * t + e.nParam[2]);
      return DDBlt(back, x, y, kW, kH, work, 0, 0, 0);
    }
    case kScreenShakeX: return DDBlt(back, Shake(e), 0, kW, kH, work, 0, 0, 0);
    case kScreenShakeY: return DDBlt(back, 0, Shake(e), kW, kH, work, 0, 0, 0);
    case kScreenSplitRows:
    case kScreenSplitColumns: {
      bool columns = e.nKind == kScreenSplitColumns;
      int n = std::max(1, e.nParam[3]);
      // The strip size is rounded up so n strips cover the whole side: 480 rows split 7 ways gives
      // strips of 69.
      int strip = ((columns ? kW : kH) + n - 1) / n;
      return DDBltSplit(back, 0, 0, kW, kH, strip, value, work, 0, 0, 0, columns ? 1 : 0);
    }
    case kScreenWaveRows:
    case kScreenWaveColumns: {
      int done = DDBltWave(back, 0, 0, kW, kH, e.nParam[3], e.dValue, e.nPhase, std::max(1, e.nParam[4]), work, 0, 0,
                           0, e.nKind == kScreenWaveColumns ? 1 : 0);
      // The wave moves on one degree each frame and wraps at 360.
      e.nPhase = (e.nPhase + 1) % 360;
      return done;
    }
    case kScreenRotate: return DDBltRotate(back, kW / 2, kH / 2, kW, kH, kW / 2, kH / 2, e.dValue, work, 0, 0, 0);
    case kScreenCircle: {
      // The half-extents reach the farther screen edge on each axis, so the circle can cover the
      // whole screen whatever the hero's position.
      int hx = std::max(e.nHeroX, kW - e.nHeroX), hy = std::max(e.nHeroY, kH - e.nHeroY);
      return DDBltCircle(back, e.nHeroX, e.nHeroY, hx, hy, value, std::max(1, e.nParam[3]), work, e.nHeroX, e.nHeroY,
                         0);
    }
    case kScreenZoom: {
      // The value is scaled by 1/640, so 640 is 1x; at 1280 (2x) a 320x240 window around the hero,
      // clamped inside the screen, is stretched to full size.
      double scale = e.dValue * 0.0015625;
      if (scale <= 0) return 0;
      if (scale >= 1) {
        int sw = static_cast<int>(kW / scale), sh = static_cast<int>(kH / scale);
        int sx = std::clamp(e.nHeroX - sw / 2, 0, kW - sw), sy = std::clamp(e.nHeroY - sh / 2, 0, kH - sh);
        return DDBltStretch(back, 0, 0, kW, kH, work, sx, sy, sw, sh, 0);
      }
      // Below 1x the whole picture shrinks about the centre: value 320 gives 0.5, a 320x240
      // picture at (160, 120).
      int w = static_cast<int>(kW * scale), h = static_cast<int>(kH * scale);
      return DDBltStretch(back, (kW - w) / 2, (kH - h) / 2, w, h, work, 0, 0, kW, kH, 0);
    }
    case kScreenLens: {
      int cx = e.nHeroX + e.nParam[3], cy = e.nHeroY + e.nParam[4];
      int reach = std::max({cx, kW - cx, cy, kH - cy});
      // The farthest edge distance times the square root of 2 reaches at least as far as every
      // screen corner from the lens centre.
      int radius = static_cast<int>(std::numbers::sqrt2 * reach);
      return DDBltLens(back, cx, cy, radius, value, work, cx, cy, 0, 1);
    }
    case kScreenMosaic: return DDBltMosaic(back, 0, 0, kW, kH, std::max(1, value), work, 0, 0, 0);
    default: return 0;
  }
}

}  // namespace

const char* ScreenEffectName(int nKind) {
  static const char* const kNames[] = {"", "移動", "振動（横）", "振動（縦）", "分割（横）",
                                       "分割（縦）", "波（横）", "波（縦）", "点滅", "回転",
                                       "円", "拡大", "レンズ", "モザイク", ""};
  // The bounds check keeps negative or large kinds off the end of the table.
  return nKind >= 0 && nKind < static_cast<int>(std::size(kNames)) ? kNames[nKind] : "";
}

bool DrawScreenEffect(ScreenEffectDraw& e) {
  if (e.nKind == kScreenNone) {
    DDSetVirtualBackBuffer(false);
    return false;
  }
  // Blink and out-of-range kinds return before anything is touched, so the back buffer keeps the
  // stage's picture.
  if (e.nKind == kScreenBlink || e.nKind < 0 || e.nKind >= kScreenEffectKindCount) return false;
  DDSURFACEDATA* work = EffectScratch(0);
  // The copy must come before the clear; the clear alone would lose the picture the effect
  // redraws.
  DDBlt(work, 0, 0, kW, kH, Back(), 0, 0, 0);
  DDClear(Back(), kBackgroundColour);
  // The redraw runs with alpha op 1; the default is restored afterwards.
  DDSetAlphaOp(1);
  int done = Redraw(e, work);
  DDResetAlphaOp();
  return done != 0;
}
