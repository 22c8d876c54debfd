// The copy family: DDBlt, DDBltStretch, DDBltEx, DDBltFramed, DDDrawNumber.
#include <cstring>

#include "render/Batch.hpp"
#include "render/Blit.hpp"
#include "render/BlitPixels.hpp"
#include "render/Quad.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// ---- DirectDraw blitter -----------------------------------------------------------

// A row copy that skips source pixels equal to the key.
template <class T>
void KeyedRow(T* dst, const T* src, int n, T key) {
  // The SSE2 loop handles whole 16-byte blocks (16 pixels of 1 byte, 8 of 2 or 4 of 4), and the
  // scalar loop finishes the rest, so n = 10 two-byte pixels takes one block and two single steps.
  int i = 0;
#if defined(__SSE2__)
  __m128i k;
  if constexpr (sizeof(T) == 1) k = _mm_set1_epi8(static_cast<char>(key));
  else if constexpr (sizeof(T) == 2) k = _mm_set1_epi16(static_cast<short>(key));
  else k = _mm_set1_epi32(static_cast<int>(key));
  constexpr int kStep = 16 / sizeof(T);
  for (; i + kStep <= n; i += kStep) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i m;
    if constexpr (sizeof(T) == 1) m = _mm_cmpeq_epi8(s, k);
    else if constexpr (sizeof(T) == 2) m = _mm_cmpeq_epi16(s, k);
    else m = _mm_cmpeq_epi32(s, k);
    // The mask is all ones where the source equals the key, so (m & d) | (~m & s) keeps the old
    // destination there and the source elsewhere; the whole block is written back either way.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_and_si128(m, d), _mm_andnot_si128(m, s)));
  }
#endif
  for (; i < n; ++i)
    if (src[i] != key) dst[i] = src[i];
}

int StretchDirectDraw(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                      int sh, int bKeyed) {
  SoftSurface* ds = lpDst->lpDD ? lpDst->lpDD->lpSurface.get() : nullptr;
  SoftSurface* ss = lpSrc->lpDD ? lpSrc->lpDD->lpSurface.get() : nullptr;
  PixelView D = ViewOf(ds, lpDst), S = ViewOf(ss, lpSrc);
  // Both surfaces must share a pixel format, because pixels are copied without conversion.
  if (!D || !S || D.format != S.format) return 0;
  BLTRECT r{x, y, w, h, sx, sy, sw, sh};
  // Clipping trims the rectangle to both surfaces; when nothing is left, nothing is drawn and the
  // result is 0.
  if (!DDClipBlt(r, D.width, D.height, S.width, S.height, false)) return 0;
  // The source's colour key; a surface made without one uses the current key.
  const DWORD key = ss->bColorKey ? ss->dwColorKey : Display().dwColorKey;
  WithPixelType(D.Bpp(), [&]<class T>() {
    // Unscaled copies go row by row; scaled ones go through ForEachMapped below.
    if (r.sw == r.w && r.sh == r.h) {
      // The same surface with the source above the destination: bottom up.
      bool up = ds == ss && r.sy < r.y;
      for (int k = 0; k < r.h; ++k) {
        // Reading top down would overwrite source rows not yet read; memmove handles the overlap
        // inside a row.
        int j = up ? r.h - 1 - k : k;
        T* d = D.Row<T>(r.y + j) + r.x;
        const T* s = S.Row<T>(r.sy + j) + r.sx;
        if (bKeyed) KeyedRow<T>(d, s, r.w, static_cast<T>(key));
        else std::memmove(d, s, sizeof(T) * r.w);
      }
      return;
    }
    ForEachMapped<T>(D, S, r.x, r.y, r.w, r.h, r.sx, r.sy, r.sw, r.sh, [&](T& d, T s) {
      // Scaled copies test each mapped source pixel against the key.
      if (!bKeyed || s != static_cast<T>(key)) d = s;
    });
  });
  return 1;
}

// ---- Direct3D CPU form -------------------------------------------------------------

int StretchD3DCpu(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                  int sh, int bKeyed) {
  // Negative source sizes pass through; a zero source size or an empty destination draws nothing.
  if (w <= 0 || h <= 0 || sw == 0 || sh == 0) return 0;
  // Both locks stay held until the function returns, covering every pixel access.
  DDSurfaceLock srcLock(lpSrc), dstLock(lpDst);
  PixelView S = ViewOf(srcLock), D = ViewOf(dstLock);
  if (!S || !D || S.Bpp() != D.Bpp()) return 0;
  // 32-bit copies and same-format 16-bit copies are raw; transparency comes from D3DTransparent32
  // or D3DTransparent16, not from a colour key.
  if (D.Bpp() == 32) {
    ForEachMapped<DWORD>(D, S, x, y, w, h, sx, sy, sw, sh, [&](DWORD& d, DWORD s) {
      if (!bKeyed || !D3DTransparent32(s)) d = s;
    });
  } else if (D.format == S.format) {
    ForEachMapped<WORD>(D, S, x, y, w, h, sx, sy, sw, sh, [&](WORD& d, WORD s) {
      if (!bKeyed || !D3DTransparent16(s)) d = s;
    });
  } else if (D.format == PixelFormat::R5G6B5) {
    ForEachMapped<WORD>(D, S, x, y, w, h, sx, sy, sw, sh, [&](WORD& d, WORD s) {
      if (!bKeyed || !D3DTransparent16(s)) d = To565(s);
    });
  } else {
    // The R5G6B5 back buffer read into a texture: green back to 5 bits.
    ForEachMapped<WORD>(D, S, x, y, w, h, sx, sy, sw, sh, [&](WORD& d, WORD s) {
      // Red moves from bits 11-15 to 10-14, the top five green bits from 6-10 to 5-9, blue stays,
      // and the top bit is set: 0xF800 becomes 0xFC00, 0xFFFF stays 0xFFFF.
      if (!bKeyed || !D3DTransparent16(s))
        d = static_cast<WORD>(0x8000 | (s >> 11) << 10 | ((s >> 6) & 31) << 5 | (s & 31));
    });
  }
  return 1;
}

}  // namespace

BlitForm FormFor(const DDSURFACEDATA* lpDst, const DDSURFACEDATA* lpSrc) {
  // The quad form needs a render-target destination and a Direct3D source outside system memory; a
  // null source counts as system memory and gets the CPU form.
  if (!lpDTCon()) return BlitForm::DirectDraw;
  bool target = lpDst && lpDst->lpDT && lpDst->lpDT->bRenderTarget;
  bool systemSource = !lpSrc || !lpSrc->lpDT || lpSrc->lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM;
  return target && !systemSource ? BlitForm::Quad : BlitForm::D3DCpu;
}

QuadState ContextQuadState() {
  QuadState st;
  // Without a context the default QuadState is returned.
  if (const DTCON* con = lpDTCon()) {
    st.dwDiffuse = con->dwDiffuse;
    st.nColorOp = con->nColorOp;
    st.nAlphaOp = con->nAlphaOp;
  }
  return st;
}

void AdjustMirrorAlias(const DDSURFACEDATA* lpSrc, int& sx, int& sw, int& sy, int& sh) {
  if (!lpSrc || !lpSrc->lpAlias) return;
  // On each axis with a positive frame size, the start moves and the length is negated: frame 32,
  // s 64, n 32 gives s 96, n -32; frame 32, s 70, n 16 gives 70 + 32 - 12 = 90, n -16.
  auto axis = [](int frame, int& s, int& n) {
    if (frame <= 0) return;
    s = n == frame ? s + n : s + frame - 2 * (s % frame);
    n = -n;
  };
  axis(lpSrc->nMirrorWidth, sx, sw);
  axis(lpSrc->nMirrorHeight, sy, sh);
}

namespace {
// Draws one copy in the quad form.
int DrawQuadItem(const BatchItem& item) {
  DTCON* con = lpDTCon();
  SoftSurface* target = item.lpDst->lpDT ? item.lpDst->lpDT->lpSurface : nullptr;
  SoftSurface* tex = item.lpSrc->lpDT ? item.lpSrc->lpDT->lpSurface : nullptr;
  if (!con || !target || !tex) return 0;
  DDBeginScene();
  DDSURFACEDATA* previous = con->lpRenderTarget;
  // The scene is begun first; the previous target is saved and put back after drawing, so the
  // caller's render target is unchanged.
  if (!DDSetRenderTarget(item.lpDst)) return 0;
  PixelView D = ViewOf(target, item.lpDst);
  const BLTRECT& r = item.r;
  // An unkeyed copy of a keyed source shows the target's key colour where the
  // source is transparent, instead of blending those texels away.
  if (!item.bKeyed && item.lpSrc->lpDT->bColorKey)
    ReplaceRect(D, r.x, r.y, r.w, r.h, DDTargetKeyColor(item.lpKeyTarget));
  // A mirrored axis maps the destination's left (top) edge to the source's
  // right (bottom) edge.
  double u0 = r.sx, u1 = r.sx + r.sw, v0 = r.sy, v1 = r.sy + r.sh;
  // With sx 10 and sw -20, u runs from 30 at the left edge to 10 at the right.
  if (r.sw < 0) u0 = r.sx - r.sw, u1 = r.sx;
  if (r.sh < 0) v0 = r.sy - r.sh, v1 = r.sy;
  RasterTexturedQuad(D, *tex, AlignedQuad(r.x, r.y, r.w, r.h, u0, v0, u1, v1), item.st);
  con->lpRenderTarget = previous;
  return 1;
}
}  // namespace

int StretchD3D(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh,
               int bKeyed, const QuadState& st) {
  DisplayState& d = Display();
  DTCON* con = d.lpDTCon.get();
  if (!con || !lpDst || !lpSrc) return 0;
  DDSURFACEDATA* keyTarget = lpDst;
  // In copying mode both arguments are ignored, mirror adjustment and resolution are skipped, and
  // the key target is the back buffer too.
  if (con->bCopying) {
    // The virtual copy: always "VirBackBuffer" onto "BackBuffer".
    lpSrc = &d.VirBackBuffer;
    lpDst = keyTarget = &d.BackBuffer;
  } else {
    // The mirror alias is read from the caller's record before DDResolveTarget may replace it with
    // another.
    AdjustMirrorAlias(lpSrc, sx, sw, sy, sh);
    lpSrc = DDResolveTarget(lpSrc);
    lpDst = DDResolveTarget(lpDst);
  }
  if (!lpDst->lpDT || !lpSrc->lpDT) return 0;
  // The CPU form gets the rectangle unclipped.
  if (FormFor(lpDst, lpSrc) != BlitForm::Quad) return StretchD3DCpu(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, bKeyed);
  BatchItem item;
  item.r = {x, y, w, h, sx, sy, sw, sh};
  // Clipping happens before batching, so stored items are already in bounds.
  if (!DDClipBlt(item.r, lpDst->nWidth, lpDst->nHeight, lpSrc->nWidth, lpSrc->nHeight, true)) return 0;
  item.lpDst = lpDst;
  item.lpKeyTarget = keyTarget;
  item.lpSrc = lpSrc;
  item.st = st;
  item.bKeyed = bKeyed != 0;
  // An open batch only stores the item, with the QuadState as it was at this call, and reports
  // success before anything is drawn.
  if (BatchOpen()) {
    BatchAppend(item);
    return 1;
  }
  return DrawQuadItem(item);
}

int DDBltStretch(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                 int sh, int bKeyed) {
  if (!lpDst || !lpSrc) return 0;
  // A Direct3D context takes precedence; the DirectDraw path also needs lpDDCon.
  if (lpDTCon()) return StretchD3D(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, bKeyed, ContextQuadState());
  if (!Display().lpDDCon) return 0;
  return StretchDirectDraw(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, bKeyed);
}

int DDBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int bKeyed) {
  // The source rectangle takes the destination's size, so nothing is scaled.
  return DDBltStretch(lpDst, x, y, w, h, lpSrc, sx, sy, w, h, bKeyed);
}

int DDBltStretchEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                   int sh, int bKeyed, DWORD dwDiffuse, int nColorOp) {
  // Without Direct3D the diffuse colour and colour op are ignored; with it they are set only
  // around this copy, and a batched item keeps them because ContextQuadState is read during the
  // call.
  if (!lpDTCon()) return DDBltStretch(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, bKeyed);
  DDSetDiffuse(dwDiffuse);
  DDSetColorOp(nColorOp);
  int done = DDBltStretch(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, bKeyed);
  DDResetDiffuse();
  DDResetColorOp();
  return done;
}

int DDBltEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int bKeyed,
            DWORD dwDiffuse, int nColorOp) {
  return DDBltStretchEx(lpDst, x, y, w, h, lpSrc, sx, sy, w, h, bKeyed, dwDiffuse, nColorOp);
}

int DDBltFramed(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int t, DWORD dwPalNum) {
  // The source is copied keyed from its origin, then a frame t pixels thick is drawn around it: x
  // 10, w 20, t 2 frames from 8 with width 24; the result is 1 when either part drew.
  int done = DDBlt(lpDst, x, y, w, h, lpSrc, 0, 0, 1);
  return DDDrawFrame(lpDst, x - t, y - t, w + 2 * t, h + 2 * t, t, dwPalNum) | done;
}

int DDDrawNumber(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int bKeyed,
                 DWORD dwValue, int nMinDigits, int bCentre) {
  // Ten cells hold every 32-bit value, up to 4294967295; the do loop gives a value of 0 one digit.
  int digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<int>(dwValue % 10);
    dwValue /= 10;
  } while (dwValue != 0);
  // Values shorter than nMinDigits move right by the missing cells: 42 with 4 digits and w 8
  // starts 16 pixels later, or 8 when centred.
  if (n < nMinDigits) x += bCentre ? w * (nMinDigits - n) / 2 : w * (nMinDigits - n);
  int done = 0;
  // Digits come out least significant first, so they are drawn from the last slot; digit d is
  // taken at sx + d * w in the source strip.
  for (int k = n - 1; k >= 0; --k, x += w) done |= DDBlt(lpDst, x, y, w, h, lpSrc, sx + digits[k] * w, sy, bKeyed);
  return done;
}

// ---- Batches of copies ------------------------------------------------------------

void DDBeginBatch(bool bSort) {
  // Without a Direct3D context no batch opens, so copies draw at once.
  if (lpDTCon()) BatchBegin(bSort);
}

void DDBatchTexture(DDSURFACEDATA* lpSrc) {
  // The texture is registered after resolution, so it matches the lpSrc that StretchD3D stores and
  // BatchAppend looks up.
  if (lpDTCon() && lpSrc) BatchRegisterTexture(DDResolveTarget(lpSrc));
}

void DDEndBatch() {
  // Nothing happens when no batch is open; items come back grouped if the batch was sorted.
  for (const BatchItem& item : BatchTakeItems()) DrawQuadItem(item);
}

// An open outer batch is drawn now, with its sort flag and registered textures saved first because
// BatchBegin clears them; then an unsorted batch opens.
UnsortedBatchScope::UnsortedBatchScope() {
  if (BatchOpen()) {
    m_bOuter = true;
    m_bOuterSort = BatchSorted();
    m_outerTextures = BatchTakeTextures();
    DDEndBatch();
  }
  DDBeginBatch(false);
}

// Draws the inner batch, then reopens the outer one with its textures back but no items, so later
// copies still group by the same textures.
UnsortedBatchScope::~UnsortedBatchScope() {
  DDEndBatch();
  if (m_bOuter) {
    DDBeginBatch(m_bOuterSort);
    BatchSetTextures(std::move(m_outerTextures));
  }
}
