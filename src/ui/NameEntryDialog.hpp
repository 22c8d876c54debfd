#pragma once
// The ranking name entry: the label, an edit field of three characters and
// an OK button, at (240, 220) on the screen. Keyboard: typed and composed
// text, backspace, Return for OK (not while a composition is open: the input
// method takes that Return), Escape to cancel. Pad: left and right choose a
// character, up and down step it through letters and digits, decide is OK,
// cancel cancels. Mouse: a click on OK.
#include <string>

#include "ui/Dialog.hpp"
#include "ui/NameEdit.hpp"

class cNameEntryDialog : public cDialog {
 public:
  static constexpr int kLimit = 3;
  cNameEntryDialog(const std::string& sjisName, bool english);
  DialogResult Step(const DialogInput& in) override;
  void Draw(DDSURFACEDATA* back) override;
  // (80, 65) inside the dialog: over the OK button.
  std::optional<platform::ScreenPoint> PointerHome() const override;
  // The entered name, Shift_JIS.
  const std::string& Name() const { return edit_.Text(); }
  const std::string& Composition() const { return composition_; }

 private:
  NameEdit edit_;
  std::string label_;        // Shift_JIS
  std::string composition_;  // UTF-8, empty when none
  int padPos_ = 0;
};
