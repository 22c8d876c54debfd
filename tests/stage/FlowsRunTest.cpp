// Flows played by the real program: key sequences against scripted input,
// flow groups and loops, read back from the state dumps.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "stage/StageGame.hpp"

namespace {

using stagegame::Flow;
using stagegame::FloorAndHero;
using stagegame::json;
using stagegame::KeyStep;
using stagegame::MakeGame;
using stagegame::PlayFrames;
using testsupport::TempDir;
using testsupport::WriteFile;

json Wait(int tenths) { return {{"nKind", "ウエイト"}, {"nUseTime", tenths}}; }


// The hero's flows in a dump.
const json& HeroFlows(const json& play) { return play["characters"][0]["flowState"]["flows"]; }

// Key slots: 4 is "down alone", 2 "right alone".

TEST(FlowsRun, DownThenRightStartsTheFlowOnlyWithinTheGapAndWithItsCondition) {
  struct Case {
    std::string script;
    int compare;  // of the condition "character variable 1 is 0": 0 holds, 1 fails
    bool starts;
  };
  const Case cases[] = {
      {"40-45 down -\n46-60 right -\n", 0, true},   // right right after down
      {"40-45 down -\n49-60 right -\n", 0, true},   // three frames between: the gap
      {"40-45 down -\n50-60 right -\n", 0, false},  // four frames: too late
      {"46-60 right -\n", 0, false},                // no down before
      {"40-45 down -\n", 0, false},                 // no right after
      {"40-45 down -\n46-60 right -\n", 1, false},  // the condition fails
  };
  for (const Case& c : cases) {
    TempDir dir;
    MakeGame(dir, [&](json& s) {
      FloorAndHero(s);
      json f = Flow(0, {Wait(100)});
      f["nKeyGap"] = 3;
      f["keys"] = {KeyStep(4), KeyStep(2)};
      f["conds"] = {{{"kind", 3}, {"leftIndex", 1}, {"value", 0}, {"compare", c.compare}}};
      s["charas"][0]["flows"] = {f};
    });
    WriteFile(dir / "script.txt", c.script);
    auto play = PlayFrames(dir, 70, {"--input", (dir / "script.txt").string()});
    ASSERT_FALSE(play.empty());
    const json& last = play.rbegin()->second;
    EXPECT_EQ(HeroFlows(last)[0]["running"].get<bool>(), c.starts) << c.script << c.compare;
    if (c.starts) {
      // It started on the first frame of right, in its first tick.
      int startFrame = 0;
      for (const auto& [frame, p] : play)
        if (HeroFlows(p)[0]["running"].get<bool>()) {
          startFrame = frame;
          const json& right = p["keyHistory"][2][0];
          EXPECT_EQ(right[0].get<int>(), 1);
          EXPECT_EQ(right[1].get<int>(), 1) << c.script;
          break;
        }
      EXPECT_GT(startFrame, 0);
    }
  }
}

TEST(FlowsRun, TwoFlowsOfOneGroupNeverRunAtOnce) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    FloorAndHero(s);
    s["charas"][0]["flows"] = {Flow(0, {Wait(1)}, 1, 5), Flow(0, {Wait(2)}, 2, 5)};
  });
  auto play = PlayFrames(dir, 40);
  ASSERT_GT(play.size(), 20u);
  for (const auto& [frame, p] : play) {
    const json& flows = HeroFlows(p);
    EXPECT_FALSE(flows[0]["running"].get<bool>() && flows[1]["running"].get<bool>()) << frame;
  }
  // The first flow takes the group again each time it ends.
  const json& flows = HeroFlows(play.rbegin()->second);
  EXPECT_GT(flows[0]["starts"].get<int>(), 2);
  EXPECT_EQ(flows[1]["starts"].get<int>(), 0);
}

TEST(FlowsRun, ALoopOfThreeRunsItsCommandThreeTimes) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    FloorAndHero(s);
    s["settings"]["hitLevel"] = 2;
    json starter = Flow(21, {{{"nKind", "フローの操作"}, {"bNoWait", 1}, {"params", {0, 2, 1, 0}}}});
    json loop = {{"nKind", "ループ"}, {"params", {3, 1}}};
    s["charas"][0]["flows"] = {starter, Flow(22, {loop, Wait(1), Wait(2)}, 1)};
  });
  auto play = PlayFrames(dir, 70);
  ASSERT_GT(play.rbegin()->first, 30);
  // Three waits of 12 ticks, then one of 24, at two ticks a frame: each wait
  // ends in the last tick of its sixth frame.
  for (const auto& [frame, p] : play) {
    const json& f = HeroFlows(p)[1];
    ASSERT_EQ(f["commands"].size(), 4u);
    const int expected = frame < 6 ? 0 : frame < 12 ? 1 : frame < 18 ? 2 : 3;
    if (frame <= 30) {
      EXPECT_EQ(f["command"].get<int>(), expected) << frame;
    }
  }
  const json& f = HeroFlows(play.rbegin()->second)[1];
  EXPECT_FALSE(f["running"].get<bool>());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f["commands"][i]["kind"].get<int>(), 1);
    EXPECT_EQ(f["commands"][i]["step"].get<int>(), 12);
    EXPECT_TRUE(f["commands"][i]["done"].get<bool>());
  }
}

}  // namespace
