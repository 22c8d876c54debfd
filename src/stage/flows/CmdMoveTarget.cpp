// Moves that follow a target ("突撃移動", "誘導移動") and the move that keeps
// a character inside the screen ("画面外回避移動").
#include <algorithm>
#include <cmath>
#include <numbers>

#include "stage/flows/CmdMove.hpp"
#include "stage/flows/CmdMoveCommon.hpp"

namespace {

// The velocity of speed v from the character towards a point: straight at it
// for a character that moves vertically, else left or right (nothing when
// the horizontal move is locked).
MovePoint Towards(const cChara& c, const cEdMove& m, MovePoint to, double v) {
  MovePoint from = CentreOf(c);
  double dx = to.x - from.x, dy = to.y - from.y;
  if (!MovesVertically(c)) {
    if (m.bLockX) return {};
    return {dx > 0 ? v : dx < 0 ? -v : 0.0, 0.0};
  }
  double len = std::hypot(dx, dy);
  if (len == 0) return {};
  return {dx / len * v, dy / len * v};
}

// The target's centre plus the record's offsets (mirrored for a character
// that entered play facing right).
MovePoint AimPoint(const cChara& c, const cChara& target, const cEdMove& m) {
  MovePoint p = CentreOf(target);
  MovePoint off = TargetOffsets(m, c.bBaseRight);
  return {p.x + off.x, p.y + off.y};
}

}  // namespace

int MoveCharge(CmdCall& call) {
  if (!call.cmd.move || !call.run) return 0;
  const cEdMove& m = *call.cmd.move;
  cChara& c = call.self;
  MoveWork& w = call.run->move;
  BeginMove(call, true);
  if (!w.bStarted) {
    const cChara* t = LiveTarget(call.play, c, m.nTargetSlot);
    if (!t) return 0;
    MovePoint vel = Towards(c, m, AimPoint(c, *t, m), w.speed);
    if (int a = MoveAngle(c, m)) {
      double r = a * std::numbers::pi / 180, cs = std::cos(r), sn = std::sin(r);
      vel = {vel.x * cs - vel.y * sn, vel.x * sn + vel.y * cs};
    }
    w.vx = vel.x;
    w.vy = MovesVertically(c) ? vel.y : 0.0;
    w.nFacing = FacingOfVx(w.vx);
    w.bStarted = true;
  }
  ApplyMove(call, w.vx, w.vy, w.nFacing);
  return 0;
}

int MoveHoming(CmdCall& call) {
  if (!call.cmd.move || !call.run) return 0;
  const cEdMove& m = *call.cmd.move;
  cChara& c = call.self;
  cCmdRun& run = *call.run;
  MoveWork& w = run.move;
  if (BeginMove(call, false)) {
    long long lag = (m.nHoming + static_cast<long long>(m.nHomingClone) * c.nClone) * call.play.Settings().nSubSteps;
    w.nLag = lag > 0 ? static_cast<int>(std::min<long long>(lag, 1 << 30)) : 0;
  }
  const cChara* t = LiveTarget(call.play, c, m.nTargetSlot);
  if (!t) return 0;
  MovePoint p = AimPoint(c, *t, m);
  if (w.nLag <= 0) {
    w.aim = p;
  } else {
    // Points beyond the last one the move will reach are never steered at.
    if (w.path.size() <= static_cast<std::size_t>(run.nLeft / w.nLag) + 1) w.path.push_back(p);
    if (!w.bStarted || run.nStep % w.nLag == 0) {
      w.aim = w.path.front();
      w.path.pop_front();
    }
  }
  w.bStarted = true;
  MovePoint vel = Towards(c, m, w.aim, w.speed);
  ApplyMove(call, vel.x, vel.y, FacingOfVx(vel.x));
  return 0;
}

int MoveAvoidScreen(CmdCall& call) {
  if (!call.cmd.move || !call.run) return 0;
  const cEdMove& m = *call.cmd.move;
  cChara& c = call.self;
  const cPlay& play = call.play;
  BeginMove(call, true);
  const double v = call.run->move.speed;
  const int dir = ResolveDir(m.nDir, c.FacesRight(), InputDirAtStart(call), MovesVertically(c));
  const MovePoint u = UnitOf(dir);
  const bool left = u.x < 0, right = u.x > 0, up = u.y < 0, down = u.y > 0;
  // Each axis: the escape from the far and the near edge of the view. With
  // auto-scroll the edges widen by the scroll step and the escape rides on it,
  // while the view can still scroll.
  auto escape = [v](const PlayCamera& cam, double pos, double farEdge, bool towardsNear, bool towardsFar) {
    double step = 0.0, widen = 0.0;
    if (cam.bAuto) {
      if (cam.bClamped) return 0.0;
      step = cam.dStep;
      widen = std::abs(step);
    }
    double s = pos - cam.pos;
    if (s > farEdge - widen && towardsNear) return step - v;
    if (s < 32 + widen && towardsFar) return step + v;
    return 0.0;
  };
  double vx = escape(play.camX, c.left, 608, left, right);
  double vy = MovesVertically(c) ? escape(play.camY, c.top, 448, up, down) : 0.0;
  ApplyMove(call, vx, vy, FacingOfVx(vx));
  return 0;
}
