// The copy family, its clipping, the fills and the batches, on every path.
#include "BlitFixture.hpp"
#include "render/DisplayState.hpp"

using blittest::Path;
using blittest::A, blittest::B, blittest::C, blittest::D, blittest::Z;
using blittest::Surfaces;
using V = std::vector<DWORD>;

namespace {

// ---- Clipping ---------------------------------------------------------------------

struct ClipCase {
  const char* name;
  // The eight numbers of each table rectangle are read as x, y, w, h, sx, sy, sw, sh, the same
  // order the comparison below lists them in.
  BLTRECT in;
  // The destination and source sizes the rectangle is clipped against.
  int dstW, dstH, srcW, srcH;
  // Chooses the Direct3D rules: in the table, scaled copies then keep the destination uncut and a
  // negative source width is accepted instead of refused.
  bool d3d;
  // The result DDClipBlt should return; out is only checked when this is true.
  bool ok;
  BLTRECT out;
};

TEST(DDClipBlt, Table) {
  // Worked cases: destination x -10 with width 30 loses 10 columns on the left, so x becomes 0, w
  // 20, and the source start moves by the same 10 to sx 10. Scaled by 2 (16 wide from 32), cutting
  // 8 destination columns moves the source by 16. Mirrored under Direct3D, sx 10 with sw -8 covers
  // source columns 2 to 10, so it is restated as sx 2; with sx 4 the part below 0 is cut, leaving
  // sw -4 and half the destination, w 8.
  const ClipCase cases[] = {
      {"negative destination x", {-10, 0, 30, 4, 0, 0, 30, 4}, 64, 64, 64, 64, false, true, {0, 0, 20, 4, 10, 0, 20, 4}},
      {"negative destination y", {0, -3, 4, 5, 1, 1, 4, 5}, 64, 64, 64, 64, true, true, {0, 0, 4, 2, 1, 4, 4, 2}},
      {"cut at the right", {20, 0, 30, 4, 0, 0, 30, 4}, 32, 32, 64, 64, false, true, {20, 0, 12, 4, 0, 0, 12, 4}},
      {"cut at the bottom", {0, 30, 4, 8, 0, 0, 4, 8}, 32, 32, 64, 64, false, true, {0, 30, 4, 2, 0, 0, 4, 2}},
      {"source cut at its right", {0, 0, 30, 4, 50, 0, 30, 4}, 64, 64, 64, 64, true, true, {0, 0, 14, 4, 50, 0, 14, 4}},
      {"negative source origin keeps the picture in place", {10, 0, 8, 1, -4, 0, 8, 1}, 64, 64, 64, 64, false, true,
       {14, 0, 4, 1, 0, 0, 4, 1}},
      {"zero width", {0, 0, 0, 4, 0, 0, 0, 4}, 64, 64, 64, 64, false, false, {}},
      {"zero source width", {0, 0, 8, 4, 0, 0, 0, 4}, 64, 64, 64, 64, true, false, {}},
      {"wholly outside", {100, 0, 8, 4, 0, 0, 8, 4}, 32, 32, 64, 64, false, false, {}},
      {"scaled, DirectDraw left edge moves the source", {-8, 0, 16, 1, 0, 0, 32, 1}, 64, 64, 64, 64, false, true,
       {0, 0, 8, 1, 16, 0, 16, 1}},
      {"scaled, DirectDraw right edge", {24, 0, 16, 1, 0, 0, 8, 1}, 32, 32, 64, 64, false, true, {24, 0, 8, 1, 0, 0, 4, 1}},
      {"scaled, Direct3D keeps the destination", {-8, 0, 16, 1, 0, 0, 32, 1}, 64, 64, 64, 64, true, true,
       {-8, 0, 16, 1, 0, 0, 32, 1}},
      {"scaled, DirectDraw wholly outside", {40, 0, 16, 1, 0, 0, 8, 1}, 32, 32, 64, 64, false, false, {}},
      {"mirrored, DirectDraw draws nothing", {0, 0, 16, 1, 10, 0, -8, 1}, 64, 64, 32, 32, false, false, {}},
      {"mirrored, Direct3D states the source left to right", {0, 0, 16, 1, 10, 0, -8, 1}, 64, 64, 32, 32, true, true,
       {0, 0, 16, 1, 2, 0, -8, 1}},
      {"mirrored, Direct3D cut source shrinks the right side", {0, 0, 16, 1, 4, 0, -8, 1}, 64, 64, 32, 32, true, true,
       {0, 0, 8, 1, 0, 0, -4, 1}},
  };
  // DDClipBlt rewrites the rectangle it is given, so each case works on a copy of its input.
  for (const ClipCase& c : cases) {
    BLTRECT r = c.in;
    bool ok = DDClipBlt(r, c.dstW, c.dstH, c.srcW, c.srcH, c.d3d);
    EXPECT_EQ(ok, c.ok) << c.name;
    // A refused case has an empty out, and a mismatch on ok has already been reported, so the
    // rectangle is compared only when both agree on success.
    if (!ok || !c.ok) continue;
    // All eight fields are compared as one vector so that a failure prints the whole rectangle;
    // negative fields turn into large DWORD values on both sides alike.
    EXPECT_EQ((V{DWORD(r.x), DWORD(r.y), DWORD(r.w), DWORD(r.h), DWORD(r.sx), DWORD(r.sy), DWORD(r.sw), DWORD(r.sh)}),
              (V{DWORD(c.out.x), DWORD(c.out.y), DWORD(c.out.w), DWORD(c.out.h), DWORD(c.out.sx), DWORD(c.out.sy),
                 DWORD(c.out.sw), DWORD(c.out.sh)}))
        << c.name;
  }
}

// ---- Copies on each form -----------------------------------------------------------------

struct CopyCase {
  const char* name;
  Path path;
  bool quad;  // render targets (quad form) or system textures (CPU forms)
  V src;      // 4 x 1
  // Destination column and width, then source column and width; the row is 0 and the height 1 in
  // every call.
  int x, w, sx, sw;
  // Passed as the last argument of DDBltStretch; every case here sets it.
  bool keyed;
  V expected;  // 4 x 1 destination that started as Z (0 at 8 bits)
};

// Shrinking four columns to two: the quad form samples pixel centres, so destination pixel 0
// (centre 0.5) reads source column 1 and pixel 1 reads column 3, giving B and D; the CPU forms
// take 0 * 2 = 0 and 1 * 2 = 2, giving A and C. With x -2 and width 4 the first two columns fall
// off the left, so C and D land at columns 0 and 1.
TEST(Copy, ScaledAndMirroredOnEachForm) {
  const CopyCase cases[] = {
      {"quad, unscaled", Path::D3D32, true, {A, B, C, D}, 1, 2, 1, 2, true, {Z, B, C, Z}},
      {"quad, stretch x2", Path::D3D32, true, {A, B, C, D}, 0, 4, 0, 2, true, {A, A, B, B}},
      {"quad, shrink samples pixel centres", Path::D3D32, true, {A, B, C, D}, 0, 2, 0, 4, true, {B, D, Z, Z}},
      {"CPU, shrink truncates", Path::D3D32, false, {A, B, C, D}, 0, 2, 0, 4, true, {A, C, Z, Z}},
      {"DirectDraw, shrink truncates", Path::DD32, false, {A, B, C, D}, 0, 2, 0, 4, true, {A, C, Z, Z}},
      {"quad, mirrored", Path::D3D32, true, {A, B, C, D}, 0, 3, 3, -3, true, {C, B, A, Z}},
      {"CPU, mirrored", Path::D3D32, false, {A, B, C, D}, 0, 3, 3, -3, true, {C, B, A, Z}},
      {"DirectDraw, mirrored draws nothing", Path::DD32, false, {A, B, C, D}, 0, 3, 3, -3, true, {Z, Z, Z, Z}},
      {"quad, negative origin", Path::D3D32, true, {A, B, C, D}, -2, 4, 0, 4, true, {C, D, Z, Z}},
      {"DirectDraw, negative origin", Path::DD32, false, {A, B, C, D}, -2, 4, 0, 4, true, {C, D, Z, Z}},
  };
  for (const CopyCase& c : cases) {
    // Each case builds its own surfaces for its path.
    Surfaces s(c.path);
    DDSURFACEDATA* src = c.quad ? s.Target(4, 1) : s.Texture(4, 1);
    DDSURFACEDATA* dst = c.quad ? s.Target(4, 1) : s.Texture(4, 1);
    Surfaces::Set(src, c.src);
    Surfaces::Fill(dst, Z);
    // Arguments are the destination rectangle x, y, w, h, then the source and its rectangle sx,
    // sy, sw, sh, then keyed.
    DDBltStretch(dst, c.x, 0, c.w, 1, src, c.sx, 0, c.sw, 1, c.keyed);
    EXPECT_EQ(Surfaces::Get(dst), c.expected) << c.name;
  }
}

// Reading through the alias with frame width 2 gives each frame reversed in place: frame 0 (A, B)
// reads as B, A and frame 1 (C, D) as D, C.
TEST(Copy, MirrorAliasReadsEachFrameMirroredInPlace) {
  Surfaces s(Path::D3D32);
  DDSURFACEDATA* sheet = s.Target(4, 1);
  Surfaces::Set(sheet, {A, B, C, D});
  DDSURFACEDATA* mirror = s.MirrorAlias(sheet, 2);
  DDSURFACEDATA* dst = s.Target(4, 1);
  Surfaces::Fill(dst, Z);
  // Copies frame 0 (source column 0) to destination columns 0 and 1; the last DDBlt argument is
  // the keyed flag used throughout these tests.
  DDBlt(dst, 0, 0, 2, 1, mirror, 0, 0, 1);
  // Copies frame 1, starting at source column 2, to destination columns 2 and 3.
  DDBlt(dst, 2, 0, 2, 1, mirror, 2, 0, 1);
  EXPECT_EQ(Surfaces::Get(dst), (V{B, A, D, C}));
  // A copy narrower than the frame reads the mirrored place: column 1 of
  // frame 0 shows column 0.
  Surfaces::Fill(dst, Z);
  DDBlt(dst, 0, 0, 1, 1, mirror, 1, 0, 1);
  EXPECT_EQ(Surfaces::Get(dst), (V{A, Z, Z, Z}));
}

// What counts as transparent for the plain copy on each form.
TEST(Copy, TransparencyOfEachForm) {
  struct Case {
    const char* name;
    Path path;
    bool quad;
    DWORD key;  // current key value (DirectDraw)
    V src;
    V expected;  // over a destination of 0x1234 (0x12 at 8 bits)
  } cases[] = {
      {"DirectDraw 8: the key index", Path::DD8, false, 5, {5, 0, 7, 5}, {0x12, 0, 7, 0x12}},
      {"DirectDraw 16: the key value", Path::DD16, false, 0xF81F, {0xF81F, 0, 0x1111, 0xF81E}, {0x1234, 0, 0x1111, 0xF81E}},
      {"DirectDraw 32: the key value", Path::DD32, false, 0xFF00FF, {0xFF00FF, 0, 7, 0xFF00FE}, {0x1234, 0, 7, 0xFF00FE}},
      // 0x2000: alpha clear but bit 13 set counts as opaque.
      {"Direct3D CPU 16: pixel & 0xA000", Path::D3D16, false, 0, {0x0000, 0x2000, 0x8001, 0x5FFF}, {0x1234, 0x2000, 0x8001, 0x1234}},
      {"Direct3D CPU 32: alpha byte", Path::D3D32, false, 0, {0x00FFFFFF, 0x01000000, 0xFF000000, 0}, {0x1234, 0x01000000, 0xFF000000, 0x1234}},
      // The quad form blends by texture alpha: alpha 1 of 255 barely shows.
      {"quad 32: texture alpha", Path::D3D32, true, 0, {0x00FFFFFF, 0xFF000001, 0x01FF0000, 0}, {0x1234, 0xFF000001, 0x00011234, 0x1234}},
      {"quad 16: alpha bit", Path::D3D16, true, 0, {0x7FFF, 0x8001, 0x2000, 0xFFFF}, {0x1234, 0x8001, 0x1234, 0xFFFF}},
  };
  for (const Case& c : cases) {
    Surfaces s(c.path);
    // The key is set on the shared display state after this path's surfaces exist and before the
    // copy reads it.
    Display().dwColorKey = c.key;
    // The extra true makes the source a keyed surface, matching the keyed target in the fill test.
    DDSURFACEDATA* src = c.quad ? s.Target(4, 1, true) : s.Texture(4, 1, true);
    DDSURFACEDATA* dst = c.quad ? s.Target(4, 1) : s.Texture(4, 1);
    Surfaces::Set(src, c.src);
    // An 8-bit surface holds one byte per pixel, so the 8-bit case fills with 0x12 to match its
    // expected values.
    Surfaces::Fill(dst, c.path == Path::DD8 ? 0x12 : 0x1234);
    // Keyed copy (last argument 1) of the whole four-pixel row.
    DDBlt(dst, 0, 0, 4, 1, src, 0, 0, 1);
    EXPECT_EQ(Surfaces::Get(dst), c.expected) << c.name;
  }
}

TEST(Copy, QuadBlendsPartialAlphaAndUnkeyedCopyShowsKeyColour) {
  Surfaces s(Path::D3D32);
  DDSURFACEDATA* src = s.Target(3, 1, true);
  DDSURFACEDATA* dst = s.Target(3, 1);
  // One opaque texel, one fully clear texel and one red texel at alpha 128.
  Surfaces::Set(src, {0xFF112233, 0x00445566, 0x80FF0000});
  Surfaces::Fill(dst, 0xFF808080);
  DDBlt(dst, 0, 0, 3, 1, src, 0, 0, 1);
  // Alpha 128 over grey: colour (255 * 128 + 128 * 127) / 255 = 191.75 -> 192,
  // (128 * 127) / 255 = 63.75 -> 64; alpha (128^2 + 255 * 127) / 255 -> 191.
  EXPECT_EQ(Surfaces::Get(dst), (V{0xFF112233, 0xFF808080, 0xBFC04040}));
  // Unkeyed: the rectangle is first cleared to the ordinary key colour 0.
  Surfaces::Fill(dst, 0xFF808080);
  // The same copy with the last argument 0, so it is not keyed.
  DDBlt(dst, 0, 0, 3, 1, src, 0, 0, 0);
  // Over the cleared 0 the half red gives red 255 * 128 / 255 = 128 (0x80) and alpha 128 * 128 /
  // 255 = 64.25, which rounds to 0x40; the clear texel stays 0.
  EXPECT_EQ(Surfaces::Get(dst), (V{0xFF112233, 0x00000000, 0x40800000}));
}

TEST(Copy, FullScreen16BitBackBufferConversions) {
  // On this path the back buffer is 5-6-5 (red at bit 11, green six bits at bit 5), while the
  // textures are 1-5-5-5.
  Surfaces s(Path::D3D16Full);
  DDSURFACEDATA* back = &Display().BackBuffer;
  DDSURFACEDATA* tex = s.Texture(2, 1, true);
  // r=1, g=3, b=2 with the alpha bit, and a transparent texel.
  Surfaces::Set(tex, {0x8000 | 1 << 10 | 3 << 5 | 2, 0x0000});
  // Opaque black; at 16 bits it reads back as 0, so the clear texel's column stays 0.
  DDClearRGB(back, 0xFF000000);
  // A system-memory source: the CPU form doubles the green field.
  DDBlt(back, 0, 0, 2, 1, tex, 0, 0, 1);
  // Red 1 moves to bit 11, green 3 becomes 6 and blue 2 stays, and the alpha bit is dropped.
  EXPECT_EQ(Surfaces::Get(back, 0, 0, 2, 1), (V{1 << 11 | 6 << 5 | 2, 0}));
  // The quad form converts as the device does: green 3/31 -> round(63 * 3 / 31) = 6;
  // 16/31 -> 33 (not 32).
  DDSURFACEDATA* rt = s.Target(1, 1, true);
  Surfaces::Set(rt, {0x8000 | 16 << 5});
  DDBlt(back, 2, 0, 1, 1, rt, 0, 0, 1);
  // Only the green field is set, so red and blue stay 0.
  EXPECT_EQ(Surfaces::Get(back, 2, 0, 1, 1), (V{33 << 5}));
}

// ---- Quad operations ---------------------------------------------------------------------

TEST(Quad, ColourOperationsWithDiffuse) {
  struct Case {
    int op;
    DWORD expected;
  } cases[] = {
      // texel (0x80, 0x40, 0x20), diffuse (0x20, 0x20, 0x20)
      {D3DTOP_MODULATE, 0xFF100804},    // 128 * 32 / 255 = 16.06, 64 * 32 / 255 = 8.03, 4.01
      {D3DTOP_ADD, 0xFFA06040},
      {D3DTOP_SUBTRACT, 0xFF602000},
      {D3DTOP_SELECTARG1, 0xFF804020},
      {D3DTOP_SELECTARG2, 0xFF202020},
  };
  // Every operation gets fresh surfaces, so one case's result cannot leak into the next.
  for (const Case& c : cases) {
    Surfaces s(Path::D3D32);
    DDSURFACEDATA* src = s.Target(1, 1);
    DDSURFACEDATA* dst = s.Target(1, 1);
    Surfaces::Set(src, {0xFF804020});
    Surfaces::Fill(dst, 0xFF000000);
    // Besides the ordinary copy arguments, DDBltEx takes a diffuse colour and a colour operation;
    // here the last argument before them is 1.
    DDBltEx(dst, 0, 0, 1, 1, src, 0, 0, 1, 0xFF202020, c.op);
    EXPECT_EQ(Surfaces::Get(dst), (V{c.expected})) << "op " << c.op;
    // After the call the diffuse colour and colour operation are back at white and MODULATE, so
    // DDBltEx does not leave its settings to later draws.
    EXPECT_EQ(lpDTCon()->dwDiffuse, 0xFFFFFFFFu);
    EXPECT_EQ(lpDTCon()->nColorOp, D3DTOP_MODULATE);
  }
}

TEST(Quad, AlphaOperationModulateAndDirectDrawIgnoresDiffuse) {
  {
    // Rows long enough for the four-pixel loop, with clear texels among them.
    Surfaces s(Path::D3D32);
    DDSURFACEDATA* src = s.Target(9, 1);
    DDSURFACEDATA* dst = s.Target(9, 1);
    // o is opaque red, c is clear red, and mix is the expected result of red at alpha 127 over
    // blue.
    const DWORD o = 0xFFFF0000, c = 0x00FF0000, blue = 0xFF0000FF, mix = 0xBF7F0080;
    Surfaces::Set(src, {o, c, o, o, o, o, o, o, c});
    Surfaces::Fill(dst, blue);
    // The alpha operation is set before the copy and reset right after it, so only this copy
    // modulates alpha.
    DDSetAlphaOp(D3DTOP_MODULATE);
    // Diffuse alpha 0x7F times texel alpha 255 gives 127; clear texels stay at alpha 0, so blue
    // shows through at columns 1 and 8.
    DDBltEx(dst, 0, 0, 9, 1, src, 0, 0, 1, 0x7FFFFFFF, D3DTOP_MODULATE);
    DDResetAlphaOp();
    // alpha 127: red 127, blue 128, alpha (127^2 + 255 * 128) / 255 = 191.25.
    EXPECT_EQ(Surfaces::Get(dst), (V{mix, blue, mix, mix, mix, mix, mix, mix, blue}));
  }
  {
    Surfaces s(Path::DD32);
    DDSURFACEDATA* src = s.Texture(1, 1);
    DDSURFACEDATA* dst = s.Texture(1, 1);
    Surfaces::Set(src, {0xFF0000});
    // On DirectDraw the diffuse and operation arguments have no effect: the red pixel arrives
    // unchanged.
    DDBltEx(dst, 0, 0, 1, 1, src, 0, 0, 0, 0x7F000000, D3DTOP_MODULATE);
    EXPECT_EQ(Surfaces::Get(dst), (V{0xFF0000}));
  }
}

// ---- Fills ----------------------------------------------------------------------------------

TEST(Fill, QuadFillBlendsAndKeyColourReplaces) {
  Surfaces s(Path::D3D32);
  DDSURFACEDATA* plain = s.Target(3, 1);
  DDSURFACEDATA* keyed = s.Target(3, 1, true);
  Surfaces::Fill(plain, 0xFF000000);
  Surfaces::Fill(keyed, 0xFF000000);
  // Half-transparent white over black: colour 255 * 128 / 255 = 128 (0x80); alpha (128 * 128 + 255
  // * 127) / 255 = 191.25, which gives 0xBF.
  DDFillRectRGB(plain, 0, 0, 1, 1, 0x80FFFFFF);
  DDFillRectRGB(plain, 1, 0, 1, 1, 0);  // index 0: fully transparent, no change
  // The 5 x 5 rectangle at column 2 is clipped to the single remaining pixel of the 3 x 1 target.
  DDFillRectRGB(plain, 2, 0, 5, 5, 0xFF102030);
  EXPECT_EQ(Surfaces::Get(plain), (V{0xBF808080, 0xFF000000, 0xFF102030}));
  // On the plain target colour 0 left the pixel unchanged (column 1 above), but here it is written
  // exactly.
  DDFillRectRGB(keyed, 1, 0, 1, 1, 0);  // the key colour on a keyed target: exact replace
  EXPECT_EQ(Surfaces::Get(keyed), (V{0xFF000000, 0, 0xFF000000}));
}

TEST(Fill, StoredColourOnTexturesAndPaletteFillsOnDirectDraw) {
  {
    Surfaces s(Path::D3D16);
    DDSURFACEDATA* tex = s.Texture(1, 1);
    DDFillRectRGB(tex, 0, 0, 1, 1, 0xFF80FF10);
    // Each channel c * 31 / 255: 128 -> 15, 255 -> 31, 16 -> 1; alpha 255 -> 1.
    EXPECT_EQ(Surfaces::Get(tex), (V{0x8000 | 15 << 10 | 31 << 5 | 1}));
  }
  {
    Surfaces s(Path::DD8);
    DDSURFACEDATA* dst = s.Texture(4, 2);
    // Columns -1 to 1 clip to 0 and 1, rows 1 to 5 clip to row 1, so only pixels 4 and 5 of the 4
    // x 2 row-major list take index 9.
    DDFillRect(dst, -1, 1, 3, 5, 9);
    EXPECT_EQ(Surfaces::Get(dst), (V{0, 0, 0, 0, 9, 9, 0, 0}));
    // Column 3, row 0 is the last pixel of the top row.
    DDPutPixel(dst, 3, 0, 4);
    DDPutPixel(dst, 4, 0, 4);  // outside: ignored
    EXPECT_EQ(Surfaces::Get(dst), (V{0, 0, 0, 4, 9, 9, 0, 0}));
  }
}

TEST(Fill, CircleFramesAndFramedCopy) {
  Surfaces s(Path::DD8);
  DDSURFACEDATA* dst = s.Texture(5, 5);
  // Centre (2, 2), radius 2, colour index 1.
  DDCircle(dst, 2, 2, 2, 1);
  // Radius 2: (0, +-2), (+-2, 0), (+-1, +-2), (+-2, +-1).
  EXPECT_EQ(Surfaces::Get(dst), (V{0, 1, 1, 1, 0,  //
                                   1, 0, 0, 0, 1,  //
                                   1, 0, 0, 0, 1,  //
                                   1, 0, 0, 0, 1,  //
                                   0, 1, 1, 1, 0}));
  DDSURFACEDATA* framed = s.Texture(5, 5);
  DDSURFACEDATA* picture = s.Texture(3, 3);
  Surfaces::Fill(picture, 7);
  // The picture is copied 3 x 3 at (1, 1), and a border one pixel wide in colour 2 surrounds it.
  DDBltFramed(framed, 1, 1, 3, 3, picture, 1, 2);
  EXPECT_EQ(Surfaces::Get(framed), (V{2, 2, 2, 2, 2,  //
                                      2, 7, 7, 7, 2,  //
                                      2, 7, 7, 7, 2,  //
                                      2, 7, 7, 7, 2,  //
                                      2, 2, 2, 2, 2}));
}

TEST(Copy, DrawNumberPadsAndCentres) {
  Surfaces s(Path::DD8);
  DDSURFACEDATA* digits = s.Texture(10, 1);
  // Digit n sits at column n of the sheet, one pixel per digit, each pixel holding 10 + n.
  Surfaces::Set(digits, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
  DDSURFACEDATA* dst = s.Texture(6, 1);
  // 7 in a field of three digits ends at the right of the field, column 2.
  DDDrawNumber(dst, 0, 0, 1, 1, digits, 0, 0, 0, 7, 3, 0);
  EXPECT_EQ(Surfaces::Get(dst), (V{0, 0, 17, 0, 0, 0}));
  Surfaces::Fill(dst, 0);
  // With the last flag set, 7 is centred in a field of five, also column 2.
  DDDrawNumber(dst, 0, 0, 1, 1, digits, 0, 0, 0, 7, 5, 1);
  EXPECT_EQ(Surfaces::Get(dst), (V{0, 0, 17, 0, 0, 0}));
  Surfaces::Fill(dst, 0);
  // With a field of 0 the four digits of 1203 are drawn from column 0 with no padding.
  DDDrawNumber(dst, 0, 0, 1, 1, digits, 0, 0, 0, 1203, 0, 0);
  EXPECT_EQ(Surfaces::Get(dst), (V{11, 12, 10, 13, 0, 0}));
}

// ---- Batches and the virtual back buffer -------------------------------------------------------

TEST(Batch, SortedBatchGroupsByRegisteredTexture) {
  for (bool sorted : {true, false}) {
    Surfaces s(Path::D3D32);
    DDSURFACEDATA* a = s.Target(1, 1);
    DDSURFACEDATA* b = s.Target(1, 1);
    DDSURFACEDATA* dst = s.Target(2, 1);
    Surfaces::Set(a, {A});
    Surfaces::Set(b, {B});
    Surfaces::Fill(dst, Z);
    // While the batch is open, copies are collected instead of drawn.
    DDBeginBatch(sorted);
    // Registration order decides the sorted order: b is registered first, so its copies are drawn
    // first.
    DDBatchTexture(b);
    DDBatchTexture(a);
    DDBlt(dst, 0, 0, 1, 1, a, 0, 0, 1);
    DDBlt(dst, 0, 0, 1, 1, b, 0, 0, 1);
    DDBlt(dst, 1, 0, 1, 1, a, 0, 0, 1);
    DDBlt(dst, 1, 0, 1, 1, b, 0, 0, 1);
    EXPECT_EQ(Surfaces::Get(dst), (V{Z, Z})) << "nothing is drawn before the batch ends";
    DDEndBatch();
    // Sorted: b's items (registered first), then a's; unsorted: call order.
    EXPECT_EQ(Surfaces::Get(dst), sorted ? (V{A, A}) : (V{B, B}));
  }
}

TEST(Batch, CompositeEffectInsideAnOpenBatchKeepsOrder) {
  Surfaces s(Path::D3D32);
  DDSURFACEDATA* a = s.Target(2, 2);
  DDSURFACEDATA* b = s.Target(2, 2);
  DDSURFACEDATA* dst = s.Target(2, 2);
  Surfaces::Fill(a, A);
  Surfaces::Fill(b, B);
  Surfaces::Fill(dst, Z);
  DDBeginBatch(true);
  DDBlt(dst, 0, 0, 2, 2, a, 0, 0, 1);
  // Though the batch is sorted, the burst is drawn in call order over a's full copy, and the last
  // copy puts a back only at (1, 1): B, B, B, A.
  DDBltBurst(dst, 0, 0, 2, 2, b, 0, 0, 0, 1);  // drawn over a's copy
  DDBlt(dst, 1, 1, 1, 1, a, 0, 0, 1);
  DDEndBatch();
  EXPECT_EQ(Surfaces::Get(dst), (V{B, B, B, A}));
}

TEST(Batch, VirtualBackBufferTakesTheDrawingUntilSwitchedOff) {
  Surfaces s(Path::D3D32);
  DDSURFACEDATA* src = s.Target(1, 1);
  Surfaces::Set(src, {0xFF123456});
  DDSURFACEDATA* back = &Display().BackBuffer;
  DDClearRGB(back, 0xFF000000);
  // While on, copies aimed at the back buffer land in the virtual back buffer instead.
  DDSetVirtualBackBuffer(true);
  DDBlt(back, 0, 0, 1, 1, src, 0, 0, 1);
  // Only colour bits are compared; the back buffer still shows the black clear.
  EXPECT_EQ(Surfaces::Get(back, 0, 0, 1, 1)[0] & 0xFFFFFF, 0u);
  EXPECT_EQ(Surfaces::Get(&Display().VirBackBuffer, 0, 0, 1, 1)[0] & 0xFFFFFF, 0x123456u);
  DDSetVirtualBackBuffer(false);
  // After switching off, the back buffer holds what was drawn into the virtual one.
  EXPECT_EQ(Surfaces::Get(back, 0, 0, 1, 1)[0] & 0xFFFFFF, 0x123456u);
}

}  // namespace
