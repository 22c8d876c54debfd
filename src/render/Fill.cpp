// The fills: rectangles, clears, pixels, circles and frames.
#include "render/Batch.hpp"
#include "render/Blit.hpp"
#include "render/BlitPixels.hpp"
#include "render/NamedColour.hpp"
#include "render/Quad.hpp"

namespace {

// Cuts (x, y, w, h) to a record of size rw x rh; false when nothing is left.
bool ClipRect(int& x, int& y, int& w, int& h, int rw, int rh) {
  // A negative origin shrinks the size. x = -5 and w = 20 become x = 0 and w = 15.
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  w = std::min(w, rw - x);
  h = std::min(h, rh - y);
  return w > 0 && h > 0;
}

// PalNumToRGB's value is written as the raw pixel, with no per-format conversion.
int FillDirectDraw(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DWORD dwPalNum) {
  SoftSurface* s = lpDst->lpDD ? lpDst->lpDD->lpSurface.get() : nullptr;
  PixelView D = ViewOf(s, lpDst);
  if (!D || !ClipRect(x, y, w, h, D.width, D.height)) return 0;
  const DWORD v = PalNumToRGB(dwPalNum);
  WithPixelType(D.Bpp(), [&]<class T>() {
    for (int j = y; j < y + h; ++j) std::fill_n(D.Row<T>(j) + x, w, static_cast<T>(v));
  });
  return 1;
}

// A fill of a texture that is no render target: the colour is stored.
int FillLocked(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DWORD dwColor) {
  DDSurfaceLock lock(lpDst);
  PixelView D = ViewOf(lock);
  if (!D || !ClipRect(x, y, w, h, D.width, D.height)) return 0;
  DWORD v = dwColor;
  // 16-bit textures get the ARGB value packed here. Other depths store dwColor as it is.
  if (D.Bpp() == 16) {
    DWORD a = dwColor >> 24, r = (dwColor >> 16) & 255, g = (dwColor >> 8) & 255, b = dwColor & 255;
    if (D.format == PixelFormat::R5G6B5) {
      // Green is scaled to 5 bits and doubled, so it only takes even 6-bit values.
      v = (r * 31 / 255) << 11 | (g * 31 / 255 * 2) << 5 | b * 31 / 255;
    } else {
      // The alpha bit is set only when alpha is 255.
      v = (a * 1 / 255) << 15 | (r * 31 / 255) << 10 | (g * 31 / 255) << 5 | b * 31 / 255;
    }
  }
  WithPixelType(D.Bpp(), [&]<class T>() {
    for (int j = y; j < y + h; ++j) std::fill_n(D.Row<T>(j) + x, w, static_cast<T>(v));
  });
  return 1;
}

// Draws one fill of a batch, alpha-blended.
void DrawFillItem(const FillItem& item) {
  DTCON* con = lpDTCon();
  SoftSurface* target = item.lpDst->lpDT ? item.lpDst->lpDT->lpSurface : nullptr;
  if (!con || !target) return;
  DDBeginScene();
  DDSURFACEDATA* previous = con->lpRenderTarget;
  if (!DDSetRenderTarget(item.lpDst)) return;
  // Colour and alpha both select the texture factor: an alpha-blended fill.
  RasterSolidRect(ViewOf(target, item.lpDst), item.x, item.y, item.w, item.h, item.dwColor);
  // Restores the target that was current before the fill.
  con->lpRenderTarget = previous;
}

}  // namespace


int DDFillRectRGB(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DWORD dwColor) {
  if (!lpDTCon() || !lpDst) return 0;
  DDSURFACEDATA* keyTarget = lpDst;
  lpDst = DDResolveTarget(lpDst);
  if (!lpDst->lpDT) return 0;
  // Textures that are not render targets are written directly through a lock.
  if (!lpDst->lpDT->bRenderTarget) return FillLocked(lpDst, x, y, w, h, dwColor);
  if (!ClipRect(x, y, w, h, lpDst->nWidth, lpDst->nHeight)) return 0;
  int bpp = Display().nBpp;
  if (lpDst->lpDT->bColorKey && (bpp == 16 || bpp == 32) && dwColor == DDTargetKeyColor(keyTarget)) {
    // The key colour on a keyed target is an exact replace.
    ReplaceRect(ViewOf(lpDst->lpDT->lpSurface, lpDst), x, y, w, h, dwColor);
    return 1;
  }
  FillItem item{lpDst, x, y, w, h, dwColor};
  // While a batch is open the fill is queued and drawn later by DDEndFillBatch. Otherwise it is
  // drawn now.
  if (FillBatchOpen()) {
    FillBatchAppend(item);
  } else {
    DrawFillItem(item);
  }
  return 1;
}

int DDClearRGB(DDSURFACEDATA* lpDst, DWORD dwColor) {
  return lpDst ? DDFillRectRGB(lpDst, 0, 0, lpDst->nWidth, lpDst->nHeight, dwColor) : 0;
}

int DDFillRect(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DWORD dwPalNum) {
  if (!lpDst) return 0;
  // With a Direct3D context the palette number becomes RGB. The DirectDraw path needs lpDDCon.
  if (lpDTCon()) return DDFillRectRGB(lpDst, x, y, w, h, PalNumToRGB(dwPalNum));
  if (!Display().lpDDCon) return 0;
  return FillDirectDraw(lpDst, x, y, w, h, dwPalNum);
}

int DDFillRectColour(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DWORD dwPalNum) {
  // Under Direct3D this converts with PalNumToColour. Otherwise it behaves exactly like
  // DDFillRect.
  if (lpDst && lpDTCon()) return DDFillRectRGB(lpDst, x, y, w, h, PalNumToColour(dwPalNum));
  return DDFillRect(lpDst, x, y, w, h, dwPalNum);
}

int DDClear(DDSURFACEDATA* lpDst, DWORD dwPalNum) {
  return lpDst ? DDFillRect(lpDst, 0, 0, lpDst->nWidth, lpDst->nHeight, dwPalNum) : 0;
}

int DDPutPixel(DDSURFACEDATA* lpDst, int x, int y, DWORD dwPalNum) {
  if (!lpDst || x < 0 || y < 0 || x >= lpDst->nWidth || y >= lpDst->nHeight) return 0;
  return DDFillRect(lpDst, x, y, 1, 1, dwPalNum);
}

// Midpoint circle. Each step plots the eight symmetric points as 1 x 1 fills until x passes y, so
// octant-boundary pixels can be plotted twice. For r = 14, decision starts at 3 - 28 = -25.
int DDCircle(DDSURFACEDATA* lpDst, int cx, int cy, int r, DWORD dwPalNum) {
  if (r < 1) return 0;
  int x = 0, y = r, decision = 3 - 2 * r;
  while (x <= y) {
    const int pts[8][2] = {{cx + x, cy + y}, {cx - x, cy + y}, {cx + x, cy - y}, {cx - x, cy - y},
                           {cx + y, cy + x}, {cx - y, cy + x}, {cx + y, cy - x}, {cx - y, cy - x}};
    for (const auto& p : pts) DDFillRect(lpDst, p[0], p[1], 1, 1, dwPalNum);
    if (decision < 0) {
      decision += 4 * x + 6;
    } else {
      decision += 4 * (x - y) + 10;
      --y;
    }
    ++x;
  }
  return 1;
}

int DDDrawFrame(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int t, DWORD dwPalNum) {
  // Opens its own batch only when Direct3D is active and none is open, so the four sides are drawn
  // together. Inside a caller's batch the sides are appended to it.
  bool own = lpDTCon() && !FillBatchOpen();
  if (own) DDBeginFillBatch();
  int done = DDFillRect(lpDst, x, y, w, t, dwPalNum);
  // The result is nonzero if any side drew. The corners are filled twice.
  done |= DDFillRect(lpDst, x, y + h - t, w, t, dwPalNum);
  done |= DDFillRect(lpDst, x, y, t, h, dwPalNum);
  done |= DDFillRect(lpDst, x + w - t, y, t, h, dwPalNum);
  if (own) DDEndFillBatch();
  return done;
}

// ---- Batches of fills ---------------------------------------------------------------

void DDBeginFillBatch() {
  // Without a Direct3D context no batch starts, and fills are drawn at once.
  if (lpDTCon()) FillBatchBegin();
}

void DDEndFillBatch() {
  // Drains the queued fills and draws each one.
  for (const FillItem& f : FillBatchTakeItems()) DrawFillItem(f);
}
