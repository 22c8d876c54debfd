#pragma once
// The steps of the start that depend on the drawing path: the display mode,
// the display (Direct3D falling back to DirectDraw once), the window and its
// stored placement, the palette and transparent colour, the frame pacing and
// the three fonts. The launcher is shown on one path and the display started
// again on another when the player chooses it.
#include "platform/Window.hpp"
#include "shell/DisplayMode.hpp"

// The display mode that Settings() asks for on a drawing path (1 Direct3D,
// 0 DirectDraw).
DisplayMode DisplayModeFor(int direct3D, const platform::Window* window);

// Starts the display on the drawing path in Settings().Direct3D (0 or 1),
// which tells the path that runs afterwards. False, with its message given,
// when the start must end.
bool StartDisplay(platform::Window* window);
// Releases the fonts and the display, so that StartDisplay can run again.
void StopDisplay();

// Windowed: moves the window to its stored placement (with its size when
// withSize). Returns whether it is to be shown maximised.
bool RestoreWindowPlacement(platform::Window* window, bool withSize);
