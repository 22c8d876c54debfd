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

namespace {
// The menu direction bit of a cursor key (0 for other keys).
std::uint16_t CursorKeyDirection(const platform::DialogEvent& e) {
  if (e.kind != platform::DialogEvent::Kind::kKey) return 0;
  switch (e.key) {
    case platform::DialogKey::kLeft: return 1;
    case platform::DialogKey::kRight: return 2;
    case platform::DialogKey::kUp: return 4;
    case platform::DialogKey::kDown: return 8;
    default: return 0;
  }
}
}  // namespace

void DialogHost::Close() {
  if (dialog_) platform::WantDialogInput(false);
  dialog_.reset();
}

DialogResult DialogHost::Frame(DDSURFACEDATA* back) {
  if (!dialog_) return DialogResult::kCancel;
  DialogInput in;
  const PADSTATE& pad = Pads()[0];
  in.dirs = pad.wDir;
  in.buttons = pad.wButton;
  in.events = FrameDialogEvents();
  // The cursor keys belong to the open dialog (the window keeps them from
  // the pad meanwhile): each press, and each repeat of a held key, moves as
  // a pad direction does.
  for (const platform::DialogEvent& e : in.events) in.dirs |= CursorKeyDirection(e);
  const DialogResult result = dialog_->Step(in);
  if (result == DialogResult::kOpen) {
    dialog_->Draw(back);
    return result;
  }
  last_ = std::move(dialog_);
  platform::WantDialogInput(false);
  return result;
}
