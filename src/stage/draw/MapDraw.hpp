#pragma once
// The map cells of one drawing layer (0 behind the characters, 1 in front)
// inside the view.
#include "render/Surface.hpp"

class cPlay;

// Draws the 21 x 16 cells from the view's top-left cell: a cell with a
// picture, in this layer, not switched off and whose appearance conditions
// hold, as its 32 x 32 picture, then its overlay tile from the block sheet
// when it has one.
void DrawMapLayer(DDSURFACEDATA* dst, const cPlay& play, int layer);
