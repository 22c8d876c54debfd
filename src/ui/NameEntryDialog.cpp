/*
 * Runs the three-character name entry. Each event goes first to the shared field handling in
 * TakeEditEvent, and only what that declines reaches the dialog's Return, Escape and arrow keys or
 * the OK click. Pad input is read after the events and is ignored while a composition is open. It
 * moves padPos_ through the characters, and StepChar edits the character at that position.
 */
#include "ui/NameEntryDialog.hpp"

#include <algorithm>

#include "core/Text.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"

namespace {
constexpr int kX = 240, kY = 220, kWidth = 176, kHeight = 100;
constexpr int kFieldX = kX + 16, kFieldY = kY + 32, kFieldWidth = kWidth - 32, kFieldHeight = 24;
constexpr int kOkX = kX + kWidth / 2 - 28, kOkY = kY + 64, kOkWidth = 56, kOkHeight = 24;
constexpr std::uint16_t kLeft = 1, kRight = 2, kUp = 4, kDown = 8, kDecide = 1, kCancel = 2;
}  // namespace

cNameEntryDialog::cNameEntryDialog(const std::string& sjisName, bool english)
    : edit_(sjisName, kLimit), label_(english ? "     Name" : Utf8ToSjis("登録名(3文字まで)")) {}

DialogResult cNameEntryDialog::Step(const DialogInput& in) {
  using Kind = platform::DialogEvent::Kind;
  using Key = platform::DialogKey;
  for (const platform::DialogEvent& e : in.events) {
    if (TakeEditEvent(edit_, composition_, e) != EditTake::kNone) continue;
    if (e.kind == Kind::kKey) {
      if (e.key == Key::kReturn) return DialogResult::kOk;
      if (e.key == Key::kEscape) return DialogResult::kCancel;
      // The arrow keys only end the selection, so the existing text is kept and can be extended.
      if (e.key == Key::kLeft || e.key == Key::kRight) edit_.Deselect();
    } else if (e.kind == Kind::kClick && Inside(e.x, e.y, kOkX, kOkY, kOkWidth, kOkHeight)) {
      return DialogResult::kOk;
    }
  }
  if (!composition_.empty()) return DialogResult::kOpen;
  if (in.buttons & kDecide) return DialogResult::kOk;
  if (in.buttons & kCancel) return DialogResult::kCancel;
  const int count = SjisCharCount(edit_.Text());
  if (in.dirs & kLeft) padPos_ = std::max(padPos_ - 1, 0);
  // padPos_ can reach one past the text, where StepChar appends. With "AB" it stops at 2, and it
  // never goes past kLimit - 1.
  if (in.dirs & kRight) padPos_ = std::min({padPos_ + 1, count, kLimit - 1});
  if (in.dirs & kUp) edit_.StepChar(padPos_, 1);
  if (in.dirs & kDown) edit_.StepChar(padPos_, -1);
  // StepChar may clear selected text. For example, with "XYZ" selected and padPos_ at 2, the text
  // becomes empty, and this brings padPos_ back to 0.
  padPos_ = std::min(padPos_, SjisCharCount(edit_.Text()));
  return DialogResult::kOpen;
}

// (320, 285) lies inside the OK button, which spans x 300 to 356 and y 284 to 308.
std::optional<platform::ScreenPoint> cNameEntryDialog::PointerHome() const { return platform::ScreenPoint{kX + 80, kY + 65}; }

void cNameEntryDialog::Draw(DDSURFACEDATA* back) {
  Font& font = MenuFont();
  font.DrawWindowFrame(back, kX, kY, kWidth, kHeight);
  font.DrawText(back, kX + 8, kY + 8, label_);
  font.DrawWindowFrame(back, kFieldX, kFieldY, kFieldWidth, kFieldHeight);
  DrawNameEdit(font, back, kFieldX + 4, kFieldY + 4, edit_, composition_);
  font.DrawWindowFrame(back, kOkX, kOkY, kOkWidth, kOkHeight);
  font.DrawText(back, kOkX + kOkWidth / 2 - font.Measure("OK").cx / 2, kOkY + 4, "OK");
}
