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
LauncherView gView;

const char* ControlName(cLauncherDialog::Control c) {
  static constexpr const char* kNames[] = {"Direct3D", "DirectDraw", "noShowAgain", "start", "cancel"};
  return kNames[c];
}

void Show(const cLauncherDialog& dialog, bool open) {
  gView.open = open;
  gView.drawPath = dialog.DrawPath();
  gView.noShowAgain = dialog.NoShowAgain();
  gView.focus = ControlName(dialog.Focus());
}
}  // namespace

const LauncherView& Launcher() { return gView; }

bool RunLauncher(BootData& boot, const std::function<bool()>& pump) {
  FrameLoop& loop = Frames();
  DialogHost host;
  host.Open(std::make_unique<cLauncherDialog>(System().title, boot.nDrawPath, boot.bNoLauncher != 0,
                                              Settings().English == 1));
  gView.shown = true;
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
    const cDialog* dialog = result == DialogResult::kOpen ? host.Current() : host.Last();
    Show(*static_cast<const cLauncherDialog*>(dialog), result == DialogResult::kOpen);
    if (result != DialogResult::kOpen) gView.answer = result == DialogResult::kOk ? "start" : "cancel";
    PresentWaitFrame(loop);
  }
  if (result != DialogResult::kOk) {
    SetExitReason("launcher-cancel");
    return false;
  }
  boot.nDrawPath = gView.drawPath;
  boot.bNoLauncher = gView.noShowAgain ? 1 : 0;
  SaveRecordFile(boot, paths::kBoot);
  return true;
}
