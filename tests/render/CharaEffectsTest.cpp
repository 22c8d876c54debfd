// Drawing a character through its effect kind: sizes, intervals, strips, the
// scratch records and the read-back variant.
#include <cstring>

#include "BlitFixture.hpp"
#include "render/CharaEffects.hpp"
#include "render/DisplayState.hpp"

using blittest::Path;
using blittest::Surfaces;
using V = std::vector<DWORD>;

namespace {

// The rows and columns of `dst` holding `value`, as a bounding box.
struct Box {
  // Starts inverted so the first match sets all four edges; x1 below x0 means no pixel matched.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
// Scans the whole surface row by row and keeps the extreme columns and rows of exact matches.
Box Covered(DDSURFACEDATA* dst, DWORD value) {
  Box b;
  V px = Surfaces::Get(dst);
  for (int y = 0; y < dst->nHeight; ++y)
    for (int x = 0; x < dst->nWidth; ++x)
      if (px[y * dst->nWidth + x] == value) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
  return b;
}

// Value 32 keeps 40 x 40 at 10 to 49; value 0 shrinks the side by 32 to 8 and centres it: 10 + (40
// - 8) / 2 = 26, ending at 33.
TEST(CharaEffect, ZoomValue32KeepsTheSizeAndZeroShrinksBy32Centred) {
  Surfaces s(Path::DD8);
  DDSURFACEDATA* sprite = s.Texture(40, 40);
  Surfaces::Fill(sprite, 7);
  for (double value : {32.0, 0.0}) {
    DDSURFACEDATA* dst = s.Texture(60, 60);
    CharaEffectDraw e;
    e.lpDst = dst, e.x = 10, e.y = 10, e.lpSrc = sprite, e.w = 40, e.h = 40;
    e.nKind = kEffectZoom, e.dValue = value;
    DrawCharaEffect(e);
    Box b = Covered(dst, 7);
    if (value == 32) {
      EXPECT_EQ((V{DWORD(b.x0), DWORD(b.y0), DWORD(b.x1), DWORD(b.y1)}), (V{10, 10, 49, 49}));
    } else {
      EXPECT_EQ((V{DWORD(b.x0), DWORD(b.y0), DWORD(b.x1), DWORD(b.y1)}), (V{26, 26, 33, 33}));
    }
  }
}

// With interval 2 the sprite shows when frame / 2 is even: frames 0, 1 and 4 draw, 2 and 3 do not.
TEST(CharaEffect, BlinkAndHalfTransparentDrawOnAlternateIntervals) {
  Surfaces s(Path::DD8);
  DDSURFACEDATA* sprite = s.Texture(2, 2);
  Surfaces::Fill(sprite, 7);
  for (int kind : {kEffectBlink, kEffectHalfTransparent}) {
    for (int frame : {0, 1, 2, 3, 4}) {
      DDSURFACEDATA* dst = s.Texture(2, 2);
      CharaEffectDraw e;
      e.lpDst = dst, e.lpSrc = sprite, e.w = 2, e.h = 2;
      e.nKind = kind, e.nInterval = 2, e.nFrame = frame;
      DrawCharaEffect(e);
      EXPECT_EQ(Surfaces::Get(dst)[0] == 7, frame / 2 % 2 == 0) << "kind " << kind << " frame " << frame;
    }
  }
}

TEST(CharaEffect, SplitStripIsTheHeightDividedRoundedUp) {
  Surfaces s(Path::DD8);
  DDSURFACEDATA* sprite = s.Texture(1, 50);
  Surfaces::Fill(sprite, 7);
  DDSURFACEDATA* dst = s.Texture(1, 50);
  CharaEffectDraw e;
  e.lpDst = dst, e.lpSrc = sprite, e.w = 1, e.h = 50;
  // nParam1 is the strip count here: 50 rows over 3 strips, rounded up.
  e.nKind = kEffectSplitRows, e.nParam1 = 3;
  DrawCharaEffect(e);
  // Strips of 17 rows: two whole strips, 34 rows.
  Box b = Covered(dst, 7);
  EXPECT_EQ(b.y0, 0);
  EXPECT_EQ(b.y1, 33);
}

// Magnify 2.5 turns the 4-pixel side into 10, so the sprite covers 2 to 11 across and 3 to 12 down
// for both kinds.
TEST(CharaEffect, MagnifiedSpritesAreStretched) {
  Surfaces s(Path::D3D32);
  DDSURFACEDATA* sprite = s.Target(4, 4);
  Surfaces::Fill(sprite, 0xFF123456);
  for (int kind : {kEffectNone, kEffectMosaic}) {
    DDSURFACEDATA* dst = s.Target(20, 20);
    Surfaces::Fill(dst, 0xFF000000);
    CharaEffectDraw e;
    e.lpDst = dst, e.x = 2, e.y = 3, e.lpSrc = sprite, e.w = 4, e.h = 4;
    e.dMagnify = 2.5, e.nKind = kind, e.dValue = 2;
    DrawCharaEffect(e);
    Box b = Covered(dst, 0xFF123456);
    EXPECT_EQ((V{DWORD(b.x0), DWORD(b.y0), DWORD(b.x1), DWORD(b.y1)}), (V{2, 3, 11, 12})) << "kind " << kind;
  }
}

TEST(CharaEffect, ModulatedPixelEffectsDrawThroughAScratchRecord) {
  Surfaces s(Path::D3D32);
  DDSURFACEDATA* sprite = s.Target(2, 2);
  Surfaces::Fill(sprite, 0xFF808080);
  // 0 leaves the colour as it is; grey modulates each channel.
  for (DWORD modulate : {0u, 0xFF808080u}) {
    DDSURFACEDATA* dst = s.Target(4, 2);
    Surfaces::Fill(dst, 0xFF000000);
    CharaEffectDraw e;
    e.lpDst = dst, e.lpSrc = sprite, e.w = 2, e.h = 2;
    e.nKind = kEffectMosaic, e.dValue = 1, e.dwModulate = modulate;
    DrawCharaEffect(e);
    // Modulated by grey: 128 * 128 / 255 = 64.25 -> 64. The scratch's
    // cleared part stays transparent.
    const DWORD c = modulate ? 0xFF404040 : 0xFF808080;
    // The destination is twice the sprite's width, and the right half stays black.
    EXPECT_EQ(Surfaces::Get(dst), (V{c, c, 0xFF000000, 0xFF000000, c, c, 0xFF000000, 0xFF000000}));
  }
}

TEST(CharaEffect, ScratchRecordsGoWithTheDisplay) {
  {
    Surfaces s(Path::DD16);
    DDSURFACEDATA* sprite = s.Texture(8, 8);
    Surfaces::Fill(sprite, 0x1234);
    CharaEffectDraw e;
    e.lpDst = &Display().BackBuffer, e.lpSrc = sprite, e.w = 8, e.h = 8;
    e.nKind = kEffectLens, e.dValue = 3, e.dMagnify = 2;
    // A nonzero result means it drew; while the surfaces live, scratch record 0 holds a DirectDraw
    // object.
    EXPECT_NE(DrawCharaEffect(e), 0);
    EXPECT_NE(EffectScratch(0)->lpDD, nullptr);
  }
  // Once the surfaces go out of scope, the display's records are empty and the scratch record is
  // reset.
  EXPECT_TRUE(Display().ddRecords.empty());
  EXPECT_EQ(EffectScratch(0)->lpDD, nullptr);
}

TEST(CharaEffect, Names) {
  EXPECT_STREQ(CharaEffectName(1), "破裂");
  EXPECT_STREQ(CharaEffectName(9), "回転（奥）");
  EXPECT_STREQ(CharaEffectName(16), "ぼかし");
  // Kinds 17 and -1 lie outside the table and give an empty string.
  EXPECT_STREQ(CharaEffectName(17), "");
  EXPECT_STREQ(CharaEffectName(-1), "");
}

}  // namespace
