// The sprite effects: the transparency table of every routine and form, one
// representative setting per form, and reads that stay inside the source.
#include <functional>

#include "BlitFixture.hpp"
#include "render/DisplayState.hpp"

using blittest::Path;
using blittest::A, blittest::B, blittest::C, blittest::D, blittest::Z;
using blittest::PathName;
using blittest::Surfaces;
using V = std::vector<DWORD>;

namespace {

// Builds a 256-entry palette that is all zero except entry `index`, so a colour-change call has
// exactly one target colour to move toward; the fourth field stays 0.
std::array<PALETTEENTRY, 256> Palette(int index, BYTE r, BYTE g, BYTE b) {
  std::array<PALETTEENTRY, 256> pal{};
  pal[index] = {r, g, b, 0};
  return pal;
}

// ---- Transparency ---------------------------------------------------------------------

using Routine = std::function<void(DDSURFACEDATA* dst, DDSURFACEDATA* src, int keyed)>;

// Each wrapper fits one effect into the Routine signature and works on the single pixel at (0, 0)
// of both records, passing only the keyed flag through. The transparency table can then run every
// routine the same way: alpha at 128, a tint toward palette entry 1, rotate at angle 0, lens with
// depth 0, and mosaic and blur of size 1.
struct Routines {
  static void Alpha(DDSURFACEDATA* d, DDSURFACEDATA* s, int k) { DDBltAlpha(d, 0, 0, 1, 1, s, 0, 0, k, nullptr, 128); }
  static void Tint(DDSURFACEDATA* d, DDSURFACEDATA* s, int k) {
    DDBltColorChange(d, 0, 0, 1, 1, s, 0, 0, k, Palette(1, 200, 100, 50), nullptr, 1, 1);
  }
  static void Rotate(DDSURFACEDATA* d, DDSURFACEDATA* s, int k) { DDBltRotate(d, 0, 0, 1, 1, 0, 0, 0, s, 0, 0, k); }
  static void Lens(DDSURFACEDATA* d, DDSURFACEDATA* s, int k) { DDBltLens(d, 0, 0, 1, 0, s, 0, 0, k, 0); }
  static void Mosaic(DDSURFACEDATA* d, DDSURFACEDATA* s, int k) { DDBltMosaic(d, 0, 0, 1, 1, 1, s, 0, 0, k); }
  static void Blur(DDSURFACEDATA* d, DDSURFACEDATA* s, int k) { DDBltBlur(d, 0, 0, 1, 1, 1, 1, s, 0, 0, k); }
};

TEST(EffectTransparency, EveryRoutineAndForm) {
  // A case names the routine, the surface form, the keyed flag and the one source pixel. It also
  // says whether the destination pixel is expected to change.
  struct Case {
    const char* routine;
    Routine run;
    Path path;
    int keyed;
    DWORD source;
    bool drawn;
  } cases[] = {
      // DDBltAlpha: index 0 at 8 bits, the key value above.
      {"alpha", Routines::Alpha, Path::DD8, 1, 0, false},
      {"alpha", Routines::Alpha, Path::DD8, 1, 5, true},
      {"alpha", Routines::Alpha, Path::DD16, 1, 5, false},
      {"alpha", Routines::Alpha, Path::DD16, 1, 0, true},
      {"alpha", Routines::Alpha, Path::D3D16, 1, 0x5FFF, false},
      {"alpha", Routines::Alpha, Path::D3D16, 1, 0x2000, true},
      {"alpha", Routines::Alpha, Path::D3D32, 1, 0x00123456, false},
      {"alpha", Routines::Alpha, Path::D3D32, 0, 0x00123456, true},
      // DDBltColorChange
      {"tint", Routines::Tint, Path::DD32, 1, 5, false},
      {"tint", Routines::Tint, Path::DD32, 0, 5, true},
      {"tint", Routines::Tint, Path::D3D16, 1, 0x5FFF, false},
      {"tint", Routines::Tint, Path::D3D32, 1, 0x00123456, false},
      // DDBltRotate: the key value on every form, never the alpha.
      {"rotate", Routines::Rotate, Path::DD16, 1, 5, false},
      {"rotate", Routines::Rotate, Path::D3D32, 1, 0, false},
      {"rotate", Routines::Rotate, Path::D3D32, 1, 0x00123456, true},
      {"rotate", Routines::Rotate, Path::D3D16, 1, 0x5FFF, true},
      // DDBltLens: DirectDraw and 32-bit Direct3D whatever the flag.
      {"lens", Routines::Lens, Path::DD32, 0, 5, false},
      {"lens", Routines::Lens, Path::DD8, 0, 5, false},
      {"lens", Routines::Lens, Path::D3D32, 0, 0x00123456, false},
      {"lens", Routines::Lens, Path::D3D16, 0, 0x5FFF, true},
      {"lens", Routines::Lens, Path::D3D16, 1, 0x5FFF, false},
      // DDBltMosaic, DDBltBlur
      {"mosaic", Routines::Mosaic, Path::DD8, 1, 5, false},
      {"mosaic", Routines::Mosaic, Path::DD16, 1, 5, false},
      {"mosaic", Routines::Mosaic, Path::D3D32, 1, 0x00123456, false},
      {"mosaic", Routines::Mosaic, Path::D3D16, 1, 0x2000, true},
      {"blur", Routines::Blur, Path::DD32, 1, 5, false},
      {"blur", Routines::Blur, Path::DD32, 0, 5, true},
      {"blur", Routines::Blur, Path::D3D16, 1, 0x5FFF, false},
      {"blur", Routines::Blur, Path::D3D32, 1, 0x00123456, false},
  };
  // Each case gets fresh records from its own Surfaces, so no earlier draw or key setting carries
  // over to the next row.
  for (const Case& c : cases) {
    Surfaces s(c.path);
    // Only the DirectDraw forms get the colour key 5, which makes source 5 the key value there.
    // The Direct3D rows set no key.
    if (c.path == Path::DD8 || c.path == Path::DD16 || c.path == Path::DD32) Display().dwColorKey = 5;
    DDSURFACEDATA* src = s.Texture(1, 1);
    DDSURFACEDATA* dst = s.Texture(1, 1);
    // A case counts as drawn exactly when the one destination pixel no longer holds this starting
    // value.
    const DWORD before = c.path == Path::DD8 ? 0x12 : 0x1234;
    Surfaces::Set(src, {c.source});
    Surfaces::Set(dst, {before});
    c.run(dst, src, c.keyed);
    EXPECT_EQ(Surfaces::Get(dst)[0] != before, c.drawn)
        << c.routine << " on " << PathName(c.path) << " keyed " << c.keyed << " source " << std::hex << c.source;
  }
}

// ---- Semi-transparency and colour change -------------------------------------------------------

TEST(EffectAlpha, EachForm) {
  {
    Surfaces s(Path::DD16);
    Display().dwColorKey = 0x001F;
    DDSURFACEDATA* src = s.Texture(2, 1);
    DDSURFACEDATA* dst = s.Texture(2, 1);
    // Pure red (0xF800) is drawn over pure green and over 0x001F, which is the key value set just
    // above.
    Surfaces::Set(src, {0xF800, 0xF800});
    Surfaces::Set(dst, {0x07E0, 0x001F});
    DDBltAlpha(dst, 0, 0, 2, 1, src, 0, 0, 1, nullptr, 128);
    // Red (255 + 0) >> 1 = 127 -> 15 of 31; green (0 + 255) >> 1 -> 31 of 63.
    // Over the key value the source is written unchanged.
    EXPECT_EQ(Surfaces::Get(dst), (V{0x7BE0, 0xF800}));
  }
  {
    Surfaces s(Path::DD8);
    // A 256 x 256 blend table filled with 77. Any pixel that is blended through the table reads
    // 77, so the result shows which pixels went through it.
    std::vector<BYTE> table(65536, 77);
    DDSURFACEDATA* src = s.Texture(2, 1);
    DDSURFACEDATA* dst = s.Texture(2, 1);
    Surfaces::Set(src, {3, 3});
    Surfaces::Set(dst, {0, 9});
    DDBltAlpha(dst, 0, 0, 2, 1, src, 0, 0, 1, table.data(), 128);
    // Over destination index 0 the source 3 is written as is. Over index 9 the table's 77 is
    // written.
    EXPECT_EQ(Surfaces::Get(dst), (V{3, 77}));
  }
  {
    Surfaces s(Path::D3D32);
    DDSURFACEDATA* src = s.Texture(1, 1);
    DDSURFACEDATA* dst = s.Texture(1, 1);
    Surfaces::Set(src, {0xFF102030});
    Surfaces::Set(dst, {0x00305070});
    DDBltAlpha(dst, 0, 0, 1, 1, src, 0, 0, 1, nullptr, 200);  // any transparency: the average
    // (0x10 + 0x30) / 2 = 0x20, (0x20 + 0x50) / 2 = 0x38 and (0x30 + 0x70) / 2 = 0x50, with alpha
    // 0xFF rather than the average of the two alphas.
    EXPECT_EQ(Surfaces::Get(dst), (V{0xFF203850}));
  }
  {
    Surfaces s(Path::D3D16);
    DDSURFACEDATA* src = s.Texture(1, 1);
    DDSURFACEDATA* dst = s.Texture(1, 1);
    Surfaces::Set(src, {0x8000 | 10 << 10 | 20 << 5 | 30});
    Surfaces::Set(dst, {20 << 10 | 0 << 5 | 1});
    DDBltAlpha(dst, 0, 0, 1, 1, src, 0, 0, 1, nullptr, 128);
    // (10 + 20) / 2 = 15, (20 + 0) / 2 = 10 and (30 + 1) / 2 = 15 truncated; the top bit ends set.
    EXPECT_EQ(Surfaces::Get(dst), (V{0x8000 | 15 << 10 | 10 << 5 | 15}));
  }
  {
    Surfaces s(Path::D3D32);
    // Target records take the quad form here. Red over blue at 127 of 255 leaves red at 0x7F and
    // blue at 0x80.
    DDSURFACEDATA* src = s.Target(1, 1);
    DDSURFACEDATA* dst = s.Target(1, 1);
    Surfaces::Set(src, {0xFFFF0000});
    Surfaces::Set(dst, {0xFF0000FF});
    DDBltAlpha(dst, 0, 0, 1, 1, src, 0, 0, 1, nullptr, 128);
    // Quad form: alpha 127 of 255.
    EXPECT_EQ(Surfaces::Get(dst), (V{0xBF7F0080}));
    // After the quad draw, the texture stage's alpha operation is left selecting its first
    // argument.
    EXPECT_EQ(lpDTCon()->nAlphaOp, D3DTOP_SELECTARG1);
  }
}

TEST(EffectColorChange, EachForm) {
  {
    Surfaces s(Path::DD32);
    DDSURFACEDATA* src = s.Texture(1, 1);
    DDSURFACEDATA* dst = s.Texture(1, 1);
    Surfaces::Set(src, {0x00804000});
    Surfaces::Set(dst, {0xAB000000});
    // Level 2 steps halfway twice: red goes 0x80 -> 0x40 -> 0x20, green 0x40 -> 0x20 -> 0x10, and
    // blue 0 -> 0x7F -> 0xBF.
    DDBltColorChange(dst, 0, 0, 1, 1, src, 0, 0, 1, Palette(7, 0, 0, 255), nullptr, 7, 2);
    // Twice halfway toward (0, 0, 255); the fourth byte stays.
    EXPECT_EQ(Surfaces::Get(dst), (V{0xAB2010BF}));
    // A negative level writes the source colour unchanged while still keeping the destination's
    // fourth byte 0xAB.
    DDBltColorChange(dst, 0, 0, 1, 1, src, 0, 0, 1, Palette(7, 0, 0, 255), nullptr, 7, -1);
    EXPECT_EQ(Surfaces::Get(dst), (V{0xAB804000}));
  }
  {
    Surfaces s(Path::DD16);
    DDSURFACEDATA* src = s.Texture(1, 1);
    DDSURFACEDATA* dst = s.Texture(1, 1);
    Surfaces::Set(src, {0xF800});
    // At 16 bits the palette holds field-range channels: (0, 63, 0) is green.
    DDBltColorChange(dst, 0, 0, 1, 1, src, 0, 0, 1, Palette(7, 0, 63, 0), nullptr, 7, 1);
    // Red goes 31 -> 15 and green goes 0 -> (0 + 63) / 2 = 31, giving 15 << 11 | 31 << 5 = 0x7BE0.
    EXPECT_EQ(Surfaces::Get(dst), (V{0x7BE0}));
  }
  {
    Surfaces s(Path::DD8);
    std::vector<BYTE> table(65536, 0);
    // Only two table entries are set, and they show the lookup order: colour index + 256 x pixel.
    // The first step reads table[3 + 256 x 10] = 20, and the second, fed that 20, reads table[3 +
    // 256 x 20] = 30. So one lookup is made per level.
    table[3 + 256 * 10] = 20;
    table[3 + 256 * 20] = 30;
    DDSURFACEDATA* src = s.Texture(1, 1);
    DDSURFACEDATA* dst = s.Texture(1, 1);
    Surfaces::Set(src, {10});
    DDBltColorChange(dst, 0, 0, 1, 1, src, 0, 0, 1, Palette(3, 1, 1, 1), table.data(), 3, 2);
    EXPECT_EQ(Surfaces::Get(dst), (V{30}));
  }
  {
    Surfaces s(Path::D3D32);
    DDSURFACEDATA* src = s.Texture(1, 1);
    DDSURFACEDATA* dst = s.Texture(1, 1);
    Surfaces::Set(src, {0xFF804000});
    DDBltColorChange(dst, 0, 0, 1, 1, src, 0, 0, 1, Palette(7, 0, 0, 255), nullptr, 7, 1);
    // Red 0x80 -> 0x40, green 0x40 -> 0x20, and blue (0 + 255) / 2 = 127 = 0x7F.
    EXPECT_EQ(Surfaces::Get(dst), (V{0xFF40207F}));  // the exact average
    // Level 2 keeps 64/255: 128 * 64 / 255 = 32.1, 64 * 64 / 255 = 16.06,
    // 200 * 191 / 255 = 149.8.
    DDBltColorChange(dst, 0, 0, 1, 1, src, 0, 0, 1, Palette(7, 0, 0, 200), nullptr, 7, 2);
    EXPECT_EQ(Surfaces::Get(dst), (V{0xFF201095}));
    // At level 0 the destination stays as it was, even the value 0x1234 that neither the source
    // nor the palette could produce.
    Surfaces::Set(dst, {0x1234});
    DDBltColorChange(dst, 0, 0, 1, 1, src, 0, 0, 1, Palette(7, 0, 0, 200), nullptr, 7, 0);
    EXPECT_EQ(Surfaces::Get(dst), (V{0x1234}));
  }
  {
    Surfaces s(Path::D3D32);
    DDSURFACEDATA* src = s.Target(2, 1);
    DDSURFACEDATA* dst = s.Target(2, 1);
    Surfaces::Set(src, {0xFFFF0000, 0xFFFF0000});
    // Level 1 goes into pixel 0 and level 2 into pixel 1. Red 255 x 128 / 255 = 0x80 comes with
    // green 0x7F, then red 0x50 comes with green 0xAF.
    DDBltColorChange(dst, 0, 0, 1, 1, src, 0, 0, 1, Palette(7, 0, 255, 0), nullptr, 7, 1);
    DDBltColorChange(dst, 1, 0, 1, 1, src, 1, 0, 1, Palette(7, 0, 255, 0), nullptr, 7, 2);
    // Quad form: texture x A + colour x (1 - A), A = 128 and 80.
    EXPECT_EQ(Surfaces::Get(dst), (V{0xFF807F00, 0xFF50AF00}));
  }
}

TEST(EffectChangeColor, OverlayOnTheBackBufferAndNothingUnderDirectDraw) {
  {
    Surfaces s(Path::D3D32);
    DDSURFACEDATA* back = &Display().BackBuffer;
    DDClearRGB(back, 0xFF000000);
    // With the four area arguments at 0 the overlay still reaches pixel (5, 5). White at 128 over
    // black comes out 0x7F in each channel.
    DDChangeColor(back, 0, 0, 0, 0, 128, 255, 255, 255);
    EXPECT_EQ(Surfaces::Get(back, 5, 5, 1, 1)[0] & 0xFFFFFF, 0x7F7F7Fu);
  }
  {
    Surfaces s(Path::DD32);
    DDSURFACEDATA* dst = s.Texture(1, 1);
    // Under DirectDraw the call returns 1 but the texture keeps its 0.
    EXPECT_EQ(DDChangeColor(dst, 0, 0, 1, 1, 0, 255, 255, 255), 1);
    EXPECT_EQ(Surfaces::Get(dst), (V{0}));
  }
}

// ---- Rotation ----------------------------------------------------------------------------------

TEST(EffectRotate, ZeroNinetyAndFortyFiveDegrees) {
  struct Case {
    const char* name;
    Path path;
    bool quad;
    double angle;
    V expected;  // 4 x 4
  } cases[] = {
      {"quad 0", Path::D3D32, true, 0, {Z, Z, Z, Z, Z, A, B, Z, Z, C, D, Z, Z, Z, Z, Z}},
      // Clockwise on screen: the top-left pixel goes to the top right.
      {"quad 90", Path::D3D32, true, 90, {Z, Z, Z, Z, Z, C, A, Z, Z, D, B, Z, Z, Z, Z, Z}},
      {"CPU 0", Path::DD32, false, 0, {Z, Z, Z, Z, Z, A, B, Z, Z, C, D, Z, Z, Z, Z, Z}},
      {"CPU 90", Path::DD32, false, 90, {Z, Z, Z, Z, Z, Z, C, A, Z, Z, D, B, Z, Z, Z, Z}},
      {"Direct3D CPU 90", Path::D3D32, false, 90, {Z, Z, Z, Z, Z, Z, C, A, Z, Z, D, B, Z, Z, Z, Z}},
      // sin and cos 45 in 10-bit fixed point are both 724.
      {"CPU 45", Path::DD32, false, 45, {Z, Z, Z, Z, Z, Z, A, Z, Z, C, D, B, Z, Z, D, Z}},
  };
  for (const Case& c : cases) {
    Surfaces s(c.path);
    DDSURFACEDATA* src = c.quad ? s.Target(2, 2) : s.Texture(2, 2);
    DDSURFACEDATA* dst = c.quad ? s.Target(4, 4) : s.Texture(4, 4);
    // The 2 x 2 source A B / C D is drawn onto a 4 x 4 destination filled with Z, so any pixel not
    // drawn still reads Z.
    Surfaces::Set(src, {A, B, C, D});
    Surfaces::Fill(dst, Z);
    // The centre is (2, 2) with pivot (1, 1), so at 0 degrees the source lands on columns and rows
    // 1..2. The CPU turn of 90 degrees lands one column further right than the quad turn.
    DDBltRotate(dst, 2, 2, 2, 2, 1, 1, c.angle, src, 0, 0, 1);
    EXPECT_EQ(Surfaces::Get(dst), c.expected) << c.name;
  }
}

// ---- Lens, mosaic, blur ------------------------------------------------------------------------

TEST(EffectLens, MagnifiesTheCentre) {
  // Radius 2, depth 1: F = floor(sqrt(5)) = 2. Offsets (dx v / z + 0.5)
  // truncated toward zero: dx = 1 reads 1 to the right, dx = -1 reads the
  // centre; the rim (z = 0) reads itself.
  const int M = -1;
  // Entry i is the source index that destination pixel i of the 5 x 5 shows, and M marks pixels
  // outside the circle. For example, row 2 reads 10, 12, 12, 13, 14.
  const int grid[25] = {M, M, 2, M, M, M, 12, 12, 13, M, 10, 12, 12, 13, 14, M, 17, 17, 18, M, M, M, 22, M, M};
  for (Path path : {Path::DD32, Path::D3D32}) {
    for (int fill : {0, 1}) {
      Surfaces s(path);
      DDSURFACEDATA* src = s.Texture(5, 5);
      DDSURFACEDATA* dst = s.Texture(5, 5);
      V pixels;
      // Each source pixel is 0xFF000100 plus its own index, so a destination value names the pixel
      // it was read from.
      for (int i = 0; i < 25; ++i) pixels.push_back(0xFF000100 + i);
      Surfaces::Set(src, pixels);
      Surfaces::Fill(dst, 0x1234);
      DDBltLens(dst, 2, 2, 2, 1, src, 2, 2, 1, fill);
      // The fill-square flag writes 0 outside the circle (Direct3D, 32 bits).
      const DWORD outside = fill && path == Path::D3D32 ? 0 : 0x1234;
      V expected;
      for (int g : grid) expected.push_back(g < 0 ? outside : 0xFF000100 + g);
      EXPECT_EQ(Surfaces::Get(dst), expected) << PathName(path) << " fill " << fill;
    }
  }
}

TEST(EffectMosaic, AverageUnderDirectDrawCornerUnderDirect3D) {
  {
    Surfaces s(Path::DD16);
    DDSURFACEDATA* src = s.Texture(2, 2);
    DDSURFACEDATA* dst = s.Texture(3, 2);
    Surfaces::Set(src, {0xF800, 0x0000, 0x001F, 0x07E0});
    Surfaces::Fill(dst, 0x1111);
    // With block size 2 over the 2 x 2 area, every pixel gets the block's average. Column 2 of the
    // 3-wide destination lies outside the area and keeps 0x1111.
    DDBltMosaic(dst, 0, 0, 2, 2, 2, src, 0, 0, 0);
    // Each channel to 0..255, averaged: 255 / 4 = 63 -> 7 of 31, 15 of 63.
    const DWORD avg = 7 << 11 | 15 << 5 | 7;
    EXPECT_EQ(Surfaces::Get(dst), (V{avg, avg, 0x1111, avg, avg, 0x1111}));
  }
  {
    Surfaces s(Path::D3D32);
    DDSURFACEDATA* src = s.Texture(2, 2);
    DDSURFACEDATA* dst = s.Texture(2, 2);
    // Under Direct3D every pixel of the block takes the top-left pixel 0x00ABCDEF, with its alpha
    // forced to 0xFF.
    Surfaces::Set(src, {0x00ABCDEF, 0x1, 0x2, 0x3});
    DDBltMosaic(dst, 0, 0, 2, 2, 2, src, 0, 0, 0);
    EXPECT_EQ(Surfaces::Get(dst), (V{0xFFABCDEF, 0xFFABCDEF, 0xFFABCDEF, 0xFFABCDEF}));
  }
}

TEST(EffectBlur, TwoByTwoWindowAboveAndLeft) {
  for (Path path : {Path::DD32, Path::D3D32}) {
    Surfaces s(path);
    DDSURFACEDATA* src = s.Texture(2, 2);
    DDSURFACEDATA* dst = s.Texture(2, 2);
    Surfaces::Set(src, {10, 20, 30, 40});
    Surfaces::Fill(dst, 0xAB000000);
    DDBltBlur(dst, 0, 0, 2, 2, 1, 1, src, 0, 0, 0);
    // (1, 1) averages itself, its left neighbour, the one above and above-left.
    const DWORD top = path == Path::DD32 ? 0xAB000000 : 0xFF000000;
    // (0, 0) keeps 10, (1, 0) = (10 + 20) / 2 = 15, (0, 1) = (10 + 30) / 2 = 20, and (1, 1) = (10
    // + 20 + 30 + 40) / 4 = 25. DirectDraw keeps the destination's top byte 0xAB, while Direct3D
    // writes 0xFF.
    EXPECT_EQ(Surfaces::Get(dst), (V{top | 10, top | 15, top | 20, top | 25})) << PathName(path);
  }
  Surfaces s(Path::DD8);
  DDSURFACEDATA* src = s.Texture(1, 1);
  DDSURFACEDATA* dst = s.Texture(1, 1);
  Surfaces::Set(src, {4});
  // At 8 bits the blur returns 0 and leaves the destination at 0.
  EXPECT_EQ(DDBltBlur(dst, 0, 0, 1, 1, 1, 1, src, 0, 0, 0), 0);
  EXPECT_EQ(Surfaces::Get(dst), (V{0}));
}

// The mosaic and the blur never read outside the source record, whatever
// rectangle they are given; the samples that would lie outside are left out.
TEST(EffectBounds, RectanglesReachingOutsideTheSource) {
  for (Path path : {Path::DD16, Path::D3D16}) {
    Surfaces s(path);
    DDSURFACEDATA* src = s.Texture(2, 2);
    DDSURFACEDATA* dst = s.Texture(4, 4);
    Surfaces::Set(src, {0x8421, 0x8421, 0x8421, 0x8421});
    Surfaces::Fill(dst, 0x1111);
    // A 4 x 4 rectangle over a 2 x 2 source: only the top-left 2 x 2 of the destination may
    // change. Every pixel outside it must keep 0x1111.
    DDBltMosaic(dst, 0, 0, 4, 4, 2, src, 0, 0, 0);
    V got = Surfaces::Get(dst);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(got[y * 4 + x] == 0x1111, x >= 2 || y >= 2) << PathName(path) << " " << x << "," << y;
  }
  Surfaces s(Path::DD32);
  DDSURFACEDATA* src = s.Texture(2, 2);
  DDSURFACEDATA* dst = s.Texture(2, 1);
  Surfaces::Set(src, {10, 20, 30, 40});
  Surfaces::Fill(dst, 0);
  // Column 0 of the rectangle is source column -1: no sample there; column 1
  // reads only source column 0.
  DDBltBlur(dst, 0, 0, 2, 1, 1, 1, src, -1, 1, 0);
  EXPECT_EQ(Surfaces::Get(dst), (V{0, 30}));
  // These three calls have nothing checked after them. They only need to finish without reading
  // past the 2 x 2 source.
  DDBltBlur(dst, 0, 0, 2, 1, 500, 500, src, -300, -300, 0);
  DDBltLens(dst, 0, 0, 40, 3, src, -20, 50, 0, 0);
  DDBltRotate(dst, 0, 0, 30, 30, 15, 15, 33, src, -10, -10, 0);
}

// Sizes far beyond the destination cost no more than the destination: the
// work is cut to what can be seen.
TEST(EffectBounds, HugeSizesFinishAtOnce) {
  Surfaces s(Path::D3D32);
  DDSURFACEDATA* src = s.Texture(4, 4);
  DDSURFACEDATA* dst = s.Texture(4, 4);
  Surfaces::Fill(src, 0xFF123456);
  Surfaces::Fill(dst, 0);
  // The radii, sizes and offsets run into the millions, or up to INT_MAX for the blur window. The
  // calls must clip to the 4 x 4 destination before looping.
  DDBltLens(dst, 2, 2, 1000000, 1, src, 2, 2, 0, 1);
  DDBltRotate(dst, 2, 2, 1000000, 1000000, 500000, 500000, 10, src, 0, 0, 0);
  DDBltMosaic(dst, -100000000, -100000000, 200000000, 200000000, 1, src, 0, 0, 0);
  DDBltBlur(dst, 0, 0, 4, 4, 2147483647, 2147483647, src, 0, 0, 0);
  // The start lies far to the left, but x + width = 100000000 still fits in an int.
  DDBltBlur(dst, -2000000000, 0, 2100000000, 4, 3, 3, src, 0, 0, 0);
  // The mosaic of block 1 covers the whole destination with the source fill, and the blurs that
  // follow average equal pixels, so pixel 0 is expected to hold 0xFF123456.
  EXPECT_EQ(Surfaces::Get(dst)[0], 0xFF123456u);
}

// ---- Composite effects -------------------------------------------------------------------------

TEST(EffectComposite, SplitWaveBurstFlipCircle) {
  // Every composite effect below runs at 8 bits on records from this one Surfaces; new textures
  // are expected to read 0 until drawn.
  Surfaces s(Path::DD8);
  {
    // Columns of 2: column 0 down by 1, column 1 up by 1, the fifth pixel not drawn.
    DDSURFACEDATA* src = s.Texture(5, 1);
    DDSURFACEDATA* dst = s.Texture(5, 3);
    Surfaces::Set(src, {1, 2, 3, 4, 5});
    DDBltSplit(dst, 0, 1, 5, 1, 2, 1, src, 0, 0, 0, 1);
    EXPECT_EQ(Surfaces::Get(dst), (V{0, 0, 3, 4, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0}));
  }
  {
    // Rows of 16 from 50: three strips, the last two rows not drawn.
    DDSURFACEDATA* src = s.Texture(1, 50);
    DDSURFACEDATA* dst = s.Texture(1, 50);
    V rows;
    for (int i = 1; i <= 50; ++i) rows.push_back(i);
    Surfaces::Set(src, rows);
    DDBltSplit(dst, 0, 0, 1, 50, 16, 0, src, 0, 0, 0, 0);
    V expected = rows;
    // Indices 48 and 49 are the two rows left over after three strips of 16.
    expected[48] = expected[49] = 0;
    EXPECT_EQ(Surfaces::Get(dst), expected);
  }
  {
    // Amplitude 2, one period over 4 columns: sin 90, 180, 270, 360.
    DDSURFACEDATA* src = s.Texture(4, 1);
    DDSURFACEDATA* dst = s.Texture(4, 5);
    Surfaces::Set(src, {1, 2, 3, 4});
    DDBltWave(dst, 0, 2, 4, 1, 1, 2.0, 0, 1, src, 0, 0, 0, 1);
    EXPECT_EQ(Surfaces::Get(dst), (V{0, 0, 3, 0, 0, 0, 0, 0, 0, 2, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0}));
  }
  {
    DDSURFACEDATA* src = s.Texture(2, 2);
    DDSURFACEDATA* dst = s.Texture(4, 4);
    Surfaces::Set(src, {1, 2, 3, 4});
    // The 2 x 2 source is drawn at (1, 1), and each of its pixels ends pushed one step out, to its
    // own corner of the 4 x 4 destination.
    DDBltBurst(dst, 1, 1, 2, 2, src, 0, 0, 1, 0);
    EXPECT_EQ(Surfaces::Get(dst), (V{1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 4}));
  }
  {
    DDSURFACEDATA* front = s.Texture(4, 1);
    DDSURFACEDATA* back = s.Texture(4, 1);
    Surfaces::Set(front, {1, 2, 3, 4});
    Surfaces::Set(back, {5, 6, 7, 8});
    const V expected[4] = {{1, 2, 3, 4}, {0, 1, 3, 0}, {0, 5, 7, 0}, {5, 6, 7, 8}};
    // Step 0 shows the front and step 3 the back. Steps 1 and 2 squeeze into the middle two
    // columns: front pixels 1 and 3, then back pixels 5 and 7.
    for (int step = 0; step < 4; ++step) {
      DDSURFACEDATA* dst = s.Texture(4, 1);
      DDBltFlip(dst, 0, 0, 4, 1, front, 0, 0, back, 0, 0, 4, 1, 0, step, 0);
      EXPECT_EQ(Surfaces::Get(dst), expected[step]) << "step " << step;
    }
  }
  {
    // Radius 2, band 1: rows -1..1 are 2 wide, row -2 has width 0.
    DDSURFACEDATA* src = s.Texture(4, 4);
    DDSURFACEDATA* dst = s.Texture(4, 4);
    V pixels;
    for (int i = 1; i <= 16; ++i) pixels.push_back(i);
    Surfaces::Set(src, pixels);
    DDBltCircle(dst, 2, 2, 2, 2, 2, 1, src, 2, 2, 0);
    // Destination rows 1 to 3 (offsets -1..1 from centre row 2) show source columns 1 and 2. Row
    // 0, at offset -2, stays 0.
    EXPECT_EQ(Surfaces::Get(dst), (V{0, 0, 0, 0, 0, 6, 7, 0, 0, 10, 11, 0, 0, 14, 15, 0}));
  }
}

}  // namespace
