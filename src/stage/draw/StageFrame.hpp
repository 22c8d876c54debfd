#pragma once
// One frame of stage play on screen, in drawing order: the background layers
// behind the map, the pictures shown behind, map layer 0, the characters of
// the display layers, map layer 1, the front background layers, the hero's
// sight, the pictures shown in front, the running effects, the screen effect
// and the screen tint over all of it, then the message windows, the status
// bar, the remaining time and the notice line. The play is only read.
#include <string>

#include "render/Surface.hpp"

class BackgroundLayers;
class EffectPictures;
class ScreenEffectView;
class ShownPictureSheets;
class SwordPictures;
class cPlay;
struct SystemData;

constexpr int kDisplayLayers = 8;

// What the scene adds to the play's own picture.
struct StageOverlay {
  std::string notice;  // Shift_JIS; empty for none
  const EffectPictures* effects = nullptr;  // the effect list's pictures; running effects are not drawn without
  bool backgroundsOnly = false;  // the pause screen of a project that hides the play while paused
  const ShownPictureSheets* pictures = nullptr;  // the pictures commands show; not drawn without
  ScreenEffectView* screenEffect = nullptr;      // the screen effect is not drawn without
  const SwordPictures* swords = nullptr;         // swords are not drawn without
  bool frozen = false;  // the play stands still in this frame (anything but a play frame)
};

// Draws the frame; `advance` moves the background drifts on by one frame
// (off for frames that only redraw, as in a modal wait).
void DrawStageFrame(DDSURFACEDATA* dst, BackgroundLayers& backgrounds, const cPlay& play, const SystemData& sys,
                    const StageOverlay& overlay, bool advance);
