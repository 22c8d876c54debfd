#pragma once
// Dialogs drawn in the game's own window with its fonts. A scene opens one
// and keeps running its frames: each frame it draws its own picture, then the
// host steps the dialog with this frame's input (pad 0 after the menu
// filters, typed and composed text, editing keys, mouse clicks) and draws it
// on top, until the dialog is confirmed or cancelled.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/TextInput.hpp"
#include "render/Surface.hpp"

// Pad 0's menu bits, with this frame's cursor key presses added to the
// directions: directions left 1, right 2, up 4, down 8; buttons decide 1,
// cancel 2.
struct DialogInput {
  std::uint16_t dirs = 0;
  std::uint16_t buttons = 0;
  std::vector<platform::DialogEvent> events;
};

enum class DialogResult { kOpen, kOk, kCancel };

class cDialog {
 public:
  virtual ~cDialog() = default;
  virtual DialogResult Step(const DialogInput& in) = 0;
  virtual void Draw(DDSURFACEDATA* back) = 0;
  // Where the mouse pointer goes when the dialog opens (none: it stays).
  virtual std::optional<platform::ScreenPoint> PointerHome() const { return std::nullopt; }
};

// The dialog a scene has open, if any.
class DialogHost {
 public:
  DialogHost() = default;
  ~DialogHost();
  DialogHost(const DialogHost&) = delete;
  DialogHost& operator=(const DialogHost&) = delete;

  // Opens a dialog (closing one already open); keyboard text goes to it and
  // the mouse pointer to its home.
  void Open(std::unique_ptr<cDialog> dialog);
  // Closes the open dialog without an answer (the game ends under it).
  void Close();
  bool Active() const { return dialog_ != nullptr; }
  const cDialog* Current() const { return dialog_.get(); }
  // One frame: steps the open dialog with this frame's input and draws it
  // over the back buffer. On OK or cancel the dialog stays readable through
  // Last() until the next Open.
  DialogResult Frame(DDSURFACEDATA* back);
  cDialog* Last() const { return last_.get(); }

 private:
  std::unique_ptr<cDialog> dialog_;
  std::unique_ptr<cDialog> last_;
};

// True when a click at (x, y) falls inside the rectangle.
constexpr bool Inside(int x, int y, int left, int top, int w, int h) {
  return x >= left && x < left + w && y >= top && y < top + h;
}
