/*
 * Holds the per-frame pad arithmetic. The pollers fill wDir and wButton, and menu code may then
 * pass them through PadRepeat, PadOneShot or PadApplyButtonHold. PadUpdateHistory records the
 * result into two 32-entry run-length rings and nineteen 32-run history lists, which
 * PadHistoryValue and PadKeySlotRuns read back. Every frame counter stops at its type's maximum
 * instead of wrapping.
 */
#include "input/Pad.hpp"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint32_t kMaxFrames = std::numeric_limits<std::uint32_t>::max();

// Saturates at the 32-bit maximum, so a value held for a very long time stays the longest run
// instead of wrapping to zero.
void Count(std::uint32_t& frames) {
  if (frames < kMaxFrames) ++frames;
}

// A repeated value only lengthens the newest run. A new value advances index and overwrites the
// oldest slot, so the ring holds the last 32 runs of distinct values, not the last 32 frames.
void PushRing(PadRing& ring, std::uint16_t value) {
  PadRingEntry& cur = ring.entries[ring.index];
  if (cur.value == value) {
    Count(cur.frames);
    return;
  }
  ring.index = (ring.index + 1) % PadRing::kSize;
  ring.entries[ring.index] = {value, 1};
}

// Unlike the ring, the newest run stays at index 0. A change shifts every run one place back, and
// the oldest one drops off the end.
void PushRun(PadRunList& list, int state) {
  if (list[0].state == state) {
    Count(list[0].frames);
    return;
  }
  std::move_backward(list.begin(), list.end() - 1, list.end());
  list[0] = {state, 1};
}

// One axis of PadRepeat: bits are this axis's raw bits, previous last frame's.
std::uint16_t RepeatAxis(std::uint16_t bits, std::uint16_t previous, int& counter, int delay, int interval) {
  // Any change on this axis restarts the count and passes the new bits at once, and a release
  // counts as a change. With delay 18 and interval 6, a held direction passes on its first frame,
  // then when the counter reaches 18, 24, 30 and so on.
  if (bits != previous) {
    counter = 0;
    return bits;
  }
  if (counter < std::numeric_limits<int>::max()) ++counter;
  // An interval below 1 would divide by zero; it repeats every frame instead.
  int step = std::max(interval, 1);
  return counter >= delay && counter % step == 0 ? bits : 0;
}

}  // namespace

// Worked example: left+down gives 5-1+3 = 7. Left+right gives 5, the same as neutral.
int PadDirectionSteps(std::uint16_t dir) {
  int n = 5;
  if (dir & kPadLeft) n -= 1;
  if (dir & kPadRight) n += 1;
  if (dir & kPadUp) n -= 3;
  if (dir & kPadDown) n += 3;
  return n;
}

// Opposite bits do not cancel here, unlike PadDirectionSteps. Left+right gives 4 and up+down gives
// 2.
int PadDirectionNumber(const PADSTATE& pad) {
  int n = 5;
  if (pad.wDir & kPadLeft)
    n -= 1;
  else if (pad.wDir & kPadRight)
    n += 1;
  if (pad.wDir & kPadUp)
    n -= 3;
  else if (pad.wDir & kPadDown)
    n += 3;
  return n;
}

void PadNeutral(PADSTATE& pad) {
  pad.wDir = 0;
  pad.nDirNumber = 5;
}

void PadClearButtons(PADSTATE& pad) { pad.wButton = 0; }

void PadSetRepeat(PADSTATE& pad, int delay, int interval) {
  pad.nRepeatDelay = delay;
  pad.nRepeatInterval = interval;
}

void PadRepeat(PADSTATE& pad) {
  // Only the low nibble is filtered. Any higher bits of wDir are carried through unchanged by the
  // merge at the end.
  std::uint16_t raw = pad.wDir & 0xF;
  pad.wDirHistory = static_cast<std::uint16_t>((pad.wDirHistory << 4) | raw);
  // After the shift, the second nibble is the raw bits this function saw on its previous call. So
  // the filter needs exactly one call per frame.
  std::uint16_t previous = (pad.wDirHistory >> 4) & 0xF;
  constexpr std::uint16_t kX = kPadLeft | kPadRight;
  constexpr std::uint16_t kY = kPadUp | kPadDown;
  std::uint16_t x = RepeatAxis(raw & kX, previous & kX, pad.nRepeatX, pad.nRepeatDelay, pad.nRepeatInterval);
  std::uint16_t y = RepeatAxis(raw & kY, previous & kY, pad.nRepeatY, pad.nRepeatDelay, pad.nRepeatInterval);
  pad.wDir = static_cast<std::uint16_t>((pad.wDir & ~(kX | kY)) | x | y);
}

void PadOneShot(PADSTATE& pad, std::uint16_t mask) {
  // The default mask 0xFF covers pad buttons 0 to 7.
  if (mask == 0) mask = 0xFF;
  const bool anyDown = (pad.wButton & mask) != 0;
  // Without the latch, the lowest masked button that is down latches and passes alone. While
  // latched, every masked button still down is cleared.
  for (int i = 0; i < 16; ++i) {
    std::uint16_t bit = static_cast<std::uint16_t>(1u << i);
    if (!(mask & bit)) continue;
    if (pad.bOneShot && (pad.wButton & bit)) pad.wButton &= ~bit;
    if ((pad.wButton & bit) && !pad.bOneShot) {
      // Only this press counts this frame: buttons pressed together with it
      // are dropped too.
      pad.bOneShot = 1;
      pad.wButton = static_cast<std::uint16_t>((pad.wButton & ~mask) | bit);
      return;
    }
  }
  // Reached only when latched or when nothing masked is down. The latch lifts on the first frame
  // with no masked button down.
  if (anyDown)
    pad.wButton &= ~mask;
  else
    pad.bOneShot = 0;
}

void PadHoldButtons(PADSTATE& pad) { pad.bHoldButtons = 1; }

void PadApplyButtonHold(PADSTATE& pad) {
  // Buttons are zeroed on every frame until one frame arrives with none down. That frame also
  // clears the flag, so the next press counts.
  if (!pad.bHoldButtons) return;
  if (pad.wButton == 0)
    pad.bHoldButtons = 0;
  else
    pad.wButton = 0;
}

void PadUpdateHistory(PADSTATE& pad) {
  PushRing(pad.dirRing, pad.wDir);
  PushRing(pad.buttonRing, pad.wButton);
  // The values tested against the whole of wDir in turn: none, left, right, up, down, left+up,
  // left+down, right+up, right+down.
  static constexpr std::uint16_t kDirTests[kPadDirectionLists - 1] = {0, 1, 2, 4, 8, 5, 9, 6, 10};
  for (int i = 0; i < kPadDirectionLists - 1; ++i) PushRun(pad.dirRuns[i], pad.wDir == kDirTests[i]);
  // The last direction list tests any direction bit at all.
  PushRun(pad.dirRuns[kPadDirectionLists - 1], (pad.wDir & 0xF) != 0);
  PushRun(pad.buttonRuns[0], pad.wButton == 0);
  // List i tests button i-1, because list 0 is the no-button test.
  for (int i = 1; i < kPadButtonLists; ++i) PushRun(pad.buttonRuns[i], (pad.wButton >> (i - 1)) & 1);
}

std::uint16_t PadHistoryValue(const PADSTATE& pad, int channel, std::uint32_t framesAgo) {
  const PadRing& ring = channel == 0 ? pad.dirRing : pad.buttonRing;
  int index = ring.index;
  // Walks back from the newest run, subtracting its length each step. With a newest run of 3
  // frames and one of 5 before it, framesAgo 0..2 hits the newest run and 3..7 hits the older one.
  // Empty slots have 0 frames and consume nothing.
  for (int walked = 0; walked < PadRing::kSize; ++walked) {
    const PadRingEntry& e = ring.entries[index];
    if (framesAgo < e.frames) return e.value;
    framesAgo -= e.frames;
    index = (index + PadRing::kSize - 1) % PadRing::kSize;
  }
  return 0;
}

const PadRunList& PadKeySlotRuns(const PADSTATE& pad, int slot) {
  // A slot outside 0..18 gets this static list of empty runs rather than an error.
  static const PadRunList kNone{};
  if (slot >= 0 && slot < kPadDirectionLists) return pad.dirRuns[slot];
  slot -= kPadDirectionLists;
  if (slot >= 0 && slot < kPadButtonLists) return pad.buttonRuns[slot];
  return kNone;
}

// Leaves the repeat counters, wDirHistory, the one-shot and hold latches, and the joystick state
// as they were.
void PadReset(PADSTATE& pad) {
  pad.dirRing = {};
  pad.buttonRing = {};
  pad.dirRuns = {};
  pad.buttonRuns = {};
  PadNeutral(pad);
  PadClearButtons(pad);
}
