// The composite effects: burst, split, wave, card flip and circle. Each is a
// sequence of ordinary copies, collected in an unsorted batch under Direct3D
// so that the strips keep their order.
#include <cmath>
#include <numbers>

#include "render/Batch.hpp"
#include "render/Blit.hpp"
#include "render/BlitPixels.hpp"

int DDBltBurst(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int d,
               int bKeyed) {
  // Under Direct3D the scope keeps every copy below in the order it is issued.
  UnsortedBatchScope batch;
  const int hw = w / 2, hh = h / 2;
  // The four quadrants each move d pixels diagonally outward. With an odd w the halves are w / 2
  // wide, so the last source column is not drawn. For example, with w = 5 the quadrants cover
  // columns 0..3.
  int done = DDBlt(lpDst, x - d, y - d, hw, hh, lpSrc, sx, sy, bKeyed);
  done |= DDBlt(lpDst, x + w / 2 + d, y - d, hw, hh, lpSrc, sx + w / 2, sy, bKeyed);
  done |= DDBlt(lpDst, x - d, y + h / 2 + d, hw, hh, lpSrc, sx, sy + h / 2, bKeyed);
  done |= DDBlt(lpDst, x + w / 2 + d, y + h / 2 + d, hw, hh, lpSrc, sx + w / 2, sy + h / 2, bKeyed);
  // The results are OR'd, so the total is nonzero when any quadrant drew.
  return done;
}

int DDBltSplit(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int e, int f, DDSURFACEDATA* lpSrc, int sx, int sy,
               int bKeyed, int bColumns) {
  // A strip size of zero is a plain copy, and a negative one draws nothing.
  if (e == 0) return DDBlt(lpDst, x, y, w, h, lpSrc, sx, sy, bKeyed);
  if (e < 0) return 0;
  UnsortedBatchScope batch;
  int done = 0;
  // Whole strips only: a remainder is not drawn. Odd strips move back, even
  // ones forward.
  const int strips = (bColumns ? w : h) / e;
  for (int k = 0; k < strips; ++k) {
    // For example, with e = 10, h = 35 and f = 4, three rows of strips are drawn at shifts +4, -4
    // and +4, and rows 30..34 are left out.
    int shift = k % 2 ? -f : f;
    if (bColumns) {
      done |= DDBlt(lpDst, x + k * e, y + shift, e, h, lpSrc, sx + k * e, sy, bKeyed);
    } else {
      done |= DDBlt(lpDst, x + shift, y + k * e, w, e, lpSrc, sx, sy + k * e, bKeyed);
    }
  }
  return done;
}

int DDBltWave(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nPeriods, double dAmplitude, int nPhase, int e,
              DDSURFACEDATA* lpSrc, int sx, int sy, int bKeyed, int bColumns) {
  const int length = bColumns ? w : h;
  if (e <= 0 || length <= 0) return 0;
  UnsortedBatchScope batch;
  int done = 0;
  double s = 0;
  for (int pos = 0; pos < length; pos += e) {
    // The last strip can be shorter than e so that it ends exactly at length.
    const int size = std::min(e, length - pos);
    // The angle advances before the first strip is drawn. For example, with length 100 and e = 10,
    // strips step by 36 degrees and the first one already uses 36. The offset is truncated toward
    // zero.
    s += static_cast<double>(e) * 360 / length;
    const int offset = static_cast<int>(dAmplitude * std::sin(nPeriods * (nPhase + s) * std::numbers::pi / 180));
    if (bColumns) {
      done |= DDBlt(lpDst, x + pos, y + offset, size, h, lpSrc, sx + pos, sy, bKeyed);
    } else {
      done |= DDBlt(lpDst, x + offset, y + pos, w, size, lpSrc, sx, sy + pos, bKeyed);
    }
  }
  return done;
}

int DDBltFlip(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpFront, int fsx, int fsy,
              DDSURFACEDATA* lpBack, int bsx, int bsy, int sw, int sh, int bKeyed, int nStep, int nAxis) {
  if (nAxis != 0 && nAxis != 1) return 0;
  const int full = nAxis == 0 ? w : h, u = full / 2;
  if (u <= 0) return 0;
  const int t = std::max(0, nStep);
  // The card narrows to the middle, then widens again showing the other face.
  const int v = (t / u) % 2 == 0 ? t % u : u - t % u - 1;
  // The face changes at t = u, where the card is narrowest. For example, with full = 100, t = 49
  // gives 99 / 100 = 0 (front), and t = 50 gives 100 / 100 = 1 (back).
  const bool back = ((t + u) / full) % 2 == 1;
  DDSURFACEDATA* face = back ? lpBack : lpFront;
  const int fx = back ? bsx : fsx, fy = back ? bsy : fsy;
  // The chosen face's sw x sh source area is stretched into the narrowed rectangle.
  if (nAxis == 0) return DDBltStretch(lpDst, x + v, y, w - 2 * v, h, face, fx, fy, sw, sh, bKeyed);
  return DDBltStretch(lpDst, x, y + v, w, h - 2 * v, face, fx, fy, sw, sh, bKeyed);
}

int DDBltCircle(DDSURFACEDATA* lpDst, int cx, int cy, int hx, int hy, int b, int c, DDSURFACEDATA* lpSrc, int scx,
                int scy, int bKeyed) {
  if (b <= 0 || c <= 0 || !lpSrc) return 0;
  // The width comes from the alias record when one is set, so the spans are clipped to the surface
  // actually read.
  const int srcWidth = (lpSrc->lpAlias ? lpSrc->lpAlias : lpSrc)->nWidth;
  const int colMin = std::max(0, scx - hx), colMax = std::min(scx + hx, srcWidth);
  UnsortedBatchScope batch;
  int done = 0;
  // The half-width of the circle at row offset i.
  auto halfWidth = [b](long i) {
    long sq = static_cast<long>(b) * b - i * i;
    if (sq < 0) return -1;
    int half = static_cast<int>(std::sqrt(static_cast<double>(sq)));
    // A row outside the circle gives -1, so no span is drawn there. The half-width is capped at b
    // - 1.
    return half >= b ? b - 1 : half;
  };
  auto span = [&](int i, int half, int height) {
    if (half < 0) return;
    int l = std::max(scx - half, colMin), r = std::min(scx + half, colMax);
    if (l >= r) return;
    // One copy per span, of its own width and height.
    done |= DDBltStretch(lpDst, cx + l - scx, cy + i, r - l, height, lpSrc, l, scy + i, r - l, height, bKeyed);
  };
  // With c = 1 each row from b-1 down to -b is its own one-row span, kept only within [-hy, hy).
  if (c == 1) {
    for (int i = b - 1; i >= -b; --i)
      if (i >= -hy && i < hy) span(i, halfWidth(i), 1);
  } else {
    // Bands of c rows take their width from the band's middle row. For example, b = 10 and c = 4
    // gives bands at i = 6, 2, -2, -6 and -10, whose widths are sampled at 8, 4, 0, -4 and -8.
    for (int i = b - c; i > -b - c; i -= c)
      if (i >= -hy && i <= hy - c) span(i, halfWidth(i + c / 2), c);
  }
  return done;
}
