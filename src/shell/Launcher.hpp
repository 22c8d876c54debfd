#pragma once
// The start-up launcher: with Direct3D=2 in System.ini, the drawing path is
// asked in a dialog before the game (unless user_data\Boot.dat says not to),
// in the game's own window on the stored path. Its frames count as the
// game's (scripted input, screenshots and state dumps address them as any).
#include <functional>
#include <string>

#include "data/PlayerFiles.hpp"

// What the state dump shows of the launcher.
struct LauncherView {
  bool shown = false;  // the launcher was shown in this run
  bool open = false;
  int drawPath = 1;  // the path chosen (1 Direct3D, 0 DirectDraw)
  bool noShowAgain = false;
  std::string focus;   // the control with the focus
  std::string answer;  // "start" or "cancel" once answered
};
const LauncherView& Launcher();

// Runs the launcher, one frame each turn, until it is answered; `pump` serves
// the window between frames and returns false when the program must end.
// On start the choice is written to user_data\Boot.dat and true returned,
// with boot holding it; cancel, a closed window or the end of the frames
// given with --frames return false.
bool RunLauncher(BootData& boot, const std::function<bool()>& pump);
