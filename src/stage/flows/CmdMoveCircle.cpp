// Moving on a circle ("円移動"): the velocity of each tick is the tangent of
// the arc at the phase, which advances by the angular speed.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "stage/flows/CmdMove.hpp"
#include "stage/flows/CmdMoveCommon.hpp"

namespace {

constexpr int kMaxRadiusHbl = 20;
constexpr double kRad = std::numbers::pi / 180;

}  // namespace

void PrepareCircle(const cPlay& play, const cChara& c, cCmdRun& run) {
  PrepareMoveBase(play, c, run);
  if (!run.pDef || !run.pDef->move) return;
  const cEdMove& m = *run.pDef->move;
  MoveWork& w = run.move;
  long long r = m.nHoming + static_cast<long long>(m.nHomingClone) * c.nClone;
  w.radius = std::clamp<long long>(r, 0, kMaxRadiusHbl) * 16.0;
  double a0 = m.nAngle + static_cast<double>(m.nAngleClone) * c.nClone;
  double a1 = m.nDist + static_cast<double>(m.nDistClone) * c.nClone;
  if (m.bMirrorX && c.bBaseRight) {
    a0 += 180;
    a1 += 180;
  }
  w.startAngle = a0;
  const double span = std::abs(a1 - a0);
  if (m.nSpeedMode == 1) {
    w.omega = w.speed;
    // No turning speed: the circle ends at once.
    double ticks = w.omega > 0 ? std::trunc(span / w.omega) : 0.0;
    run.nUseTicks = static_cast<int>(std::min(ticks, double(std::numeric_limits<int>::max())));
  } else {
    // A use time of 0 still runs one tick, which covers the whole span.
    w.omega = span / std::max(run.nUseTicks, 1);
  }
}

int MoveCircle(CmdCall& call) {
  if (!call.cmd.move || !call.run) return 0;
  const cEdMove& m = *call.cmd.move;
  cChara& c = call.self;
  MoveWork& w = call.run->move;
  if (call.run->nStep == 0 || !w.bStarted) {
    w.phase = w.startAngle;
    w.bStarted = true;
  }
  bool clockwise = m.nDir == 0;
  if (m.nDir == 2) clockwise = !c.FacesRight();
  if (m.nDir == 3) clockwise = c.FacesRight();
  const double k = w.radius * w.omega * kRad;
  const double t = w.phase * kRad;
  double vx = m.bLockX ? 0.0 : -k * std::cos(t);
  double vy = 0.0;
  if (MovesVertically(c) && !m.bLockY) vy = -k * std::cos(t + (clockwise ? 270 : 90) * kRad);
  w.phase = std::fmod(w.phase + w.omega, 360.0);
  ApplyMove(call, vx, vy, kFaceNone);
  return 0;
}
