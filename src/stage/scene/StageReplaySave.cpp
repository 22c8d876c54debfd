// The replay save dialog of F1 and F2: it runs in frames of its own over the
// frame the stage last drew, as the modal waits do, with the proposed name
// filled in.
#include <memory>
#include <utility>
#include <vector>

#include "core/Text.hpp"
#include "data/GameSettings.hpp"
#include "input/FrameInput.hpp"
#include "render/Display.hpp"
#include "stage/Replay.hpp"
#include "stage/ReplaySession.hpp"
#include "stage/draw/StatusDraw.hpp"
#include "stage/play/Play.hpp"
#include "stage/scene/StageScene.hpp"
#include "ui/FileSaveDialog.hpp"

void cStageScene::DrawUnderDialog() {
  if (state == kStageClear) {
    DrawClear(false);
    return;
  }
  DrawFrame(false);
  if (state == kStageGameOver && play_->Settings().bGameOverBanner)
    DrawBanner(&Display().BackBuffer, Banner::GameOver);
}

std::string cStageScene::AskReplayName() {
  if (!hooks_.beginWaitFrame || !hooks_.presentWaitFrame) return {};
  const std::string proposed = ProposedReplayName();
  const std::string folder = kReplayFolder;
  const bool english = Settings().English == 1;
  dialog_.Open(std::make_unique<cFileSaveDialog>(
      english ? "save replay file" : Utf8ToSjis("リプレイファイルの保存"), folder, kReplayExtension,
      std::string("ReplayFile ( *.") + kReplayExtension + " )",
      proposed.rfind(folder, 0) == 0 ? proposed.substr(folder.size()) : proposed, english));
  // The dialog reads its own copy of the pads; the play's come back after.
  const std::vector<PADSTATE> saved = Pads();
  PadReset(Pads()[0]);
  const bool wasWaiting = std::exchange(waiting_, true);
  DialogResult result = DialogResult::kOpen;
  while (result == DialogResult::kOpen && hooks_.beginWaitFrame()) {
    ApplyMenuFilters();
    DrawUnderDialog();
    result = dialog_.Frame(&Display().BackBuffer);
    hooks_.presentWaitFrame();
  }
  waiting_ = wasWaiting;
  Pads() = saved;
  PadHoldButtons(Pads()[0]);
  // The frame that the save ends shows the stage without the dialog.
  DrawUnderDialog();
  if (result != DialogResult::kOk) {
    // The game ended with the dialog open: it goes with the frames.
    if (result == DialogResult::kOpen) dialog_.Close();
    return {};
  }
  return static_cast<const cFileSaveDialog*>(dialog_.Last())->Chosen();
}

void cStageScene::DescribeSaveDialog(Values& out) const {
  const auto* save = dynamic_cast<const cFileSaveDialog*>(dialog_.Current());
  if (!save) return;
  out.emplace_back("saveDialog", 1);
  out.emplace_back("saveRow", save->Row());
  out.emplace_back("saveAsksToReplace", save->AsksToReplace() ? 1 : 0);
}
