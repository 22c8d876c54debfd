/*
 * Steps and draws the file choice over a 19-row FileList: each frame the keyboard and mouse events
 * are taken first, then pad 0's buttons, then its directions, and Chosen turns the marked row into
 * a game path once the caller reads an OK.
 */
#include "ui/FileChoiceDialog.hpp"

namespace {
constexpr int kRows = 19;
constexpr std::uint16_t kUp = 4, kDown = 8, kDecide = 1, kCancel = 2;
}  // namespace

cFileChoiceDialog::cFileChoiceDialog(std::string sjisTitle, std::string sjisFolder,
                                     const std::vector<std::string>& kinds)
    : title_(std::move(sjisTitle)), folder_(std::move(sjisFolder)), list_(ListGameFiles(folder_, kinds), kRows, 0) {}

std::string cFileChoiceDialog::Chosen() const {
  // Row starts at 0, so an empty folder reaches here with Row 0 and Count 0 and gives an empty
  // path.
  if (Row() < 0 || Row() >= Count()) return {};
  return folder_ + list_.Name(Row());
}

DialogResult cFileChoiceDialog::Step(const DialogInput& in) {
  using Kind = platform::DialogEvent::Kind;
  using Key = platform::DialogKey;
  const int count = Count();
  for (const platform::DialogEvent& e : in.events) {
    if (e.kind == Kind::kKey && e.key == Key::kEscape) return DialogResult::kCancel;
    if (e.kind == Kind::kKey && e.key == Key::kReturn && count > 0) return DialogResult::kOk;
    if (e.kind != Kind::kClick) continue;
    if (const std::optional<int> row = list_.RowAt(e.x, e.y)) {
      if (*row == Row()) return DialogResult::kOk;
      list_.Choose(*row);
    }
  }
  if (in.buttons & kCancel) return DialogResult::kCancel;
  if ((in.buttons & kDecide) && count > 0) return DialogResult::kOk;
  if (count > 0) {
    // Directions wrap: with 5 files, up from row 0 gives (0 + 5 - 1) % 5 = 4.
    if (in.dirs & kUp) list_.Choose((Row() + count - 1) % count);
    if (in.dirs & kDown) list_.Choose((Row() + 1) % count);
  }
  return DialogResult::kOpen;
}

void cFileChoiceDialog::Draw(DDSURFACEDATA* back) { list_.Draw(back, title_); }
