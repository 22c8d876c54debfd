// The range judge of the distance conditions: the judging span by the full
// span flag and the extensions, and the target correction.
#include <gtest/gtest.h>

#include "stage/play/RangeJudge.hpp"

namespace {

TEST(RangeJudge, SpansByFlagAndExtensions) {
  struct Case {
    bool full;
    int left, right;
    RangeSpan want;
  };
  // A judging object at 100, 32 long: its centre is 116.
  const Case cases[] = {
      {false, 0, 0, {116, 116}},  {true, 0, 0, {100, 132}},   {true, 0, 20, {116, 152}},
      {true, 10, 20, {90, 152}},  {false, 10, 0, {90, 116}},  {false, 0, 20, {116, 152}},
  };
  for (const Case& c : cases) {
    RangeJudge j;
    j.a = 100;
    j.len = 32;
    j.bFullSpan = c.full;
    j.nLenghLeft = c.left;
    j.nLenghRight = c.right;
    RangeSpan s = JudgeSpan(j);
    EXPECT_EQ(s.nJudgeLeft, c.want.nJudgeLeft) << c.full << " " << c.left << " " << c.right;
    EXPECT_EQ(s.nJudgeRight, c.want.nJudgeRight) << c.full << " " << c.left << " " << c.right;
  }
}

TEST(RangeJudge, TargetCorrectionComesOffTheFarEndUnlessTheBodyFillsTheCell) {
  RangeJudge j;
  j.a = 100;
  j.len = 32;
  j.nLenghLeft = 30;  // reaches 70 .. 116
  j.nTargetBltLeft = 40;
  j.nTargetBltRight = 75;
  j.nTargetTrueToX = 8;  // the target counts from 48 to 67
  EXPECT_FALSE(JudgeRange(j, false, 0));
  // A character whose body (29 + 8 + 1 >= 32) fills its cell keeps its end.
  j.bTargetChara = true;
  j.nTargetBodyHeight = 29;
  j.nTargetCellHeight = 32;
  EXPECT_TRUE(JudgeRange(j, false, 0));
  // Its near end is always corrected: 117 is out of reach.
  j.nTargetBltLeft = 109;
  j.nTargetBltRight = 140;
  EXPECT_FALSE(JudgeRange(j, false, 0));
  j.nTargetBltLeft = 108;
  EXPECT_TRUE(JudgeRange(j, false, 0));
}

}  // namespace
