/*
 * Lets an arrangement change one numeric field of an editor command. Each command kind has a fixed
 * list of slots, each naming a parameter index or a field of the movement or shot sub-record,
 * together with its allowed range. ApplyArrangement picks the slot by index, reads its current
 * value, combines it with the given value through ArrangeOperate, and clamps the result to the
 * slot's range. It then writes the result back, narrowing it to the field's own width. Sub-records
 * shared with other commands are copied before the write, so only the arranged command changes.
 */
#include "flow/run/Arrange.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "flow/run/Compare.hpp"

namespace {

// Where a slot lives: a parameter, or a field of the movement or shot record.
enum class Where { kParam, kMove, kShot };

// A field reached through a member pointer; `where` picks which group of members is used. For shot
// fields, the form and movement-kind indexes are checked before the 8-, 16- and 32-bit pointers,
// in that order.
struct Slot {
  // The inclusive range every result is clamped to before it is stored.
  int lo = 0, hi = 0;
  Where where = Where::kParam;
  int param = 0;                            // kParam
  std::int16_t cEdMove::*move16 = nullptr;  // kMove
  std::int8_t cEdShot::*shot8 = nullptr;    // kShot, one of these
  std::int16_t cEdShot::*shot16 = nullptr;
  std::int32_t cEdShot::*shot32 = nullptr;
  int shotFormParam = -1;  // anFormParam[i]
  int shotMoveParam = -1;  // anMoveParam[i]
};

constexpr int kInt16Max = std::numeric_limits<std::int16_t>::max();

// Builds slots by aggregate initialisation of the first four members. The other helpers then set
// the one member pointer their field needs.
Slot P(int param, int lo, int hi) { return Slot{lo, hi, Where::kParam, param}; }
Slot M(std::int16_t cEdMove::*f, int lo, int hi) {
  Slot s{lo, hi, Where::kMove};
  s.move16 = f;
  return s;
}
Slot S8(std::int8_t cEdShot::*f, int lo, int hi) {
  Slot s{lo, hi, Where::kShot};
  s.shot8 = f;
  return s;
}
Slot S16(std::int16_t cEdShot::*f, int lo, int hi) {
  Slot s{lo, hi, Where::kShot};
  s.shot16 = f;
  return s;
}
Slot S32(std::int32_t cEdShot::*f, int lo, int hi) {
  Slot s{lo, hi, Where::kShot};
  s.shot32 = f;
  return s;
}
// A form value's upper bound is INT_MAX, but the stored field is 16 bits, so Narrow caps a result
// such as 40000 at 32767.
Slot Form(int i) {
  Slot s{0, INT_MAX, Where::kShot};
  s.shotFormParam = i;
  return s;
}
// The range of the shot's movement-kind values depends on the movement kind;
// the stored field bounds them here.
Slot MoveKindParam(int i) {
  // The full int16 range, -32768 to 32767.
  Slot s{-kInt16Max - 1, kInt16Max, Where::kShot};
  s.shotMoveParam = i;
  return s;
}

// The tables are function-local statics built once on the first call. A slot's position in its
// kind's vector is the index an arrangement names, so reordering rows changes which field an
// existing arrangement edits. Kinds not listed get the empty list.
const std::vector<Slot>& SlotsOf(int kind) {
  static const std::vector<Slot> kNone;
  // Linear and charge movement share these six slots.
  static const std::vector<Slot> kLinear = {M(&cEdMove::nTargetXBl, -640, 640), M(&cEdMove::nTargetXDot, -640, 640),
                                            M(&cEdMove::nTargetYBl, -640, 640), M(&cEdMove::nTargetYDot, -640, 640),
                                            M(&cEdMove::nAngle, -7200, 7200),   M(&cEdMove::nAngleClone, -7200, 7200)};
  static const std::vector<Slot> kHoming = {M(&cEdMove::nHoming, 0, 10),        M(&cEdMove::nHomingClone, 0, 10),
                                            M(&cEdMove::nTargetXBl, -640, 640), M(&cEdMove::nTargetXDot, -640, 640),
                                            M(&cEdMove::nTargetYBl, -640, 640), M(&cEdMove::nTargetYDot, -640, 640)};
  static const std::vector<Slot> kShot = {S16(&cEdShot::nGraphic, 1, 120),
                                          S8(&cEdShot::nZ, 0, 7),
                                          Form(0),
                                          Form(1),
                                          Form(2),
                                          S8(&cEdShot::nCount, 1, 127),
                                          S8(&cEdShot::nClones, 0, 20),
                                          S16(&cEdShot::nAngle, -7200, 7200),
                                          S16(&cEdShot::nAngleClone, -7200, 7200),
                                          S16(&cEdShot::nSpread, 0, 180),
                                          S16(&cEdShot::nOffX, -640, 640),
                                          S16(&cEdShot::nOffXClone, -640, 640),
                                          S16(&cEdShot::nOffY, -640, 640),
                                          S16(&cEdShot::nOffYClone, -640, 640),
                                          S8(&cEdShot::nFaction, 0, 7),
                                          MoveKindParam(0),
                                          MoveKindParam(1),
                                          MoveKindParam(2),
                                          S16(&cEdShot::nSpeed, -200, 200),
                                          S16(&cEdShot::nSpeedClone, -200, 200),
                                          S16(&cEdShot::nAccel, -200, 200),
                                          S16(&cEdShot::nAccelClone, -200, 200),
                                          S16(&cEdShot::nRange, 0, 64),
                                          S16(&cEdShot::nRangeClone, -40, 40),
                                          S16(&cEdShot::nLife, 1, 999),
                                          S16(&cEdShot::nLifeClone, -99, 99),
                                          S8(&cEdShot::nVanish, 1, 9),
                                          S32(&cEdShot::nPower, -999999, 999999),
                                          S8(&cEdShot::nImpact, -20, 20)};
  static const std::vector<Slot> kSword = {S8(&cEdShot::nFaction, 0, 7), S8(&cEdShot::nZ, 0, 7),
                                           S32(&cEdShot::nPower, -999999, 999999), S8(&cEdShot::nImpact, -20, 20)};
  static const std::vector<Slot> kSummonBlock = {Form(0),
                                                 Form(1),
                                                 Form(2),
                                                 S8(&cEdShot::nCount, 1, 127),
                                                 S16(&cEdShot::nOffX, -640, 640),
                                                 S16(&cEdShot::nOffY, -640, 640)};
  static const std::vector<Slot> kSummonChara = {S16(&cEdShot::nLife, 1, 9999),
                                                 S8(&cEdShot::nSummonFaction, 0, 7),
                                                 Form(0),
                                                 Form(1),
                                                 Form(2),
                                                 S8(&cEdShot::nCount, 1, 127),
                                                 S16(&cEdShot::nOffX, -640, 640),
                                                 S16(&cEdShot::nOffY, -640, 640)};
  static const std::vector<Slot> kSummonItem = {S16(&cEdShot::nLife, 1, 9999),
                                                Form(0),
                                                Form(1),
                                                Form(2),
                                                S8(&cEdShot::nCount, 1, 127),
                                                S16(&cEdShot::nOffX, -640, 640),
                                                S16(&cEdShot::nOffY, -640, 640)};
  // Parameter indexes follow the slot order, not the parameter order: slot 0 here is parameter 1
  // and slot 1 is parameter 6.
  static const std::vector<Slot> kStageClear = {P(1, 1, 99), P(6, 0, 999), P(7, 0, 999), P(3, 0, 999), P(4, 0, 999)};
  static const std::vector<Slot> kMessage = {P(13, 0, 999), P(1, 0, 20), P(2, 0, 15), P(3, -999, 999), P(4, -999, 999)};
  // Unlike kLinear, the targets come as X block, Y block, X dot, Y dot.
  static const std::vector<Slot> kWarp = {M(&cEdMove::nDist, 0, 64),           M(&cEdMove::nDistClone, -40, 40),
                                          M(&cEdMove::nTargetXBl, -640, 640),  M(&cEdMove::nTargetYBl, -640, 640),
                                          M(&cEdMove::nTargetXDot, -640, 640), M(&cEdMove::nTargetYDot, -640, 640)};
  static const std::vector<Slot> kSetTarget = {P(2, 0, 7), P(10, 0, 99), P(13, -999999, 999999)};
  static const std::vector<Slot> kStatusOp = {P(8, -999999, 999999), P(9, -999999, 999999)};
  static const std::vector<Slot> kVanish = {P(1, 0, 7)};
  static const std::vector<Slot> kGraphic = {P(1, 1, 119), P(2, -999, 999)};
  static const std::vector<Slot> kEffect = {P(2, 0, 511), P(3, 0, 511), P(4, -999, 999), P(5, -999, 999),
                                            P(6, 1, 1000)};
  static const std::vector<Slot> kPicture = {P(13, 0, 999),   P(2, 0, 511),    P(3, 0, 511),
                                             P(4, -999, 999), P(5, -999, 999), P(7, 1, 1000)};
  static const std::vector<Slot> kColour = {P(0, 0, 255), P(1, 0, 255), P(2, 0, 255), P(3, 0, 100)};
  static const std::vector<Slot> kBackground = {P(0, 1, 8)};
  switch (kind) {
    case kCmdLinearMove:
    case kCmdChargeMove:
      return kLinear;
    case kCmdHomingMove:
      return kHoming;
    case kCmdShot:
      return kShot;
    case kCmdSword:
      return kSword;
    case kCmdSummonBlock:
      return kSummonBlock;
    case kCmdSummonChara:
      return kSummonChara;
    case kCmdSummonItem:
      return kSummonItem;
    case kCmdStageClear:
      return kStageClear;
    case kCmdMessage:
      return kMessage;
    case kCmdWarp:
      return kWarp;
    case kCmdSetTarget:
      return kSetTarget;
    case kCmdStatusOp:
      return kStatusOp;
    case kCmdVanish:
      return kVanish;
    case kCmdChangeGraphic:
      return kGraphic;
    case kCmdRunEffect:
      return kEffect;
    case kCmdShowPicture:
      return kPicture;
    case kCmdScreenColour:
      return kColour;
    case kCmdChangeBackground:
      return kBackground;
    default:
      return kNone;
  }
}

// Clamps before the cast, so an out-of-range value saturates instead of wrapping:
// Narrow<std::int8_t>(300) gives 127 and Narrow<std::int8_t>(-300) gives -128.
template <class T>
T Narrow(long long v) {
  return static_cast<T>(std::clamp<long long>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The sub-record of the command for writing: a copy of its own when another
// command shares it.
template <class R>
R& Own(std::shared_ptr<R>& p) {
  // A command with no sub-record gets a default one. A record whose pointer is also held elsewhere
  // is replaced by a private copy, so other holders keep the old values.
  if (!p)
    p = std::make_shared<R>();
  else if (p.use_count() > 1)
    p = std::make_shared<R>(*p);
  return *p;
}

// Missing data reads as defaults. A parameter past the end of aParams reads 0, and an absent
// movement or shot record reads the field of a default-constructed record.
long long Read(const cEdCmd& c, const Slot& s) {
  switch (s.where) {
    case Where::kParam:
      return static_cast<std::size_t>(s.param) < c.aParams.size() ? c.aParams[static_cast<std::size_t>(s.param)] : 0;
    case Where::kMove:
      return c.move ? (*c.move).*s.move16 : cEdMove{}.*s.move16;
    case Where::kShot: {
      static const cEdShot kDefault;
      const cEdShot& sh = c.shot ? *c.shot : kDefault;
      if (s.shotFormParam >= 0) return sh.anFormParam[s.shotFormParam];
      if (s.shotMoveParam >= 0) return sh.anMoveParam[s.shotMoveParam];
      if (s.shot8) return sh.*s.shot8;
      if (s.shot16) return sh.*s.shot16;
      return sh.*s.shot32;
    }
  }
  // Reached only for a `where` outside the three enumerators.
  return 0;
}

void Write(cEdCmd& c, const Slot& s, long long v) {
  switch (s.where) {
    case Where::kParam:
      // A parameter index past the end of aParams is not stored.
      if (static_cast<std::size_t>(s.param) < c.aParams.size())
        c.aParams[static_cast<std::size_t>(s.param)] = Narrow<std::int32_t>(v);
      return;
    case Where::kMove:
      Own(c.move).*s.move16 = Narrow<std::int16_t>(v);
      return;
    case Where::kShot: {
      cEdShot& sh = Own(c.shot);
      if (s.shotFormParam >= 0)
        sh.anFormParam[s.shotFormParam] = Narrow<std::int16_t>(v);
      else if (s.shotMoveParam >= 0)
        sh.anMoveParam[s.shotMoveParam] = Narrow<std::int16_t>(v);
      else if (s.shot8)
        sh.*s.shot8 = Narrow<std::int8_t>(v);
      else if (s.shot16)
        sh.*s.shot16 = Narrow<std::int16_t>(v);
      else
        sh.*s.shot32 = Narrow<std::int32_t>(v);
      return;
    }
  }
}

}  // namespace

// Op codes: 0 sets v, 1 adds, 2 subtracts, 3 multiplies, 4 divides, 5 takes the remainder, and 6
// takes RoundPercent(x, v); any other code keeps x. Working in long long keeps sums and
// differences of two ints exact before the final clamp to lo..hi.
int ArrangeOperate(int x, int op, int v, int lo, int hi) {
  long long r = x;
  switch (op) {
    case 0:
      r = v;
      break;
    case 1:
      r = static_cast<long long>(x) + v;
      break;
    case 2:
      r = static_cast<long long>(x) - v;
      break;
    case 3: {
      // A product beyond the int range saturates: to the top when the signs
      // agree, to the bottom otherwise.
      long long p = static_cast<long long>(x) * v;
      // With lo -999999 and hi 999999, 100000 * 100000 exceeds INT_MAX with matching signs and so
      // becomes 999999.
      if (p > INT_MAX || p < INT_MIN) p = ((x < 0) == (v < 0)) ? hi : lo;
      r = p;
      break;
    }
    case 4:
      // A zero divisor keeps x. INT_MIN / -1 would overflow int, so it gives INT_MAX; other
      // quotients truncate toward zero, so -7 / 2 is -3.
      if (v != 0) r = (x == INT_MIN && v == -1) ? static_cast<long long>(INT_MAX) : x / v;
      break;
    case 5:
      // Any remainder by -1 is 0, and giving it directly avoids INT_MIN % -1, which is undefined
      // in C++. A zero divisor keeps x.
      if (v != 0) r = (v == -1) ? 0 : x % v;
      break;
    case 6:
      r = RoundPercent(x, v);
      break;
    default:
      break;
  }
  // Every result, including an x kept unchanged, is forced into lo..hi.
  return static_cast<int>(std::clamp<long long>(r, lo, hi));
}

// Gives 0 for a kind with no slots, since SlotsOf returns the empty list.
int ArrangeSlotCount(int charaKind) { return static_cast<int>(SlotsOf(charaKind).size()); }

bool ApplyArrangement(cEdCmd& cmd, const Arrangement& a, std::optional<int> v,
                      const std::function<bool(int)>& validPicture) {
  // Nothing is written, and false is returned, when the command's kind differs from the
  // arrangement's, no value is given, or the slot index is out of range.
  if (cmd.CharaKind() != a.nKind || !v) return false;
  const std::vector<Slot>& slots = SlotsOf(a.nKind);
  if (a.nSlot < 0 || a.nSlot >= static_cast<int>(slots.size())) return false;
  const Slot& s = slots[static_cast<std::size_t>(a.nSlot)];
  // Read yields long long; clamping keeps the conversion to int well defined.
  const int x = static_cast<int>(std::clamp<long long>(Read(cmd, s), INT_MIN, INT_MAX));
  int r = ArrangeOperate(x, a.nOp, *v, s.lo, s.hi);
  // For a graphic change whose first parameter is 4, a new picture number that validPicture
  // rejects is replaced by 1. Without a validPicture callback, no check is made.
  if (a.nKind == kCmdChangeGraphic && a.nSlot == 0 && !cmd.aParams.empty() && cmd.aParams[0] == 4 && validPicture &&
      !validPicture(r))
    r = 1;
  // The value written is already within the slot's range, so Narrow only matters where that range
  // is wider than the field.
  Write(cmd, s, r);
  return true;
}
