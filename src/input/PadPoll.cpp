/*
 * Fills pad 0 once per frame from a PadDevices source. PollPad neutralises the pad first, then
 * runs one of two paths. PollFixed reads joystick 0 and the fixed cursor and Z..F keys.
 * PollConfigured polls the first nJoysticks joysticks and tests each KEYCONFIG entry against the
 * keyboard or a joystick. PollJoystick keeps per-joystick presence flags and retry countdowns
 * inside the PADSTATE, so the same pad must be passed every frame for the retry delay to hold.
 */
#include "input/PadPoll.hpp"

#include "platform/Keys.hpp"

namespace {

constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkRight = 0x27;
constexpr int kVkDown = 0x28;

class SystemDevices : public PadDevices {
 public:
  bool KeyDown(int vk) override { return platform::IsKeyDown(vk); }
  bool ReadJoystick(int n, platform::JoystickPosition& out) override { return platform::ReadJoystick(n, out); }
};

// An axis counts as pressed at or below 10000, or at or above 55535. Positions in between form the
// dead zone.
bool AxisLow(std::uint32_t v) { return v <= 10000; }
bool AxisHigh(std::uint32_t v) { return v >= 55535; }

// Asks joystick n unless it failed lately; keeps its present flag and retry
// countdown in the pad.
bool PollJoystick(PADSTATE& pad, int n, int retryFrames, PadDevices& devices, platform::JoystickPosition& out) {
  // After a failure, each call counts down and reports not pressed until the countdown reaches 0,
  // and only then asks again. With retryFrames 30, that means 60 skipped calls, and the 61st
  // reads.
  if (!pad.bJoyPresent[n] && pad.nJoyRetry[n] > 0) {
    --pad.nJoyRetry[n];
    return false;
  }
  if (!devices.ReadJoystick(n, out)) {
    pad.bJoyPresent[n] = 0;
    // A failed read sets the countdown afresh, so a joystick that stays missing is asked once
    // every 2 x retryFrames + 1 calls.
    pad.nJoyRetry[n] = 2 * retryFrames;
    return false;
  }
  pad.bJoyPresent[n] = 1;
  return true;
}

void SetDirection(PADSTATE& pad, bool left, bool right, bool up, bool down) {
  if (left) pad.wDir |= kPadLeft;
  if (right) pad.wDir |= kPadRight;
  if (up) pad.wDir |= kPadUp;
  if (down) pad.wDir |= kPadDown;
  // The number comes from the summed steps, so left+right held together stores 5.
  pad.nDirNumber = PadDirectionSteps(pad.wDir);
}

void PollFixed(PADSTATE& pad, int retryFrames, PadDevices& devices) {
  platform::JoystickPosition joy;
  if (PollJoystick(pad, 0, retryFrames, devices, joy)) {
    SetDirection(pad, AxisLow(joy.x), AxisHigh(joy.x), AxisLow(joy.y), AxisHigh(joy.y));
    for (int i = 0; i < kPadButtons; ++i)
      if (joy.buttons & pad.dwJoyMask[i]) pad.wButton |= static_cast<std::uint16_t>(1u << i);
  }
  // Keyboard directions count only when the joystick gave none, and keyboard buttons only when it
  // gave no button. Joystick and keyboard are never combined within directions or within buttons.
  if (pad.wDir == 0)
    SetDirection(pad, devices.KeyDown(kVkLeft), devices.KeyDown(kVkRight), devices.KeyDown(kVkUp),
                 devices.KeyDown(kVkDown));
  if (pad.wButton == 0) {
    static constexpr int kKeys[kPadButtons] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
    for (int i = 0; i < kPadButtons; ++i)
      if (devices.KeyDown(kKeys[i])) pad.wButton |= static_cast<std::uint16_t>(1u << i);
  }
}

struct JoystickReads {
  std::array<bool, kPadJoysticks> ok{};
  std::array<platform::JoystickPosition, kPadJoysticks> pos{};
};

bool EntryHolds(const KeyConfigEntry& e, const JoystickReads& joys, PadDevices& devices) {
  // For keyboard entries, the code is used directly as the virtual key.
  if (e.source == kKeySourceKeyboard) return devices.KeyDown(e.code);
  // An out-of-range source, a joystick beyond nJoysticks, or one that was not read this frame
  // counts as not held.
  if (e.source < 0 || e.source >= kPadJoysticks || !joys.ok[e.source]) return false;
  const platform::JoystickPosition& p = joys.pos[e.source];
  bool axis = (e.code == kAxisLeft && AxisLow(p.x)) || (e.code == kAxisRight && AxisHigh(p.x)) ||
              (e.code == kAxisUp && AxisLow(p.y)) || (e.code == kAxisDown && AxisHigh(p.y));
  // The code is also tested as a button mask, so an axis entry holds through either the axis or
  // the matching button bits.
  return axis || (p.buttons & e.code) != 0;
}

void PollConfigured(PADSTATE& pad, const KEYCONFIG& cfg, int retryFrames, PadDevices& devices) {
  JoystickReads joys;
  for (int n = 0; n < cfg.nJoysticks && n < kPadJoysticks; ++n)
    joys.ok[n] = PollJoystick(pad, n, retryFrames, devices, joys.pos[n]);
  auto holds = [&](int i) { return EntryHolds(cfg.entries[i], joys, devices); };
  // Left beats right and up beats down. The second entry of a pair is not even tested when the
  // first holds.
  bool left = holds(0);
  bool right = !left && holds(1);
  bool up = holds(2);
  bool down = !up && holds(3);
  SetDirection(pad, left, right, up, down);
  // Entries 4 to nCount-1 drive buttons 0 upward. An nCount of 4 or less gives no buttons from the
  // configuration.
  for (int i = 4; i < cfg.nCount && i < KEYCONFIG::kEntries; ++i)
    if (holds(i)) pad.wButton |= static_cast<std::uint16_t>(1u << (i - 4));
}

}  // namespace

PadDevices& SystemPadDevices() {
  static SystemDevices devices;
  return devices;
}

void PollPad(std::vector<PADSTATE>& pads, const KEYCONFIG& config, int retryFrames, PadDevices& devices) {
  // Without pads there is nothing to fill; only pads[0] is ever written.
  if (pads.empty()) return;
  PADSTATE& pad = pads[0];
  // Both pollers only OR bits in, so the pad must start empty each frame.
  PadNeutral(pad);
  PadClearButtons(pad);
  if (config.bUse)
    PollConfigured(pad, config, retryFrames, devices);
  else
    PollFixed(pad, retryFrames, devices);
}
