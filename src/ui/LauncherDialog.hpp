#pragma once
// The start-up launcher, in the middle of the screen under the game's title:
// the drawing path (Direct3D or DirectDraw), "do not show this dialog next
// time", a note that System.ini holds the detailed settings, and the buttons
// start and cancel.
//
// Pad: up and down move the focus through the five controls, decide uses the
// focused one (a path is chosen, the box switched, a button pressed), cancel
// cancels. Keyboard: the arrow keys move as the pad does, Tab moves on,
// Space uses the focused control, Return presses start (cancel when that has
// the focus), Escape cancels. Mouse: a click uses the control under it.
#include <string>

#include "ui/Dialog.hpp"

class cLauncherDialog : public cDialog {
 public:
  // The controls in focus order.
  enum Control { kDirect3D, kDirectDraw, kNoShowAgain, kStart, kCancel, kControlCount };
  struct Rect {
    int x, y, w, h;
  };
  // Where a control lies on the screen (what a click must hit).
  static Rect ControlRect(Control c);

  // sjisCaption: the game's title. drawPath: 1 Direct3D, 0 DirectDraw.
  cLauncherDialog(std::string sjisCaption, int drawPath, bool noShowAgain, bool english);
  DialogResult Step(const DialogInput& in) override;
  void Draw(DDSURFACEDATA* back) override;
  // The middle of the start button.
  std::optional<platform::ScreenPoint> PointerHome() const override;

  int DrawPath() const { return drawPath_; }
  bool NoShowAgain() const { return noShowAgain_; }
  Control Focus() const { return focus_; }

 private:
  // Uses a control: OK or cancel for the buttons, else the dialog stays open.
  DialogResult Use(Control c);

  std::string caption_;
  bool english_;
  int drawPath_;
  bool noShowAgain_;
  Control focus_ = kStart;
};
