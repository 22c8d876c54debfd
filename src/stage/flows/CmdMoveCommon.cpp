// Direction codes, vectors, speeds and the velocity hand-over shared by the
// movement commands.
#include "stage/flows/CmdMoveCommon.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Each component of a unit diagonal, so a diagonal has length 1 like the straight directions:
// 0.7071² + 0.7071² = 1.
constexpr double kDiag = std::numbers::sqrt2 / 2;

}  // namespace

int DirOfPadBits(unsigned bits) {
  // Only the low four bits count: 1 left, 2 right, 4 up, 8 down. Any other mix, such as 3 (left
  // and right) or 7, gives no direction.
  switch (bits & 0xF) {
    case 1: return kDirLeft;
    case 2: return kDirRight;
    case 4: return kDirUp;
    case 8: return kDirDown;
    case 5: return kDirUpLeft;
    case 9: return kDirDownLeft;
    case 6: return kDirUpRight;
    case 10: return kDirDownRight;
    default: return kDirNone;
  }
}

int DirOfStartState(int state) {
  // The direction bits each of the ten direction states tests.
  static constexpr unsigned kBits[] = {0, 1, 2, 4, 8, 5, 9, 6, 10, 0};
  // States 0 and 9 map to bits 0, so they also give no direction.
  if (state < 0 || state > 9) return kDirNone;
  return DirOfPadBits(kBits[state]);
}

// Front and back codes follow the facing, and so do their Y forms, with front being down when
// facing right. Code 12 passes the controller's code through, kDirNone included. Any other code
// outside 2..11 gives kDirNone.
int ResolveDir(int code, bool faceRight, int input, bool vertical) {
  switch (code) {
    case kDirFront: return faceRight ? kDirRight : kDirLeft;
    case kDirBack: return faceRight ? kDirLeft : kDirRight;
    case kDirFrontY: return faceRight ? kDirDown : kDirUp;
    case kDirBackY: return faceRight ? kDirUp : kDirDown;
    case kDirInput:
      if (!vertical && (input == kDirUpLeft || input == kDirDownLeft)) return kDirLeft;
      if (!vertical && (input == kDirUpRight || input == kDirDownRight)) return kDirRight;
      return input;
    default: return code >= kDirLeft && code <= kDirDownRight ? code : kDirNone;
  }
}

MovePoint UnitOf(int dir) {
  switch (dir) {
    case kDirLeft: return {-1, 0};
    case kDirRight: return {1, 0};
    case kDirUp: return {0, -1};
    case kDirDown: return {0, 1};
    case kDirUpLeft: return {-kDiag, -kDiag};
    case kDirDownLeft: return {-kDiag, kDiag};
    case kDirUpRight: return {kDiag, -kDiag};
    case kDirDownRight: return {kDiag, kDiag};
    default: return {};
  }
}

MovePoint AngleVelocity(int dir, double angle, double v) {
  double base = 0;
  switch (dir) {
    case kDirLeft: base = 0; break;
    case kDirRight: base = 180; break;
    case kDirUp: base = 90; break;
    case kDirDown: base = 270; break;
    case kDirUpLeft: base = 45; break;
    case kDirDownLeft: base = 315; break;
    case kDirUpRight: base = 135; break;
    case kDirDownRight: base = 225; break;
    default: return {};
  }
  // For example, kDirRight (base 180) at angle 0 gives cos = -1, so the velocity is (v, 0). kDirUp
  // (base 90) gives (0, -v), which is upwards.
  double t = (angle + base) * std::numbers::pi / 180;
  return {-v * std::cos(t), -v * std::sin(t)};
}

int FacingOf(int dir) {
  switch (dir) {
    case kDirLeft:
    case kDirUpLeft:
    case kDirDownLeft: return kFaceLeft;
    case kDirRight:
    case kDirUpRight:
    case kDirDownRight: return kFaceRight;
    default: return kFaceNone;
  }
}

int FacingOfVx(double vx) { return vx < 0 ? kFaceLeft : vx > 0 ? kFaceRight : kFaceNone; }

MovePoint CentreOf(const cChara& c) { return {c.left + c.Width() / 2, c.top + c.Height() / 2}; }

const cChara* LiveTarget(const cPlay& play, const cChara& c, int slot) {
  if (slot < 0 || slot >= kTargetSlots) return nullptr;
  const cChara* t = play.FindChara(c.targets[static_cast<std::size_t>(slot)]);
  if (!t || t->bRemoved || t->bDying) return nullptr;
  return t;
}

int InputDirNow(const cPlay& play, const cChara& c) {
  // Only the hero has a controller.
  return c.bHero ? DirOfPadBits(play.Pad().wDir) : kDirNone;
}

int InputDirAtStart(const CmdCall& call) {
  return call.flow && call.self.bHero ? DirOfStartState(call.flow->nStartDir) : kDirNone;
}

double MoveSpeed(const cPlay& play, const cChara& c, const cEdMove& m) {
  // For example, speed 30 with no clone value and 2 sub-steps gives 30 × 0.1 / 2 = 1.5 dots per
  // tick.
  return (m.nSpeed + static_cast<double>(m.nSpeedClone) * c.nClone) * 0.1 / play.Settings().nSubSteps;
}

int MoveAngle(const cChara& c, const cEdMove& m) {
  // The product is widened to long long so that a large clone count cannot overflow int.
  long long a = m.nAngle + static_cast<long long>(m.nAngleClone) * c.nClone;
  if (m.bAngleRel && c.bBaseRight) a = 360 - a;
  // In C++ the % operator keeps the sign, so -30 % 360 is -30, and the next line lifts it to 330.
  a %= 360;
  return static_cast<int>(a < 0 ? a + 360 : a);
}

MovePoint TargetOffsets(const cEdMove& m, bool mirrored) {
  // Block offsets count 32 dots each: 2 blocks plus 5 dots gives 69 dots.
  MovePoint p{m.nTargetXBl * 32.0 + m.nTargetXDot, m.nTargetYBl * 32.0 + m.nTargetYDot};
  if (mirrored && m.bMirrorX) p.x = -p.x;
  if (mirrored && m.bMirrorY) p.y = -p.y;
  return p;
}

void ApplyMove(CmdCall& call, double vx, double vy, int facing, bool forceFacing) {
  // The command must have a movement record, because it is dereferenced here without a check.
  const cEdMove& m = *call.cmd.move;
  MoveHandOver h;
  h.vx = vx;
  h.vy = vy;
  h.nFacing = facing;
  h.bForceFacing = forceFacing;
  h.bKeepFacing = m.bKeepFacing != 0;
  h.bInertial = m.bInertia != 0;
  h.brake = m.dBrake;
  // Without a run, the max speed is passed on as 0.
  h.maxSpeed = call.run ? call.run->move.maxSpeed : 0.0;
  h.bKeepAnim = m.bAnimate != 0;
  h.cmdSpeed = MoveSpeed(call.play, call.self, m);
  call.play.RequestMove(call.self, h);
}

double MoveDistance(const cChara& c, const cEdMove& m) {
  double dist = m.nDist + static_cast<double>(m.nDistClone) * c.nClone;
  // Unless the distance is in dots, it counts in 16-dot units: 3 gives 48 dots.
  return m.bDistDot ? dist : dist * 16;
}

bool BeginMove(CmdCall& call, bool speedRules) {
  // BeginMove is true only on step 0, so the reset below happens once for each start of the
  // command.
  if (!call.run || call.run->nStep != 0 || !call.cmd.move) return false;
  const cEdMove& m = *call.cmd.move;
  MoveWork& w = call.run->move;
  // This clears everything a previous start left behind, including phase, path and started flags.
  w = MoveWork{};
  w.speed = MoveSpeed(call.play, call.self, m);
  // The time-and-distance mode covers the distance in the use time; a use
  // time of 0 still runs one tick, which covers all of it.
  if (speedRules && m.nSpeedMode == 1) w.speed = MoveDistance(call.self, m) / std::max(call.run->nUseTicks, 1);
  // The cap uses the same scaling as MoveSpeed: a tenth of the record's value, split over the
  // sub-steps.
  w.maxSpeed = m.nMaxSpeed * 0.1 / call.play.Settings().nSubSteps;
  return true;
}
