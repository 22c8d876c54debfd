/*
 * TimeMs counts from kStart, set during static initialisation, and truncates to 32 bits, so it
 * wraps after about 49.7 days.
 */
#include "platform/Clock.hpp"

#include <chrono>
#include <thread>

namespace platform {

namespace {
const auto kStart = std::chrono::steady_clock::now();
}

std::uint32_t TimeMs() {
  auto elapsed = std::chrono::steady_clock::now() - kStart;
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

SystemClock& SystemClock::Get() {
  static SystemClock clock;
  return clock;
}

}  // namespace platform
