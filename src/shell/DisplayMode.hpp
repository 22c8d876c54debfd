#pragma once
// The choice of drawing path, window mode, vertical sync and colour depth from
// the user's settings, the project and the desktop.

struct DisplayModeInput {
  int direct3D = 0;    // 0 or 1 after the launcher
  int windowMode = 0;  // 0 full screen, 1 window, 2 resizable window
  int bpp = 0;         // 0 = automatic
  int vsync = 2;       // 0 off, 1 on, 2 automatic
  bool paletteProject = false;
  int d3dFullScreenDepth = 0;  // the project's choice: 1 means 16 bits
  int ddFullScreenDepth = 0;   // 1 means 16, 2 means 8 (palette project) or 32
  int desktopBpp = 32;
  bool osBeforeVista = false;  // old systems synchronised full-screen DirectDraw
};

struct DisplayMode {
  bool ok = false;
  const char* message = nullptr;  // the refusal text when !ok
  bool windowed = false;
  int vsync = 0;
  int bpp = 0;
  bool sizingFrame = false;
  bool noVideoStretch = false;  // DD_VideoStretch is forced to 0
};

DisplayMode DecideDisplayMode(const DisplayModeInput& in);
