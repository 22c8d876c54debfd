// Filter effects: mosaic and blur. Both read only inside the source record,
// whatever rectangle they are given.
#include "render/Blit.hpp"
#include "render/BlitPixels.hpp"
#include "core/Log.hpp"

namespace {

// The three colour fields of a pixel and the pixel from fields.
struct Channels {
  int shift[3];
  DWORD mask[3];
};
Channels ChannelsOf(PixelFormat f) {
  // Every 4-byte layout uses shifts 16, 8 and 0 with 255 masks. 2-byte layouts take their fields
  // from FieldsOf.
  if (BytesPerPixel(f) == 4) return {{16, 8, 0}, {255, 255, 255}};
  Fields16 x = FieldsOf(f);
  return {{x.rShift, x.gShift, x.bShift}, {x.rMask, x.gMask, x.bMask}};
}

template <class T>
void FillBlock(const PixelView& D, int x0, int y0, int w, int h, T value, bool keepTopByte) {
  // The block is clipped to the destination record on both axes.
  for (int j = std::max(0, y0); j < std::min(D.height, y0 + h); ++j) {
    T* row = D.Row<T>(j);
    for (int i = std::max(0, x0); i < std::min(D.width, x0 + w); ++i)
      row[i] = keepTopByte ? static_cast<T>((row[i] & 0xFF000000u) | value) : value;
  }
}

// One scratch buffer per thread, reused by every blur call on that thread.
thread_local std::vector<int> tSums;

}  // namespace

int DDBltMosaic(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int n, DDSURFACEDATA* lpSrc, int sx, int sy,
                int bKeyed) {
  if (!lpDst || !lpSrc || n <= 0 || w <= 0 || h <= 0) return 0;
  DDSurfaceLock srcLock(lpSrc), dstLock(lpDst);
  PixelView S = ViewOf(srcLock), D = ViewOf(dstLock);
  if (!S || !D || S.Bpp() != D.Bpp()) return 0;
  const bool d3d = lpDTCon() != nullptr;
  const KeyTest transparent = CpuKeyTest(bKeyed != 0, D.Bpp());
  const Channels ch = ChannelsOf(S.format);
  WithPixelType(D.Bpp(), [&]<class T>() {
    // Only the blocks that reach into the destination record.
    const int byFirst = y < 0 ? -y / n * n : 0, byEnd = std::min(h, D.height - y);
    const int bxFirst = x < 0 ? -x / n * n : 0, bxEnd = std::min(w, D.width - x);
    for (int by = byFirst; by < byEnd; by += n) {
      // Blocks on the far edges are cut short when h or w is not a multiple of n.
      const int bh = std::min(n, h - by);
      for (int bx = bxFirst; bx < bxEnd; bx += n) {
        const int bw = std::min(n, w - bx);
        if (d3d || D.Bpp() == 8) {
          // The block takes its top-left source pixel.
          if (!S.Inside(sx + bx, sy + by)) continue;
          DWORD p = S.Row<T>(sy + by)[sx + bx];
          if (transparent(p)) continue;
          // Under Direct3D a 32-bit value is forced opaque. A 16-bit value going into R5G6B5 from
          // another layout is converted.
          if (d3d) p = D.Bpp() == 32 ? p | 0xFF000000 : (D.format == PixelFormat::R5G6B5 && S.format != D.format ? To565(static_cast<WORD>(p)) : p);
          FillBlock<T>(D, x + bx, y + by, bw, bh, static_cast<T>(p), false);
          continue;
        }
        // DirectDraw above 8 bits: the average of the block's counted pixels.
        DWORD sum[3] = {0, 0, 0}, count = 0;
        for (int j = 0; j < bh; ++j) {
          if (!S.Inside(0, sy + by + j)) continue;
          const T* row = S.Row<T>(sy + by + j);
          for (int i = 0; i < bw; ++i) {
            if (!S.Inside(sx + bx + i, 0)) continue;
            DWORD p = row[sx + bx + i];
            if (transparent(p)) continue;
            for (int c = 0; c < 3; ++c) {
              DWORD f = (p >> ch.shift[c]) & ch.mask[c];
              // 16-bit fields are scaled to 0..255 before summing, while 32-bit fields are summed
              // raw.
              sum[c] += D.Bpp() == 16 ? f * 255 / ch.mask[c] : f;
            }
            ++count;
          }
        }
        if (count == 0) continue;
        DWORD v = 0;
        for (int c = 0; c < 3; ++c) {
          // For example, 5-bit fields of 31 and 0 are summed as 255 and 0, average to 127, and
          // return as 127 * 31 / 255 = 15.
          DWORD a = sum[c] / count;
          v |= (D.Bpp() == 16 ? a * ch.mask[c] / 255 : a) << ch.shift[c];
        }
        // A block whose average equals the key colour is not written, so it cannot turn
        // transparent.
        if (bKeyed && v == (transparent.key & (D.Bpp() == 16 ? 0xFFFF : 0xFFFFFF))) continue;
        // At 32 bits the destination's top byte is kept.
        FillBlock<T>(D, x + bx, y + by, bw, bh, static_cast<T>(v), D.Bpp() == 32);
      }
    }
  });
  return 1;
}

int DDBltBlur(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* lpSrc, int sx, int sy,
              int bKeyed) {
  if (!lpDst || !lpSrc || rx <= 0 || ry <= 0 || w <= 0 || h <= 0) return 0;
  const bool d3d = lpDTCon() != nullptr;
  // DirectDraw at 8 bits cannot blur, so it logs and returns 0.
  if (!d3d && Display().nBpp == 8) {
    LogReport("8ビットぼかしは不可能！");
    return 0;
  }
  DDSurfaceLock srcLock(lpSrc), dstLock(lpDst);
  PixelView S = ViewOf(srcLock), D = ViewOf(dstLock);
  if (!S || !D || S.Bpp() != D.Bpp() || D.Bpp() == 8) return 0;
  const KeyTest transparent = CpuKeyTest(bKeyed != 0, D.Bpp());
  const Channels ch = ChannelsOf(S.format);
  // A window wider than the rectangle gathers the same samples.
  rx = std::min(rx, w);
  ry = std::min(ry, h);
  // Positions that can be written, and the area their windows reach.
  const int i0 = std::max(0, -x), i1 = std::min(w, D.width - x), j0 = std::max(0, -y), j1 = std::min(h, D.height - y);
  if (i0 >= i1 || j0 >= j1) return 0;
  // Samples come only from inside the source record too.
  const int a0 = std::max({0, i0 - rx, -sx}), a1 = std::min({w, i1 + rx, S.width - sx});
  const int b0 = std::max({0, j0 - ry, -sy}), b1 = std::min({h, j1 + ry, S.height - sy});
  if (a0 >= a1 || b0 >= b1) return 0;
  // Each table has one extra leading row and column of zeros, so box sums need no edge tests.
  const int aw = a1 - a0 + 1, bh = b1 - b0 + 1;
  // Summed-area tables of the three fields and of the counted samples.
  const std::size_t plane = static_cast<std::size_t>(aw) * bh;
  // Four planes share the buffer: one per colour field, plus one counting the opaque samples.
  int* sums = ScratchArray(tSums, plane * 4);
  auto at = [&](int k, int i, int j) -> int& { return sums[k * plane + static_cast<std::size_t>(j) * aw + i]; };
  // Only the first row is zeroed here. Every later row is written in full below.
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < aw; ++i) at(k, i, 0) = 0;
  WithPixelType(D.Bpp(), [&]<class T>() {
    for (int j = b0; j < b1; ++j) {
      const int jj = j - b0 + 1;
      int run[4] = {0, 0, 0, 0};
      at(0, 0, jj) = at(1, 0, jj) = at(2, 0, jj) = at(3, 0, jj) = 0;
      const bool rowInside = S.Inside(0, sy + j);
      const T* row = rowInside ? S.Row<T>(sy + j) : nullptr;
      for (int i = a0; i < a1; ++i) {
        if (row && S.Inside(sx + i, 0)) {
          DWORD p = row[sx + i];
          if (!transparent(p)) {
            // The raw fields are summed unscaled, so their averages stay within the field range.
            for (int c = 0; c < 3; ++c) run[c] += static_cast<int>((p >> ch.shift[c]) & ch.mask[c]);
            ++run[3];
          }
        }
        const int ii = i - a0 + 1;
        // Each cell is the running row sum plus the cell above it, which makes a summed-area
        // table.
        for (int k = 0; k < 4; ++k) at(k, ii, jj) = at(k, ii, jj - 1) + run[k];
      }
    }
    auto box = [&](int k, int l, int r, int t, int b) {  // [l, r) x [t, b) in rectangle positions
      // Inclusion-exclusion over the four corners, after shifting rectangle positions by a0 and
      // b0.
      return at(k, r - a0, b - b0) - at(k, l - a0, b - b0) - at(k, r - a0, t - b0) + at(k, l - a0, t - b0);
    };
    for (int j = j0; j < j1; ++j) {
      T* drow = D.Row<T>(y + j);
      for (int i = i0; i < i1; ++i) {
        // When keyed, a position is written only if its own source pixel is inside the source and
        // opaque.
        if (bKeyed && (!S.Inside(sx + i, sy + j) || transparent(S.Row<T>(sy + j)[sx + i]))) continue;
        // The window: 2r samples per axis, from i - r to i + r - 1.
        const int l = std::max(a0, i - rx), r = std::min(a1, i + rx), t = std::max(b0, j - ry), b = std::min(b1, j + ry);
        if (l >= r || t >= b) continue;
        const int count = box(3, l, r, t, b);
        if (count == 0) continue;
        DWORD v = 0;
        // Each field's mean is truncated by integer division.
        for (int c = 0; c < 3; ++c) v |= static_cast<DWORD>(box(c, l, r, t, b) / count) << ch.shift[c];
        T& out = drow[x + i];
        if (d3d) {
          // Direct3D converts the result from the source layout to the destination layout.
          // DirectDraw keeps the destination's top byte at 32 bits.
          out = static_cast<T>(D3DComputed(v, S.format, D.format));
        } else {
          out = D.Bpp() == 32 ? static_cast<T>((out & 0xFF000000u) | v) : static_cast<T>(v);
        }
      }
    }
  });
  return 1;
}
