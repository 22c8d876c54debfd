#pragma once
// Small builders of placed stage objects, shared by the stage tests and the
// stage benchmarks.
#include <cstdint>

#include "stage/Stage.hpp"

namespace stagefixture {

// A placed block at block (x, y): the empty entry's fields with a picture, so
// it is solid for everyone.
inline cStageBlock Block(int x, int y, int picture) {
  cStageBlock b = cStageBlock::Empty();
  b.x = static_cast<std::int16_t>(x);
  b.y = static_cast<std::int16_t>(y);
  b.nPicture = static_cast<std::int16_t>(picture);
  return b;
}

// A placed character at block (x, y); side 0 is the hero.
inline cStageChara Chara(int x, int y, int picture, int side, int force) {
  cStageChara c;
  c.x = static_cast<std::int16_t>(x);
  c.y = static_cast<std::int16_t>(y);
  c.nPicture = static_cast<std::int16_t>(picture);
  c.nSide = static_cast<std::int8_t>(side);
  c.nForce = static_cast<std::int8_t>(force);
  return c;
}

// Block column or row b starts at world dot (b + 10) x 32: the map lies
// inside a margin of ten blocks.
inline double BlockDots(int b) { return (b + 10) * 32.0; }

}  // namespace stagefixture
