#pragma once
// PollPad: fills pad 0 from the keyboard and the joysticks once per frame,
// through the fixed mapping or the player's key configuration.
#include <vector>

#include "input/KeyConfig.hpp"
#include "input/Pad.hpp"
#include "platform/Joystick.hpp"

// What the poll reads: the down state of a virtual key now, and joystick n's
// position and buttons (false when it cannot be read). Tests give their own.
class PadDevices {
 public:
  virtual ~PadDevices() = default;
  virtual bool KeyDown(int virtualKey) = 0;
  virtual bool ReadJoystick(int n, platform::JoystickPosition& out) = 0;
};

// The keyboard table and the real joysticks.
PadDevices& SystemPadDevices();

// Fills pads[0]. A joystick that failed is asked again only after
// 2 x retryFrames frames; meanwhile it counts as not pressed.
void PollPad(std::vector<PADSTATE>& pads, const KEYCONFIG& config, int retryFrames,
             PadDevices& devices = SystemPadDevices());
