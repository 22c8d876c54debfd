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

// The arc of the record: its start angle and its span, in degrees.
struct ArcSpan {
  double start = 0.0, span = 0.0;
};

ArcSpan Arc(const cChara& c, const cEdMove& m) {
  double a0 = m.nAngle + static_cast<double>(m.nAngleClone) * c.nClone;
  double a1 = m.nDist + static_cast<double>(m.nDistClone) * c.nClone;
  if (m.bMirrorX && c.bBaseRight) {
    a0 += 180;
    a1 += 180;
  }
  return {a0, std::abs(a1 - a0)};
}

}  // namespace

void PrepareCircle(const cPlay& play, const cChara& c, cCmdRun& run) {
  if (!run.pDef || !run.pDef->move || run.pDef->move->nSpeedMode != 1) return;
  // The speed mode lasts as long as the arc takes; no turning speed ends at once.
  const double omega = MoveSpeed(play, c, *run.pDef->move);
  double ticks = omega > 0 ? std::trunc(Arc(c, *run.pDef->move).span / omega) : 0.0;
  run.nUseTicks = static_cast<int>(std::min(ticks, double(std::numeric_limits<int>::max())));
}

int MoveCircle(CmdCall& call) {
  if (!call.cmd.move || !call.run) return 0;
  const cEdMove& m = *call.cmd.move;
  cChara& c = call.self;
  MoveWork& w = call.run->move;
  if (BeginMove(call, false)) {
    long long r = m.nHoming + static_cast<long long>(m.nHomingClone) * c.nClone;
    w.radius = std::clamp<long long>(r, 0, kMaxRadiusHbl) * 16.0;
    const ArcSpan arc = Arc(c, m);
    w.phase = arc.start;
    // A use time of 0 still runs one tick, which covers the whole arc.
    w.omega = m.nSpeedMode == 1 ? w.speed : arc.span / std::max(call.run->nUseTicks, 1);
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
