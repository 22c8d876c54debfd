#pragma once
// Where the pictures of stage play lie: a picture is named by a source kind,
// a picture number and, for animated pictures, a cell; this gives the sheet of
// the application's surface table and the 32 x 32 rectangle on it.
#include "render/Surface.hpp"

enum PictureSource { kSourceBlock = 0, kSourceChara = 1, kSourceItem = 2, kSourceShot = 3, kSourceDedicated = 4 };

struct PictureCell {
  DDSURFACEDATA* sheet = nullptr;  // null: nothing to draw
  int sx = 0, sy = 0;
  int w = 32, h = 32;
};

// The cell of picture n (cell c) of source kind `source`; facingRight picks
// the flipped copy of the character and shot sheets. Dedicated pictures are
// not addressed here (their sheets belong to the project's picture list).
PictureCell PictureAt(int source, int n, int c, bool facingRight);

// Loads the sheets of the application's surface table that stage play draws
// from (blocks, characters and their flipped copies, shots, items, marks, the
// status bar, gauges, banners and digits). False when one that must exist
// does not load (reported).
bool LoadStagePictures();

// Draws a picture cell keyed at (x, y), stretched to w x h when they differ
// from the cell's size.
void DrawPicture(DDSURFACEDATA* dst, const PictureCell& cell, int x, int y, int w, int h);
// The same with a diffuse colour and colour operation (Direct3D; a plain copy
// otherwise).
void DrawPictureEx(DDSURFACEDATA* dst, const PictureCell& cell, int x, int y, int w, int h, DWORD diffuse, int colorOp);
