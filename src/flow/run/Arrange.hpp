#pragma once
// Parameter arrangements: the arrangeable slots of each command kind, and
// applying one arrangement to a command.
#include <functional>
#include <optional>

#include "flow/EdFlow.hpp"
#include "flow/run/FlowRun.hpp"

// The operations of an arrangement: 0 set, 1 add, 2 subtract, 3 multiply
// (saturating), 4 divide, 5 remainder (both leave x unchanged for v = 0),
// 6 percent (rounded half away from zero); the result is clamped to
// [lo, hi]. Any other operation leaves x unchanged.
int ArrangeOperate(int x, int op, int v, int lo, int hi);

// Whether the kind has arrangeable slots, and the slot count.
int ArrangeSlotCount(int charaKind);

// Applies one arrangement to a command, v being the operand already read (no
// operand: nothing happens). The command's sub-records are shared with other
// copies of it: a slot of its movement or shot record is written to a fresh
// copy of that record. For "グラフィックの変更" with p0 = 4, a graphic number
// that `validPicture` refuses becomes 1. Answers whether a slot was written.
bool ApplyArrangement(cEdCmd& cmd, const Arrangement& a, std::optional<int> v,
                      const std::function<bool(int)>& validPicture = {});
