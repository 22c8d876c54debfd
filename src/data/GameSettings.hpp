#pragma once
// The user's settings from System.ini, the application constants and the
// run-time flags that the shell sets and the rest of the program reads.
#include <atomic>
#include <string>

constexpr int kAppVersion = 828;
constexpr const char* kAppVersionText = "828";
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct GameSettings {
  int Direct3D = 2;
  int WindowMode = 0;
  int Bpp = 0;
  int VSync = 2;
  int D3D_FontCache = 0;
  int DD_FontCache = 1;
  int DD_VideoStretch = 0;
  int ShowFps = 1;
  int English = 0;
  std::string FreeStage;  // Shift_JIS bytes, at most 259
};

// Decided at start and read everywhere.
struct RunState {
  bool direct3D = true;      // the drawing path: Direct3D (true) or DirectDraw
  int bpp = 32;              // the chosen colour depth
  bool windowed = true;
  bool timerPacing = true;   // pace frames by the clock rather than the page flip
  std::atomic<bool> gameStarted{false};
  std::atomic<bool> appActive{true};
  std::atomic<bool> dialogDone{false};
  std::atomic<int> dialogResult{0};
  bool startedByEditor = false;
  bool noWait = false;       // no frame pacing (tests and tools)
};

GameSettings& Settings();
RunState& Run();
