#pragma once
// Palettes: where the 256 colours come from, palette fades and rotations, the
// colour sets and blend table of 8-bit DirectDraw, and the scene fades.
//
// The logical palette (LogicalPalette()) is what the project loaded; the
// display palette (DisplayPalette()) is what is on screen after fades. At 16
// bits under DirectDraw the channels are in the display format's ranges.
#include <array>
#include <string>

#include "render/Surface.hpp"

using PALETTE = std::array<PALETTEENTRY, 256>;

// Loads the palette picture into `lpPal`; false when it cannot be read.
bool DDLoadPaletteFromFile(PALETTE& lpPal, const std::string& file, bool bWindowed);
// Reads 256 colours from the 16 x 16 block at row 8, column 0 of a picture.
void DDSetPalette_UnPal(PALETTE& lpPal, DDSURFACEDATA* lpSD);
// Entries first..last of the output: each channel blended from the colour
// (red, green, blue) toward the source by level / 256, flag 1.
void DDPaletteFade(PALETTEENTRY* lpOut, int nFirst, int nLast, int nLevel, BYTE cbRed, BYTE cbGreen, BYTE cbBlue,
                   const PALETTEENTRY* lpSrc);
// The whole source palette with entries first..last rotated by `nShift`:
// direction 1 takes the colour of entry i + shift, 0 of entry i - shift.
void DDPaletteRotate(PALETTEENTRY* lpOut, int nFirst, int nLast, int nShift, int nDirection,
                     const PALETTEENTRY* lpSrc);
// Colour set n (8-bit DirectDraw): blend table "bmp\hbt\hbtNN.dat" and the
// rearranged colour groups 16..207. Other modes succeed at once.
bool DDSetColorSet(int nNumber);
// The palette of colour set n made from a loaded palette (groups rotated for
// n <= 11, group n - 11 everywhere for n >= 12).
void ApplyColorSet(PALETTE& pal, int nNumber);
// The blend table file name of a colour set ("bmp\hbt\hbt03.dat").
std::string BlendTableFile(int nNumber);
// Reads a blend table; false (with `why`) when the file is missing or short.
bool LoadBlendTable(const std::string& file, std::array<BYTE, 65536>& table, std::string& why);
// The 8-bit blend table (entry s + 256 d: source s half over destination d).
// Without a loaded table it is computed from the display palette: for each
// pair the entry nearest to the mean of the two colours.
const std::array<BYTE, 65536>& DDBlendTable();
// The computed table for a palette (what DDBlendTable falls back to).
void ComputeBlendTable(const PALETTE& pal, std::array<BYTE, 65536>& table);

// Fades of DirectDraw at 16 and 32 bits: every pixel of the source blended
// from the colour toward its own colour by level / 256, into the destination.
void DDFade_UnPal(DDSURFACEDATA* lpDst, int nLevel, BYTE cbRed, BYTE cbGreen, BYTE cbBlue, DDSURFACEDATA* lpSrc);

// Scene fades. Each call draws one step (palette, frozen picture or quad by
// path) and moves the phase by `nStep` degrees; bit 0 of the result is set on
// the call that finishes the fade.
int DDFadeOut(PALETTEENTRY* lpDisplay, int nFirst, int nLast, BYTE cbRed, BYTE cbGreen, BYTE cbBlue, int nStep,
              const PALETTEENTRY* lpLogical, bool bReset);
int DDFadeIn(PALETTEENTRY* lpDisplay, int nFirst, int nLast, BYTE cbRed, BYTE cbGreen, BYTE cbBlue, int nStep,
             const PALETTEENTRY* lpLogical, bool bReset);
// The blend level of a phase in degrees: sin(phase) x 256, truncated.
int FadeLevel(int nPhase);
// The phases (degrees) of the two fade directions; tests start from known values.
int& FadeOutPhase();
int& FadeInPhase();

// The colour animation step of the menu and stage scenes: the Direct3D
// pulse table, or the palette rotation of entries 208..239 at 8 bits.
struct ColourAnimationOptions {
  bool bPulse = false;     // pulsing colours under Direct3D
  int nPulseStep = 16;     // pulse change per call
  bool bRotate = false;    // palette rotation at 8 bits
};
ColourAnimationOptions& ColourAnimation();
void AnimateColours();
// One entry (1..9) of the Direct3D pulse table: diffuse colour and the
// texture colour operation (7 add, 10 subtract) for DDBltEx.
struct PulseColour {
  DWORD dwDiffuse = 0xFFFFFFFF;
  int nColorOp = 4;
};
const PulseColour& DDPulseColour(int nEntry);
// Back to the state of a fresh start (pulse value, counters).
void ResetColourAnimation();
