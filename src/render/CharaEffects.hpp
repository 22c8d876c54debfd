#pragma once
// Drawing a character's frame through its character effect: the handler of
// each effect kind, with the scratch records that magnified sprites and the
// read-back variants draw through.
#include <array>

#include "render/Surface.hpp"

// Effect kinds (the index into the handler table is kind + 1; 0 is none).
enum CharaEffectKind {
  kEffectNone = 0,
  kEffectBurst = 1,
  kEffectSplitRows = 2,
  kEffectSplitColumns = 3,
  kEffectWaveRows = 4,
  kEffectWaveColumns = 5,
  kEffectBlink = 6,
  kEffectRotateA = 7,
  kEffectRotateB = 8,
  kEffectFlip = 9,
  kEffectCircle = 10,
  kEffectZoom = 11,
  kEffectLens = 12,
  kEffectColorChange = 13,
  kEffectHalfTransparent = 14,
  kEffectMosaic = 15,
  kEffectBlur = 16,
  kEffectKindCount = 17,
};

// The program's name of a kind ("破裂", ...); kinds outside 0..16 give "".
const char* CharaEffectName(int nKind);

// One character frame to draw.
struct CharaEffectDraw {
  DDSURFACEDATA* lpDst = nullptr;  // usually the back buffer
  int x = 0, y = 0;                // where the (magnified) sprite's top-left goes
  DDSURFACEDATA* lpSrc = nullptr;  // the frame: (sx, sy, w, h) of its sheet
  int sx = 0, sy = 0, w = 0, h = 0;
  double dMagnify = 1.0;  // above 1: drawn magnified, (w x m, h x m)
  DWORD dwModulate = 0;   // a modulation colour 0xAARRGGBB, 0 = none
  // The effect: kind, its interval and two parameters from the effect entry,
  // the running value, the wave phase and the routine's frame count.
  int nKind = kEffectNone;
  int nInterval = 1;
  int nParam1 = 0, nParam2 = 0;
  double dValue = 0;
  int nPhase = 0;
  int nFrame = 0;
  // The card's back face (kind 9).
  DDSURFACEDATA* lpBack = nullptr;
  int bsx = 0, bsy = 0;
  // The display palette (it follows fades) and the blend table (8 bits).
  const std::array<PALETTEENTRY, 256>* lpPalette = nullptr;
  const BYTE* lpBlendTable = nullptr;
};

// Draws the frame through its effect. Nonzero when something was drawn.
int DrawCharaEffect(const CharaEffectDraw& e);

// The three 640 x 480 work records, made on first use. The display releases
// them when it ends.
DDSURFACEDATA* EffectScratch(int n);
void ReleaseEffectScratch();
