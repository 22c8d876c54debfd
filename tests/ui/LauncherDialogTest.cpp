// The launcher's controls under the keyboard, the pad and the mouse: what
// each input uses or moves, and which inputs answer the dialog.
#include <gtest/gtest.h>

#include "ui/LauncherDialog.hpp"

namespace {

using Kind = platform::DialogEvent::Kind;
using Key = platform::DialogKey;

// Builds a key event; every field besides kind and key keeps the DialogEvent default.
platform::DialogEvent LauncherKey(Key k) {
  platform::DialogEvent e;
  e.kind = Kind::kKey;
  e.key = k;
  return e;
}

// Space comes as a text event holding one space, not as a key, so the cases check the text route
// for the box and for Start.
platform::DialogEvent LauncherSpace() { return {Kind::kText, " "}; }

// Clicks the top row at the control's rightmost column, x = r.x + r.w - 1. For a rect at x 10 of
// width 40 that is x 49, the last pixel inside it, so the cases also check that the right edge
// counts as inside.
platform::DialogEvent LauncherClickOn(cLauncherDialog::Control c) {
  const cLauncherDialog::Rect r = cLauncherDialog::ControlRect(c);
  platform::DialogEvent e;
  e.kind = Kind::kClick;
  e.x = r.x + r.w - 1;
  e.y = r.y;
  return e;
}

// Each DialogInput is one frame: pad bits with no events, or events with no pad bits.
DialogInput LauncherPad(std::uint16_t dirs, std::uint16_t buttons) { return {dirs, buttons, {}}; }
DialogInput LauncherEvents(std::vector<platform::DialogEvent> events) { return {0, 0, std::move(events)}; }

// Direction bits and button bits go to separate fields, so kLauncherLeft and kLauncherDecide can
// share the value 1.
constexpr std::uint16_t kLauncherUp = 4, kLauncherDown = 8, kLauncherLeft = 1, kLauncherRight = 2, kLauncherDecide = 1, kLauncherCancel = 2;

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
  // Focus starts on Start. The cases show that up reaches the box and then DirectDraw, down
  // reaches Cancel, right from Cancel wraps to Direct3D, and two tabs reach Direct3D. Deciding on
  // a path changes only the path (DirectDraw gives 0) and leaves the dialog open.
  const Case cases[] = {
      {"nothing", {LauncherPad(0, 0)}, DialogResult::kOpen, 1, false, C::kStart},
      {"return starts", {LauncherEvents({LauncherKey(Key::kReturn)})}, DialogResult::kOk, 1, false, C::kStart},
      {"escape cancels", {LauncherEvents({LauncherKey(Key::kEscape)})}, DialogResult::kCancel, 1, false, C::kStart},
      {"pad decide starts", {LauncherPad(0, kLauncherDecide)}, DialogResult::kOk, 1, false, C::kStart},
      {"pad cancel cancels", {LauncherPad(0, kLauncherCancel)}, DialogResult::kCancel, 1, false, C::kStart},
      {"down and right move on, wrapping", {LauncherPad(kLauncherDown, 0), LauncherPad(kLauncherRight, 0)}, DialogResult::kOpen, 1, false,
       C::kDirect3D},
      {"up and left move back", {LauncherPad(kLauncherUp, 0), LauncherPad(kLauncherLeft, 0)}, DialogResult::kOpen, 1, false, C::kDirectDraw},
      {"tab moves on", {LauncherEvents({LauncherKey(Key::kTab), LauncherKey(Key::kTab)})}, DialogResult::kOpen, 1, false,
       C::kDirect3D},
      {"pad decide on a path chooses it", {LauncherPad(kLauncherUp, 0), LauncherPad(kLauncherUp, 0), LauncherPad(0, kLauncherDecide)}, DialogResult::kOpen,
       0, false, C::kDirectDraw},
      {"space switches the box", {LauncherPad(kLauncherUp, 0), LauncherEvents({LauncherSpace()})}, DialogResult::kOpen, 1, true,
       C::kNoShowAgain},
      {"space switches the box, twice back", {LauncherPad(kLauncherUp, 0), LauncherEvents({LauncherSpace()}), LauncherEvents({LauncherSpace()})},
       DialogResult::kOpen, 1, false, C::kNoShowAgain},
      {"space on start starts", {LauncherEvents({LauncherSpace()})}, DialogResult::kOk, 1, false, C::kStart},
      {"return with cancel in focus cancels", {LauncherPad(kLauncherDown, 0), LauncherEvents({LauncherKey(Key::kReturn)})},
       DialogResult::kCancel, 1, false, C::kCancel},
      {"return elsewhere presses start", {LauncherPad(kLauncherUp, 0), LauncherEvents({LauncherKey(Key::kReturn)})}, DialogResult::kOk, 1,
       false, C::kStart},
      {"clicks choose, switch and start",
       {LauncherEvents({LauncherClickOn(C::kDirectDraw), LauncherClickOn(C::kNoShowAgain)}),
        LauncherEvents({LauncherClickOn(C::kStart)})},
       DialogResult::kOk, 0, true, C::kStart},
      {"a click on cancel cancels", {LauncherEvents({LauncherClickOn(C::kCancel)})}, DialogResult::kCancel, 1, false,
       C::kCancel},
      {"a click beside the controls does nothing", {LauncherEvents({{Kind::kClick, "", Key::kNone, 2, 2}})},
       DialogResult::kOpen, 1, false, C::kStart},
  };
  // Each case gets a new dialog, so no focus or choice carries over between cases; cases that
  // choose nothing expect path 1 and an unchecked box.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cLauncherDialog dialog("Game", 1, false, false);
    // Starts as kOpen and each Step overwrites it, so only the result of the last frame is
    // compared.
    DialogResult result = DialogResult::kOpen;
    for (const DialogInput& in : c.inputs) result = dialog.Step(in);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dialog.DrawPath(), c.drawPath);
    EXPECT_EQ(dialog.NoShowAgain(), c.noShowAgain);
    EXPECT_EQ(dialog.Focus(), c.focus);
  }
}
