// Pixel results of loading bitmaps into surfaces, per path and depth.
#include "DisplayFixture.hpp"

namespace {

using SurfaceLoading = DisplayTest;

TEST_F(SurfaceLoading, KeyColourRulesPerPathAndDepth) {
  const std::vector<DWORD> pixels = {0xFF00FF, 0x102030, 0x000000};
  struct Case {
    const char* name;
    bool direct3D;
    int bpp;
    std::vector<DWORD> keyed, plain;
  };
  // Direct3D textures: a keyed pixel becomes 0, the others are opaque.
  // A1R5G5B5 keeps the top five bits: 0x10,0x20,0x30 -> 2,4,6.
  // DirectDraw at 32 bits copies the colours; the key is a surface property.
  std::vector<Case> cases = {
      {"Direct3D 32", true, 32, {0, 0xFF102030, 0xFF000000}, {0xFFFF00FF, 0xFF102030, 0xFF000000}},
      {"Direct3D 16", true, 16, {0, 0x8886, 0x8000}, {0xFC1F, 0x8886, 0x8000}},
      {"DirectDraw 32", false, 32, {0xFF00FF, 0x102030, 0}, {0xFF00FF, 0x102030, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.direct3D, c.bpp);
    std::string file = Write24("k.bmp", 3, 1, pixels);
    ASSERT_TRUE(DDSetProjectTransmit(false, 255, 0, 255));
    DDSURFACEDATA keyed, plain;
    ASSERT_EQ(DDCreateSurfaceFromFile(&keyed, file, 1, c.bpp, 0, DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, 0), 0);
    ASSERT_EQ(DDCreateSurfaceFromFile(&plain, file, 0, c.bpp, 0, DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(RowOf(&keyed, 0, 3), c.keyed);
    EXPECT_EQ(RowOf(&plain, 0, 3), c.plain);
    if (!c.direct3D) {
      EXPECT_TRUE(keyed.Pixels()->bColorKey);
      EXPECT_EQ(keyed.Pixels()->dwColorKey, 0xFF00FFu);
      EXPECT_FALSE(plain.Pixels()->bColorKey);
    }
    DDReleaseSurface(&keyed);
    DDReleaseSurface(&plain);
    DDEnd();
  }
}

TEST_F(SurfaceLoading, DirectDraw16ConvertsAndNudgesAwayFromTheKey) {
  Start(false, 16);
  // Key colour (255, 0, 255) -> 31<<11 | 31 = 0xF81F.
  ASSERT_TRUE(DDSetProjectTransmit(false, 255, 0, 255));
  EXPECT_EQ(Display().dwColorKey, 0xF81Fu);
  // (255, 2, 255) converts to the key too (green 2*63/255 = 0): blue is at its
  // maximum, so it becomes one less. (200, 100, 50) -> 24, 24, 6.
  std::string file = Write24("c.bmp", 3, 1, {0xFF00FF, 0xFF02FF, 0xC86432});
  DDSURFACEDATA sd;
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file, 1, 16, 0, 0, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(RowOf(&sd, 0, 3), (std::vector<DWORD>{0xF81F, 0xF81E, 0xC306}));

  // A black key: (1, 1, 1) converts to 0 and is nudged up by one.
  ASSERT_TRUE(DDSetProjectTransmit(false, 0, 0, 0));
  std::string black = Write24("b.bmp", 2, 1, {0x000000, 0x010101});
  DDSURFACEDATA sd2;
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd2, black, 1, 16, 0, 0, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(RowOf(&sd2, 0, 2), (std::vector<DWORD>{0x0000, 0x0001}));

  // An 8-bit bitmap goes through the system copy: top bits, no nudge.
  std::string paletted = Write8("p.bmp", 2, 1, {1, 2}, {{0, 0, 0, 0}, {255, 0, 255, 0}, {50, 100, 200, 0}});
  DDSURFACEDATA sd3;
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd3, paletted, 1, 16, 0, 0, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(RowOf(&sd3, 0, 2), (std::vector<DWORD>{0xF81F, 0xCB26}));
}

TEST_F(SurfaceLoading, EightBitDisplayCopiesIndicesAndRefusesAnotherSize) {
  Start(false, 8);
  std::string file = Write8("i.bmp", 3, 1, {4, 0, 250}, {});
  DDSURFACEDATA sd;
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file, 1, 8, 0, 0, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(RowOf(&sd, 0, 3), (std::vector<DWORD>{4, 0, 250}));

  LogicalPalette()[0] = {0, 0, 0, 0};
  DDSURFACEDATA other;
  ASSERT_TRUE(DDCreateSurface(&other, 4, 4, 0, 0, 0, nullptr));
  EXPECT_FALSE(CopyBitmap(&other, file, 8, 0, 0, 0));
  EXPECT_EQ(RowOf(&other, 0, 4), (std::vector<DWORD>{0, 0, 0, 0}));
  EXPECT_NE(Report().find("CopyBitmap Err bmp\\i.bmp Surface(4,4) Bmp(3,1)"), std::string::npos);
}

// A 10 x 3 picture whose pixel (x, y) is x + 16 y.
std::vector<DWORD> PixelRamp() {
  std::vector<DWORD> p;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x) p.push_back(static_cast<DWORD>(x + 16 * y));
  return p;
}

TEST_F(SurfaceLoading, MirrorFramesOnDirectDraw) {
  Start(false, 32);
  LogicalPalette()[0] = {1, 2, 3, 0};  // the colour a new surface is filled with
  const DWORD fill = 0x010203;
  std::string file = Write24("m.bmp", 10, 3, PixelRamp());
  DDSURFACEDATA sd, whole, rows;
  // Frames of 4: two whole frames flipped in place; the last two columns map
  // outside the picture and keep the fill.
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file, 0, 32, 0, 0, nullptr, 0, 4, 0), 0);
  EXPECT_EQ(RowOf(&sd, 0, 10), (std::vector<DWORD>{3, 2, 1, 0, 7, 6, 5, 4, fill, fill}));
  EXPECT_EQ(sd.nMirrorWidth, 4);
  // A frame as wide as the picture flips it whole.
  ASSERT_EQ(DDCreateSurfaceFromFile(&whole, file, 0, 32, 0, 0, nullptr, 0, 10, 0), 0);
  EXPECT_EQ(RowOf(&whole, 1, 10), (std::vector<DWORD>{25, 24, 23, 22, 21, 20, 19, 18, 17, 16}));
  // Frames of 2 rows: rows 0 and 1 swap, row 2 maps outside.
  ASSERT_EQ(DDCreateSurfaceFromFile(&rows, file, 0, 32, 0, 0, nullptr, 0, 0, 2), 0);
  EXPECT_EQ(PixelAt(&rows, 3, 0), 19u);
  EXPECT_EQ(PixelAt(&rows, 3, 1), 3u);
  EXPECT_EQ(PixelAt(&rows, 3, 2), fill);
}

TEST_F(SurfaceLoading, MirrorFramesOnDirect3DLeaveThePartialFrame) {
  Start(true, 32);
  std::string file = Write24("m.bmp", 10, 3, PixelRamp());
  DDSURFACEDATA sd, whole;
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd, file, 0, 32, 0, DTMEMORYTYPE_SYSTEM, nullptr, 0, 4, 0), 0);
  std::vector<DWORD> expected;
  for (DWORD v : {3, 2, 1, 0, 7, 6, 5, 4, 8, 9}) expected.push_back(0xFF000000 | v);
  EXPECT_EQ(RowOf(&sd, 0, 10), expected);
  ASSERT_EQ(DDCreateSurfaceFromFile(&whole, file, 0, 32, 0, DTMEMORYTYPE_SYSTEM, nullptr, 0, 10, 0), 0);
  EXPECT_EQ(PixelAt(&whole, 0, 2), 0xFF000000u | (9 + 32));
}

TEST_F(SurfaceLoading, TextureSizesFollowTheDeviceCapabilities) {
  struct Case {
    bool pow2, square;
    int tw, th;
  };
  for (const Case& c : {Case{false, false, 100, 40}, Case{true, false, 128, 64}, Case{true, true, 128, 128},
                        Case{false, true, 100, 100}}) {
    SCOPED_TRACE(testing::Message() << "pow2 " << c.pow2 << " square " << c.square);
    DDTestSwitches().bPow2Only = c.pow2;
    DDTestSwitches().bSquareOnly = c.square;
    Start(true, 32);
    std::string file = Write24("s.bmp", 100, 40, std::vector<DWORD>(4000, 0x123456));
    DDSURFACEDATA empty, fromFile;
    ASSERT_TRUE(DDCreateSurface(&empty, 100, 40, 0, 0, DTMEMORYTYPE_SYSTEM, nullptr));
    ASSERT_EQ(DDCreateSurfaceFromFile(&fromFile, file, 0, 32, 0, 0, nullptr, 0, 0, 0), 0);
    for (DDSURFACEDATA* sd : {&empty, &fromFile}) {
      EXPECT_EQ(sd->nWidth, 100);
      EXPECT_EQ(sd->nHeight, 40);
      EXPECT_EQ(sd->nTexWidth, c.tw);
      EXPECT_EQ(sd->nTexHeight, c.th);
      EXPECT_EQ(sd->Pixels()->width, c.tw);
    }
    // The part of the texture beyond the picture is transparent.
    if (c.tw > 100) {
      EXPECT_EQ(PixelAt(&fromFile, 100, 0), 0u);
    }
    DDReleaseSurface(&empty);
    DDReleaseSurface(&fromFile);
    DDEnd();
  }
}

TEST_F(SurfaceLoading, NonRenderTargetVideoTypeMakesARenderTargetWithOneLine) {
  Start(true, 32);
  DDSURFACEDATA sd;
  ASSERT_TRUE(DDCreateSurface(&sd, 64, 32, 0, 0, DTMEMORYTYPE_VIDEO_NORT, nullptr));
  EXPECT_TRUE(sd.lpDT->bRenderTarget);
  EXPECT_NE(sd.lpDT->lpSystemSurface, nullptr);
  EXPECT_EQ(sd.szFileName, "E");
  std::string report = Report();
  auto first = report.find("DTMEMORYTYPE_VIDEO_NORT");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(report.find("DTMEMORYTYPE_VIDEO_NORT", first + 1), std::string::npos);
}

TEST_F(SurfaceLoading, PaletteIndicesBecomeDisplayPixels) {
  LogicalPalette()[5] = {10, 20, 30, 0};
  LogicalPalette()[6] = {31, 63, 0, 0};  // a 16-bit palette holds channels in the format's ranges
  struct Case {
    bool direct3D;
    int bpp;
    DWORD index;
    DWORD pixel;
  };
  for (const Case& c : {Case{true, 32, 5, 0xFF0A141E}, Case{true, 32, 0, 0}, Case{true, 32, 256, 0},
                        Case{true, 16, 5, 0xFF0A141E}, Case{false, 8, 5, 5}, Case{false, 16, 6, 0xFFE0},
                        Case{false, 32, 5, 0x0A141E}}) {
    SCOPED_TRACE(testing::Message() << c.direct3D << " " << c.bpp << " " << c.index);
    Start(c.direct3D, c.bpp);
    EXPECT_EQ(PalNumToRGB(c.index), c.pixel);
    DDEnd();
  }
  EXPECT_NE(Report().find("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = 256"), std::string::npos);

  Start(false, 16);
  EXPECT_EQ(DDPalToRGB16(LogicalPalette()[6]), 0xFFE0);
  DDEnd();
  Start(true, 16);
  EXPECT_EQ(DDPalToRGB16(LogicalPalette()[6]), 0);
  EXPECT_NE(Report().find("DDPalToRGB16はDirect3Dでは未対応"), std::string::npos);
}

TEST_F(SurfaceLoading, TransparentColourFromAFile) {
  // Direct3D 16 bits with an 8-bit file: the bitmap key triple becomes colour
  // table entry 0, the back buffer key the top-left pixel with its alpha bit.
  Start(true, 16);
  std::string file = Write8("t.bmp", 2, 1, {0, 1}, {{255, 0, 255, 0}, {1, 1, 1, 0}});
  ASSERT_TRUE(DDSetTransmit(file));
  EXPECT_EQ(lpDTCon()->rgbTransmit16.rgbtRed, 255);
  EXPECT_EQ(lpDTCon()->rgbTransmit16.rgbtGreen, 0);
  EXPECT_EQ(lpDTCon()->rgbTransmit16.rgbtBlue, 255);
  EXPECT_EQ(lpDTCon()->wBackTransmit_16, 0xFC1F);
  DDEnd();

  // DirectDraw 32 bits: the key is the top-left pixel.
  Start(false, 32);
  std::string rgb = Write24("u.bmp", 2, 1, {0x102030, 0xFFFFFF});
  ASSERT_TRUE(DDSetTransmit(rgb));
  EXPECT_EQ(Display().dwColorKey, 0x102030u);
  EXPECT_EQ(DDCon()->rgbTransmit.rgbtRed, 0x10);
  EXPECT_EQ(DDCon()->rgbTransmit.rgbtBlue, 0x30);
  EXPECT_FALSE(DDSetTransmit("bmp\\missing.bmp"));
  EXPECT_NE(Report().find("bmp\\missing.bmp 作成失敗！"), std::string::npos);
}

}  // namespace
