#pragma once
// Helpers shared by the copy, fill and effect routines (not for other code):
// views of pixel memory, the form a routine takes, the transparency tests
// and the pixel loops.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/Display.hpp"
#include "render/PixelFormat.hpp"

// Pixels of a record ready for a loop: rows of `pitch` bytes. Width and height
// are the record's (never more than the memory holds).
struct PixelView {
  BYTE* bits = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
  PixelFormat format = PixelFormat::X8R8G8B8;

  explicit operator bool() const { return bits != nullptr; }
  int Bpp() const { return BytesPerPixel(format) * 8; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  template <class T>
  T* Row(int y) const {
    return reinterpret_cast<T*>(bits + static_cast<std::size_t>(y) * pitch);
  }
};

// The view of a surface, limited to the record's size.
inline PixelView ViewOf(SoftSurface* s, const DDSURFACEDATA* rec) {
  PixelView v;
  if (!s || s->bits.empty()) return v;
  v.bits = s->bits.data();
  v.pitch = s->pitch;
  v.format = s->format;
  v.width = rec ? std::min(s->width, rec->nWidth) : s->width;
  v.height = rec ? std::min(s->height, rec->nHeight) : s->height;
  if (v.width <= 0 || v.height <= 0) v.bits = nullptr;
  return v;
}

// The view of a locked record.
inline PixelView ViewOf(const DDSurfaceLock& lock) {
  if (!lock.Locked() || !lock.m_lpSD) return {};
  DDSURFACEDATA* sd = lock.m_lpSD;
  SoftSurface* s = sd->lpDT ? (sd->lpDT->bRenderTarget && sd->lpDT->lpSystemSurface && sd != &Display().BackBuffer
                                   ? sd->lpDT->lpSystemSurface.get()
                                   : sd->lpDT->lpSurface)
                            : sd->lpDD ? sd->lpDD->lpSurface.get() : nullptr;
  return ViewOf(s, sd);
}

// Which form a routine takes.
enum class BlitForm { Quad, D3DCpu, DirectDraw };
// The quad form needs a render-target destination and a source that is not a
// system-memory texture (records already resolved).
BlitForm FormFor(const DDSURFACEDATA* lpDst, const DDSURFACEDATA* lpSrc);

// A reusable scratch array (grows, never shrinks): no allocation per call in
// steady state.
template <class T>
T* ScratchArray(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
  return v.data();
}

// Source position of destination offset i along one axis of a copy of n
// pixels from s with source size sn: truncated scaling; a negative size reads
// the sn pixels left of (above) s, mirrored.
inline long MapAxis(long i, long n, long s, long sn) { return sn >= 0 ? s + i * sn / n : s - 1 - i * -sn / n; }

// Calls fn(destination pixel&, source pixel) for every destination pixel of
// (x, y, w, h) that lies inside `dst` and reads a source pixel inside `src`
// (source origin (sx, sy), size (sw, sh)); rows run top to bottom.
template <class T, class Fn>
void ForEachMapped(const PixelView& dst, const PixelView& src, int x, int y, int w, int h, int sx, int sy, int sw,
                   int sh, Fn fn) {
  if (w <= 0 || h <= 0 || sw == 0 || sh == 0) return;
  const int i0 = std::max(0, -x), i1 = std::min(w, dst.width - x);
  const int j0 = std::max(0, -y), j1 = std::min(h, dst.height - y);
  if (i0 >= i1 || j0 >= j1) return;
  thread_local std::vector<int> columns;
  int* cols = ScratchArray(columns, static_cast<std::size_t>(i1 - i0));
  for (int i = i0; i < i1; ++i) {
    long c = MapAxis(i, w, sx, sw);
    cols[i - i0] = c >= 0 && c < src.width ? static_cast<int>(c) : -1;
  }
  for (int j = j0; j < j1; ++j) {
    long r = MapAxis(j, h, sy, sh);
    if (r < 0 || r >= src.height) continue;
    const T* s = src.Row<T>(static_cast<int>(r));
    T* d = dst.Row<T>(y + j) + x + i0;
    for (int k = 0; k < i1 - i0; ++k)
      if (cols[k] >= 0) fn(d[k], s[cols[k]]);
  }
}

// Calls body.template operator()<T>() with T the pixel type of a depth.
template <class Body>
void WithPixelType(int bpp, Body&& body) {
  if (bpp == 8) body.template operator()<BYTE>();
  else if (bpp == 16) body.template operator()<WORD>();
  else if (bpp == 32) body.template operator()<DWORD>();
}

// The quad state the context holds (diffuse, colour and alpha operations).
struct QuadState;
QuadState ContextQuadState();
// A mirror alias is read from the mirrored place of the texture it shares:
// a copy of width w from sx becomes one of width -w from
// sx + W - 2 (sx mod W), or from sx + w when w is the frame width W.
void AdjustMirrorAlias(const DDSURFACEDATA* lpSrc, int& sx, int& sw, int& sy, int& sh);
// The Direct3D copy with an explicit quad state (the context's for DDBltStretch).
int StretchD3D(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh,
               int bKeyed, const QuadState& st);

// The transparency test of a CPU form: the key value (DirectDraw), the 0xA000
// bits (Direct3D, 16 bits) or the alpha byte (Direct3D, 32 bits).
struct KeyTest {
  enum Kind { None, KeyValue, Texture16, Texture32 } kind = None;
  DWORD key = 0;
  bool operator()(DWORD p) const {
    switch (kind) {
      case KeyValue: return p == key;
      case Texture16: return D3DTransparent16(p);
      case Texture32: return D3DTransparent32(p);
      default: return false;
    }
  }
};
// The usual row of the transparency table for a keyed (or not) routine.
inline KeyTest CpuKeyTest(bool bKeyed, int bpp) {
  KeyTest t;
  if (!bKeyed) return t;
  if (!lpDTCon()) {
    t.kind = KeyTest::KeyValue;
    t.key = Display().dwColorKey;
  } else {
    t.kind = bpp == 16 ? KeyTest::Texture16 : KeyTest::Texture32;
  }
  return t;
}
