// Geometric effects: rotation and the lens.
#include <cmath>
#include <numbers>

#include "render/Blit.hpp"
#include "render/BlitPixels.hpp"
#include "render/Quad.hpp"

namespace {

// Rotates a w x h source rectangle by dAngle degrees on the Direct3D path. The four corners around
// the pivot (px, py) are turned about the destination point (cx, cy) and drawn as one textured
// quad. Returns 0 when either surface has no pixels or the size is empty.
int RotateQuad(DDSURFACEDATA* lpDst, int cx, int cy, int w, int h, int px, int py, double dAngle,
               DDSURFACEDATA* lpSrc, int sx, int sy) {
  DTCON* con = lpDTCon();
  int sw = w, sh = h;
  // sw and sh start as copies of w and h. After this call only the texture coordinates use sx, sw,
  // sy and sh. The corners keep the on-screen size w x h.
  AdjustMirrorAlias(lpSrc, sx, sw, sy, sh);
  lpSrc = DDResolveTarget(lpSrc);
  lpDst = DDResolveTarget(lpDst);
  SoftSurface* target = lpDst->lpDT->lpSurface;
  SoftSurface* tex = lpSrc->lpDT ? lpSrc->lpDT->lpSurface : nullptr;
  if (!target || !tex || w <= 0 || h <= 0) return 0;
  // Degrees are converted to radians once; c and s serve all four corners.
  const double t = dAngle * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
  // Corner order is top-left, top-right, bottom-left, bottom-right, relative to the pivot. For k,
  // k % 2 selects the right column and k / 2 the bottom row, which matches the u and v assignments
  // below. With w = 48 and px = 24 the x offsets are -24 and 24.
  const double cornerX[4] = {-static_cast<double>(px), static_cast<double>(w - px), -static_cast<double>(px),
                             static_cast<double>(w - px)};
  const double cornerY[4] = {-static_cast<double>(py), -static_cast<double>(py), static_cast<double>(h - py),
                             static_cast<double>(h - py)};
  QuadCorners q;
  for (int k = 0; k < 4; ++k) {
    // Each corner is rotated with (x c - y s, x s + y c), moved to (cx, cy) and offset by half a
    // pixel.
    q.x[k] = cx - 0.5 + cornerX[k] * c - cornerY[k] * s;
    q.y[k] = cy - 0.5 + cornerX[k] * s + cornerY[k] * c;
    q.u[k] = k % 2 ? sx + sw : sx;
    q.v[k] = k / 2 ? sy + sh : sy;
  }
  DDBeginScene();
  // The caller's render target is saved so that it can be put back after the quad is drawn.
  DDSURFACEDATA* previous = con->lpRenderTarget;
  if (!DDSetRenderTarget(lpDst)) return 0;
  RasterTexturedQuad(ViewOf(target, lpDst), *tex, q, ContextQuadState());
  con->lpRenderTarget = previous;
  return 1;
}

// The CPU rotation: 10-bit fixed point, source pixels equal to the key value
// skipped when keyed, pixels copied as they are.
int RotateCpu(DDSURFACEDATA* lpDst, int cx, int cy, int w, int h, int px, int py, double dAngle, DDSURFACEDATA* lpSrc,
              int sx, int sy, bool bKeyed) {
  // The CPU path copies raw pixels, so it needs both surfaces locked and at the same bit depth.
  if (w <= 0 || h <= 0) return 0;
  DDSurfaceLock srcLock(lpSrc), dstLock(lpDst);
  PixelView S = ViewOf(srcLock), D = ViewOf(dstLock);
  if (!S || !D || S.Bpp() != D.Bpp()) return 0;
  const double t = dAngle * std::numbers::pi / 180;
  // Sine and cosine are held in 10-bit fixed point, where 1024 stands for 1.0. At 90 degrees sn =
  // 1024 and cs = 0.
  const long sn = static_cast<long>(std::sin(t) * 1024), cs = static_cast<long>(std::cos(t) * 1024);
  // The corners use w - 1 and h - 1, the last pixel indices. Their rotated bounding box limits the
  // loop below.
  const long cornerX[4] = {-px, w - 1 - px, -px, w - 1 - px}, cornerY[4] = {-py, -py, h - 1 - py, h - 1 - py};
  long minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int k = 0; k < 4; ++k) {
    // The right shift removes the 1024 scale. C++20 defines this shift as arithmetic on negative
    // values, so it rounds toward minus infinity.
    long rx = (cornerX[k] * cs - cornerY[k] * sn) >> 10, ry = (cornerX[k] * sn + cornerY[k] * cs) >> 10;
    // k == 0 seeds the minimum and maximum with the first corner.
    if (k == 0 || rx < minX) minX = rx;
    if (k == 0 || rx > maxX) maxX = rx;
    if (k == 0 || ry < minY) minY = ry;
    if (k == 0 || ry > maxY) maxY = ry;
  }
  const DWORD key = Display().dwColorKey;
  WithPixelType(D.Bpp(), [&]<class T>() {
    // The box, cut to the destination (no work for what cannot be seen).
    const long byFirst = std::max(minY + py - 2, static_cast<long>(py) - cy);
    const long byEnd = std::min(maxY + py + 2, static_cast<long>(D.height) + py - cy);
    const long bxFirst = std::max(minX + px - 2, static_cast<long>(px) - cx);
    const long bxEnd = std::min(maxX + px + 2, static_cast<long>(D.width) + px - cx);
    for (long by = byFirst; by < byEnd; ++by) {
      T* drow = D.Row<T>(static_cast<int>(by + cy - py));
      for (long bx = bxFirst; bx < bxEnd; ++bx) {
        const long tx = bx + cx - px;
        const long ox = bx - px, oy = by - py;
        // Each destination pixel is mapped back by the inverse rotation. At 90 degrees, ox = 5 and
        // oy = 0 give u = px and v = py - 5.
        const long u = ((ox * cs + oy * sn) >> 10) + px, v = ((oy * cs - ox * sn) >> 10) + py;
        // Pixels that map outside the w x h rectangle, or outside the source surface, are left
        // unchanged.
        if (u < 0 || u >= w || v < 0 || v >= h || !S.Inside(sx + u, sy + v)) continue;
        T p = S.Row<T>(static_cast<int>(sy + v))[sx + u];
        // When keyed, a source value equal to the display key (cast to the pixel type) is skipped.
        if (bKeyed && p == static_cast<T>(key)) continue;
        drow[tx] = p;
      }
    }
  });
  return 1;
}

}  // namespace

// The Quad path is taken only when a Direct3D context exists and FormFor chooses Quad for the
// resolved surfaces. All other cases use the fixed-point CPU copy.
int DDBltRotate(DDSURFACEDATA* lpDst, int cx, int cy, int w, int h, int px, int py, double dAngle,
                DDSURFACEDATA* lpSrc, int sx, int sy, int bKeyed) {
  if (!lpDst || !lpSrc) return 0;
  if (lpDTCon() && FormFor(DDResolveTarget(lpDst), DDResolveTarget(lpSrc)) == BlitForm::Quad)
    return RotateQuad(lpDst, cx, cy, w, h, px, py, dAngle, lpSrc, sx, sy);
  return RotateCpu(lpDst, cx, cy, w, h, px, py, dAngle, lpSrc, sx, sy, bKeyed != 0);
}

// Draws a disc of radius r around (cx, cy). Each offset d from the centre reads the source at
// (scx, scy) plus d x v / z, where z = sqrt(F^2 - d^2) and F = floor(sqrt(r^2 + v^2)). For r = 22
// and v = 10, F = 24. At dx = 12, z ≈ 20.8 and ox = 6, so the centre is magnified. At dx = 22, z ≈
// 9.6 and ox = 23.
int DDBltLens(DDSURFACEDATA* lpDst, int cx, int cy, int r, int v, DDSURFACEDATA* lpSrc, int scx, int scy, int bKeyed,
              int bFillSquare) {
  if (!lpDst || !lpSrc || r < 0 || v < 0) return 0;
  const long F = static_cast<long>(std::floor(std::sqrt(static_cast<double>(r) * r + static_cast<double>(v) * v)));
  // F must exceed v. With r = 1 and v = 10, F = floor(10.05) = 10, so the call is rejected. With r
  // = 0, F equals v and the call is also rejected.
  if (v >= F) return 0;
  DDSurfaceLock srcLock(lpSrc), dstLock(lpDst);
  PixelView S = ViewOf(srcLock), D = ViewOf(dstLock);
  if (!S || !D || S.Bpp() != D.Bpp()) return 0;
  const bool d3d = lpDTCon() != nullptr;
  // DirectDraw and 32-bit Direct3D test every pixel; 16-bit Direct3D only
  // when keyed.
  const KeyTest transparent = CpuKeyTest(!d3d || D.Bpp() == 32 || bKeyed, D.Bpp());
  // Clearing the square outside the disc to 0 happens only on 32-bit Direct3D.
  const bool fillSquare = bFillSquare && d3d && D.Bpp() == 32;
  // Source values are run through To565 only when the Direct3D destination is R5G6B5 and the
  // source is in another format.
  const bool to565 = d3d && D.format == PixelFormat::R5G6B5 && S.format != PixelFormat::R5G6B5;
  WithPixelType(D.Bpp(), [&]<class T>() {
    // Offsets whose destination pixel lies inside the record.
    const long dyFirst = std::max(-static_cast<long>(r), -static_cast<long>(cy));
    const long dyLast = std::min(static_cast<long>(r), static_cast<long>(D.height) - 1 - cy);
    const long dxFirst = std::max(-static_cast<long>(r), -static_cast<long>(cx));
    const long dxLast = std::min(static_cast<long>(r), static_cast<long>(D.width) - 1 - cx);
    for (long dy = dyFirst; dy <= dyLast; ++dy) {
      T* drow = D.Row<T>(static_cast<int>(cy + dy));
      for (long dx = dxFirst; dx <= dxLast; ++dx) {
        T& out = drow[cx + dx];
        const long d2 = dx * dx + dy * dy;
        long ox = dx, oy = dy;
        bool drawn = false;
        if (d2 <= static_cast<long>(r) * r) {
          const double z = std::sqrt(static_cast<double>(F * F - d2));
          // z is 0 only at the rim, when F equals r, for example v = 0. The offset then stays
          // unscaled.
          if (z != 0) {
            ox = static_cast<long>(dx * v / z + 0.5);
            oy = static_cast<long>(dy * v / z + 0.5);
          }
          const long sxp = scx + ox, syp = scy + oy;
          if (S.Inside(static_cast<int>(sxp), static_cast<int>(syp))) {
            T p = S.Row<T>(static_cast<int>(syp))[sxp];
            if (!transparent(p)) {
              out = to565 ? static_cast<T>(To565(static_cast<WORD>(p))) : p;
              drawn = true;
            }
          }
        }
        // Pixels outside the disc, outside the source or transparent are zeroed only when
        // fillSquare is set. Otherwise they keep their old value.
        if (!drawn && fillSquare) out = 0;
      }
    }
  });
  return 1;
}
