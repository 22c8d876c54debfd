#pragma once
// The range judge of the distance conditions, on one axis: does the span a
// judging object reaches (its length, extended left and right) meet the
// target's drawn span?

struct RangeJudge {
  int a = 0, len = 0;             // the judging object's position and length
  int nLenghLeft = 0, nLenghRight = 0;
  bool bFullSpan = false;
  int nTargetBltLeft = 0, nTargetBltRight = 0, nTargetTrueToX = 0;
  // The target is a character whose body is nearly as tall as its drawn
  // cell: then the correction is not taken off its right (bottom) end.
  bool bTargetChara = false;
  int nTargetBodyHeight = 0;  // bottom - top, truncated
  int nTargetCellHeight = 0;  // 32 x its size factor
};

struct RangeSpan {
  int nJudgeLeft = 0, nJudgeRight = 0;
};

// The span the judging object reaches.
RangeSpan JudgeSpan(const RangeJudge& j);
// Whether the judge holds. logId names the judging object in the detailed
// error channel line, written when the judging object is computer-side.
bool JudgeRange(const RangeJudge& j, bool computerSide, unsigned logId);
