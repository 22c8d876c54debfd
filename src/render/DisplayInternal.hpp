#pragma once
// Helpers shared by the display's own source files (not for drawing code).
#include "render/DisplayState.hpp"
#include "render/Surface.hpp"

struct Bitmap;

// The layout of DirectDraw surfaces at the display depth.
PixelFormat DDDisplayFormat(int nBpp);
// An opaque-or-keyed 0xAARRGGBB colour in a 16- or 32-bit layout (16-bit
// channels keep their top bits, as the texture loader does).
DWORD ConvertARGB(DWORD argb, PixelFormat f);
// Fills `lpSD`'s surface (made at the bitmap's size) from the bitmap under
// DirectDraw, with the conversion and mirror rules of CopyBitmap.
bool CopyBitmapPixels(DDSURFACEDATA* lpSD, const Bitmap& bmp, const std::string& file, int nMirrorWidth,
                      int nMirrorHeight);
// The texture failure path: the error box with the failure message, then a
// close request to the main window.
void DTFatalPath();
// Copies "VirBackBuffer" onto "BackBuffer" (the virtual copy).
void DTVirtualCopy();
// Puts `lpSD` on the DirectDraw record list (once).
void DDTrackRecord(DDSURFACEDATA* lpSD);
// A game file name (Shift_JIS) for a log line (UTF-8).
std::string FileNameForLog(const std::string& file);
