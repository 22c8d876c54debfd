#pragma once
// Copies between surface records, fills, batches of textured draws and the
// sprite effects. Every routine picks its form from the active path and the
// records it is given:
// - the quad form (Direct3D): the destination is a render target and the
//   source is not a system-memory texture; a textured quad is rasterised with
//   the Direct3D 9 rules (see render/Quad.hpp);
// - the Direct3D CPU form: both records are locked and worked pixel by pixel;
// - the DirectDraw form: the blitter for copies and fills, locked surfaces for
//   the pixel effects.
// All routines return nonzero when something was drawn.
#include <array>
#include <vector>

#include "render/BlitTypes.hpp"
#include "render/Surface.hpp"

// Clips a copy against a destination of dstW x dstH and a source of
// srcW x srcH. False when nothing is left to draw. Under Direct3D a mirrored
// axis comes back with the source stated left to right (sx the left edge) and
// a negative size; DirectDraw copies are never mirrored.
bool DDClipBlt(BLTRECT& r, int nDstW, int nDstH, int nSrcW, int nSrcH, bool bDirect3D);

// ---- Copies -------------------------------------------------------------------
int DDBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int bKeyed);
int DDBltStretch(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                 int sh, int bKeyed);
// Direct3D: the copy with a diffuse colour and colour operation, both reset
// afterwards. DirectDraw: the plain copy.
int DDBltEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int bKeyed,
            DWORD dwDiffuse, int nColorOp);
int DDBltStretchEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                   int sh, int bKeyed, DWORD dwDiffuse, int nColorOp);
// A keyed copy of (0, 0, w, h) with a frame of thickness t around it.
int DDBltFramed(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int t, DWORD dwPalNum);
// Decimal digits of `value` from a strip whose digit d starts at sx + d * w.
int DDDrawNumber(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int bKeyed,
                 DWORD dwValue, int nMinDigits, int bCentre);

// ---- Fills -------------------------------------------------------------------
int DDFillRect(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DWORD dwPalNum);
int DDClear(DDSURFACEDATA* lpDst, DWORD dwPalNum);
// Direct3D: an 0xAARRGGBB colour, alpha-blended on render targets.
int DDFillRectRGB(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DWORD dwColor);
int DDClearRGB(DDSURFACEDATA* lpDst, DWORD dwColor);
int DDPutPixel(DDSURFACEDATA* lpDst, int x, int y, DWORD dwPalNum);
int DDCircle(DDSURFACEDATA* lpDst, int cx, int cy, int r, DWORD dwPalNum);
int DDDrawFrame(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int t, DWORD dwPalNum);

// ---- Batches (Direct3D; nothing under DirectDraw) --------------------------------
void DDBeginBatch(bool bSort);
void DDBatchTexture(DDSURFACEDATA* lpSrc);
void DDEndBatch();
void DDBeginFillBatch();
void DDEndFillBatch();

// The composite effects draw their strips in an unsorted batch of their own.
// A batch that is already open is drawn first and opened again afterwards, so
// nothing it collected is lost and the drawing order stays as called.
class UnsortedBatchScope {
 public:
  UnsortedBatchScope();
  ~UnsortedBatchScope();
  UnsortedBatchScope(const UnsortedBatchScope&) = delete;
  UnsortedBatchScope& operator=(const UnsortedBatchScope&) = delete;

 private:
  bool m_bOuter = false;
  bool m_bOuterSort = false;
  std::vector<DDSURFACEDATA*> m_outerTextures;
};

// ---- Effects -------------------------------------------------------------------
int DDBltBurst(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int d,
               int bKeyed);
int DDBltSplit(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int e, int f, DDSURFACEDATA* lpSrc, int sx, int sy,
               int bKeyed, int bColumns);
int DDBltWave(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nPeriods, double dAmplitude, int nPhase, int e,
              DDSURFACEDATA* lpSrc, int sx, int sy, int bKeyed, int bColumns);
int DDBltFlip(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpFront, int fsx, int fsy,
              DDSURFACEDATA* lpBack, int bsx, int bsy, int sw, int sh, int bKeyed, int nStep, int nAxis);
int DDBltRotate(DDSURFACEDATA* lpDst, int cx, int cy, int w, int h, int px, int py, double dAngle,
                DDSURFACEDATA* lpSrc, int sx, int sy, int bKeyed);
int DDBltCircle(DDSURFACEDATA* lpDst, int cx, int cy, int hx, int hy, int b, int c, DDSURFACEDATA* lpSrc, int scx,
                int scy, int bKeyed);
int DDBltLens(DDSURFACEDATA* lpDst, int cx, int cy, int r, int v, DDSURFACEDATA* lpSrc, int scx, int scy, int bKeyed,
              int bFillSquare);
// The blend table: entry s + 256 * d is index s blended half over index d
// (8-bit DirectDraw; may be null elsewhere).
int DDBltColorChange(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                     int bKeyed, const std::array<PALETTEENTRY, 256>& palette, const BYTE* lpBlendTable,
                     int nPalNum, int nLevel);
int DDBltAlpha(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int bKeyed,
               const BYTE* lpBlendTable, int nTransparency);
int DDBltMosaic(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int n, DDSURFACEDATA* lpSrc, int sx, int sy,
                int bKeyed);
int DDBltBlur(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* lpSrc, int sx, int sy,
              int bKeyed);
int DDChangeColor(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed, BYTE bGreen,
                  BYTE bBlue);
