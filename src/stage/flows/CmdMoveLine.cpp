// Straight moves ("直線移動"), the ground patrol that turns back at walls and
// ledges ("地上折り返し移動"), and stopping ("移動の無効化").
#include <algorithm>
#include <cmath>
#include <limits>

#include "stage/flows/CmdMove.hpp"
#include "stage/flows/CmdMoveCommon.hpp"

void PrepareMoveSpeed(const cPlay& play, const cChara& c, cCmdRun& run) {
  if (!run.pDef || !run.pDef->move || run.pDef->move->nSpeedMode != 2) return;
  // The speed-and-distance mode lasts as long as the distance takes; a
  // speed of 0 would never arrive: the move ends at once.
  const cEdMove& m = *run.pDef->move;
  const double v = MoveSpeed(play, c, m);
  double ticks = v != 0.0 ? std::trunc(MoveDistance(c, m) / v) : 0.0;
  run.nUseTicks = ticks > 0 ? static_cast<int>(std::min(ticks, double(std::numeric_limits<int>::max()))) : 0;
}

namespace {

// The target point of a move to a point, as the distance from the character.
MovePoint DistanceToTarget(const cPlay& play, const cChara& c, const cEdMove& m) {
  // Offsets from the placement or the current position turn with a character
  // that entered play facing right; map and screen points stay where they are.
  MovePoint off = TargetOffsets(m, c.bBaseRight && m.nCoord <= 1);
  const double cellLeft = c.left - c.bodyShape.dx, cellTop = c.top - c.bodyShape.dy;
  switch (m.nCoord) {
    case 0: return {c.homeLeft + off.x - c.left, c.homeTop + off.y - c.top};
    case 2: return {kMapMarginDots + off.x - cellLeft, kMapMarginDots + off.y - cellTop};
    case 3: return {play.camX.pos + off.x - cellLeft, play.camY.pos + off.y - cellTop};
    default: return off;
  }
}

void StartLinear(CmdCall& call, const cEdMove& m, MoveWork& w) {
  cChara& c = call.self;
  const bool vertical = MovesVertically(c);
  const double v = w.speed;
  if (m.nMode == 0) {
    int dir = ResolveDir(m.nDir, c.FacesRight(), InputDirNow(call.play, c), vertical);
    int a = MoveAngle(c, m);
    MovePoint vel = a == 0 ? MovePoint{UnitOf(dir).x * v, UnitOf(dir).y * v} : AngleVelocity(dir, a, v);
    w.vx = vel.x;
    w.vy = vel.y;
    w.nFacing = FacingOf(dir);
  } else {
    MovePoint d = DistanceToTarget(call.play, c, m);
    if (!m.bUseX) d.x = 0;
    if (!m.bUseY) d.y = 0;
    double len = std::hypot(d.x, d.y);
    w.vx = len > 0 ? d.x / len * v : 0.0;
    w.vy = len > 0 ? d.y / len * v : 0.0;
    if (m.bCountArrival) w.arriveX = w.arriveY = v > 0 ? len / v : std::numeric_limits<double>::infinity();
    w.nFacing = FacingOfVx(w.vx);
  }
  if (!vertical) w.vy = 0;
  w.bStarted = true;
}

}  // namespace

int MoveLinear(CmdCall& call) {
  if (!call.cmd.move || !call.run) return 0;
  const cEdMove& m = *call.cmd.move;
  cChara& c = call.self;
  MoveWork& w = call.run->move;
  if (BeginMove(call, true)) {
    StartLinear(call, m, w);
  } else if (m.bTurnWithFacing && m.nMode == 0 && c.rec.bFixedFacing && c.FacesRight() != w.bLastRight) {
    w.vx = -w.vx;
    w.vy = -w.vy;
  }
  if (m.nMode == 1 && m.bCountArrival && m.bStopOnArrival) {
    if (w.arriveX < 1) w.vx = 0;
    if (w.arriveY < 1) w.vy = 0;
    w.arriveX -= 1;
    w.arriveY -= 1;
  }
  ApplyMove(call, m.bLockX ? 0.0 : w.vx, m.bLockY ? 0.0 : w.vy, w.nFacing);
  w.bLastRight = c.FacesRight();
  return 0;
}

int MoveGroundTurn(CmdCall& call) {
  cChara& c = call.self;
  if (!call.cmd.move || !call.run || MovesVertically(c)) return 0;
  cPlay& play = call.play;
  BeginMove(call, true);
  const double v = call.run->move.speed;
  const bool right = c.FacesRight();
  int facing = right ? kFaceRight : kFaceLeft;
  if (c.inertiaX == 0.0) {
    if (const cChara* carrier = c.bRiding ? play.FindChara(c.nRideTarget) : nullptr) {
      // On a carrier's back the map below does not count: keep to its middle.
      double mid = CentreOf(*carrier).x, own = CentreOf(c).x;
      if (mid != own) facing = mid > own ? kFaceRight : kFaceLeft;
    } else {
      // One dot ahead of the front edge: a wall at the feet, or no ground below them.
      double ahead = right ? c.right + 1 : c.left - 1;
      bool wall = play.HitKindAt(c, ahead, c.bottom) != kHitNone;
      bool ledge = play.HitKindAt(c, ahead, c.bottom + 1) == kHitNone;
      if (wall || ledge) facing = right ? kFaceLeft : kFaceRight;
    }
  }
  ApplyMove(call, right ? v : -v, 0.0, facing, true);
  return 0;
}

int CancelMove(CmdCall& call) {
  cChara& c = call.self;
  c.vx = c.vy = c.inertiaX = c.inertiaY = c.forcedVx = c.forcedVy = 0.0;
  c.bStopped = true;
  return 0;
}
