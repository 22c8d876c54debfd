// Scene fades on every path, and the frozen-picture fade of high-colour
// DirectDraw.
#include <cmath>
#include <numbers>

#include "render/Display.hpp"
#include "render/Palette.hpp"
#include "core/Log.hpp"

namespace {

// Blends toward `colour` with level / 256 of the source channel.
inline DWORD Mix(DWORD colour, DWORD channel, int level) {
  // Level 0 gives the fade colour and level 256 gives the source channel. For colour 0, channel
  // 200 and level 128 the result is 100.
  return (colour * (256 - level) + channel * level) >> 8;
}

// Direct3D: one black quad over the back buffer with alpha 255 - sin x 255;
// the picture under it stays live.
void DarkenBackBuffer(int nPhase) {
  // Locks the back buffer and scales each colour channel by keep / 255, where keep =
  // floor(sin(phase) x 255). Alpha bits are kept. At keep = 127 a channel of 200 becomes 99.
  DisplayState& d = Display();
  DDSurfaceLock lock(DDResolveTarget(&d.BackBuffer));
  if (!lock.Locked()) return;
  DWORD alpha = 255 - static_cast<DWORD>(std::floor(std::sin(nPhase * std::numbers::pi / 180.0) * 255.0));
  DWORD keep = 255 - alpha;
  // At 90 degrees alpha is 0 and the buffer is left unchanged.
  if (alpha == 0) return;
  // The 16-bit branch needs the surface's field shifts and masks. Without pixel data the format
  // falls back to X8R8G8B8.
  PixelFormat format = lock.m_lpSD->Pixels() ? lock.m_lpSD->Pixels()->format : PixelFormat::X8R8G8B8;
  DDPIXELFORMATINFO f = PixelFormatInfo(format);
  for (int y = 0; y < lock.m_nHeight; ++y) {
    if (lock.m_nBpp == 32) {
      DWORD* row = lock.Row<DWORD>(y);
      for (int x = 0; x < lock.m_nWidth; ++x) {
        DWORD p = row[x];
        row[x] = (p & 0xFF000000) | ((p >> 16 & 0xFF) * keep / 255) << 16 | ((p >> 8 & 0xFF) * keep / 255) << 8 |
                 (p & 0xFF) * keep / 255;
      }
    } else {
      WORD* row = lock.Row<WORD>(y);
      for (int x = 0; x < lock.m_nWidth; ++x) {
        DWORD p = row[x];
        DWORD r = (p >> f.dwRShift & f.dwRMask) * keep / 255, g = (p >> f.dwGShift & f.dwGMask) * keep / 255,
              b = (p >> f.dwBShift & f.dwBMask) * keep / 255;
        // The alpha field is carried over unchanged.
        DWORD a = f.dwAMask ? (p >> f.dwAShift & f.dwAMask) << f.dwAShift : 0;
        row[x] = static_cast<WORD>(a | r << f.dwRShift | g << f.dwGShift | b << f.dwBShift);
      }
    }
  }
}

// One drawn step of a scene fade at `nPhase` degrees.
void DrawFadeStep(PALETTEENTRY* lpDisplay, int nFirst, int nLast, BYTE r, BYTE g, BYTE b,
                  const PALETTEENTRY* lpLogical, int nPhase, bool bStart) {
  // There are three paths. Direct3D darkens the live back buffer, 8-bit DirectDraw fades the
  // palette, and high-colour DirectDraw blends a frozen copy.
  DisplayState& d = Display();
  if (!d.bInit) return;
  int level = FadeLevel(nPhase);
  if (d.bDirect3D) {
    DarkenBackBuffer(nPhase);
  } else if (d.nBpp == 8) {
    DDPaletteFade(lpDisplay, nFirst, nLast, level, r, g, b, lpLogical);
    // Only a valid entry range is pushed to the hardware palette.
    if (nFirst >= 0 && nFirst <= nLast && nLast <= 255) DDSetPaletteEntries(nFirst, nLast - nFirst + 1, lpDisplay + nFirst);
  } else {
    // The picture is frozen at the start of the fade.
    if (bStart && d.WorkSD.Pixels() && d.BackBuffer.Pixels()) d.WorkSD.Pixels()->CopyFrom(*d.BackBuffer.Pixels());
    DDFade_UnPal(&d.BackBuffer, level, r, g, b, &d.WorkSD);
  }
}

}  // namespace

// The fade-out phase counts down from 90. The fade-in phase counts up from 0.
int& FadeOutPhase() {
  static int phase = 90;
  return phase;
}

int& FadeInPhase() {
  static int phase = 0;
  return phase;
}

// Maps 0..90 degrees to a level of 0..256, with 90 giving 256.
int FadeLevel(int nPhase) {
  return static_cast<int>(std::sin(nPhase * std::numbers::pi / 180.0) * 256.0);
}

// Writes into lpDst each lpSrc pixel mixed toward the fade colour at nLevel. Both surfaces need
// the same format, and only the overlapping size is processed. Direct3D is not handled and only
// logs.
void DDFade_UnPal(DDSURFACEDATA* lpDst, int nLevel, BYTE cbRed, BYTE cbGreen, BYTE cbBlue, DDSURFACEDATA* lpSrc) {
  DisplayState& d = Display();
  if (d.bDirect3D) {
    LogReport("D3DではDDFade_UnPalは未対応");
    return;
  }
  SoftSurface* dst = lpDst ? lpDst->Pixels() : nullptr;
  SoftSurface* src = lpSrc ? lpSrc->Pixels() : nullptr;
  if (!dst || !src || dst->format != src->format) return;
  int w = std::min(dst->width, src->width), h = std::min(dst->height, src->height);
  if (dst->format == PixelFormat::X8R8G8B8) {
    for (int y = 0; y < h; ++y) {
      const DWORD* s = src->Row<DWORD>(y);
      DWORD* o = dst->Row<DWORD>(y);
      for (int x = 0; x < w; ++x) {
        DWORD p = s[x];
        o[x] = Mix(cbRed, p >> 16 & 0xFF, nLevel) << 16 | Mix(cbGreen, p >> 8 & 0xFF, nLevel) << 8 |
               Mix(cbBlue, p & 0xFF, nLevel);
      }
    }
  } else if (dst->BytesPerPixel() == 2) {
    const DDPIXELFORMATINFO& f = d.surfaceFormat;
    for (int y = 0; y < h; ++y) {
      const WORD* s = src->Row<WORD>(y);
      WORD* o = dst->Row<WORD>(y);
      for (int x = 0; x < w; ++x) {
        DWORD p = s[x];
        // Each 16-bit field is widened to 0..255, mixed and narrowed back. A 5-bit red of 31
        // widens to 255, mixes with 0 at level 128 to 127, and narrows to 15.
        DWORD r = Mix(cbRed, (p >> f.dwRShift & f.dwRMask) * 255 / f.dwRMask, nLevel) * f.dwRMask / 255;
        DWORD g = Mix(cbGreen, (p >> f.dwGShift & f.dwGMask) * 255 / f.dwGMask, nLevel) * f.dwGMask / 255;
        DWORD b = Mix(cbBlue, (p >> f.dwBShift & f.dwBMask) * 255 / f.dwBMask, nLevel) * f.dwBMask / 255;
        o[x] = static_cast<WORD>(r << f.dwRShift | g << f.dwGShift | b << f.dwBShift);
      }
    }
  }
}

// Call once per frame. Each call draws the step at the current phase and lowers it by at least 1;
// it returns 0 while the fade runs. With nStep = 30 the phases are 90, 60 and 30, then the fourth
// call draws phase 0, returns 1 and re-arms at 90. bReset jumps straight to that final step.
int DDFadeOut(PALETTEENTRY* lpDisplay, int nFirst, int nLast, BYTE cbRed, BYTE cbGreen, BYTE cbBlue, int nStep,
              const PALETTEENTRY* lpLogical, bool bReset) {
  int& phase = FadeOutPhase();
  if (bReset) phase = 0;
  if (phase > 0) {
    // The first step, at phase 90, freezes the picture for high-colour DirectDraw.
    DrawFadeStep(lpDisplay, nFirst, nLast, cbRed, cbGreen, cbBlue, lpLogical, phase, phase == 90);
    phase = std::max(0, phase - std::max(nStep, 1));
    return 0;
  }
  DrawFadeStep(lpDisplay, nFirst, nLast, cbRed, cbGreen, cbBlue, lpLogical, 0, false);
  phase = 90;
  return 1;
}

// The mirror of DDFadeOut. Phases rise from 0 toward 90, and the step at 90 returns 1 and re-arms
// at 0. bReset completes the fade at once.
int DDFadeIn(PALETTEENTRY* lpDisplay, int nFirst, int nLast, BYTE cbRed, BYTE cbGreen, BYTE cbBlue, int nStep,
             const PALETTEENTRY* lpLogical, bool bReset) {
  int& phase = FadeInPhase();
  if (bReset) phase = 90;
  if (phase < 90) {
    DrawFadeStep(lpDisplay, nFirst, nLast, cbRed, cbGreen, cbBlue, lpLogical, phase, phase == 0);
    phase = std::min(90, phase + std::max(nStep, 1));
    return 0;
  }
  DrawFadeStep(lpDisplay, nFirst, nLast, cbRed, cbGreen, cbBlue, lpLogical, 90, false);
  phase = 0;
  return 1;
}
