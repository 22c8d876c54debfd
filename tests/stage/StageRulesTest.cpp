// The arithmetic of the stage scene's states: start banners, the clear
// counter, menu cursors over disabled entries, and the gauge and background
// offsets of the stage drawing.
#include <gtest/gtest.h>

#include "data/SystemData.hpp"
#include "stage/draw/BackgroundDraw.hpp"
#include "stage/scene/StageRules.hpp"

namespace {

// Each case gives 80 frames per banner. Counted and second-banner stages show Start for frames 0
// to 79, Second for 80 to 159, and are done at 160. Without counting, Second starts at frame 0 and
// ends at 80. With neither, the scene is done at once. A replay shows only the Replay banner and
// is done at 80, whatever the other flags say. The banner is checked only while one is shown.
TEST(StageRules, StartBannersRunEightyFramesEach) {
  struct Case {
    bool replay, counted, second;
    int frame;
    bool done, shown;
    Banner banner;
  };
  const Case cases[] = {
      {false, true, true, 0, false, true, Banner::Start},
      {false, true, true, 79, false, true, Banner::Start},
      {false, true, true, 80, false, true, Banner::Second},
      {false, true, true, 159, false, true, Banner::Second},
      {false, true, true, 160, true, false, Banner::Start},
      {false, false, true, 0, false, true, Banner::Second},
      {false, false, true, 80, true, false, Banner::Start},
      {false, false, false, 0, true, false, Banner::Start},
      {true, true, true, 79, false, true, Banner::Replay},
      {true, true, true, 80, true, false, Banner::Start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    StartBannerFrame f = StartBannerAt(c.frame, c.replay, c.counted, c.second);
    EXPECT_EQ(f.done, c.done);
    EXPECT_EQ(f.shown, c.shown);
    if (c.shown) {
      EXPECT_EQ(f.banner, c.banner);
    }
  }
}

TEST(StageRules, ClearCounterReachesTheEndAfterFiftyFramesWithTheBannerAndAtOnceWithout) {
  int counter = 0, frames = 0;
  // With the banner, 50 calls bring the counter from 0 to kClearCounterDone. Once there it stays
  // there. Without the banner, one call jumps straight to the end.
  while (counter < kClearCounterDone) {
    counter = NextClearCounter(counter, true);
    ++frames;
  }
  EXPECT_EQ(frames, 50);
  EXPECT_EQ(NextClearCounter(kClearCounterDone, true), kClearCounterDone);
  EXPECT_EQ(NextClearCounter(0, false), kClearCounterDone);
}

TEST(StageRules, MenuCursorSkipsDisabledEntriesAndWraps) {
  const std::vector<bool> enabled = {true, false, true, false};
  // With entries 1 and 3 disabled, a step of +1 from 0 skips 1 to reach 2. From 2 it skips 3 and
  // wraps to 0. A step of -1 from 0 wraps to 3, which is disabled, and goes on to 2. If 0 is the
  // only enabled entry, the cursor stays at 0.
  EXPECT_EQ(MoveMenuCursor(0, 1, enabled), 2);
  EXPECT_EQ(MoveMenuCursor(2, 1, enabled), 0);
  EXPECT_EQ(MoveMenuCursor(0, -1, enabled), 2);
  EXPECT_EQ(MoveMenuCursor(0, 1, {true, false, false, false}), 0);
}

TEST(StageRules, GaugesHoldAZeroMaximumAndOutOfRangeValues) {
  // These results imply a full width of 50: 5 of 10 gives 25. A value over the maximum clamps to
  // 50 and a negative one to 0. A zero maximum gives 0.
  EXPECT_EQ(GaugeWidth(5, 10), 25);
  EXPECT_EQ(GaugeWidth(10, 0), 0);
  EXPECT_EQ(GaugeWidth(20, 10), 50);
  EXPECT_EQ(GaugeWidth(-3, 10), 0);
  StatusItemDef percent;
  percent.nLowThreshold = 33;
  percent.bThresholdPercent = 1;
  // A percent threshold compares value over maximum: 3 of 10 is 30%, at or below 33, so low; 4 of
  // 10 is 40%. A zero maximum counts as low. A plain threshold compares the value itself, with 3
  // low and 4 not.
  EXPECT_TRUE(IsLowValue(percent, 3, 10));
  EXPECT_FALSE(IsLowValue(percent, 4, 10));
  EXPECT_TRUE(IsLowValue(percent, 0, 0));
  StatusItemDef plain;
  plain.nLowThreshold = 3;
  EXPECT_TRUE(IsLowValue(plain, 3, 100));
  EXPECT_FALSE(IsLowValue(plain, 4, 100));
}

TEST(StageRules, BackgroundOffsetsFollowTheViewByTheRateOrDrift) {
  // Rate 0.5 moves at half the view's speed; the margin of 320 dots is the
  // map's left edge.
  EXPECT_EQ(BackgroundOffset(320, 0, 0.5, false, 640), 0);
  // The view is 420 - 320 = 100 dots into the map, and half of that is 50.
  EXPECT_EQ(BackgroundOffset(420, 0, 0.5, false, 640), 50);
  // 1400 dots at rate 1.0 wraps by 640 to 1400 - 2 × 640 = 120.
  EXPECT_EQ(BackgroundOffset(320 + 1400, 0, 1.0, false, 640), 120);
  // Scrolling by itself: the view position plus the drift, wrapped.
  EXPECT_EQ(BackgroundOffset(320, -2, 2.0, true, 640), 638);
  // A view 220 dots left of the margin gives -220, which wraps to 420.
  EXPECT_EQ(BackgroundOffset(100, 0, 1.0, false, 640), 420);
  // A zero wrap width gives 0.
  EXPECT_EQ(BackgroundOffset(320, 0, 1.0, false, 0), 0);
}

}  // namespace
