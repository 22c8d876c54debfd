#pragma once
// The drawing of what commands show over the play: the pictures of the
// project's list (loaded when a command first shows them), the message
// windows, the screen effect and the screen tint.
#include <memory>
#include <string>
#include <vector>

#include "render/ScreenEffect.hpp"
#include "render/Surface.hpp"

class Font;
class cPlay;
struct PictureEntry;
struct ScreenTint;

// The font message windows are written and measured in.
Font& MessageFont();

class ShownPictureSheets {
 public:
  ShownPictureSheets() = default;
  ~ShownPictureSheets();
  ShownPictureSheets(const ShownPictureSheets&) = delete;
  ShownPictureSheets& operator=(const ShownPictureSheets&) = delete;

  // Loads entry `number` of the list once and gives its size; false (with
  // the file that failed) when it cannot be loaded.
  bool Load(const std::vector<PictureEntry>& list, int number, int& w, int& h, std::string& failed);
  // Forgets every loaded picture (a new stage).
  void Clear();
  // Draws the play's shown pictures of one layer (0 behind the map, 1 in
  // front): stretched when scaled, otherwise a keyed copy.
  void Draw(DDSURFACEDATA* dst, const cPlay& play, int layer) const;

 private:
  std::vector<std::unique_ptr<DDSURFACEDATA>> sheets_;  // by entry; null: not loaded
};

// The message windows of the play in list order: the text on its window
// frame (or alone), a window growing from its centre while it pops in.
void DrawMessages(DDSURFACEDATA* dst, const cPlay& play);

// The running screen effect applied to the finished picture. The wave phase
// and the shake move on only in frames that are not frozen.
class ScreenEffectView {
 public:
  // Before the stage draws itself: the picture must stay readable while an
  // effect runs.
  void Prepare(const cPlay& play);
  void Draw(const cPlay& play, bool frozen);
  // A running blink ("点滅") hides the display layers (characters, items and
  // attack objects) in every other interval of its interval frames, the
  // first interval shown.
  static bool LayersHidden(const cPlay& play);

 private:
  ScreenEffectDraw draw_;
  int starts_ = -1;
  bool running_ = false;
};

// The screen tint of this frame over the whole screen: a colour overlay, or
// at 8 bits per pixel the display palette faded toward the colour.
void DrawTint(DDSURFACEDATA* dst, const ScreenTint& tint);
