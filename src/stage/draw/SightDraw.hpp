#pragma once
// The hero's sight: in sight modes 1 to 4 everything outside a hole around
// the hero is covered with palette colour 16. The hole is a circle (modes 1
// and 2) or a square (modes 3 and 4) of the sight radius (record field x 16
// dots); modes 2 and 4 put it ahead of the hero. The cover is a window of an
// overlay (1280 + 2r) x (960 + 2r) dots large with the hole at its centre,
// held inside the overlay, so the hole leaves the hero near the world's
// edges and a radius of 0 covers the whole view.
#include "render/Surface.hpp"

class cPlay;

// Covers the screen outside the hero's sight hole.
void DrawSight(DDSURFACEDATA* dst, const cPlay& play);
