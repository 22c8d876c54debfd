#pragma once
// The six formations of the shot and summon commands: where each object of
// one formation starts and the velocity it starts with.
#include <array>
#include <optional>
#include <utility>
#include <vector>

// One formation firing, in world dots. The shooter's drawn picture
// rectangle is (L, T) with size W x H; objects are w x h.
struct FormationInput {
  int nFormation = 0;
  int L = 0, T = 0, W = 32, H = 32;
  int w = 16, h = 16;
  int dir = 2;  // resolved direction code 2..11
  bool bFacesRight = false;
  int n = 1;
  int p1 = 0, p2 = 0, p3 = 0;
  double speed = 0.0;  // dots per frame
  double angle = 0.0;  // the clone's angle
  bool bAimed = false;
  bool bTurnLaunch = false;
  double offX = 0.0, offY = 0.0;  // the clone's offsets
  // The centre of the aim target, when there is one.
  std::optional<std::pair<double, double>> aim;
  // "落雷" and "包囲": the reference object's drawn rectangle (world dots),
  // none when the reference is missing; the view's top-left.
  std::optional<std::array<int, 4>> ref;
  double viewX = 0.0, viewY = 0.0;
  // "落雷": the lines have no gaps between their shots.
  bool bLinesWithoutGaps = false;
  // The view's auto-scroll step on each axis (dots per sub-step) that the aim
  // allows for: the target moves with the scroll and the shot does not. An
  // aimed shot then flies, relative to the scrolling view, straight at the
  // target at its speed; its velocity on the stage is that plus the scroll.
  double scrollX = 0.0, scrollY = 0.0;
  int nSubSteps = 1;
};

struct FormationShot {
  double x = 0.0, y = 0.0;
  double vx = 0.0, vy = 0.0;  // dots per frame
};

// The objects of one formation, in firing order; none when n is not above 0
// or the reference object is missing.
std::vector<FormationShot> FormationShots(const FormationInput& in);

// The aim angle (degrees, 0 left, 90 up) from a point to a target, or the
// straight-ahead angle without a target.
double AimAngle(double px, double py, const std::optional<std::pair<double, double>>& target, bool facesRight);
