#pragma once
// PADSTATE: the virtual game pad (four directions, eight buttons) with the
// filters the menus apply and the run-length histories the stage and the flow
// key conditions read. Everything here is plain arithmetic on one pad; the
// devices are read by PollPad (PadPoll.hpp).
#include <array>
#include <cstdint>

#include "platform/Joystick.hpp"

// Direction bits.
constexpr std::uint16_t kPadLeft = 1;
constexpr std::uint16_t kPadRight = 2;
constexpr std::uint16_t kPadUp = 4;
constexpr std::uint16_t kPadDown = 8;
constexpr int kPadButtons = 8;
// Joystick numbers a pad can poll: 0 to 7.
constexpr int kPadJoysticks = platform::kMaxJoysticks;

// One run of a ring: a value and how many frames in a row it was seen.
struct PadRingEntry {
  std::uint16_t value = 0;
  std::uint32_t frames = 0;
};

struct PadRing {
  static constexpr int kSize = 32;
  std::array<PadRingEntry, kSize> entries{};
  int index = 0;  // the current (newest) entry
};

// One run of a history list: whether the list's test held, and for how many
// frames.
struct PadRun {
  int state = 0;
  std::uint32_t frames = 0;
};

// A history list: the newest run first, always 32 runs.
using PadRunList = std::array<PadRun, 32>;

// The ten direction tests, in list order: bits equal 0, 1, 2, 4, 8, 5, 9, 6,
// 10, and any direction bit set.
constexpr int kPadDirectionLists = 10;
// The nine button tests, in list order: no button, then buttons 0 to 7.
constexpr int kPadButtonLists = 9;

struct PADSTATE {
  std::uint16_t wDir = 0;         // direction bits
  std::uint16_t wButton = 0;      // bit i = pad button i
  std::uint16_t wDirHistory = 0;  // low nibble this frame's raw bits, the next nibble last frame's
  PadRing dirRing;
  PadRing buttonRing;
  std::array<PadRunList, kPadDirectionLists> dirRuns{};
  std::array<PadRunList, kPadButtonLists> buttonRuns{};
  int nDirNumber = 5;  // 1..9, the layout of a telephone keypad
  int nRepeatX = 0;
  int nRepeatY = 0;
  int nRepeatDelay = 18;
  int nRepeatInterval = 6;
  int bOneShot = 0;      // latch of PadOneShot
  int bHoldButtons = 0;  // buttons ignored until all are released (PadHoldButtons)
  // Joystick button mask of pad button i: joystick button i + 1 by default.
  std::array<std::uint32_t, kPadButtons> dwJoyMask{1, 2, 4, 8, 16, 32, 64, 128};
  // Per joystick number: whether its last poll succeeded, and the frames to
  // wait before a failed one is asked again.
  std::array<int, kPadJoysticks> bJoyPresent{};
  std::array<int, kPadJoysticks> nJoyRetry{};
};

// Direction number step of each direction: left -1, right +1, up -3, down +3.
// Adding the steps of every bit held (from 5) gives the number the pollers
// store; left and right together cancel out.
int PadDirectionSteps(std::uint16_t dir);
// 1..9 from the direction bits; left takes precedence over right and up over
// down.
int PadDirectionNumber(const PADSTATE& pad);

void PadNeutral(PADSTATE& pad);
void PadClearButtons(PADSTATE& pad);
void PadSetRepeat(PADSTATE& pad, int delay, int interval);

// Menu filter for directions: a held direction passes on its first frame, then
// after the delay every interval frames; each axis counts on its own.
void PadRepeat(PADSTATE& pad);
// Menu filter for buttons (mask 0 = all eight): a press passes for one frame,
// and no masked button passes again until all of them have been released.
void PadOneShot(PADSTATE& pad, std::uint16_t mask);

// From now on the buttons count only after a frame in which none was down (for
// buttons still held from before a stage or a pause menu).
void PadHoldButtons(PADSTATE& pad);
// Applies that rule to this frame's buttons.
void PadApplyButtonHold(PADSTATE& pad);

// Appends this frame to the rings and the history lists.
void PadUpdateHistory(PADSTATE& pad);
// The value channel 0 (directions) or 1 (buttons) held `framesAgo` frames ago
// (0 = this frame); 0 when the rings do not reach back that far.
std::uint16_t PadHistoryValue(const PADSTATE& pad, int channel, std::uint32_t framesAgo);
// History list of key slot 0..18 (ten direction tests, then nine button tests),
// the numbering of the flows' key conditions.
const PadRunList& PadKeySlotRuns(const PADSTATE& pad, int slot);
// Clears the rings, sets every history list to 32 empty runs, and sets the pad
// neutral without buttons.
void PadReset(PADSTATE& pad);
