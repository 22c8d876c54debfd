#pragma once
// The working values of a movement command while it runs: what the movement
// handlers keep from one tick to the next (speed, velocity, phase, the path a
// homing move follows, the jump's state).
struct MoveWork {
  double speed = 0.0;  // dots per tick
};
