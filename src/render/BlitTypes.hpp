#pragma once
// The plain types the copy routines and the quad rasteriser share: texture
// stage operations and the rectangles of a copy.

// Texture stage operations (the Direct3D numbering).
enum D3DTEXTUREOP {
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,  // the texture
  D3DTOP_SELECTARG2 = 3,  // the diffuse colour (or the texture factor)
  D3DTOP_MODULATE = 4,
  D3DTOP_MODULATE2X = 5,
  D3DTOP_MODULATE4X = 6,
  D3DTOP_ADD = 7,
  D3DTOP_ADDSIGNED = 8,
  D3DTOP_SUBTRACT = 10,
  D3DTOP_BLENDFACTORALPHA = 14,
};

// A copy's rectangles: destination (x, y, w, h), source (sx, sy, sw, sh).
struct BLTRECT {
  int x = 0, y = 0, w = 0, h = 0;
  int sx = 0, sy = 0, sw = 0, sh = 0;
};
