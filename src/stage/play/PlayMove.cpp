// Movement handed over by commands: the velocity or inertia push of a tick,
// the cells ahead of a character, and placing a character where a warp puts
// it.
#include <algorithm>
#include <cmath>

#include "stage/play/Play.hpp"

namespace {

// One axis of an inertial push: against the inertia it is braked; with it (or
// on no inertia) the axis does not slow down in this tick. The inertia stays
// within the maximum speed.
void PushInertia(double& inertia, bool& decelerate, double push, double brake, double maxSpeed) {
  if (inertia != 0.0 && push != 0.0 && (inertia > 0) != (push > 0))
    push *= brake;
  else if (push != 0.0)
    decelerate = false;
  inertia = std::clamp(inertia + push, -maxSpeed, maxSpeed);
}

}  // namespace

void cPlay::RequestMove(cChara& c, const MoveHandOver& m) {
  if (m.bForceFacing || (!c.rec.bFixedFacing && !m.bKeepFacing)) {
    if (m.nFacing == 1) c.rec.bFaceRight = 0;
    if (m.nFacing == 2) c.rec.bFaceRight = 1;
  }
  if (m.bInertial) {
    double cap = std::max(0.0, m.maxSpeed);
    PushInertia(c.inertiaX, c.bDecelX, m.vx, m.brake, cap);
    PushInertia(c.inertiaY, c.bDecelY, m.vy, m.brake, cap);
  } else {
    c.vx += m.vx;
    c.vy += m.vy;
  }
  c.moveCmdSpeed = m.cmdSpeed;
  c.bHoldDrawX = c.bHoldDrawY = false;
  if (!m.bKeepAnim) {
    c.bMovedByCmd = true;
    SetBasicAnim(c, c.Flying() ? kAnimFlyMove : kAnimMove);
  }
}

int cPlay::HitKindAt(const cChara& c, double x, double y) { return HitKind(map_.IndexAt(x, y), c.Force()); }

bool cPlay::PlaceAt(cChara& c, double left, double top) {
  const double w = c.Width(), h = c.Height();
  // Inside the map, without its margins.
  if (left < kMapMarginDots || top < kMapMarginDots || left + w > camX.dMapEnd || top + h > camY.dMapEnd)
    return false;
  // Clear of every cell the body covers.
  const int x0 = static_cast<int>(left) / 32, x1 = static_cast<int>(left + w - 1) / 32;
  const int y0 = static_cast<int>(top) / 32, y1 = static_cast<int>(top + h - 1) / 32;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (HitKind(map_.IndexOf(x, y), c.Force()) != kHitNone) return false;
  c.left = left;
  c.top = top;
  c.UpdateRects();
  if (!c.Flying()) c.vy = 0.0;
  if (c.bHero) {
    camX.Follow(c.left, c.bodyShape.w);
    camY.Follow(c.top, c.bodyShape.h);
  }
  return true;
}
