// Manual ranking registration in the stage-clear state: F3 and the name entry.
#include <memory>

#include "data/GameProgress.hpp"
#include "data/GameSettings.hpp"
#include "data/PlayerFiles.hpp"
#include "input/FrameInput.hpp"
#include "platform/Keys.hpp"
#include "render/Display.hpp"
#include "shell/scene/SceneManager.hpp"
#include "stage/play/Play.hpp"
#include "stage/scene/StageScene.hpp"
#include "ui/NameEntryDialog.hpp"

namespace {
constexpr int kVkF3 = 0x72;
constexpr int kSoundDecide = 1;
// Registration modes with name entry, and with the option's fixed name.
constexpr int kManualWithName = 0, kManualFixedName = 1;
}  // namespace

bool cStageScene::ManualRankingOffered() const {
  const int mode = Options().nRankingMode;
  return reach_.Reached() && (mode == kManualWithName || mode == kManualFixedName) && !play_->Settings().bShortClear;
}

bool cStageScene::ManualRankingKey() {
  const bool down = platform::IsKeyDown(kVkF3);
  const bool pressed = down && !rankingKeyDown_;
  rankingKeyDown_ = down;
  if (!pressed || !ManualRankingOffered()) return false;
  PlaySystemSound(kSoundDecide);
  if (Options().nRankingMode == kManualFixedName) {
    RegisterRankingPlaces(reach_, Scenes().playKind, Progress(), Options().rankingName);
    return false;
  }
  dialog_.Open(std::make_unique<cNameEntryDialog>(Progress().rankingName, Settings().English == 1));
  DrawFrame(false);
  DrawClearOverlays();
  return true;
}

bool cStageScene::NameEntryFrame() {
  if (!dialog_.Active()) return false;
  FramePad();
  ApplyMenuFilters();
  // The clear stays shown under the dialog, its banner and results too.
  DrawFrame(false);
  DrawClearOverlays();
  const DialogResult result = dialog_.Frame(&Display().BackBuffer);
  if (result == DialogResult::kOpen) return true;
  if (result == DialogResult::kOk) {
    const std::string name = static_cast<const cNameEntryDialog*>(dialog_.Last())->Name();
    Progress().rankingName = name;
    RegisterRankingPlaces(reach_, Scenes().playKind, Progress(), name);
  }
  // The button that closed the dialog does not also leave the clear.
  PadHoldButtons(Pads()[0]);
  return true;
}
