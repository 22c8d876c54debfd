#pragma once
// Joysticks as the game pad sees them: joystick n (SDL's device index n) gives
// an X and a Y position from 0 to 65535 (centre near 32767) and a button word
// (bit i = button i + 1), or fails when it is absent or was unplugged.
//
// A device that SDL knows as a game controller is read in a fixed layout
// instead of its raw axes and buttons: the left stick and the d-pad give X and
// Y, A, B, X, Y give bits 0 to 3, the shoulders bits 4 and 5, back and start
// bits 6 and 7. A plain joystick gives its first two axes, overridden by its
// first hat while that is pressed, and its first 32 buttons.
//
// Reads come from one thread (the game thread); Init and Quit from the main
// thread while no read runs.
#include <cstdint>

namespace platform {

struct JoystickPosition {
  std::uint32_t x = 32767;
  std::uint32_t y = 32767;
  std::uint32_t buttons = 0;
};

// The most joysticks the pad can ask for (numbers 0 to 7).
constexpr int kMaxJoysticks = 8;

// Starts SDL's joystick and game controller subsystems. False when they cannot
// start; every read then fails.
bool InitJoysticks();
// Closes every open device and stops the subsystems.
void QuitJoysticks();
// Reads joystick n, opening it on first use; a newly plugged device is found
// here too. False (and out untouched) when there is no such device.
bool ReadJoystick(int n, JoystickPosition& out);

}  // namespace platform
