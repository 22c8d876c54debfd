/*
 * Keeps the headless flag in an atomic, so any thread may read it.
 */
#include "platform/Host.hpp"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> gHeadless{false};
}

void SetHeadless(bool headless) { gHeadless = headless; }
bool IsHeadless() { return gHeadless; }

}  // namespace platform
