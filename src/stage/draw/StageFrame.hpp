#pragma once
// One frame of stage play on screen, in drawing order: the background layers
// behind the map, map layer 0, the characters of the display layers, map
// layer 1, the front background layers, the running effects, then the status
// bar, the remaining time and the notice line. The play is only read.
#include <string>

#include "render/Surface.hpp"

class BackgroundLayers;
class EffectPictures;
class cPlay;
struct SystemData;

constexpr int kDisplayLayers = 8;

// What the scene adds to the play's own picture.
struct StageOverlay {
  std::string notice;  // Shift_JIS; empty for none
  const EffectPictures* effects = nullptr;  // the effect list's pictures; running effects are not drawn without
  bool backgroundsOnly = false;  // the pause screen of a project that hides the play while paused
};

// Draws the frame; `advance` moves the background drifts on by one frame
// (off for frames that only redraw, as in a modal wait).
void DrawStageFrame(DDSURFACEDATA* dst, BackgroundLayers& backgrounds, const cPlay& play, const SystemData& sys,
                    const StageOverlay& overlay, bool advance);
