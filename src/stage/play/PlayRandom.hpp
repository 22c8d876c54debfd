#pragma once
// The play's random generator: state := state x 214013 + 2531011 (mod 2^32),
// each draw giving bits 16 to 30 of the new state. Only the play draws from
// it, so a replay repeats every random value.
#include <cstdint>

class PlayRandom {
 public:
  void Seed(std::uint32_t seed) { state_ = seed; }
  std::uint32_t State() const { return state_; }
  // 0 .. 32767.
  int Draw() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  // An integer between a and b, in either order, both included.
  int Between(int a, int b);

 private:
  std::uint32_t state_ = 0;
};
