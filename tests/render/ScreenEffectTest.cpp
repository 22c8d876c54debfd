// Screen effects: the picture drawn back through the effect over palette
// colour 16.
#include "DisplayFixture.hpp"
#include "render/Palette.hpp"
#include "render/ScreenEffect.hpp"

namespace {

class ScreenEffects : public DisplayTest {
 protected:
  // DirectDraw at 32 bits; the back buffer holds a picture whose pixel at
  // (x, y) is x | y << 12, and palette colour 16 is (1, 2, 3).
  void SetUp() override {
    DisplayTest::SetUp();
    Start(false, 32);
    LogicalPalette()[16] = {1, 2, 3, 1};
    Picture();
  }
  void Picture() {
    SoftSurface& back = *Display().BackBuffer.Pixels();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) back.Row<DWORD>(y)[x] = static_cast<DWORD>(x | y << 12);
  }
  DWORD At(int x, int y) { return PixelAt(&Display().BackBuffer, x, y); }
  static constexpr DWORD kColour16 = 0x010203;
};

TEST_F(ScreenEffects, MoveRunsFromStartToEndOverTheTime) {
  ScreenEffectDraw e;
  e.nKind = kScreenMove;
  e.nParam[0] = 10;  // 60 frames
  e.nParam[1] = 0, e.nParam[2] = 0, e.nParam[3] = 600, e.nParam[4] = -60;
  e.nFrame = 30;  // half way: (300, -30)
  ASSERT_TRUE(DrawScreenEffect(e));
  EXPECT_EQ(At(300, 0), static_cast<DWORD>(0 | 30 << 12));
  EXPECT_EQ(At(310, 100), static_cast<DWORD>(10 | 130 << 12));
  EXPECT_EQ(At(299, 0), kColour16);   // the uncovered part
  EXPECT_EQ(At(10, 470), kColour16);
}

TEST_F(ScreenEffects, ShakeSwingsWithinTheAmplitude) {
  ScreenEffectDraw e;
  e.nKind = kScreenShakeX;
  e.nParam[0] = 1;                     // 6 frames
  e.nParam[1] = 6, e.nParam[2] = 1;    // amplitude 6, one swing: 4 dots per frame
  const int offsets[] = {0, 4, 6, 2, -2, -6, -6, -2};  // held for a frame at each end
  for (int offset : offsets) {
    Picture();
    DrawScreenEffect(e);
    int x = 100 + offset;
    EXPECT_EQ(At(x, 5), static_cast<DWORD>(100 | 5 << 12)) << offset;
  }
}

TEST_F(ScreenEffects, ZoomAtScaleOneAndMosaicOfOneKeepThePicture) {
  for (int kind : {kScreenZoom, kScreenMosaic, kScreenSplitRows}) {
    Picture();
    ScreenEffectDraw e;
    e.nKind = kind;
    e.dValue = kind == kScreenZoom ? 640 : kind == kScreenMosaic ? 1 : 0;
    e.nParam[3] = 15;
    DrawScreenEffect(e);
    EXPECT_EQ(At(0, 0), 0u) << kind;
    EXPECT_EQ(At(639, 479), static_cast<DWORD>(639 | 479 << 12)) << kind;
    EXPECT_EQ(At(123, 321), static_cast<DWORD>(123 | 321 << 12)) << kind;
  }
  // Half size: the whole picture shrunk to 320 x 240 in the middle.
  Picture();
  ScreenEffectDraw e;
  e.nKind = kScreenZoom;
  e.dValue = 320;
  DrawScreenEffect(e);
  EXPECT_EQ(At(10, 10), kColour16);
  EXPECT_EQ(At(160, 120), 0u);
}

TEST_F(ScreenEffects, Direct3DDrawsThroughTheVirtualBackBuffer) {
  DDEnd();
  Start(true, 32);
  LogicalPalette()[16] = {1, 2, 3, 1};
  DDSetVirtualBackBuffer(true);  // the stage keeps it on while an effect runs
  {
    DDSurfaceLock lock(&Display().BackBuffer);
    ASSERT_TRUE(lock.Locked());
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) lock.Row<DWORD>(y)[x] = 0xFF000000 | static_cast<DWORD>(x | y << 12);
  }
  ScreenEffectDraw e;
  e.nKind = kScreenMove;
  e.nParam[0] = 10;
  e.nParam[3] = 600;
  e.nFrame = 30;  // (300, 0)
  ASSERT_TRUE(DrawScreenEffect(e));
  EXPECT_EQ(At(310, 100) & 0xFFFFFF, static_cast<DWORD>(10 | 100 << 12));
  EXPECT_EQ(At(10, 100) & 0xFFFFFF, kColour16);
  DDSetVirtualBackBuffer(false);
}

TEST_F(ScreenEffects, NoneAndBlinkDrawNothing) {
  ScreenEffectDraw e;
  e.nKind = kScreenBlink;
  EXPECT_FALSE(DrawScreenEffect(e));
  EXPECT_EQ(At(5, 5), static_cast<DWORD>(5 | 5 << 12));
  e.nKind = kScreenNone;
  EXPECT_FALSE(DrawScreenEffect(e));
  EXPECT_STREQ(ScreenEffectName(13), "モザイク");
  EXPECT_STREQ(ScreenEffectName(14), "");
}

}  // namespace
