// The plain arithmetic of flows in play: loop expansion, arrangements, the
// lead-in animation schedule and the comparisons of conditions.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "CmdBuilder.hpp"
#include "flow/run/Arrange.hpp"
#include "flow/run/Compare.hpp"
#include "flow/run/LeadAnim.hpp"
#include "flow/run/LoopExpand.hpp"

namespace {

using flowtest::Cmd;

// A command of a kind, tagged by its first parameter (loops: repeat, count).
cEdCmd Tag(int tag) { return Cmd(kCmdWait, {tag}); }
cEdCmd Loop(int repeat, int count) { return Cmd(kCmdLoop, {repeat, count}); }

// The tags of the commands, "L" for a loop left over.
std::string Tags(const std::vector<cEdCmd>& cmds) {
  std::string s;
  for (const cEdCmd& c : cmds) s += c.CharaKind() == kCmdLoop ? 'L' : static_cast<char>('A' + c.aParams[0]);
  return s;
}

TEST(LoopExpansion, RepeatsTheBlockAndDropsTheLoop) {
  struct Case {
    std::vector<cEdCmd> cmds;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{Loop(3, 2), Tag(0), Tag(1), Tag(2)}, "ABABABC"},
      {{Tag(0), Loop(3, 9), Tag(1), Tag(2)}, "ABCBCBC"},  // a count beyond the list takes the rest
      {{Loop(1, 2), Tag(0), Tag(1)}, "AB"},
      {{Loop(0, 2), Tag(0), Tag(1)}, "AB"},
      {{Loop(-5, 2), Tag(0), Tag(1)}, "AB"},
      {{Loop(3, 0), Tag(0)}, "A"},
      {{Loop(3, -1), Tag(0)}, "A"},
      {{Tag(0), Loop(4, 1)}, "A"},                           // nothing after the loop
      {{Loop(2, 3), Tag(0), Loop(2, 1), Tag(1)}, "ABBABB"},  // the inner loop in every copy
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::vector<cEdCmd> cmds = cases[i].cmds;
    EXPECT_TRUE(ExpandLoops(cmds)) << "case " << i;
    EXPECT_EQ(Tags(cmds), cases[i].expected) << "case " << i;
  }
}

TEST(LoopExpansion, TwoBillionRepeatsStopAtTheCap) {
  std::vector<cEdCmd> cmds = {Loop(2000000000, 2), Tag(0), Tag(1), Tag(2)};
  EXPECT_FALSE(ExpandLoops(cmds, 1000));
  EXPECT_LE(cmds.size(), 1000u);
  EXPECT_GE(cmds.size(), 998u);
  EXPECT_EQ(Tags(cmds).substr(0, 4), "ABAB");
  EXPECT_EQ(Tags(cmds).back(), 'C');

  // Nested loops of two billion each are bounded in the same way.
  std::vector<cEdCmd> nested = {Loop(2000000000, 2), Loop(2000000000, 1), Tag(0)};
  EXPECT_FALSE(ExpandLoops(nested));
  EXPECT_LE(nested.size(), kMaxFlowCmds);

  // An inner loop whose count reaches past the block it was copied with
  // copies itself again in every round: only the cap ends it.
  std::vector<cEdCmd> endless = {Loop(2, 2), Loop(2, 2), Tag(0), Tag(1)};
  EXPECT_FALSE(ExpandLoops(endless, 500));
  EXPECT_LE(endless.size(), 500u);
  EXPECT_EQ(Tags(endless).substr(0, 3), "AAA");

  // A loop whose block is only the next loop replaces itself by a copy of it
  // in every round, so the list keeps its size for ever: the commands copied
  // are bounded too.
  for (int repeat : {2, 2000000000}) {
    std::vector<cEdCmd> same = {Loop(repeat, 1), Loop(repeat, 1), Tag(0)};
    EXPECT_FALSE(ExpandLoops(same, 500)) << repeat;
    EXPECT_EQ(Tags(same), "A") << repeat;
  }
}

TEST(Arrangement, OperationsSaturateRoundAndClamp) {
  struct Case {
    int x, op, v, lo, hi, expected;
  };
  const Case cases[] = {
      {5, 0, 9, -640, 640, 9},
      {5, 1, 9, -640, 640, 14},
      {5, 2, 9, -640, 640, -4},
      {600, 1, 100, -640, 640, 640},
      {7, 3, 3, -640, 640, 21},
      {INT_MAX, 3, 2, -7200, 7200, 7200},
      {INT_MAX, 3, -2, -7200, 7200, -7200},
      {-200000, 3, -200000, 0, 10, 10},
      {7, 4, 2, -640, 640, 3},
      {-7, 4, 2, -640, 640, -3},
      {7, 4, 0, -640, 640, 7},
      {7, 5, 3, -640, 640, 1},
      {7, 5, 0, -640, 640, 7},
      {INT_MIN, 4, -1, INT_MIN, INT_MAX, INT_MAX},
      {INT_MIN, 5, -1, INT_MIN, INT_MAX, 0},
      {5, 6, 50, -640, 640, 3},
      {-5, 6, 50, -640, 640, -3},
      {5, 6, 30, -640, 640, 2},
      {3, 6, 50, -640, 640, 2},
      {10, 6, 200, 0, 15, 15},
      {5, 9, 1, -640, 640, 5},
      {900, 0, 900, -640, 640, 640},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArrangeOperate(c.x, c.op, c.v, c.lo, c.hi), c.expected)
        << c.x << " op " << c.op << " " << c.v << " in [" << c.lo << ", " << c.hi << "]";
}

TEST(Arrangement, WritesACopyOfASharedMovementRecord) {
  cEdCmd a = Cmd(kCmdLinearMove);
  a.move = std::make_shared<cEdMove>();
  a.move->nAngle = 100;
  cEdCmd b = a;  // another character's copy shares the record
  ASSERT_EQ(a.move, b.move);
  EXPECT_TRUE(ApplyArrangement(a, Arrangement{kCmdLinearMove, 4, 1, 3, 50}, 50));
  EXPECT_EQ(a.move->nAngle, 150);
  EXPECT_EQ(b.move->nAngle, 100);
  EXPECT_NE(a.move, b.move);

  cEdCmd shot = Cmd(kCmdShot);
  shot.shot = std::make_shared<cEdShot>();
  cEdCmd shotCopy = shot;
  EXPECT_TRUE(ApplyArrangement(shot, Arrangement{kCmdShot, 27, 0, 3, 0}, 12345678));
  EXPECT_EQ(shot.shot->nPower, 999999);
  EXPECT_EQ(shotCopy.shot->nPower, 0);
}

TEST(Arrangement, AppliesOnlyToItsKindAndSlot) {
  cEdCmd clear = Cmd(kCmdStageClear, {0, 5, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(ApplyArrangement(clear, Arrangement{kCmdMessage, 0, 0, 3, 7}, 7));                // another kind
  EXPECT_FALSE(ApplyArrangement(clear, Arrangement{kCmdStageClear, 5, 0, 3, 7}, 7));             // no such slot
  EXPECT_FALSE(ApplyArrangement(clear, Arrangement{kCmdStageClear, 0, 0, 0, 7}, std::nullopt));  // no operand
  EXPECT_TRUE(ApplyArrangement(clear, Arrangement{kCmdStageClear, 1, 0, 3, 1500}, 1500));
  EXPECT_EQ(clear.aParams, (std::vector<std::int32_t>{0, 5, 0, 0, 0, 0, 999, 0, 0}));
  EXPECT_EQ(ArrangeSlotCount(kCmdGroundTurnMove), 0);
  EXPECT_EQ(ArrangeSlotCount(kCmdShot), 29);

  // A graphic that is not a dedicated picture becomes 1.
  cEdCmd graphic = Cmd(kCmdChangeGraphic, {4, 3, 0});
  auto valid = [](int n) { return n < 10; };
  EXPECT_TRUE(ApplyArrangement(graphic, Arrangement{kCmdChangeGraphic, 0, 0, 3, 50}, 50, valid));
  EXPECT_EQ(graphic.aParams[1], 1);
}

TEST(LeadAnimSchedule, EndsEachAnimationWhenItsCommandStarts) {
  // Use ticks 30, 20 (no wait: adds nothing), 40; the third command's
  // animation of 50 ticks fits before it and starts at 30 - 50 + ... = 30.
  std::vector<LeadAnimCmd> cmds(4);
  cmds[0].nUseTicks = 30;
  cmds[1].nUseTicks = 20;
  cmds[1].bNoWait = true;
  cmds[2].nUseTicks = 40;
  cmds[2].nAnim = 3;
  cmds[2].nAnimTicks = 25;
  cmds[2].nHoldTicks = 12;
  cmds[3].nAnim = 5;
  cmds[3].nAnimTicks = 100;  // more than the 70 ticks before it: the first 30 are skipped
  auto s = BuildAnimSchedule(cmds);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].nAnim, 3);
  EXPECT_EQ(s[0].nTick, 5);
  EXPECT_EQ(s[0].nSkipTicks, 0);
  EXPECT_EQ(s[0].nHoldTicks, 12);
  EXPECT_EQ(s[1].nAnim, 5);
  EXPECT_EQ(s[1].nTick, 0);
  EXPECT_EQ(s[1].nSkipTicks, 30);

  // The first command's animation has nothing before it: all of it is skipped.
  std::vector<LeadAnimCmd> first(1);
  first[0].nAnim = 2;
  first[0].nAnimTicks = 18;
  auto f = BuildAnimSchedule(first);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].nTick, 0);
  EXPECT_EQ(f[0].nSkipTicks, 18);
}

TEST(Compare, EveryOperator) {
  struct Case {
    int op;
    long long l, r;
    bool expected;
  };
  const Case cases[] = {
      {0, 3, 3, true},  {0, 3, 4, false}, {1, 3, 4, true},   {1, 3, 3, false}, {2, 3, 3, true}, {2, 2, 3, false},
      {3, 3, 3, true},  {3, 4, 3, false}, {4, 4, 3, true},   {4, 3, 3, false}, {5, 2, 3, true}, {5, 3, 3, false},
      {6, 9, 3, true},  {6, -9, 3, true}, {6, 7, 3, false},  {6, 7, 0, true},  {7, 7, 3, true}, {7, -9, 3, false},
      {7, 7, 0, false}, {8, 1, 1, false}, {-1, 1, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareValues(c.op, c.l, c.r), c.expected) << c.op << ": " << c.l << ", " << c.r;
  EXPECT_EQ(RoundPercent(200, 50), 100);
  EXPECT_EQ(RoundPercent(5, 50), 3);
  EXPECT_EQ(RoundPercent(-5, 50), -3);
  EXPECT_EQ(RoundPercent(7, 10), 1);
}

}  // namespace
