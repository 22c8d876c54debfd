#pragma once
// What the state dump shows of the start-up launcher.
#include <string>

struct LauncherView {
  bool shown = false;  // the launcher was shown in this run
  bool open = false;
  int drawPath = 1;  // the path chosen (1 Direct3D, 0 DirectDraw)
  bool noShowAgain = false;
  std::string focus;   // the control with the focus
  std::string answer;  // "start" or "cancel" once answered
};

// The launcher of this run (kept by RunLauncher).
LauncherView& Launcher();
