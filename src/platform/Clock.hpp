#pragma once
// Millisecond time and sleeping. Code that paces frames takes a Clock so that
// tests can drive time by hand.
#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t NowMs() = 0;
  virtual void SleepMs(std::uint32_t ms) = 0;
};

// Milliseconds since the process started, from a steady clock.
std::uint32_t TimeMs();
void SleepMs(std::uint32_t ms);

class SystemClock final : public Clock {
 public:
  std::uint32_t NowMs() override { return TimeMs(); }
  void SleepMs(std::uint32_t ms) override { platform::SleepMs(ms); }
  static SystemClock& Get();
};

}  // namespace platform
