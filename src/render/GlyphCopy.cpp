/*
 * Does the pixel loops behind text drawing, with no state of its own. Read and Write reach a pixel
 * by the format's byte width. ToArgb and Over turn Direct3D pixels into 0xAARRGGBB and composite
 * them. PaintGlyph clips a coverage image and either thresholds it (DirectDraw) or blends it by
 * alpha (Direct3D). CopyKeyed clips a rectangle against both records and then copies it by key or
 * by alpha, with a direct 32-bit loop where the formats allow one.
 */
#include "render/GlyphCopy.hpp"

#include <algorithm>
#include <cstring>

#include "render/DisplayInternal.hpp"

namespace {

// Narrow channels are widened by repeating their top bits, so 5-bit 31 gives 248 | 7 = 255, 0
// stays 0, and 6-bit green 63 gives 252 | 3 = 255.
DWORD ToArgb(DWORD p, PixelFormat f) {
  switch (f) {
    case PixelFormat::A8R8G8B8: return p;
    case PixelFormat::X8R8G8B8: return 0xFF000000 | p;
    case PixelFormat::A1R5G5B5: {
      DWORD r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
      // The single alpha bit gives either full or zero alpha.
      return (p & 0x8000 ? 0xFF000000 : 0) | (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
    }
    case PixelFormat::R5G6B5: {
      DWORD r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
      return 0xFF000000 | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
    }
    case PixelFormat::Index8: return p;
  }
  return p;
}

// `src` laid over `dst` by the source's alpha (non-premultiplied colours).
DWORD Over(DWORD src, DWORD dst) {
  // With sa 128 over an opaque dst, oa = 128 + 255 * 127 / 255 = 255, and each channel is (s * 128
  // + d * 127) / 255, truncated.
  DWORD sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0) return dst;
  DWORD da = dst >> 24;
  DWORD oa = sa + da * (255 - sa) / 255;
  if (oa == 0) return 0;
  auto ch = [&](int shift) {
    DWORD s = src >> shift & 0xFF, d = dst >> shift & 0xFF;
    return (s * sa + d * da * (255 - sa) / 255) / oa;
  };
  return oa << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
}

DWORD Read(const GlyphCanvas& v, int x, int y) {
  // pitch counts bytes, so the row is found in bytes and x is then scaled by the pixel type.
  // Formats other than 1 or 2 bytes are read as 32-bit.
  const BYTE* row = v.bits + static_cast<std::size_t>(y) * v.pitch;
  switch (BytesPerPixel(v.format)) {
    case 1: return row[x];
    case 2: return reinterpret_cast<const WORD*>(row)[x];
    default: return reinterpret_cast<const DWORD*>(row)[x];
  }
}

void Write(const GlyphCanvas& v, int x, int y, DWORD p) {
  BYTE* row = v.bits + static_cast<std::size_t>(y) * v.pitch;
  switch (BytesPerPixel(v.format)) {
    case 1: row[x] = static_cast<BYTE>(p); break;
    case 2: reinterpret_cast<WORD*>(row)[x] = static_cast<WORD>(p); break;
    default: reinterpret_cast<DWORD*>(row)[x] = p; break;
  }
}

// Direct3D: lays an 0xAARRGGBB colour over a pixel of any layout.
void BlendArgb(const GlyphCanvas& v, int x, int y, DWORD argb) {
  // Alpha 0 leaves the pixel alone and alpha 255 replaces it. Anything between reads the pixel,
  // blends it as ARGB and converts the result back to the record's format.
  DWORD a = argb >> 24;
  if (a == 0) return;
  if (a == 255) {
    Write(v, x, y, ConvertARGB(argb, v.format));
    return;
  }
  Write(v, x, y, ConvertARGB(Over(argb, ToArgb(Read(v, x, y), v.format)), v.format));
}

}  // namespace

void PaintGlyph(const GlyphCanvas& dst, int x, int y, const platform::GlyphImage& glyph, DWORD colour, bool bDirect3D,
                const GlyphClip& clip) {
  if (!dst.Valid()) return;
  // The loop area is where the clip, the canvas and the glyph's box overlap. If they do not
  // overlap, neither loop runs.
  int left = std::max({clip.left, 0, x + glyph.left});
  int top = std::max({clip.top, 0, y + glyph.top});
  int right = std::min({clip.right, dst.width, x + glyph.left + glyph.width});
  int bottom = std::min({clip.bottom, dst.height, y + glyph.top + glyph.height});
  for (int py = top; py < bottom; ++py) {
    // Row py of the canvas is row py - (y + glyph.top) of the coverage image, which is glyph.width
    // bytes wide.
    const std::uint8_t* cov = &glyph.coverage[static_cast<std::size_t>(py - y - glyph.top) * glyph.width];
    for (int px = left; px < right; ++px) {
      std::uint8_t c = cov[px - x - glyph.left];
      if (bDirect3D) {
        // Coverage scales the colour's alpha, so an alpha of 255 at coverage 128 blends with alpha
        // 128.
        if (c) BlendArgb(dst, px, py, (((colour >> 24) * c / 255) << 24) | (colour & 0xFFFFFF));
      } else if (c >= 128) {
        Write(dst, px, py, colour);
      }
    }
  }
}

void CopyKeyed(const GlyphCanvas& dst, int x, int y, const GlyphCanvas& src, int sx, int sy, int w, int h, bool bDirect3D,
               DWORD dwKey) {
  if (!dst.Valid() || !src.Valid()) return;
  // Clip the source rectangle to the source, then the destination.
  if (sx < 0) w += sx, x -= sx, sx = 0;
  if (sy < 0) h += sy, y -= sy, sy = 0;
  w = std::min(w, src.width - sx);
  h = std::min(h, src.height - sy);
  // The same trim is applied against the destination, moving sx or sy forward instead.
  if (x < 0) w += x, sx -= x, x = 0;
  if (y < 0) h += y, sy -= y, y = 0;
  w = std::min(w, dst.width - x);
  h = std::min(h, dst.height - y);
  if (w <= 0 || h <= 0) return;
  if (!bDirect3D) {
    // The DirectDraw path copies raw values, so it needs matching formats and copies nothing
    // otherwise.
    if (src.format != dst.format) return;
    for (int j = 0; j < h; ++j) {
      if (dst.format == PixelFormat::X8R8G8B8) {
        const DWORD* s = reinterpret_cast<const DWORD*>(src.bits + static_cast<std::size_t>(sy + j) * src.pitch) + sx;
        DWORD* o = reinterpret_cast<DWORD*>(dst.bits + static_cast<std::size_t>(y + j) * dst.pitch) + x;
        for (int i = 0; i < w; ++i)
          if (s[i] != dwKey) o[i] = s[i];
      } else {
        for (int i = 0; i < w; ++i) {
          DWORD p = Read(src, sx + i, sy + j);
          if (p != dwKey) Write(dst, x + i, y + j, p);
        }
      }
    }
    return;
  }
  for (int j = 0; j < h; ++j) {
    // This fast path treats an X8R8G8B8 destination as opaque by setting its top byte before Over,
    // so the written pixel carries Over's result alpha.
    if (src.format == PixelFormat::A8R8G8B8 &&
        (dst.format == PixelFormat::X8R8G8B8 || dst.format == PixelFormat::A8R8G8B8)) {
      const DWORD* s = reinterpret_cast<const DWORD*>(src.bits + static_cast<std::size_t>(sy + j) * src.pitch) + sx;
      DWORD* o = reinterpret_cast<DWORD*>(dst.bits + static_cast<std::size_t>(y + j) * dst.pitch) + x;
      for (int i = 0; i < w; ++i) {
        DWORD a = s[i] >> 24;
        if (a == 255) {
          o[i] = s[i];
        } else if (a != 0) {
          o[i] = Over(s[i], dst.format == PixelFormat::X8R8G8B8 ? o[i] | 0xFF000000 : o[i]);
        }
      }
    } else {
      // Every other format pair goes through ToArgb and BlendArgb one pixel at a time.
      for (int i = 0; i < w; ++i) BlendArgb(dst, x + i, y + j, ToArgb(Read(src, sx + i, sy + j), src.format));
    }
  }
}

// value is written raw, with no conversion to the canvas format.
void ClearView(const GlyphCanvas& dst, DWORD value) {
  for (int y = 0; y < dst.height; ++y)
    for (int x = 0; x < dst.width; ++x) Write(dst, x, y, value);
}
