// The launcher's controls under the keyboard, the pad and the mouse: what
// each input uses or moves, and which inputs answer the dialog.
#include <gtest/gtest.h>

#include "ui/LauncherDialog.hpp"

namespace {

using Kind = platform::DialogEvent::Kind;
using Key = platform::DialogKey;

platform::DialogEvent LauncherKey(Key k) {
  platform::DialogEvent e;
  e.kind = Kind::kKey;
  e.key = k;
  return e;
}

platform::DialogEvent LauncherSpace() { return {Kind::kText, " "}; }

platform::DialogEvent LauncherClickOn(cLauncherDialog::Control c) {
  const cLauncherDialog::Rect r = cLauncherDialog::ControlRect(c);
  platform::DialogEvent e;
  e.kind = Kind::kClick;
  e.x = r.x + r.w - 1;
  e.y = r.y;
  return e;
}

DialogInput Pad(std::uint16_t dirs, std::uint16_t buttons) { return {dirs, buttons, {}}; }
DialogInput Events(std::vector<platform::DialogEvent> events) { return {0, 0, std::move(events)}; }

constexpr std::uint16_t kPadUp = 4, kPadDown = 8, kPadLeft = 1, kPadRight = 2, kPadDecide = 1, kPadCancel = 2;

}  // namespace

TEST(LauncherDialog, InputsUseAndMoveTheControls) {
  using C = cLauncherDialog;
  struct Case {
    const char* what;
    std::vector<DialogInput> inputs;  // one per frame
    DialogResult result;              // after the last
    int drawPath;
    bool noShowAgain;
    C::Control focus;
  };
  const Case cases[] = {
      {"nothing", {Pad(0, 0)}, DialogResult::kOpen, 1, false, C::kStart},
      {"return starts", {Events({LauncherKey(Key::kReturn)})}, DialogResult::kOk, 1, false, C::kStart},
      {"escape cancels", {Events({LauncherKey(Key::kEscape)})}, DialogResult::kCancel, 1, false, C::kStart},
      {"pad decide starts", {Pad(0, kPadDecide)}, DialogResult::kOk, 1, false, C::kStart},
      {"pad cancel cancels", {Pad(0, kPadCancel)}, DialogResult::kCancel, 1, false, C::kStart},
      {"down and right move on, wrapping", {Pad(kPadDown, 0), Pad(kPadRight, 0)}, DialogResult::kOpen, 1, false,
       C::kDirect3D},
      {"up and left move back", {Pad(kPadUp, 0), Pad(kPadLeft, 0)}, DialogResult::kOpen, 1, false, C::kDirectDraw},
      {"tab moves on", {Events({LauncherKey(Key::kTab), LauncherKey(Key::kTab)})}, DialogResult::kOpen, 1, false,
       C::kDirect3D},
      {"pad decide on a path chooses it", {Pad(kPadUp, 0), Pad(kPadUp, 0), Pad(0, kPadDecide)}, DialogResult::kOpen,
       0, false, C::kDirectDraw},
      {"space switches the box", {Pad(kPadUp, 0), Events({LauncherSpace()})}, DialogResult::kOpen, 1, true,
       C::kNoShowAgain},
      {"space switches the box, twice back", {Pad(kPadUp, 0), Events({LauncherSpace()}), Events({LauncherSpace()})},
       DialogResult::kOpen, 1, false, C::kNoShowAgain},
      {"space on start starts", {Events({LauncherSpace()})}, DialogResult::kOk, 1, false, C::kStart},
      {"return with cancel in focus cancels", {Pad(kPadDown, 0), Events({LauncherKey(Key::kReturn)})},
       DialogResult::kCancel, 1, false, C::kCancel},
      {"return elsewhere presses start", {Pad(kPadUp, 0), Events({LauncherKey(Key::kReturn)})}, DialogResult::kOk, 1,
       false, C::kStart},
      {"clicks choose, switch and start",
       {Events({LauncherClickOn(C::kDirectDraw), LauncherClickOn(C::kNoShowAgain)}),
        Events({LauncherClickOn(C::kStart)})},
       DialogResult::kOk, 0, true, C::kStart},
      {"a click on cancel cancels", {Events({LauncherClickOn(C::kCancel)})}, DialogResult::kCancel, 1, false,
       C::kCancel},
      {"a click beside the controls does nothing", {Events({{Kind::kClick, "", Key::kNone, 2, 2}})},
       DialogResult::kOpen, 1, false, C::kStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cLauncherDialog dialog("Game", 1, false, false);
    DialogResult result = DialogResult::kOpen;
    for (const DialogInput& in : c.inputs) result = dialog.Step(in);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dialog.DrawPath(), c.drawPath);
    EXPECT_EQ(dialog.NoShowAgain(), c.noShowAgain);
    EXPECT_EQ(dialog.Focus(), c.focus);
  }
}
