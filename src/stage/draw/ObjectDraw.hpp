#pragma once
// Items and attack objects of the play on screen, each in its display layer.
#include "render/Surface.hpp"

class SwordPictures;
class cPlay;

// The items, or the attack objects, whose display layer is `layer` (all of
// them for -1). Swords are drawn only with the sword pictures.
void DrawItems(DDSURFACEDATA* dst, const cPlay& play, int layer);
void DrawShots(DDSURFACEDATA* dst, const cPlay& play, const SwordPictures* swords, int layer);
