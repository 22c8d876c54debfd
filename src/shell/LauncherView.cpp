/*
 * One function-local LauncherView, shared by RunLauncher and the state dump.
 */
#include "shell/LauncherView.hpp"

LauncherView& Launcher() {
  static LauncherView view;
  return view;
}
