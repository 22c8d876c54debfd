#include "render/Quad.hpp"

#include <cmath>
#include <cstring>

#include "render/BlitTypes.hpp"
#include "render/DisplayInternal.hpp"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// ---- Exact channel arithmetic -------------------------------------------------

// round((s * a + d * (255 - a)) / 255) on each byte of two packed pixels.
inline DWORD Lerp32(DWORD s, DWORD d, DWORD a) {
  DWORD na = 255 - a;
  DWORD rb = (s & 0xFF00FF) * a + (d & 0xFF00FF) * na + 0x7F007F;
  rb = ((rb + ((rb >> 8) & 0xFF00FF) + 0x10001) >> 8) & 0xFF00FF;
  DWORD ag = ((s >> 8) & 0xFF00FF) * a + ((d >> 8) & 0xFF00FF) * na + 0x7F007F;
  ag = ((ag + ((ag >> 8) & 0xFF00FF) + 0x10001) >> 8) & 0xFF00FF;
  return rb | ag << 8;
}

// round(x / 255) for x >= 0.
inline DWORD Div255(DWORD x) { return (x + 127) / 255; }

struct Rgba {
  double r, g, b, a;
};

Rgba Load(PixelFormat f, const BYTE* row, int x) {
  switch (f) {
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8: {
      DWORD p = reinterpret_cast<const DWORD*>(row)[x];
      double a = f == PixelFormat::X8R8G8B8 ? 1.0 : (p >> 24) / 255.0;
      return {((p >> 16) & 255) / 255.0, ((p >> 8) & 255) / 255.0, (p & 255) / 255.0, a};
    }
    case PixelFormat::A1R5G5B5: {
      WORD p = reinterpret_cast<const WORD*>(row)[x];
      return {((p >> 10) & 31) / 31.0, ((p >> 5) & 31) / 31.0, (p & 31) / 31.0, static_cast<double>(p >> 15)};
    }
    case PixelFormat::R5G6B5: {
      WORD p = reinterpret_cast<const WORD*>(row)[x];
      return {(p >> 11) / 31.0, ((p >> 5) & 63) / 63.0, (p & 31) / 31.0, 1.0};
    }
    case PixelFormat::Index8:
      break;
  }
  return {0, 0, 0, 0};
}

inline DWORD Quantise(double v, DWORD max) {
  v = std::clamp(v, 0.0, 1.0);
  return static_cast<DWORD>(std::floor(v * max + 0.5));
}

void Store(PixelFormat f, BYTE* row, int x, const Rgba& c) {
  switch (f) {
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8:
      reinterpret_cast<DWORD*>(row)[x] =
          Quantise(c.a, 255) << 24 | Quantise(c.r, 255) << 16 | Quantise(c.g, 255) << 8 | Quantise(c.b, 255);
      break;
    case PixelFormat::A1R5G5B5:
      reinterpret_cast<WORD*>(row)[x] = static_cast<WORD>(Quantise(c.a, 1) << 15 | Quantise(c.r, 31) << 10 |
                                                          Quantise(c.g, 31) << 5 | Quantise(c.b, 31));
      break;
    case PixelFormat::R5G6B5:
      reinterpret_cast<WORD*>(row)[x] =
          static_cast<WORD>(Quantise(c.r, 31) << 11 | Quantise(c.g, 63) << 5 | Quantise(c.b, 31));
      break;
    case PixelFormat::Index8:
      break;
  }
}

Rgba FromARGB(DWORD c) {
  return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, (c >> 24) / 255.0};
}

double Op(int op, double arg1, double arg2, double factorAlpha) {
  switch (op) {
    case D3DTOP_DISABLE:
    case D3DTOP_SELECTARG2: return arg2;
    case D3DTOP_SELECTARG1: return arg1;
    case D3DTOP_MODULATE2X: return std::min(1.0, 2 * arg1 * arg2);
    case D3DTOP_MODULATE4X: return std::min(1.0, 4 * arg1 * arg2);
    case D3DTOP_ADD: return std::min(1.0, arg1 + arg2);
    case D3DTOP_ADDSIGNED: return std::clamp(arg1 + arg2 - 0.5, 0.0, 1.0);
    case D3DTOP_SUBTRACT: return std::max(0.0, arg1 - arg2);
    case D3DTOP_BLENDFACTORALPHA: return arg1 * factorAlpha + arg2 * (1 - factorAlpha);
    default: return arg1 * arg2;  // modulate
  }
}

// Blends `src` (with its alpha) over the pixel x of `row`.
void BlendPixel(PixelFormat f, BYTE* row, int x, const Rgba& s) {
  Rgba d = Load(f, row, x);
  double a = s.a, na = 1 - a;
  Store(f, row, x, {s.r * a + d.r * na, s.g * a + d.g * na, s.b * a + d.b * na, s.a * a + d.a * na});
}

// The general pipeline for one texel.
struct GeneralShader {
  const QuadState& st;
  Rgba arg2;
  double factorAlpha;
  explicit GeneralShader(const QuadState& s)
      : st(s), arg2(FromARGB(s.bArg2Factor ? s.dwFactor : s.dwDiffuse)), factorAlpha((s.dwFactor >> 24) / 255.0) {}
  Rgba operator()(const Rgba& t) const {
    return {Op(st.nColorOp, t.r, arg2.r, factorAlpha), Op(st.nColorOp, t.g, arg2.g, factorAlpha),
            Op(st.nColorOp, t.b, arg2.b, factorAlpha), Op(st.nAlphaOp, t.a, arg2.a, factorAlpha)};
  }
};

inline int Wrap(long v, int size) {
  long m = v % size;
  return static_cast<int>(m < 0 ? m + size : m);
}

thread_local std::vector<int> tColumns;
thread_local std::vector<DWORD> tGathered;

// ---- Fast row loops -------------------------------------------------------------
// They cover a texture whose colour passes unchanged and whose alpha is the
// texel's alpha times a constant m (0..255).

#if defined(__SSE2__)
// The start of a row of 32-bit texels (alpha forced by `force`) that are all
// opaque or clear, drawn eight at a time with AVX2 where the processor has
// it (the same test as the SSE2 loop below, in one register); returns how
// many pixels it drew, a multiple of 8 that stops before the first group
// holding a texel of partial alpha.
__attribute__((target("avx2"))) int OpaqueOrClearRunAvx2(DWORD* dst, const DWORD* src, int n, DWORD force) {
  const __m256i forceV = _mm256_set1_epi32(static_cast<int>(force));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), forceV);
    __m256i opaque = _mm256_srai_epi32(s, 31);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srai_epi32(s, 24), opaque)) != -1) break;
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_blendv_epi8(d, s, opaque));
  }
  return i;
}
#endif

// 32-bit texels onto a 32-bit target.
void Row32(DWORD* dst, const DWORD* src, const int* cols, int n, DWORD m, bool opaqueSource) {
  const DWORD force = opaqueSource ? 0xFF000000 : 0;
  if (m == 255) {
    int i = 0;
#if defined(__SSE2__)
    if (!cols) {
      // Eight pixels at a time while every texel is opaque or clear. The sign
      // of a texel spread over its lane is all ones for an opaque texel and
      // zero for a clear one, and equals its alpha byte (sign-extended) only
      // for those two: one comparison tests both, and the sign is the mask.
      static const bool avx2 = __builtin_cpu_supports("avx2");
      if (avx2) i = OpaqueOrClearRunAvx2(dst, src, n, force);
      const __m128i forceV = _mm_set1_epi32(static_cast<int>(force));
      for (; i + 8 <= n; i += 8) {
        __m128i s0 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), forceV);
        __m128i s1 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4)), forceV);
        __m128i o0 = _mm_srai_epi32(s0, 31), o1 = _mm_srai_epi32(s1, 31);
        __m128i ok = _mm_and_si128(_mm_cmpeq_epi32(_mm_srai_epi32(s0, 24), o0), _mm_cmpeq_epi32(_mm_srai_epi32(s1, 24), o1));
        if (_mm_movemask_epi8(ok) != 0xFFFF) break;
        __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_and_si128(o0, s0), _mm_andnot_si128(o0, d0)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), _mm_or_si128(_mm_and_si128(o1, s1), _mm_andnot_si128(o1, d1)));
      }
    }
#endif
    for (; i < n; ++i) {
      DWORD s = (cols ? src[cols[i]] : src[i]) | force;
      DWORD a = s >> 24;
      if (a == 255) {
        dst[i] = s;
      } else if (a != 0) {
        // Alpha a: colour a/255 of the texel; alpha a^2/255 + d(1 - a/255).
        dst[i] = Lerp32((s & 0xFFFFFF) | a << 24, dst[i], a);
      }
    }
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  if (!cols) {
    // Four pixels at a time while every texel is opaque or clear: each byte
    // becomes round((s m + d (255 - m)) / 255), the alpha byte taking m.
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi32(-1);
    const __m128i forceV = _mm_set1_epi32(static_cast<int>(force)), rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(m << 24));
    const __m128i mv = _mm_set1_epi16(static_cast<short>(m)), nmv = _mm_set1_epi16(static_cast<short>(255 - m));
    const __m128i half = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
    auto lerp = [&](__m128i s16, __m128i d16) {
      __m128i v = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, mv), _mm_mullo_epi16(d16, nmv)), half);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
      __m128i s = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), forceV);
      __m128i a = _mm_srai_epi32(s, 24);
      __m128i opaque = _mm_cmpeq_epi32(a, ones);
      if (_mm_movemask_epi8(_mm_or_si128(opaque, _mm_cmpeq_epi32(a, zero))) != 0xFFFF) break;
      __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
      s = _mm_or_si128(_mm_and_si128(s, rgb), alpha);
      __m128i lo = lerp(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
      __m128i hi = lerp(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
      __m128i out = _mm_packus_epi16(lo, hi);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_and_si128(opaque, out), _mm_andnot_si128(opaque, d)));
    }
  }
#endif
  for (; i < n; ++i) {
    DWORD s = (cols ? src[cols[i]] : src[i]) | force;
    DWORD ta = s >> 24;
    if (ta == 0) continue;
    if (ta == 255) {
      dst[i] = Lerp32((s & 0xFFFFFF) | m << 24, dst[i], m);
      continue;
    }
    // Partial texel alpha times m: q / 65025 of the texel.
    std::uint64_t q = static_cast<std::uint64_t>(ta) * m, nq = 65025 - q;
    DWORD d = dst[i], out = 0;
    for (int sh = 0; sh < 24; sh += 8)
      out |= static_cast<DWORD>((((s >> sh) & 255) * q + ((d >> sh) & 255) * nq + 32512) / 65025) << sh;
    std::uint64_t num = 255 * q * q + (d >> 24) * nq * 65025, den = 65025ull * 65025ull;
    dst[i] = out | static_cast<DWORD>((num + den / 2) / den) << 24;
  }
}

// A1R5G5B5 texels onto an A1R5G5B5 target.
void Row16(WORD* dst, const WORD* src, const int* cols, int n, DWORD m) {
  if (m == 255) {
    int i = 0;
#if defined(__SSE2__)
    if (!cols) {
      // The alpha bit spread over its lane is the mask of the texels drawn.
      for (; i + 8 <= n; i += 8) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i on = _mm_srai_epi16(s, 15);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_and_si128(on, s), _mm_andnot_si128(on, d)));
      }
    }
#endif
    for (; i < n; ++i) {
      WORD s = cols ? src[cols[i]] : src[i];
      if (s & 0x8000) dst[i] = s;
    }
    return;
  }
  const DWORD nm = 255 - m;
  // Alpha out = a^2 + d(1 - a): 1 over an opaque pixel, else a^2 rounded.
  const WORD alphaOverClear = 2 * m * m > 65025 ? 0x8000 : 0;
  for (int i = 0; i < n; ++i) {
    WORD s = cols ? src[cols[i]] : src[i];
    if (!(s & 0x8000)) continue;
    WORD d = dst[i];
    DWORD r = Div255(((s >> 10) & 31) * m + ((d >> 10) & 31) * nm);
    DWORD g = Div255(((s >> 5) & 31) * m + ((d >> 5) & 31) * nm);
    DWORD b = Div255((s & 31) * m + (d & 31) * nm);
    dst[i] = static_cast<WORD>(((d & 0x8000) ? 0x8000 : alphaOverClear) | r << 10 | g << 5 | b);
  }
}

// A1R5G5B5 texels onto the R5G6B5 back buffer, opaque texels only.
void Row16To565(WORD* dst, const WORD* src, const int* cols, int n) {
  static const auto lut = [] {
    std::vector<WORD> t(32768);
    for (int p = 0; p < 32768; ++p) {
      int g = (p >> 5) & 31;
      t[p] = static_cast<WORD>(((p >> 10) & 31) << 11 | ((g * 63 * 2 + 31) / 62) << 5 | (p & 31));
    }
    return t;
  }();
  for (int i = 0; i < n; ++i) {
    WORD s = cols ? src[cols[i]] : src[i];
    if (s & 0x8000) dst[i] = lut[s & 0x7FFF];
  }
}

// ---- Rasterising ---------------------------------------------------------------------

bool IsAligned(const QuadCorners& q) {
  return q.y[0] == q.y[1] && q.y[2] == q.y[3] && q.x[0] == q.x[2] && q.x[1] == q.x[3] && q.v[0] == q.v[1] &&
         q.v[2] == q.v[3] && q.u[0] == q.u[2] && q.u[1] == q.u[3];
}

// The first and one-past-last pixel centres in [e0, e1) (top-left rule for
// axis-aligned edges), cut to [0, limit).
void Span(double e0, double e1, int limit, int& first, int& last) {
  first = std::max(0, static_cast<int>(std::ceil(e0)));
  last = std::min(limit, static_cast<int>(std::ceil(e1)));
}

void RasterAligned(const PixelView& dst, const SoftSurface& tex, const QuadCorners& q, const QuadState& st) {
  double X0 = q.x[0], X1 = q.x[1], Y0 = q.y[0], Y1 = q.y[2];
  double U0 = q.u[0], U1 = q.u[1], V0 = q.v[0], V1 = q.v[2];
  if (X1 < X0) std::swap(X0, X1), std::swap(U0, U1);
  if (Y1 < Y0) std::swap(Y0, Y1), std::swap(V0, V1);
  int px0, px1, py0, py1;
  Span(X0, X1, dst.width, px0, px1);
  Span(Y0, Y1, dst.height, py0, py1);
  if (px0 >= px1 || py0 >= py1) return;
  const int n = px1 - px0;
  const double du = (U1 - U0) / (X1 - X0), dv = (V1 - V0) / (Y1 - Y0);

  // Texel column of every pixel; a run of consecutive texels needs no table.
  int* cols = ScratchArray(tColumns, static_cast<std::size_t>(n));
  bool contiguous = true;
  for (int i = 0; i < n; ++i) {
    cols[i] = Wrap(static_cast<long>(std::floor(U0 + (px0 + i - X0) * du)), tex.width);
    if (i > 0 && cols[i] != cols[i - 1] + 1) contiguous = false;
  }

  // Which loop: the texture's own colour with alpha = texel alpha x m.
  const bool texColour = st.nColorOp == D3DTOP_SELECTARG1 ||
                         (st.nColorOp == D3DTOP_MODULATE && !st.bArg2Factor && (st.dwDiffuse & 0xFFFFFF) == 0xFFFFFF);
  int m = -1;
  if (st.nAlphaOp == D3DTOP_SELECTARG1) m = 255;
  if (st.nAlphaOp == D3DTOP_MODULATE && !st.bArg2Factor) m = static_cast<int>(st.dwDiffuse >> 24);
  const bool tex32 = BytesPerPixel(tex.format) == 4, dst32 = BytesPerPixel(dst.format) == 4;
  enum { General, Fast32, Fast16, Fast565 } loop = General;
  if (texColour && m >= 0) {
    if (tex32 && dst32) loop = Fast32;
    else if (tex.format == PixelFormat::A1R5G5B5 && dst.format == PixelFormat::A1R5G5B5) loop = Fast16;
    else if (tex.format == PixelFormat::A1R5G5B5 && dst.format == PixelFormat::R5G6B5 && m == 255) loop = Fast565;
  }
  const GeneralShader shade(st);
  const int* colArg = contiguous ? nullptr : cols;
  const int colBase = contiguous ? cols[0] : 0;

  // A scaled row of 32-bit texels is gathered once per texel row into a run,
  // which the row loop then takes four pixels at a time.
  DWORD* gathered = loop == Fast32 && colArg ? ScratchArray(tGathered, static_cast<std::size_t>(n)) : nullptr;
  int gatheredRow = -1;

  for (int py = py0; py < py1; ++py) {
    int ty = Wrap(static_cast<long>(std::floor(V0 + (py - Y0) * dv)), tex.height);
    BYTE* drow = dst.Row<BYTE>(py);
    const BYTE* srow = tex.RowBytes(ty);
    switch (loop) {
      case Fast32:
        if (gathered) {
          if (ty != gatheredRow) {
            const DWORD* texels = reinterpret_cast<const DWORD*>(srow);
            for (int i = 0; i < n; ++i) gathered[i] = texels[cols[i]];
            gatheredRow = ty;
          }
          Row32(reinterpret_cast<DWORD*>(drow) + px0, gathered, nullptr, n, static_cast<DWORD>(m),
                tex.format == PixelFormat::X8R8G8B8);
          break;
        }
        Row32(reinterpret_cast<DWORD*>(drow) + px0, reinterpret_cast<const DWORD*>(srow) + colBase, colArg, n,
              static_cast<DWORD>(m), tex.format == PixelFormat::X8R8G8B8);
        break;
      case Fast16:
        Row16(reinterpret_cast<WORD*>(drow) + px0, reinterpret_cast<const WORD*>(srow) + colBase, colArg, n,
              static_cast<DWORD>(m));
        break;
      case Fast565:
        Row16To565(reinterpret_cast<WORD*>(drow) + px0, reinterpret_cast<const WORD*>(srow) + colBase, colArg, n);
        break;
      case General:
        for (int i = 0; i < n; ++i) {
          Rgba s = shade(Load(tex.format, srow, cols[i]));
          if (s.a > 0) BlendPixel(dst.format, drow, px0 + i, s);
        }
        break;
    }
  }
}

// Any quad: the parallelogram of the four corners, each pixel centre tested
// against its four edges (top-left rule) and mapped back to the texture.
void RasterGeneral(const PixelView& dst, const SoftSurface& tex, const QuadCorners& q, const QuadState& st) {
  // Outline in order TL, TR, BR, BL.
  const int order[4] = {0, 1, 3, 2};
  double ex[4], ey[4];
  for (int k = 0; k < 4; ++k) ex[k] = q.x[order[k]], ey[k] = q.y[order[k]];
  double area = 0;
  for (int k = 0; k < 4; ++k) area += ex[k] * ey[(k + 1) % 4] - ex[(k + 1) % 4] * ey[k];
  if (area == 0) return;
  if (area < 0) {  // make the outline clockwise on screen (y down)
    std::swap(ex[1], ex[3]);
    std::swap(ey[1], ey[3]);
  }
  double minX = *std::min_element(ex, ex + 4), maxX = *std::max_element(ex, ex + 4);
  double minY = *std::min_element(ey, ey + 4), maxY = *std::max_element(ey, ey + 4);
  int px0 = std::max(0, static_cast<int>(std::floor(minX))), px1 = std::min(dst.width - 1, static_cast<int>(std::ceil(maxX)));
  int py0 = std::max(0, static_cast<int>(std::floor(minY))), py1 = std::min(dst.height - 1, static_cast<int>(std::ceil(maxY)));
  // Texture coordinates are affine over the parallelogram: solve
  // p - P0 = a (P1 - P0) + b (P2 - P0).
  double e1x = q.x[1] - q.x[0], e1y = q.y[1] - q.y[0], e2x = q.x[2] - q.x[0], e2y = q.y[2] - q.y[0];
  double det = e1x * e2y - e2x * e1y;
  if (det == 0) return;
  const GeneralShader shade(st);
  for (int py = py0; py <= py1; ++py) {
    BYTE* drow = dst.Row<BYTE>(py);
    for (int px = px0; px <= px1; ++px) {
      bool inside = true;
      for (int k = 0; k < 4 && inside; ++k) {
        double dx = ex[(k + 1) % 4] - ex[k], dy = ey[(k + 1) % 4] - ey[k];
        // Clockwise on screen: the inside of every edge has e > 0.
        double e = dx * (py - ey[k]) - dy * (px - ex[k]);
        if (e < 0) inside = false;
        else if (e == 0) inside = (dy < 0) || (dy == 0 && dx > 0);  // left or top edge
      }
      if (!inside) continue;
      double rx = px - q.x[0], ry = py - q.y[0];
      double a = (rx * e2y - e2x * ry) / det, b = (e1x * ry - rx * e1y) / det;
      double u = q.u[0] + a * (q.u[1] - q.u[0]) + b * (q.u[2] - q.u[0]);
      double v = q.v[0] + a * (q.v[1] - q.v[0]) + b * (q.v[2] - q.v[0]);
      int tx = Wrap(static_cast<long>(std::floor(u)), tex.width), ty = Wrap(static_cast<long>(std::floor(v)), tex.height);
      Rgba s = shade(Load(tex.format, tex.RowBytes(ty), tx));
      if (s.a > 0) BlendPixel(dst.format, drow, px, s);
    }
  }
}

}  // namespace

QuadCorners AlignedQuad(int x, int y, int w, int h, double u0, double v0, double u1, double v1) {
  QuadCorners q;
  double l = x - 0.5, t = y - 0.5, r = x + w - 0.5, b = y + h - 0.5;
  q.x[0] = l, q.y[0] = t, q.u[0] = u0, q.v[0] = v0;
  q.x[1] = r, q.y[1] = t, q.u[1] = u1, q.v[1] = v0;
  q.x[2] = l, q.y[2] = b, q.u[2] = u0, q.v[2] = v1;
  q.x[3] = r, q.y[3] = b, q.u[3] = u1, q.v[3] = v1;
  return q;
}

void RasterTexturedQuad(const PixelView& dst, const SoftSurface& tex, const QuadCorners& q, const QuadState& st) {
  if (!dst || tex.bits.empty() || tex.format == PixelFormat::Index8 || dst.format == PixelFormat::Index8) return;
  if (IsAligned(q)) {
    RasterAligned(dst, tex, q, st);
  } else {
    RasterGeneral(dst, tex, q, st);
  }
}

void RasterSolidRect(const PixelView& dst, int x, int y, int w, int h, DWORD argb) {
  if (!dst) return;
  int x0 = std::max(0, x), y0 = std::max(0, y), x1 = std::min(dst.width, x + w), y1 = std::min(dst.height, y + h);
  DWORD a = argb >> 24;
  if (x0 >= x1 || y0 >= y1 || a == 0) return;
  const Rgba c = FromARGB(argb);
  if (a == 255) {
    // An opaque colour: the same stored value everywhere.
    BYTE one[4];
    Store(dst.format, one, 0, c);
    for (int py = y0; py < y1; ++py) {
      if (dst.Bpp() == 32) std::fill_n(dst.Row<DWORD>(py) + x0, x1 - x0, *reinterpret_cast<DWORD*>(one));
      else std::fill_n(dst.Row<WORD>(py) + x0, x1 - x0, *reinterpret_cast<WORD*>(one));
    }
    return;
  }
  for (int py = y0; py < y1; ++py) {
    BYTE* row = dst.Row<BYTE>(py);
    if (BytesPerPixel(dst.format) == 4) {
      DWORD* r = reinterpret_cast<DWORD*>(row);
      for (int px = x0; px < x1; ++px) r[px] = Lerp32(argb, r[px], a);
    } else {
      for (int px = x0; px < x1; ++px) BlendPixel(dst.format, row, px, c);
    }
  }
}

void ReplaceRect(const PixelView& dst, int x, int y, int w, int h, DWORD argb) {
  if (!dst) return;
  int x0 = std::max(0, x), y0 = std::max(0, y), x1 = std::min(dst.width, x + w), y1 = std::min(dst.height, y + h);
  if (x0 >= x1 || y0 >= y1) return;
  DWORD v = ConvertARGB(argb, dst.format);
  for (int py = y0; py < y1; ++py) {
    if (dst.Bpp() == 32) std::fill_n(dst.Row<DWORD>(py) + x0, x1 - x0, v);
    else std::fill_n(dst.Row<WORD>(py) + x0, x1 - x0, static_cast<WORD>(v));
  }
}
