/*
 * Tests on one axis whether the span a judging object reaches meets a target's drawn span.
 * JudgeRange first gets the reach from JudgeSpan, then trims the target's right end, and logs the
 * figures for a computer-side judge.
 */
#include "stage/play/RangeJudge.hpp"

#include "core/Log.hpp"

RangeSpan JudgeSpan(const RangeJudge& j) {
  const int centre = j.a + j.len / 2;
  if (j.bFullSpan && j.nLenghLeft == 0 && j.nLenghRight == 0) return {j.a, j.a + j.len};
  if (j.bFullSpan && j.nLenghLeft == 0) return {centre, j.a + j.len + j.nLenghRight};
  // With a=10 and len=20 the centre is 20. With bFullSpan and no extensions the span is {10,30}.
  // With bFullSpan, left 0 and right 5 it is {20,35}. Otherwise left 3 and right 0 give {7,20},
  // and no extensions give the single point {20,20}.
  return {j.nLenghLeft != 0 ? j.a - j.nLenghLeft : centre, j.nLenghRight != 0 ? j.a + j.len + j.nLenghRight : centre};
}

bool JudgeRange(const RangeJudge& j, bool computerSide, unsigned logId) {
  RangeSpan s = JudgeSpan(j);
  int right = j.nTargetBltRight;
  // With cell height 32, body 28 and correction 3, the sum 28+3+1 is 32, which is at least 32, so
  // the right end keeps its full value.
  if (!(j.bTargetChara && j.nTargetBodyHeight + j.nTargetTrueToX + 1 >= j.nTargetCellHeight)) right -= j.nTargetTrueToX;
  if (computerSide)
    LogEC("Addr = %u\nnJudgeLeft(Up) = %d, nJudgeRight(Down) = %d\nnTargetBltLeft(Up) = %d, nTargetBltRight(Down) = "
          "%d, nTargetTrueToX(Y) = %d\nnLenghLeft(Up) = %d, nLenghRight(Down) = %d",
          logId, s.nJudgeLeft, s.nJudgeRight, j.nTargetBltLeft, right, j.nTargetTrueToX, j.nLenghLeft, j.nLenghRight);
  // Both ends are inclusive, and the target's left end is moved right by the same correction.
  return right >= s.nJudgeLeft && s.nJudgeRight >= j.nTargetBltLeft + j.nTargetTrueToX;
}
