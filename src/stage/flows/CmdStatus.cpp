// "ステータスの操作" (statuses and variables) and "ステータスの操作2" (state
// flags of characters and the auto-scroll switches of the view).
#include <algorithm>
#include <climits>
#include <optional>

#include "flow/run/Arrange.hpp"
#include "flow/run/Compare.hpp"
#include "stage/flows/CmdObjects.hpp"
#include "stage/flows/Statuses.hpp"

namespace {

enum ValueSource { kConstant, kRandom, kFromStatus, kFromVariable };
enum HpBase { kHpPlain, kHpOfMaximum, kHpOfCurrent };
enum State { kStateVanish, kStateTransparent, kStateFixedFacing, kStateFlying, kStateInvincible, kStateSize,
             kStateScrollSync };

// Saturates instead of wrapping, so 3,000,000,000 becomes INT_MAX before it reaches
// ArrangeOperate.
int ToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// Operation `op` on x with v, clamped to the range.
int Operate(std::int64_t x, int op, std::int64_t v, StatusRange range) {
  return ArrangeOperate(ToInt(x), op, ToInt(v), range.lo, range.hi);
}

// p6 picks the operand: the constant p7, a random value between p8 and p9, a status read with p12,
// p13 and p11, or variable p11 of table p10. A missing variable or an unknown source gives
// nullopt, and callers then do nothing.
std::optional<std::int64_t> SourceValue(CmdCall& call) {
  const cEdCmd& cmd = call.cmd;
  switch (CmdParam(cmd, 6)) {
    case kConstant:
      return CmdParam(cmd, 7);
    case kRandom:
      return call.play.random.Between(CmdParam(cmd, 8), CmdParam(cmd, 9));
    case kFromStatus:
      return ReadStatus(call.play, call.self, CmdParam(cmd, 12), CmdParam(cmd, 13), CmdParam(cmd, 11));
    case kFromVariable: {
      const int* slot = VariableSlot(call.play, CmdParam(cmd, 10), CmdParam(cmd, 11));
      if (!slot) return std::nullopt;
      return *slot;
    }
    default:
      return std::nullopt;
  }
}

// HP or SP: the new value is worked out within 0..999999 and the
// difference goes through the character's change of that value.
void ChangeGaugeStatus(CmdCall& call, cChara& c, int status, std::int64_t v) {
  const cEdCmd& cmd = call.cmd;
  const bool hp = status == kStatHp;
  const int current = hp ? c.hp : c.sp;
  const int maximum = hp ? c.rec.nMaxHp : c.rec.nMaxSp;
  // p15 turns v into a percentage of the maximum or of the current value before the operation.
  switch (CmdParam(cmd, 15)) {
    case kHpOfMaximum:
      v = RoundPercent(maximum, v);
      break;
    case kHpOfCurrent:
      v = RoundPercent(current, v);
      break;
    default:
      break;
  }
  // Only the difference is passed to ChangeHp or added to SP, so the change goes through the same
  // path as other HP changes. p16 is passed as ChangeHp's last flag.
  const int difference = Operate(current, CmdParam(cmd, 5), v, {0, kVarMax}) - current;
  if (hp) {
    call.play.ChangeHp(c, difference, true, CmdParam(cmd, 16) != 0);
    // Only for characters other than the executing one: one that drops to 0 HP gets an HP check
    // requested.
    if (&c != &call.self && c.hp <= 0) call.play.bHpCheckRequest = true;
  } else {
    // SP stays within 0..maximum, and a negative maximum counts as 0.
    c.sp = std::clamp(c.sp + difference, 0, std::max(0, maximum));
  }
}

void ChangeCharaStatus(CmdCall& call, cChara& c, std::int64_t v) {
  const cEdCmd& cmd = call.cmd;
  const int status = CmdParam(cmd, 4);
  if (status == kStatHp || status == kStatSp) {
    ChangeGaugeStatus(call, c, status, v);
    return;
  }
  const int index = CmdParam(cmd, 2);
  std::optional<std::int64_t> x = ReadCharaStatus(c, status, index);
  if (!x) return;
  // With p14 set, v becomes a percentage of the status's current value.
  if (CmdParam(cmd, 14) != 0) v = RoundPercent(*x, v);
  StoreCharaStatus(c, status, index, Operate(*x, CmdParam(cmd, 5), v, CharaStatusRange(status)));
  // Lowering another character's maximum HP can leave its HP below 1, so an HP check is requested.
  if (status == kStatMaxHp && &c != &call.self && c.hp < 1) call.play.bHpCheckRequest = true;
}

}  // namespace

int CmdStatusOp(CmdCall& call) {
  const cEdCmd& cmd = call.cmd;
  std::optional<std::int64_t> v = SourceValue(call);
  if (!v) return 0;
  const int op = CmdParam(cmd, 5);
  const bool percent = CmdParam(cmd, 14) != 0;
  // p0 picks the target: 1 is a variable, 0 is a status, and any other value does nothing.
  if (CmdParam(cmd, 0) == 1) {
    int* slot = VariableSlot(call.play, CmdParam(cmd, 1), CmdParam(cmd, 2));
    if (!slot) return 0;
    if (percent) *v = RoundPercent(*v, *slot);
    *slot = Operate(*slot, op, *v, {kVarMin, kVarMax});
    return 0;
  }
  if (CmdParam(cmd, 0) != 0) return 0;
  const int obj = CmdParam(cmd, 3);
  // System statuses are read and stored through the play, each with its own range.
  if (obj == kObjSystem) {
    const int status = CmdParam(cmd, 4);
    std::optional<std::int64_t> x = ReadSystemStatus(call.play, status);
    if (!x) return 0;
    if (percent) *v = RoundPercent(*x, *v);
    StoreSystemStatus(call.play, status, Operate(*x, op, *v, SystemStatusRange(status)));
    return 0;
  }
  cChara* c = ObjectChara(call.play, call.self, obj);
  // With p17 set, characters whose nInvincible is nonzero are left unchanged.
  if (!c || (CmdParam(cmd, 17) != 0 && c->rec.nInvincible != 0)) return 0;
  ChangeCharaStatus(call, *c, *v);
  return 0;
}

int CmdStateOp(CmdCall& call) {
  const cEdCmd& cmd = call.cmd;
  cPlay& play = call.play;
  const int obj = CmdParam(cmd, 0), state = CmdParam(cmd, 1), value = CmdParam(cmd, 2);
  if (obj == kObjSystem) {
    // System states 0 and 1 switch the horizontal or vertical camera's auto-scroll, keeping its
    // speed; other states do nothing.
    if (state != 0 && state != 1) return 0;
    PlayCamera& cam = state == 0 ? play.camX : play.camY;
    cam.ChangeAutoScroll(value != 0, cam.nAutoSpeed, play.Settings().nSubSteps);
    return 0;
  }
  cChara* c = ObjectChara(play, call.self, obj);
  if (!c) return 0;
  cStageChara& r = c->rec;
  switch (state) {
    case kStateVanish:
      // Player-side characters get HP 0 and others are marked for removal; both are acted on
      // through the HP check.
      if (c->PlayerSide())
        c->hp = 0;
      else
        c->bRemove = true;
      // Also for the executing character itself: nothing else would make
      // its removal happen.
      play.bHpCheckRequest = true;
      break;
    case kStateTransparent:
      // Flag values are stored truncated to 8 bits.
      r.bTransparent = static_cast<std::int8_t>(value);
      break;
    case kStateFixedFacing:
      r.bFixedFacing = static_cast<std::int8_t>(value);
      break;
    case kStateFlying:
      // Flying is set only for player-side characters; p3 and p4 are passed as its two flags.
      if (c->PlayerSide()) play.SetFlying(*c, value, CmdParam(cmd, 3) != 0, CmdParam(cmd, 4) != 0);
      break;
    case kStateInvincible:
      r.nInvincible = static_cast<std::int8_t>(value);
      break;
    case kStateSize:
      play.ChangeSize(*c, value);
      break;
    case kStateScrollSync:
      r.bScrollSync = static_cast<std::int8_t>(value);
      break;
    default:
      break;
  }
  return 0;
}
