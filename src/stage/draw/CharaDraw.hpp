#pragma once
// The characters of the play on screen: each in its display layer, at its
// body position less the camera and the body's offset in its drawn cell, with
// its mark and its HP and SP gauges, through its running character effect.
#include "render/Surface.hpp"

class cPlay;
class cChara;

// Draws the hero, or the computer characters, whose display layer is
// `layer` (all of them for -1).
void DrawHero(DDSURFACEDATA* dst, const cPlay& play, int layer);
void DrawOtherCharas(DDSURFACEDATA* dst, const cPlay& play, int layer);
// Draws one character: nothing while it is invisible or transparent, only
// its death effect while it is dying.
void DrawChara(DDSURFACEDATA* dst, const cPlay& play, const cChara& c);
// The width of the change bar of a gauge: the full change while the timer is
// at 120, shrinking by a sixtieth each frame, gone below 60.
int GaugeChangeWidth(int change, int timer);
