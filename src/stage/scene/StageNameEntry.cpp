// Ranking registration in the stage-clear state: F3 in the manual modes,
// button 0 in the automatic ones, and the name entry.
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
// Registration modes: manual or automatic, with name entry or with the
// option's fixed name.
constexpr int kManualWithName = 0, kManualFixedName = 1, kAutomaticWithName = 2, kAutomaticFixedName = 3;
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
  OpenNameEntry();
  DrawClear(false);
  return true;
}

bool cStageScene::AutomaticRanking() {
  const int mode = Options().nRankingMode;
  if (!reach_.Reached() || (mode != kAutomaticWithName && mode != kAutomaticFixedName)) return false;
  if (mode == kAutomaticWithName) {
    OpenNameEntry();
    return true;
  }
  RegisterRankingPlaces(reach_, Scenes().playKind, Progress(), Options().rankingName);
  LeaveClear();
  return true;
}

void cStageScene::OpenNameEntry() {
  dialog_.Open(std::make_unique<cNameEntryDialog>(Progress().rankingName, Settings().English == 1));
}

bool cStageScene::NameEntryFrame() {
  if (!dialog_.Active()) return false;
  FramePad();
  ApplyMenuFilters();
  DrawClear(false);
  const DialogResult result = dialog_.Frame(&Display().BackBuffer);
  if (result == DialogResult::kOpen) return true;
  if (result == DialogResult::kOk) Progress().rankingName = static_cast<const cNameEntryDialog*>(dialog_.Last())->Name();
  // The automatic mode registers whatever the dialog's answer (a cancelled
  // entry keeps the run's name), then leaves the clear; in the manual mode
  // only OK registers, and the button that closed the dialog does not also
  // leave the clear.
  const bool automatic = Options().nRankingMode == kAutomaticWithName;
  if (result == DialogResult::kOk || automatic)
    RegisterRankingPlaces(reach_, Scenes().playKind, Progress(), Progress().rankingName);
  PadHoldButtons(Pads()[0]);
  if (automatic) LeaveClear();
  return true;
}
