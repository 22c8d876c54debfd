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

// The display's vertical blank as a clock schedule: blanks come every
// 1000 / refresh milliseconds (in floating point) from the first wait on, and
// a wait ends at the first blank after the one last waited for.
class VerticalBlank {
 public:
  void Reset() { started_ = false; }
  void Wait(platform::Clock& clock, int refreshRate);

 private:
  bool started_ = false;
  std::uint32_t origin_ = 0;
  std::int64_t blanks_ = 0;  // blanks since the origin, up to the last one waited for
};

// What the frame loop's pacing depends on, fixed at start.
struct PacingMode {
  bool direct3D = true;
  bool windowed = true;
  bool timerPacing = true;  // DirectDraw full screen copies instead of flipping
  int refreshRate = 60;     // the display's
};

// The waits of one frame, in the frame loop's order. DirectDraw: frames start
// at least 1000 / rate whole milliseconds apart, and the present waits for the
// vertical blank (windowed, or flipping in full screen) unless the game runs
// above 60 frames a second. Direct3D: the present keeps the schedule of
// frame n at n * 1000 / rate within each second. While fast-forward is on
// nothing waits; when it ends, the schedules start afresh from that frame
// instead of catching up or holding back for the frames run unpaced.
class FramePacer {
 public:
  void Reset();
  void SetFastForward(bool on);
  bool FastForward() const { return fastForward_; }
  void BeforeFrame(platform::Clock& clock, const PacingMode& mode, int frameRate);
  void BeforePresent(platform::Clock& clock, const PacingMode& mode, int frameRate);
  void AfterPresent(platform::Clock& clock, const PacingMode& mode, int frameRate);

 private:
  FrameTimeWait frameWait_;
  PresentSchedule schedule_;
  VerticalBlank blank_;
  bool fastForward_ = false;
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
