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
