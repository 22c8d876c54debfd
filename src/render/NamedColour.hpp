#pragma once
// Colours a game names by palette index (a sky's solid fill, a map's
// background, a text colour). Under Direct3D PalNumToRGB gives index 0 as the
// transparent key colour, which is right for clearing a picture but paints
// nothing over one; here index 0 is entry 0's own colour, opaque, like every
// other entry. The other modes have no transparent index: there these are
// PalNumToRGB and DDFillRect.
#include "render/Surface.hpp"

DWORD PalNumToColour(DWORD dwPalNum);
int DDFillRectColour(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DWORD dwPalNum);
