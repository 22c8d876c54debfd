#pragma once
// The quad form's rasteriser: what a Direct3D 9 device does with one textured,
// vertex-coloured quad (a two-triangle strip) under the states this program
// sets: pixel centres at integer positions (vertices come shifted by -0.5),
// the top-left fill rule, point sampling with wrap addressing, texture stage 0
// computing colour = op(texture, diffuse) and alpha = op(texture, diffuse), and
// source-alpha over inverse-source-alpha blending on every channel.
//
// Channels are reals in 0..1 (a 5-bit field v is v / 31); a result is stored
// rounded to the nearest step of the target's field. The common cases (the
// texture's own colour, an alpha of 0 or 1, a constant alpha) run through
// row loops that give the same values exactly.
#include "render/BlitPixels.hpp"

struct QuadState {
  DWORD dwDiffuse = 0xFFFFFFFF;
  int nColorOp = 4;  // D3DTOP_MODULATE
  int nAlphaOp = 2;  // D3DTOP_SELECTARG1
  DWORD dwFactor = 0;        // the texture factor
  bool bArg2Factor = false;  // the second argument is the texture factor, not the diffuse colour
};

// The quad's corners in the order top-left, top-right, bottom-left,
// bottom-right: screen positions and texture coordinates in texels.
struct QuadCorners {
  double x[4], y[4];
  double u[4], v[4];
};

// The corners of the axis-aligned quad that copies the source rectangle
// (u0, v0)-(u1, v1) (u1 < u0 mirrors) into the pixels (x, y, w, h).
QuadCorners AlignedQuad(int x, int y, int w, int h, double u0, double v0, double u1, double v1);

// Draws a textured quad into `dst` (clipped to the view).
void RasterTexturedQuad(const PixelView& dst, const SoftSurface& tex, const QuadCorners& q, const QuadState& st);
// Draws a rectangle of one 0xAARRGGBB colour, blended by its alpha.
void RasterSolidRect(const PixelView& dst, int x, int y, int w, int h, DWORD argb);
// Replaces the pixels of a rectangle by a colour (a clear: no blending).
void ReplaceRect(const PixelView& dst, int x, int y, int w, int h, DWORD argb);
