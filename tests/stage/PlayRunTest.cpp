// Stage play run by the real program: fixture stages written as JSON and
// built with the data tool, played headless from the command line, and the
// play read back from the state dumps of every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "stage/StageGame.hpp"

namespace {

using stagegame::FloorAndHero;
using stagegame::json;
using stagegame::MakeGame;
using stagegame::PlayFrames;
using testsupport::TempDir;

// The hero's top after s sub-steps of falling from top0 onto a floor whose
// top is floorTop, by the play's arithmetic: gravity per sub-step, the speed
// limit, and the push back out of the floor keeping the fraction.
double FallenTop(double top, int subSteps, double g, double limit, double floorTop) {
  double vy = 0;
  for (int i = 0; i < subSteps; ++i) {
    vy = std::clamp(vy + g, -limit, limit);
    top += vy;
    double bottom = top + 24 - 1;
    if (bottom >= floorTop) {
      top -= static_cast<long long>(bottom) % 32 + 1;
      vy = 0;
    }
  }
  return top;
}

TEST(PlayRun, HeroDroppedFiveBlocksLandsWhereTheArithmeticSays) {
  struct Case {
    int hitLevel, subSteps, landingFrame;
  };
  // Level 10: 0.004 dots per sub-step squared, 283 sub-steps to fall 160
  // dots (frame 29). Level 1: 0.4 per frame squared up to 6 dots a frame,
  // 34 frames.
  for (const Case& c : {Case{10, 10, 29}, Case{1, 1, 34}}) {
    SCOPED_TRACE(c.hitLevel);
    TempDir dir;
    MakeGame(dir, [&](json& s) {
      FloorAndHero(s);
      s["settings"]["hitLevel"] = c.hitLevel;
    });
    auto play = PlayFrames(dir, 110);
    ASSERT_TRUE(play.count(c.landingFrame - 1) && play.count(c.landingFrame) && play.count(60)) << play.size();
    const double g = 0.4 / (c.subSteps * c.subSteps), top0 = 14 * 32 + 8;
    for (int frame : {1, c.landingFrame - 1, c.landingFrame, 60}) {
      const json& hero = play[frame]["characters"][0];
      ASSERT_EQ(hero["hero"], true);
      EXPECT_EQ(hero["body"][1].get<double>(), FallenTop(top0, frame * c.subSteps, g, 6.0, 640)) << frame;
    }
    EXPECT_EQ(play[c.landingFrame - 1]["characters"][0]["body"][3].get<double>() < 639, true);
    EXPECT_GE(play[c.landingFrame]["characters"][0]["body"][3].get<double>(), 639);
    EXPECT_EQ(play[60]["characters"][0]["dying"], false);
  }
}

TEST(PlayRun, TimeLimitOfThreeEndsOnFrame180AndTheHeroDies) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    FloorAndHero(s);
    s["charas"][0]["y"] = 9;
    s["settings"]["timeLimitOn"] = 1;
    s["settings"]["timeLimit"] = 3;
  });
  auto play = PlayFrames(dir, 230);
  ASSERT_TRUE(play.count(179) && play.count(180)) << play.size();
  EXPECT_EQ(play[179]["timeLeft"], 1);
  EXPECT_EQ(play[179]["characters"][0]["dying"], false);
  EXPECT_EQ(play[180]["timeLeft"], 0);
  EXPECT_EQ(play[180]["timeUp"], true);
  EXPECT_EQ(play[180]["characters"][0]["dying"], true);
}

TEST(PlayRun, SubStepSelectionThreeAtLevelTenMarksZeroThreeSix) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    FloorAndHero(s);
    s["settings"]["subStepSelection"] = 3;
  });
  auto play = PlayFrames(dir, 30);
  ASSERT_FALSE(play.empty());
  const json& p = play.rbegin()->second;
  EXPECT_EQ(p["subStepMask"], json({1, 0, 0, 1, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(p["subSteps"], 10);
  EXPECT_EQ(p["speedLimitPerStep"], 6.0);
}

}  // namespace
