#include "ui/Dialog.hpp"

#include "input/FrameInput.hpp"

DialogHost::~DialogHost() {
  if (dialog_) platform::WantDialogInput(false);
}

void DialogHost::Open(std::unique_ptr<cDialog> dialog) {
  dialog_ = std::move(dialog);
  last_.reset();
  platform::WantDialogInput(true);
  if (auto home = dialog_->PointerHome()) platform::MovePointerTo(*home);
}

DialogResult DialogHost::Frame(DDSURFACEDATA* back) {
  if (!dialog_) return DialogResult::kCancel;
  DialogInput in;
  const PADSTATE& pad = Pads()[0];
  in.dirs = pad.wDir;
  in.buttons = pad.wButton;
  in.events = FrameDialogEvents();
  const DialogResult result = dialog_->Step(in);
  if (result == DialogResult::kOpen) {
    dialog_->Draw(back);
    return result;
  }
  last_ = std::move(dialog_);
  platform::WantDialogInput(false);
  return result;
}
