/*
 * Runs the start-up launcher dialog inside the game's own frame loop and copies the dialog's state
 * into the shared LauncherView on every frame, so the state dump can report it. RunLauncher opens
 * a cLauncherDialog in a DialogHost, then loops: it serves the window, waits for the frame,
 * clears, lets the host draw and take input, mirrors the dialog and presents. When the answer is
 * OK, the chosen drawing path and the no-show flag are taken back from the view into boot and
 * saved.
 */
#include "shell/Launcher.hpp"

#include <memory>

#include "data/GameSettings.hpp"
#include "data/ProjectPaths.hpp"
#include "data/SystemData.hpp"
#include "input/FrameInput.hpp"
#include "render/Display.hpp"
#include "shell/FrameLoop.hpp"
#include "ui/LauncherDialog.hpp"

namespace {
// kNames is indexed by the enum value, so the names must follow the order of
// cLauncherDialog::Control, and c must be one of its five values.
const char* ControlName(cLauncherDialog::Control c) {
  static constexpr const char* kNames[] = {"Direct3D", "DirectDraw", "noShowAgain", "start", "cancel"};
  return kNames[c];
}

void Show(const cLauncherDialog& dialog, bool open) {
  LauncherView& view = Launcher();
  view.open = open;
  view.drawPath = dialog.DrawPath();
  view.noShowAgain = dialog.NoShowAgain();
  view.focus = ControlName(dialog.Focus());
}
}  // namespace

bool RunLauncher(BootData& boot, const std::function<bool()>& pump) {
  LauncherView& view = Launcher();
  FrameLoop& loop = Frames();
  DialogHost host;
  host.Open(std::make_unique<cLauncherDialog>(System().title, boot.nDrawPath, boot.bNoLauncher != 0,
                                              Settings().English == 1));
  view.shown = true;
  // The cast holds because the host has just opened a cLauncherDialog.
  Show(*static_cast<const cLauncherDialog*>(host.Current()), true);
  DialogResult result = DialogResult::kOpen;
  while (result == DialogResult::kOpen) {
    if (!pump()) return false;
    if (!BeginWaitFrame(loop)) {
      SetExitReason("frames");
      return false;
    }
    ApplyMenuFilters();
    DDClearBackBuffer();
    result = host.Frame(&Display().BackBuffer);
    // After an answer the view is filled from host.Last() rather than Current(), with open set to
    // false.
    const cDialog* dialog = result == DialogResult::kOpen ? host.Current() : host.Last();
    Show(*static_cast<const cLauncherDialog*>(dialog), result == DialogResult::kOpen);
    // Any result other than kOk, not only an explicit cancel, is recorded as "cancel".
    if (result != DialogResult::kOpen) view.answer = result == DialogResult::kOk ? "start" : "cancel";
    PresentWaitFrame(loop);
  }
  if (result != DialogResult::kOk) {
    SetExitReason("launcher-cancel");
    return false;
  }
  // These are read back from the view, which Show filled from the dialog on the final frame.
  boot.nDrawPath = view.drawPath;
  boot.bNoLauncher = view.noShowAgain ? 1 : 0;
  SaveRecordFile(boot, paths::kBoot);
  return true;
}
