#pragma once
// The pixel work of text drawing: painting a rendered glyph, and keyed copies
// of glyph cache cells. Everything is clipped to both records.
//
// Under DirectDraw pixels are values in the display format (palette indices
// at 8 bits) and a keyed copy skips the colour-key value. Under Direct3D
// pixels are colours with alpha (glyph edges are partly transparent): glyphs
// and cells are laid over the destination by their alpha.
#include "platform/FontFace.hpp"
#include "render/Surface.hpp"

// Pixels of one record that glyphs are drawn into.
struct GlyphCanvas {
  BYTE* bits = nullptr;
  int pitch = 0;  // bytes per row
  int width = 0, height = 0;
  PixelFormat format = PixelFormat::X8R8G8B8;

  static GlyphCanvas Of(SoftSurface& s) { return {s.bits.data(), s.pitch, s.width, s.height, s.format}; }
  bool Valid() const { return bits != nullptr && width > 0 && height > 0; }
};

struct GlyphClip {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// Paints `glyph` with its top-left at (x + left, y + top), inside `clip`.
// `colour` is a pixel value (DirectDraw) or 0xAARRGGBB (Direct3D).
void PaintGlyph(const GlyphCanvas& dst, int x, int y, const platform::GlyphImage& glyph, DWORD colour,
                bool bDirect3D, const GlyphClip& clip);
// Copies (sx, sy, w, h) of `src` to (x, y) of `dst`, skipping transparent
// source pixels: DirectDraw pixels equal to `dwKey`, Direct3D by alpha.
void CopyKeyed(const GlyphCanvas& dst, int x, int y, const GlyphCanvas& src, int sx, int sy, int w, int h, bool bDirect3D,
               DWORD dwKey);
// Sets every pixel of the view.
void ClearView(const GlyphCanvas& dst, DWORD value);
