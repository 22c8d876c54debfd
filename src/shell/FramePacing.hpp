#pragma once
// Frame pacing and frame-rate measurement, as pure arithmetic over a Clock.
#include <array>
#include <cstdint>

#include "platform/Clock.hpp"

// DirectDraw pacing: frames start at least 1000 / rate whole milliseconds apart.
class FrameTimeWait {
 public:
  void Reset() { started_ = false; }
  // Sleeps in 1 ms steps until the next frame may start.
  void Wait(platform::Clock& clock, int frameRate);

 private:
  bool started_ = false;
  std::uint32_t next_ = 0;
};

// Direct3D pacing: within each second, frame n may be presented at
// start + n * 1000 / rate milliseconds (in floating point).
class PresentSchedule {
 public:
  void Reset() { started_ = false; }
  bool MayPresent(std::uint32_t now, int frameRate);
  void Presented(std::uint32_t now, int frameRate);
  void Wait(platform::Clock& clock, int frameRate);

 private:
  bool started_ = false;
  std::uint32_t secondStart_ = 0;
  int frames_ = 0;
};

// Frames per wall-clock second, and the 16-frame average of frame durations.
class FrameStats {
 public:
  void CountFrame(std::uint32_t now);
  void AddDuration(int ms);
  int Fps() const { return fps_; }
  int AverageMs() const { return average_; }

 private:
  bool started_ = false;
  std::uint32_t secondStart_ = 0;
  int counter_ = 0;
  int fps_ = 0;
  std::array<int, 16> ring_{};
  int ringPos_ = 0;
  int average_ = 0;
};
