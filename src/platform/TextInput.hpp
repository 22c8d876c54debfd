#pragma once
// What an open dialog takes from the keyboard and the mouse: committed text,
// the input method's composition while it is composed, the editing keys and
// mouse clicks. The event pump of the main thread fills the queue while a
// dialog asks for it; the game thread takes the events once per frame.
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class DialogKey { kNone = 0, kBackspace, kReturn, kEscape, kLeft, kRight, kUp, kDown, kTab, kDelete };

struct DialogEvent {
  enum class Kind { kText, kCompose, kKey, kClick } kind = Kind::kText;
  std::string utf8;                 // kText: committed text; kCompose: the composition ("" when it ended)
  DialogKey key = DialogKey::kNone;  // kKey
  int x = 0, y = 0;                 // kClick: position on the 640 x 480 screen
};

// Game thread: a dialog is open (true) or closed (false). While one is open
// the pump collects its events and the editing keys do not reach the game.
void WantDialogInput(bool on);
bool DialogInputWanted();
// Main thread: adds an event (dropped while no dialog is open).
void PushDialogEvent(const DialogEvent& e);
// Game thread: the events since the last call.
std::vector<DialogEvent> TakeDialogEvents();

// A point of the 640 x 480 screen.
struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};
// Game thread: the mouse pointer is to go to a point of the screen (a dialog
// that opens puts it over its button). The window moves it when it next pumps
// events; without a window nothing moves.
void MovePointerTo(ScreenPoint at);
// Main thread: the point asked for since the last call, if any.
std::optional<ScreenPoint> TakePointerMove();

}  // namespace platform
