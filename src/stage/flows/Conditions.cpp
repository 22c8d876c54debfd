/*
 * Decides whether a flow's conditions hold for a character. CheckConditions needs all conditions
 * in mode 0 (an empty list holds) or any one in mode 1 (an empty list fails); other modes fail.
 * CheckCondition sends each condition by kind to a variable comparison, a status comparison, a
 * flag, a state or a distance test. Values are read as optional 64-bit numbers, and a missing
 * value makes the condition false. The state and distance tests accept only nCompare 0 (holds) and
 * 1 (does not hold).
 */
#include "stage/flows/Conditions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "flow/run/Compare.hpp"
#include "stage/flows/Statuses.hpp"
#include "stage/play/RangeJudge.hpp"

namespace {

// Values of nKind; kCondEmpty falls to the default and never holds.
enum CondKind {
  kCondEmpty,
  kCondCommonVar,
  kCondStageVar,
  kCondCharaVar,
  kCondStatus,
  kCondFlag,
  kCondState,
  kCondDistance
};

// An index outside the list gives nullopt instead of a value.
std::optional<std::int64_t> Element(const std::vector<int>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return std::nullopt;
  return list[static_cast<std::size_t>(index)];
}

std::optional<std::int64_t> VariableOf(cPlay& play, int table, int index) {
  return Element(VariableTable(play, table), index);
}

// The comparison width of a status: 8 bits for ID, Z, sight, body impact and
// impact resistance, 16 for the mark number.
std::int64_t InStatusWidth(int status, std::int64_t v) {
  // Narrowing wraps, so 200 compared as 8 bits reads as -56.
  switch (status) {
    case 5:
    case 6:
    case 8:
    case 10:
    case 12:
      return static_cast<std::int8_t>(v);
    case 7:
      return static_cast<std::int16_t>(v);
    default:
      return v;
  }
}

bool StatusCondition(cPlay& play, const cEdCond& k, const cChara& self) {
  std::optional<std::int64_t> r0;
  // Right side: 0 the constant, 1 a random value, 2 a status, 3 a variable; any other value fails.
  switch (k.nRightSide) {
    case 0:
      r0 = k.nValue;
      break;
    case 1:
      r0 = play.random.Between(k.nRandLow, k.nRandHigh);
      break;
    case 2:
      r0 = ReadStatus(play, self, k.nRightObj, k.nRightStatus, k.nRightIndex);
      break;
    case 3:
      r0 = VariableOf(play, k.nRightTable, k.nRightIndex);
      break;
    default:
      return false;
  }
  if (!r0) return false;
  const bool leftIsStatus = k.nLeftSide == 0;
  std::optional<std::int64_t> l = leftIsStatus ? ReadStatus(play, self, k.nLeftObj, k.nLeftStatus, k.nLeftIndex)
                                               : VariableOf(play, k.nLeftTable, k.nLeftIndex);
  if (!l) return false;
  std::int64_t r = *r0;
  const bool charaStatus = leftIsStatus && k.nLeftObj != kObjSystem;
  if (k.bPercent) {
    // Percent of a character's HP (1) or SP (2): r0 becomes that percentage of the maximum, kept
    // within 0..999999.
    if (charaStatus && (k.nLeftStatus == 1 || k.nLeftStatus == 2)) {
      const cChara* c = ObjectChara(play, self, k.nLeftObj);
      const std::int64_t max = k.nLeftStatus == 1 ? c->rec.nMaxHp : c->rec.nMaxSp;
      r = std::clamp<std::int64_t>(RoundPercent(max, *r0), 0, 999999);
    } else {
      // Scaled against 0: the bound of the range nearest to 0.
      StatusRange range = charaStatus ? CharaStatusRange(k.nLeftStatus) : StatusRange{kVarMin, kVarMax};
      // For example, a range of -100..50 gives 0, and a range of 1..9 gives 1.
      r = std::clamp<std::int64_t>(0, range.lo, range.hi);
    }
  }
  // Only the right side is narrowed, to the width the left status is compared at.
  if (charaStatus) r = InStatusWidth(k.nLeftStatus, r);
  return CompareValues(k.nCompare, *l, r);
}

bool FlagCondition(cPlay& play, const cEdCond& k, const cChara& self) {
  std::int64_t f = 0;
  if (k.nLeftObj == kObjSystem) {
    // The system flags: horizontal and vertical auto-scroll.
    if (k.nLeftStatus != 0 && k.nLeftStatus != 1) return false;
    f = (k.nLeftStatus == 0 ? play.camX : play.camY).bAuto;
  } else {
    const cChara* c = ObjectChara(play, self, k.nLeftObj);
    if (!c) return false;
    switch (k.nLeftStatus) {
      case 1:
        f = c->rec.bTransparent;
        break;
      case 2:
        f = c->rec.bFixedFacing;
        break;
      case 3:
        f = c->rec.nFlying;
        break;
      case 4:
        f = c->rec.nInvincible;
        break;
      case 5:
        f = c->rec.nSize;
        break;
      case 6:
        f = c->rec.bScrollSync;
        break;
      default:
        return false;
    }
  }
  // The right value is nLeftIndex, truncated to 16 bits.
  return CompareValues(k.nCompare, f, static_cast<std::int16_t>(k.nLeftIndex));
}

bool StateCondition(cPlay& play, const cEdCond& k, const cChara& self) {
  const cChara* c = ObjectChara(play, self, k.nLeftObj);
  bool state = false;
  if (k.nLeftStatus == 4) {
    // State 4 holds for the executing character even while it is dying. Others must be neither
    // dying nor removed, and a missing character fails.
    state = c && (c == &self || (!c->bDying && !c->bRemoved));
  } else {
    if (!c) return false;
    switch (k.nLeftStatus) {
      case 0:
        state = !c->FacesRight();
        break;
      case 1:
        state = c->FacesRight();
        break;
      case 2:
        // const_cast because Stands takes a non-const character.
        state = !c->Flying() && play.Stands(const_cast<cChara&>(*c));
        break;
      case 3:
        state = CharaOnScreen(play, *c);
        break;
      default:
        return false;
    }
  }
  if (k.nCompare == 0) return state;
  if (k.nCompare == 1) return !state;
  return false;
}

// Does the evaluating character's body, extended by `ahead` and `behind`
// dots, meet the other's drawn cell on one axis?
bool AxisReach(const cChara& self, const cChara& other, bool vertical, int lowSide, int highSide) {
  // The executing character's span on one axis, widened by lowSide and highSide, is judged against
  // the other's drawn cell from its start to nDrawSize beyond it.
  RangeJudge j;
  j.a = static_cast<int>(vertical ? self.top : self.left);
  j.len = static_cast<int>(vertical ? self.Height() : self.Width());
  j.nLenghLeft = lowSide;
  j.nLenghRight = highSide;
  j.bFullSpan = true;
  const double cell = vertical ? other.top - other.bodyShape.dy : other.left - other.bodyShape.dx;
  j.nTargetBltLeft = static_cast<int>(cell);
  j.nTargetBltRight = static_cast<int>(cell) + other.nDrawSize;
  j.nTargetTrueToX = vertical ? other.bodyShape.dy : other.bodyShape.dx;
  j.bTargetChara = vertical;
  j.nTargetBodyHeight = static_cast<int>(other.bottom - other.top);
  j.nTargetCellHeight = other.nDrawSize;
  return JudgeRange(j, !self.PlayerSide(), static_cast<unsigned>(self.nId));
}

bool DistanceCondition(cPlay& play, const cEdCond& k, const cChara& self) {
  // nLeftObj 0 measures against the hero directly.
  const cChara* other = k.nLeftObj == 0 ? play.Hero() : ObjectChara(play, self, k.nLeftObj);
  if (!other) return false;
  // Distance in 16-dot blocks plus nRightIndex dots: nValue 3 and index 4 give 52, clamped to
  // ±2^28.
  const long long d64 = static_cast<long long>(k.nValue) * 16 + k.nRightIndex;
  const int d = static_cast<int>(std::clamp<long long>(d64, -(1 << 28), 1 << 28));
  const bool right = self.FacesRight();
  bool inside = false;
  switch (k.nMeasure) {
    case 0:
      inside = AxisReach(self, *other, false, d, d);
      break;
    case 1:
      // Measures 1 and 4 widen only ahead of the facing (the high side when facing right), 2 and 5
      // only behind, and 0 and 3 both ways. 0 to 2 use the horizontal axis and 3 to 5 the vertical
      // one.
      inside = AxisReach(self, *other, false, right ? 0 : d, right ? d : 0);
      break;
    case 2:
      inside = AxisReach(self, *other, false, right ? d : 0, right ? 0 : d);
      break;
    case 3:
      inside = AxisReach(self, *other, true, d, d);
      break;
    case 4:
      inside = AxisReach(self, *other, true, right ? 0 : d, right ? d : 0);
      break;
    case 5:
      inside = AxisReach(self, *other, true, right ? d : 0, right ? 0 : d);
      break;
    case 6: {
      // Straight-line distance between body centres: dx 30 and dy 40 give 50, which is inside when
      // d is at least 50.
      const double dx = (self.left + self.right) / 2 - (other->left + other->right) / 2;
      const double dy = (self.top + self.bottom) / 2 - (other->top + other->bottom) / 2;
      inside = std::sqrt(dx * dx + dy * dy) <= d;
      break;
    }
    default:
      return false;
  }
  if (k.nCompare == 0) return inside;
  if (k.nCompare == 1) return !inside;
  return false;
}

}  // namespace

bool CheckConditions(cPlay& play, const std::vector<cEdCond>& conds, int mode, const cChara& self) {
  if (mode == 0) {
    for (const cEdCond& k : conds)
      if (!CheckCondition(play, k, self)) return false;
    return true;
  }
  if (mode == 1) {
    for (const cEdCond& k : conds)
      if (CheckCondition(play, k, self)) return true;
  }
  return false;
}

bool CheckCondition(cPlay& play, const cEdCond& k, const cChara& self) {
  switch (k.nKind) {
    case kCondCommonVar:
    case kCondStageVar:
    case kCondCharaVar: {
      // Character variables come from the executing character; otherwise VariableTable gets true
      // for stage variables and false for common ones. The element is compared with nValue.
      const std::vector<int>& list = k.nKind == kCondCharaVar ? self.vars
                                                              : VariableTable(play, k.nKind == kCondStageVar);
      std::optional<std::int64_t> l = Element(list, k.nLeftIndex);
      return l && CompareValues(k.nCompare, *l, k.nValue);
    }
    case kCondStatus:
      return StatusCondition(play, k, self);
    case kCondFlag:
      return FlagCondition(play, k, self);
    case kCondState:
      return StateCondition(play, k, self);
    case kCondDistance:
      return DistanceCondition(play, k, self);
    default:
      return false;
  }
}
