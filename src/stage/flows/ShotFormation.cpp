/*
 * Computes where each object of one formation firing starts and the velocity it starts with.
 * FormationShots picks one of six layouts by nFormation and returns an empty list when n is not
 * above 0. Each layout reads the shooter and object rectangles through a Geo built once per call.
 * Geo also holds the shot speed, which an aim that allows for the auto-scroll may replace. Angles
 * are in degrees, 0 pointing left and 90 up, and Turned turns a speed and angle into a velocity.
 * The clone offsets are added to every shot last.
 */
#include "stage/flows/ShotFormation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// kK is cos 45°, which scales diagonal distances and speeds; kDeg turns degrees into radians for
// std::cos and std::sin.
constexpr double kK = std::numbers::sqrt2 / 2;
constexpr double kDeg = std::numbers::pi / 180.0;

// Truncated toward zero, as products become positions and steps.
double Tr(double v) { return std::trunc(v); }

// Gives the same heading that DirVelocity gives for a code: 3 right (180), 6 up (90), 7 down
// (270), and 8..11 the 45-degree steps between them. Code 2 and any unknown code give 0, which is
// left.
double BaseAngle(int d) {
  switch (d) {
    case 3:
      return 180;
    case 6:
      return 90;
    case 7:
      return 270;
    case 8:
      return 45;
    case 9:
      return 315;
    case 10:
      return 135;
    case 11:
      return 225;
    default:
      return 0;
  }
}

// Negating cos and sin makes theta 0 give (-s, 0) and theta 90 give (0, -s), so positive y points
// down the screen.
FormationShot Turned(double x, double y, double s, double theta) {
  return {x, y, -s * std::cos(theta * kDeg), -s * std::sin(theta * kDeg)};
}

// The velocity of a direction code.
std::pair<double, double> DirVelocity(int d, double s) {
  // Diagonal codes split s over both axes, so s 4 gives about 2.83 on each; unknown codes give a
  // shot that stands still.
  const double q = s * kK;
  switch (d) {
    case 2:
      return {-s, 0};
    case 3:
      return {s, 0};
    case 6:
      return {0, -s};
    case 7:
      return {0, s};
    case 8:
      return {-q, -q};
    case 9:
      return {-q, q};
    case 10:
      return {q, -q};
    case 11:
      return {q, q};
    default:
      return {0, 0};
  }
}

// R and B are inclusive edges: L 100 with W 32 gives R 131. All sizes are ints, so halves such as
// W / 2 and w / 2 truncate before they reach a double.
struct Geo {
  const FormationInput& in;
  int L, T, W, H, R, B, w, h;
  // The speed of the shots: the command's, or the one an aim that allows for
  // the auto-scroll gives.
  mutable double speed;
  explicit Geo(const FormationInput& f)
      : in(f), L(f.L), T(f.T), W(f.W), H(f.H), R(f.L + f.W - 1), B(f.T + f.H - 1), w(f.w), h(f.h), speed(f.speed) {}

  // The aim angle from the point (px, py); with the auto-scroll allowed for,
  // the angle and speed of the view-relative course plus the scroll.
  double Aim(double px, double py) const {
    const double theta = AimAngle(px, py, in.aim, in.bFacesRight);
    // Without a target, or with no scroll, the plain aim angle is used and speed keeps the
    // command's value.
    if (!in.aim || (in.scrollX == 0 && in.scrollY == 0)) return theta;
    // Works in one sub-step: speed / n is one sub-step's move, the scroll is added to it, and the
    // resulting length times n becomes the new speed. With speed 4, n 2, theta 0 the move is (-2,
    // 0); a scroll of (1, 0) makes it (-1, 0), so speed becomes 2 and the angle atan2(0, 1) = 0.
    const int n = std::max(1, in.nSubSteps);
    const FormationShot u = Turned(0, 0, in.speed / n, theta);
    const double vx = u.vx + in.scrollX, vy = u.vy + in.scrollY;
    speed = std::hypot(vx, vy) * n;
    // A zero course gives atan2 no direction, so the plain angle is kept. Aim writes the shared
    // speed, so it must run before the shots read g.speed.
    return speed == 0 ? theta : std::round(std::atan2(-vy, -vx) / kDeg);
  }

  // Where a single shot leaves the shooter for direction d.
  std::pair<double, double> Side(int d) const {
    // Straight codes put the shot just outside the matching edge, centred on the other axis. With
    // L 0, W 32, w 16, midX is 8 and code 3 gives x = R + 1 = 32. Diagonal codes offset from the
    // middle by kK times truncated half sizes.
    const double midX = L + W / 2 - w / 2, midY = T + H / 2 - h / 2;
    const double diagX8 = midX + Tr(kK * (1 - W / 2 - w / 2)), diagX10 = midX + Tr(kK * (R + 1 - L - W / 2 + w / 2));
    const double diagY8 = midY - Tr(kK * (H / 2 + h / 2)), diagY9 = midY + Tr(kK * (B + 1 - T - H / 2 + h / 2));
    switch (d) {
      case 2:
        return {L + 1 - w, midY};
      case 3:
        return {R + 1, midY};
      case 6:
        return {midX, T - h};
      case 7:
        return {midX, B + 1};
      case 8:
        return {diagX8, diagY8};
      case 9:
        return {diagX8, diagY9};
      case 10:
        return {diagX10, diagY8};
      case 11:
        return {diagX10, diagY9};
      default:
        return {midX, midY};
    }
  }

  // The launch point turned to theta.
  std::pair<double, double> TurnedPoint(double theta) const {
    // Rotates the reach pair (b, a) about the shooter's centre by theta + 225 degrees and
    // truncates, giving the object's top-left. At theta 0 both sin and cos of 225° are -kK, so x
    // moves left of the centre.
    const double a = kK * (B + 1 - T - H / 2 + h / 2), b = kK * (R + 1 - L - W / 2 + w / 2);
    const double phi = (theta + 225) * kDeg;
    return {Tr(L + W / 2 + a * std::sin(phi) + b * std::cos(phi) - w / 2),
            Tr(T + H / 2 + b * std::sin(phi) - a * std::cos(phi) - h / 2)};
  }

  // Aims from the object's centre rather than from its top-left corner.
  double AimFrom(double x, double y) const { return Aim(x + w / 2, y + h / 2); }
  // Shots take their velocity from an angle only when a clone angle is set or they are aimed;
  // otherwise the fixed DirVelocity is used.
  bool Turns() const { return in.angle != 0 || in.bAimed; }
};

// Lays n shots in a line across the firing direction, each gap (p1 * 16 dots) plus the object size
// apart, centred on the launch point.
void RowA(const Geo& g, std::vector<FormationShot>& out) {
  const FormationInput& in = g.in;
  const int n = in.n, d = in.dir;
  const double gap = in.p1 * 16.0, w = g.w, h = g.h;
  // With a turned launch, the row is laid perpendicular to theta around the turned point.
  if (g.Turns() && in.bTurnLaunch) {
    const double cx = g.L + g.W / 2 + in.offX, cy = g.T + g.H / 2 + in.offY;
    double theta = (in.bAimed ? g.Aim(cx, cy) : BaseAngle(d)) + in.angle;
    auto q = g.TurnedPoint(theta);
    // Aimed shots aim again from the turned point, since the launch point has moved.
    if (in.bAimed) theta = g.AimFrom(q.first, q.second) + in.angle;
    const double S = std::sin(theta * kDeg), C = std::cos(theta * kDeg);
    const double spanX = (n - 1) * (gap / 2 + w / 2), spanY = (n - 1) * (gap / 2 + h / 2);
    // At theta 90, S is 1 and C is about 0, so sign is 1: stepX is gap + w and stepY is 0, giving
    // a horizontal row for an upward shot. sign flips the row's sense when sin and cos differ in
    // sign.
    const bool same = (S >= 0) == (C >= 0);
    const double sign = same ? 1 : -1;
    const double x0 = q.first - sign * Tr(S * spanX), y0 = q.second + sign * Tr(C * spanY);
    const double stepX = sign * Tr(S * (gap + w)), stepY = -sign * Tr(C * (gap + h));
    for (int j = 0; j < n; ++j) out.push_back(Turned(x0 + j * stepX, y0 + j * stepY, g.speed, theta));
    return;
  }
  auto p = g.Side(d);
  double x0 = p.first, y0 = p.second, stepX = 0, stepY = 0;
  switch (d) {
    case 2:
    case 3:
      // Horizontal codes stack the row vertically: n 3, h 16 and gap 0 put shots at midY - 16,
      // midY and midY + 16.
      y0 = p.second - (n - 1) * (gap / 2 + h / 2);
      stepY = h + gap;
      break;
    case 6:
    case 7:
      x0 = p.first - (n - 1) * (gap / 2 + w / 2);
      stepX = w + gap;
      break;
    default: {
      // Codes 8 and 11 take sign +1, so stepX is positive and stepY is negative. For code 8, which
      // heads up-left, the row then runs up-right, across the diagonal.
      const double sign = (d == 8 || d == 11) ? 1 : -1;
      x0 = p.first - Tr(kK * (n - 1) * (gap / 2 + w / 2));
      y0 = p.second + sign * Tr(kK * (n - 1) * (gap / 2 + h / 2));
      stepX = Tr(kK * (gap + w));
      stepY = -sign * Tr(kK * (gap + h));
    }
  }
  // The angle is taken once from the first shot's place, so every shot of the row flies parallel.
  const double theta = (in.bAimed ? g.AimFrom(x0 + in.offX, y0 + in.offY) : BaseAngle(d)) + in.angle;
  const auto v = DirVelocity(d, g.speed);
  for (int j = 0; j < n; ++j) {
    const double x = x0 + j * stepX, y = y0 + j * stepY;
    out.push_back(g.Turns() ? Turned(x, y, g.speed, theta) : FormationShot{x, y, v.first, v.second});
  }
}

// Stacks n shots upward from the shooter's bottom edge, each h + gap above the last. They sit
// beside the left edge, or beside the right edge for codes 3, 10 and 11, and for codes 6 and 7
// when the shooter faces right.
void StackB(const Geo& g, std::vector<FormationShot>& out) {
  const FormationInput& in = g.in;
  const int d = in.dir;
  const double gap = in.p1 * 16.0;
  double x0 = g.L + 1 - g.w;
  if (d == 3 || d == 10 || d == 11 || ((d == 6 || d == 7) && in.bFacesRight)) x0 = g.R + 1;
  const double y0 = g.B + 1 - g.h;
  const double theta = (in.bAimed ? g.AimFrom(x0 + in.offX, y0 + in.offY) : BaseAngle(d)) + in.angle;
  const auto v = DirVelocity(d, g.speed);
  for (int j = 0; j < in.n; ++j) {
    const double y = y0 - j * (g.h + gap);
    out.push_back(g.Turns() ? Turned(x0, y, g.speed, theta) : FormationShot{x0, y, v.first, v.second});
  }
}

// Fires n shots from one point, p1 degrees apart and centred on the angle c.
void Fan(const Geo& g, std::vector<FormationShot>& out) {
  const FormationInput& in = g.in;
  std::pair<double, double> p = g.Side(in.dir);
  if (in.bTurnLaunch && g.Turns()) {
    const double cx = g.L + g.W / 2 + in.offX, cy = g.T + g.H / 2 + in.offY;
    p = g.TurnedPoint((in.bAimed ? g.Aim(cx, cy) : BaseAngle(in.dir)) + in.angle);
  }
  const double c = (in.bAimed ? g.AimFrom(p.first + in.offX, p.second + in.offY) : BaseAngle(in.dir)) + in.angle;
  // m is half the spread in steps. n 3 gives 1, so the angles are c - p1, c and c + p1; n 4 gives
  // 1.5.
  const double m = in.n % 2 ? in.n / 2 : in.n / 2 - 0.5;
  for (int j = 0; j < in.n; ++j) out.push_back(Turned(p.first, p.second, g.speed, c - in.p1 * m + in.p1 * j));
}

// Works in view dots on a 640 x 480 view and adds the view's top-left at the end. Lines start at
// the view edge that lies behind the direction, lined up with the reference object, and step
// further back against the direction. Speed is the command's own.
void Thunder(const Geo& g, std::vector<FormationShot>& out) {
  const FormationInput& in = g.in;
  const auto& r = *in.ref;
  const int d = in.dir, w = g.w, h = g.h;
  const double l = r[0] - in.viewX, t = r[1] - in.viewY;
  const int ow = r[2], oh = r[3];
  const double gap = in.bLinesWithoutGaps ? 0.0 : in.p1 * 16.0;
  // The way back out of the screen, against the direction.
  const auto back = DirVelocity(d, 1.0);
  // bx and by are signs pointing back against the direction. For code 7, which heads down, by is
  // -1, so y starts at 0 and each step moves up.
  const double bx = back.first > 0 ? -1 : back.first < 0 ? 1 : 0, by = back.second > 0 ? -1 : back.second < 0 ? 1 : 0;
  double x = 0, y = 0;
  switch (d) {
    case 2:
      x = 640 - w, y = t + oh / 2 - h / 2;
      break;
    case 3:
      x = 0, y = t + oh / 2 - h / 2;
      break;
    case 6:
      x = l + ow / 2 - w / 2, y = 480 - h;
      break;
    case 7:
      x = l + ow / 2 - w / 2, y = 0;
      break;
    default: {
      // Along the 45-degree line from the centre to the first edge it meets.
      const double cx = l + ow / 2, cy = t + oh / 2;
      // toX and toY are the distances from the reference centre to the back edge on each axis; the
      // shorter one is how far the 45-degree line runs.
      const double toX = bx > 0 ? 640 - cx : cx, toY = by > 0 ? 480 - cy : cy;
      const double run = std::min(toX, toY);
      x = cx + bx * run - w / 2;
      y = cy + by * run - h / 2;
      // The edge that is reached is snapped to exactly so the object lies inside it; on a tie both
      // axes snap.
      if (toX <= toY) x = bx > 0 ? 640 - w : 0;
      if (toY <= toX) y = by > 0 ? 480 - h : 0;
    }
  }
  const bool diag = bx != 0 && by != 0;
  const double f = diag ? kK : 1.0;
  const double stepX = bx * Tr(f * (w + gap)), stepY = by * Tr(f * (h + gap));
  // Lines side by side, across the direction, centred on the first.
  const int lines = std::max(1, in.p2);
  const double apart = in.p3 * 16.0;
  const double shift = (lines - 1) / 2 * apart + (lines % 2 == 0 ? apart / 2 : 0);
  // The across direction is perpendicular to the back direction: (-by, bx) scaled by kK for a
  // diagonal, or the other axis for a straight code.
  const double acrossX = diag ? -by * kK : (by != 0 ? 1 : 0), acrossY = diag ? bx * kK : (bx != 0 ? 1 : 0);
  const auto v = DirVelocity(d, in.speed);
  for (int line = 0; line < lines; ++line) {
    const double ax = Tr(acrossX * (line * apart - shift)), ay = Tr(acrossY * (line * apart - shift));
    for (int j = 0; j < in.n; ++j) {
      const double sx = in.viewX + x + ax + j * stepX, sy = in.viewY + y + ay + j * stepY;
      // Only a clone angle turns these shots; aiming plays no part here.
      out.push_back(in.angle != 0 ? Turned(sx, sy, in.speed, BaseAngle(d) + in.angle)
                                  : FormationShot{sx, sy, v.first, v.second});
    }
  }
}

// Spreads n shots evenly over the full circle from the shooter's centre, starting at the
// direction's angle: n 4 gives 90-degree steps.
void Burst(const Geo& g, std::vector<FormationShot>& out) {
  const FormationInput& in = g.in;
  const double x = g.L + g.W / 2 - g.w / 2, y = g.T + g.H / 2 - g.h / 2;
  for (int j = 0; j < in.n; ++j) out.push_back(Turned(x, y, in.speed, BaseAngle(in.dir) + in.angle + j * 360.0 / in.n));
}

// Places n shots on a circle of radius p1 * 16 dots around the reference object's centre. Through
// Turned, a shot at phi moves along (-cos, -sin), so a positive speed heads toward the centre.
void Ring(const Geo& g, std::vector<FormationShot>& out) {
  const FormationInput& in = g.in;
  const auto& r = *in.ref;
  const double cx = r[0] + r[2] / 2 - g.w / 2, cy = r[1] + r[3] / 2 - g.h / 2;
  const double radius = in.p1 * 16.0;
  for (int j = 0; j < in.n; ++j) {
    const double phi = BaseAngle(in.dir) + in.angle + j * 360.0 / in.n;
    // Adding 0.5 before the int cast rounds non-negative offsets: radius 32 at phi 45 gives 22.63
    // + 0.5, which becomes 23.
    const double x = cx + static_cast<int>(radius * std::cos(phi * kDeg) + 0.5);
    const double y = cy + static_cast<int>(radius * std::sin(phi * kDeg) + 0.5);
    out.push_back(Turned(x, y, in.speed, phi));
  }
}

}  // namespace

// Adding 180 matches Turned's convention: a target straight to the right gives atan2 0, so 180,
// and Turned then moves right. Without a target the angle is straight ahead, 180 when facing right
// and 0 otherwise.
double AimAngle(double px, double py, const std::optional<std::pair<double, double>>& target, bool facesRight) {
  if (!target) return facesRight ? 180.0 : 0.0;
  return std::round(std::atan2(target->second - py, target->first - px) / kDeg + 180.0);
}

std::vector<FormationShot> FormationShots(const FormationInput& in) {
  std::vector<FormationShot> out;
  if (in.n <= 0) return out;
  // Geo is built once per call, so the speed it holds starts from the command's value at each
  // firing.
  const Geo g(in);
  switch (in.nFormation) {
    case 0:
      RowA(g, out);
      break;
    case 1:
      StackB(g, out);
      break;
    case 2:
      Fan(g, out);
      break;
    case 3:
      // Formations 3 and 5 need the reference rectangle; without it they make nothing.
      if (in.ref) Thunder(g, out);
      break;
    case 4:
      Burst(g, out);
      break;
    case 5:
      if (in.ref) Ring(g, out);
      break;
    default:
      break;
  }
  // The layouts use offX and offY only to pick the points they aim from, so every shot is shifted
  // by them once, here.
  for (FormationShot& s : out) {
    s.x += in.offX;
    s.y += in.offY;
  }
  return out;
}
