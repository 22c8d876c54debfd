/*
 * Paces frames and measures the frame rate as plain arithmetic over a Clock. FramePacer picks the
 * wait from the PacingMode: FrameTimeWait before each DirectDraw frame, and before the present
 * either PresentSchedule on Direct3D or VerticalBlank on DirectDraw. Each schedule restarts on its
 * first call after a Reset. FrameStats counts frames per second and averages their durations.
 */
#include "shell/FramePacing.hpp"

#include <algorithm>

// The first call never waits. The next start is counted from when the wait ends, so lateness is
// not caught up; at 60 frames a second the step is 1000 / 60 = 16 ms. The signed difference keeps
// the comparison right across the 32-bit millisecond wrap.
void FrameTimeWait::Wait(platform::Clock& clock, int frameRate) {
  std::uint32_t now = clock.NowMs();
  if (started_) {
    while (static_cast<std::int32_t>(now - next_) < 0) {
      clock.SleepMs(1);
      now = clock.NowMs();
    }
  }
  started_ = true;
  next_ = now + static_cast<std::uint32_t>(1000 / (frameRate > 0 ? frameRate : 60));
}

bool PresentSchedule::MayPresent(std::uint32_t now, int frameRate) {
  if (!started_) {
    started_ = true;
    secondStart_ = now;
    frames_ = 0;
  }
  // Example at 60 frames a second: frame 3 of the second is due 3 * 1000 / 60 = 50 ms after
  // secondStart_.
  double due = secondStart_ + frames_ * 1000.0 / (frameRate > 0 ? frameRate : 60);
  return static_cast<double>(now) >= due;
}

void PresentSchedule::Presented(std::uint32_t now, int frameRate) {
  // After frameRate presents the second restarts from now, so lateness from one second is not
  // carried into the next.
  if (++frames_ >= frameRate) {
    secondStart_ = now;
    frames_ = 0;
  }
}

void PresentSchedule::Wait(platform::Clock& clock, int frameRate) {
  while (!MayPresent(clock.NowMs(), frameRate)) clock.SleepMs(1);
}

void VerticalBlank::Wait(platform::Clock& clock, int refreshRate) {
  std::uint32_t now = clock.NowMs();
  if (!started_) {
    started_ = true;
    origin_ = now;
    blanks_ = 0;
    return;
  }
  const double period = 1000.0 / (refreshRate > 0 ? refreshRate : 60);
  // The next blank after the last one waited for, or the first one still to come.
  std::int64_t passed = static_cast<std::int64_t>((now - origin_) / period);
  // Example at 60 Hz (period 16.67 ms): 40 ms after the origin, passed is 2. With blanks_ at 1 it
  // becomes max(2, 3) = 3, and the wait lasts until 50 ms.
  blanks_ = std::max(blanks_ + 1, passed + 1);
  while (static_cast<double>(now - origin_) < blanks_ * period) {
    clock.SleepMs(1);
    now = clock.NowMs();
  }
}

void FramePacer::Reset() {
  frameWait_.Reset();
  schedule_.Reset();
  blank_.Reset();
}

void FramePacer::SetFastForward(bool on) {
  // Only the end of fast-forward resets the schedules, so they restart from this frame.
  if (fastForward_ && !on) Reset();
  fastForward_ = on;
}

void FramePacer::BeforeFrame(platform::Clock& clock, const PacingMode& mode, int frameRate) {
  if (fastForward_) return;
  if (!mode.direct3D) frameWait_.Wait(clock, frameRate);
}

void FramePacer::BeforePresent(platform::Clock& clock, const PacingMode& mode, int frameRate) {
  if (fastForward_) return;
  if (mode.direct3D)
    schedule_.Wait(clock, frameRate);
  else if ((mode.windowed || !mode.timerPacing) && frameRate <= 60)
    blank_.Wait(clock, mode.refreshRate);
}

void FramePacer::AfterPresent(platform::Clock& clock, const PacingMode& mode, int frameRate) {
  if (fastForward_) return;
  if (mode.direct3D) schedule_.Presented(clock.NowMs(), frameRate);
}

// The frame that closes a second starts the new count at 0 and is not counted itself. For example,
// 60 counted frames followed by one more past 999 ms gives Fps 60.
void FrameStats::CountFrame(std::uint32_t now) {
  if (!started_) {
    started_ = true;
    secondStart_ = now;
  }
  if (now - secondStart_ > 999) {
    fps_ = counter_;
    counter_ = 0;
    secondStart_ = now;
  } else {
    ++counter_;
  }
}

// The average changes only once every 16 durations, using integer division.
void FrameStats::AddDuration(int ms) {
  ring_[ringPos_] = ms;
  if (++ringPos_ == static_cast<int>(ring_.size())) {
    ringPos_ = 0;
    int sum = 0;
    for (int d : ring_) sum += d;
    average_ = sum / static_cast<int>(ring_.size());
  }
}
