#pragma once
// The start-up launcher: with Direct3D=2 in System.ini, the drawing path is
// asked in a dialog before the game (unless user_data\Boot.dat says not to),
// in the game's own window on the stored path. Its frames count as the
// game's (scripted input, screenshots and state dumps address them as any).
#include <functional>

#include "data/PlayerFiles.hpp"
#include "shell/LauncherView.hpp"

// Runs the launcher, one frame each turn, until it is answered; `pump` serves
// the window between frames and returns false when the program must end.
// On start the choice is written to user_data\Boot.dat and true returned,
// with boot holding it; cancel, a closed window or the end of the frames
// given with --frames return false.
bool RunLauncher(BootData& boot, const std::function<bool()>& pump);
