#pragma once
// A test picture: every copy, fill and sprite effect drawn once onto the back
// buffer in a grid of 80 x 80 cells, on whichever path runs. It exists to be
// looked at (tarvik --effects-picture --screenshot N:FILE.png).
//
// Cells, left to right and top to bottom: plain keyed copy, stretch x1.5,
// mirrored stretch, modulated copy (Direct3D), burst, split rows, split
// columns, wave rows, wave columns, card flip, rotation 30, rotation 90,
// circle, circle in bands, lens, colour change level 1, colour change level 3,
// semi-transparent, mosaic, blur, fills and circle, framed copy, unkeyed copy,
// digits.
void DrawEffectsPicture();
