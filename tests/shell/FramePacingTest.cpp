#include <gtest/gtest.h>

#include <vector>

#include "shell/FramePacing.hpp"

namespace {

// A clock that only moves when someone sleeps or the test advances it.
class FakeClock : public platform::Clock {
 public:
  std::uint32_t NowMs() override { return now; }
  void SleepMs(std::uint32_t ms) override {
    now += ms;
    slept += ms;
  }
  std::uint32_t now = 1000;
  std::uint32_t slept = 0;
};

TEST(FrameTimeWait, FramesStartAtLeast16msApart) {
  FakeClock clock;
  FrameTimeWait wait;
  std::vector<std::uint32_t> starts;
  for (int i = 0; i < 4; ++i) {
    wait.Wait(clock, 60);
    starts.push_back(clock.now);
    clock.now += 3;  // the frame's own work
  }
  EXPECT_EQ(starts, (std::vector<std::uint32_t>{1000, 1016, 1032, 1048}));
}

TEST(FrameTimeWait, ALateFrameStartsAtOnceAndResetsTheSchedule) {
  FakeClock clock;
  FrameTimeWait wait;
  wait.Wait(clock, 60);
  clock.now += 40;
  wait.Wait(clock, 60);
  EXPECT_EQ(clock.slept, 0u);
  EXPECT_EQ(clock.now, 1040u);
  wait.Wait(clock, 60);
  EXPECT_EQ(clock.now, 1056u);
}

TEST(PresentSchedule, SixtyFramesFillOneSecond) {
  FakeClock clock;
  PresentSchedule schedule;
  std::vector<std::uint32_t> times;
  for (int i = 0; i < 61; ++i) {
    schedule.Wait(clock, 60);
    times.push_back(clock.now);
    schedule.Presented(clock.now, 60);
  }
  EXPECT_EQ(times[0], 1000u);
  EXPECT_EQ(times[1], 1017u);  // 16.67 ms rounded up to the next whole ms
  EXPECT_EQ(times[3], 1050u);
  EXPECT_EQ(times[59], 1984u);
  EXPECT_EQ(times[60], 1984u);  // a new second starts at the 60th frame
}

TEST(FrameStats, FpsIsZeroInTheFirstSecondThenCountsFrames) {
  FrameStats stats;
  std::uint32_t t = 0;
  for (int i = 0; i < 60; ++i, t += 16) {
    stats.CountFrame(t);
    EXPECT_EQ(stats.Fps(), 0) << "frame " << i;
  }
  stats.CountFrame(1000);  // more than 999 ms after the second began
  EXPECT_EQ(stats.Fps(), 60);
}

TEST(FrameStats, AverageChangesEvery16Frames) {
  FrameStats stats;
  for (int i = 0; i < 15; ++i) {
    stats.AddDuration(10);
    EXPECT_EQ(stats.AverageMs(), 0);
  }
  stats.AddDuration(26);
  EXPECT_EQ(stats.AverageMs(), 11);  // (15 * 10 + 26) / 16
  for (int i = 0; i < 15; ++i) stats.AddDuration(2);
  EXPECT_EQ(stats.AverageMs(), 11);
  stats.AddDuration(2);
  EXPECT_EQ(stats.AverageMs(), 2);
}

}  // namespace

namespace {
// The times at which the frames of a run are presented: each frame waits as
// the frame loop does, then works for `workMs`.
std::vector<std::uint32_t> PresentTimes(const PacingMode& mode, int frameRate, int frames, std::uint32_t workMs) {
  FakeClock clock;
  FramePacer pacer;
  std::vector<std::uint32_t> times;
  for (int i = 0; i < frames; ++i) {
    pacer.BeforeFrame(clock, mode, frameRate);
    clock.now += workMs;
    pacer.BeforePresent(clock, mode, frameRate);
    times.push_back(clock.now);
    pacer.AfterPresent(clock, mode, frameRate);
  }
  return times;
}
}  // namespace

TEST(FramePacer, EachPathAndModeKeepsItsPace) {
  struct Case {
    const char* what;
    PacingMode mode;
    int frameRate;
    std::uint32_t span;  // from the first present to the 601st
  };
  const Case cases[] = {
      // DirectDraw in a window waits for the display's blank after the 16 ms
      // frame time: 600 frames take ten seconds on a 60 Hz display.
      {"DirectDraw window 60 Hz", {false, true, true, 60}, 60, 10000},
      // Flipping in full screen waits for the blank too; timer pacing copies
      // and keeps only the 16 ms frame time.
      {"DirectDraw full screen, flip", {false, false, false, 60}, 60, 10000},
      {"DirectDraw full screen, timer", {false, false, true, 60}, 60, 600 * 16},
      // A stage above 60 frames a second is held only by its frame time.
      {"DirectDraw window, stage at 100", {false, true, true, 60}, 100, 600 * 10},
      // Direct3D keeps n * 1000 / 60 within each second, and a new second
      // starts at the 60th present (59 * 16.67 ms, whole: 984): ten such
      // seconds, then the next frame after its 3 ms of work.
      {"Direct3D", {true, true, true, 60}, 60, 10 * 984 + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto times = PresentTimes(c.mode, c.frameRate, 601, 3);
    EXPECT_EQ(times[600] - times[0], c.span);
    if (c.mode.direct3D) continue;
    // DirectDraw frames are never closer than the frame time.
    for (std::size_t i = 1; i < times.size(); ++i) ASSERT_GE(times[i] - times[i - 1], 1000u / c.frameRate) << i;
  }
}

TEST(FramePacer, DirectDrawPresentsLandOnTheBlanksOfA75HzDisplay) {
  // Frames start 16 ms apart; each present waits for the next blank, which
  // comes every 13.33 ms, so a present follows the last after one or two.
  auto times = PresentTimes({false, true, true, 75}, 60, 601, 3);
  for (std::size_t i = 1; i < times.size(); ++i) {
    std::uint32_t at = times[i] - times[0];
    std::uint32_t blank = at * 3 / 40;        // the blank just before or at it
    EXPECT_EQ(at, (blank * 40 + 2) / 3) << i;  // is at the blank's first whole millisecond
    std::uint32_t gap = times[i] - times[i - 1];
    EXPECT_TRUE(gap == 13 || gap == 14 || gap == 26 || gap == 27) << i << ": " << gap;
  }
  EXPECT_GE(times[600] - times[0], 600u * 16);
  EXPECT_LE(times[600] - times[0], 600u * 16 + 14);
}

// While fast-forward is held no wait sleeps, whatever the path; once it is let
// go the schedule starts from that frame instead of catching up.
TEST(FramePacer, FastForwardRunsFramesWithoutWaiting) {
  const PacingMode modes[] = {{true, true, true, 60}, {false, true, true, 60}, {false, false, false, 60}};
  for (const PacingMode& mode : modes) {
    SCOPED_TRACE(mode.direct3D ? "Direct3D" : mode.windowed ? "DirectDraw window" : "DirectDraw flip");
    FakeClock clock;
    FramePacer pacer;
    auto frame = [&] {
      pacer.BeforeFrame(clock, mode, 60);
      clock.now += 2;  // the frame's own work
      pacer.BeforePresent(clock, mode, 60);
      pacer.AfterPresent(clock, mode, 60);
    };
    for (int i = 0; i < 3; ++i) frame();
    const std::uint32_t paced = clock.slept;
    EXPECT_GT(paced, 0u);
    pacer.SetFastForward(true);
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(clock.slept, paced);  // 100 frames in 200 ms of work, no sleep
    // The first frame after the release runs at once, the next one is paced.
    pacer.SetFastForward(false);
    frame();
    EXPECT_EQ(clock.slept, paced);
    frame();
    EXPECT_GT(clock.slept, paced);
  }
}
