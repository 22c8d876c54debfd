#pragma once
// The display device as the frame loop sees it.
// (Placeholder until the surfaces exist: the back buffer is a black frame.)

// Hands the finished back buffer to the window; false when presenting failed.
bool DDPresent();
// DirectDraw path: brings back lost surfaces; false when that is impossible.
bool RestoreLostSurfaces();
// Clears the back buffer to black (the scene exit protocol).
void DDClearBackBuffer();
