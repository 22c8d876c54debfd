#pragma once
// The working values of a movement command while it runs: what the movement
// handlers keep from one tick to the next (speed, velocity, phase, the path a
// homing move follows, the jump's state).
//
// A command start may clear them: the handlers set them up on the first tick
// of each start.
#include <deque>

// The run state of one jump command: its start speed and use time, whether
// it has jumped, its ticks, and whether it has ended.
struct JumpRun {
  double s0 = 0.0;
  int nUseTicks = 0;
  int nTicks = 0;
  bool bJumped = false;
  bool bEnded = false;
};

// A point in world dots.
struct MovePoint {
  double x = 0.0, y = 0.0;
};

struct MoveWork {
  double speed = 0.0;       // dots per tick
  double maxSpeed = 0.0;    // inertial cap, dots per tick
  double radius = 0.0;      // circle: dots
  double omega = 0.0;       // circle: degrees per tick
  int nLag = 0;             // homing: ticks between the points of the path it follows
  JumpRun jump;
  bool bStarted = false;
  double vx = 0.0, vy = 0.0;    // velocity kept from tick to tick
  int nFacing = 0;              // requested facing: 0 none, 1 left, 2 right
  bool bLastRight = false;      // the facing of the last tick
  double arriveX = 0.0, arriveY = 0.0;  // ticks left to arrive on each axis
  double phase = 0.0;           // circle: degrees
  std::deque<MovePoint> path;   // homing: the target's recorded points, oldest first
  MovePoint aim;                // homing: the point steered at
};
