/*
 * Runs the replay save window: the FileList's 13 rows of existing files of the extension's kind, a
 * name field edited with keys and composed text, and Save and Cancel buttons. Each frame the field
 * takes every event first, then keys and clicks act, and pad 0 acts only while nothing is being
 * composed. Save confirms only a plain name; when its file already exists the first request sets
 * replace_ and shows a warning, and a second request confirms, while any change to the name clears
 * replace_.
 */
#include "ui/FileSaveDialog.hpp"

#include <strings.h>

#include <algorithm>

#include "core/Text.hpp"
#include "data/GamePath.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"

namespace {
constexpr int kX = FileList::kX, kY = FileList::kY, kWidth = FileList::kWidth, kHeight = FileList::kHeight;
constexpr int kRows = 13;
constexpr int kFieldX = kX + 112, kFieldY = kY + 276, kFieldWidth = kWidth - 128, kFieldHeight = 24;
constexpr int kButtonWidth = 104, kButtonHeight = 24, kButtonY = kY + kHeight - 36;
// Save stands left of Cancel: kSaveX is 64 + 512 - 208 - 32 = 336 and kCancelX is 64 + 512 - 104 -
// 16 = 456, each 104 wide.
constexpr int kSaveX = kX + kWidth - 2 * kButtonWidth - 32, kCancelX = kX + kWidth - kButtonWidth - 16;
constexpr std::uint16_t kLeft = 1, kRight = 2, kUp = 4, kDown = 8, kDecide = 1, kCancel = 2;

// A plain file name: not empty, not "." or "..", and no folder separator
// among its characters (the second byte of a double-byte character may be a
// backslash and is none).
bool PlainFileName(const std::string& sjis) {
  if (sjis.empty() || sjis == "." || sjis == "..") return false;
  for (std::size_t at = 0; at < sjis.size();) {
    const auto c = DecodeSjisChar(sjis.data() + at, sjis.size() - at);
    if (c.length == 1 && (sjis[at] == '\\' || sjis[at] == '/' || sjis[at] == ':')) return false;
    // A double-byte character is stepped over whole, so a trail byte equal to a backslash is not
    // taken as a separator; a length under 1 still advances one byte.
    at += static_cast<std::size_t>(std::max(c.length, 1));
  }
  return true;
}

// The name with the extension, unless it ends with it already.
std::string WithExtension(const std::string& name, const std::string& extension) {
  const std::size_t dot = name.rfind('.');
  // The comparison ignores case, so "a.EXT" with extension "ext" stays as it is, while "a" becomes
  // "a.ext".
  if (dot != std::string::npos && strcasecmp(name.c_str() + dot + 1, extension.c_str()) == 0) return name;
  return name + "." + extension;
}
}  // namespace

cFileSaveDialog::cFileSaveDialog(std::string sjisTitle, std::string sjisFolder, std::string extension,
                                 std::string filter, const std::string& sjisName, bool english)
    : title_(std::move(sjisTitle)), folder_(std::move(sjisFolder)), extension_(std::move(extension)),
      filter_(std::move(filter)),
      list_(ListGameFiles(folder_, {extension_.substr(0, extension_.find('_') + 1)}), kRows, -1),
      edit_(sjisName, kNameLimit),
      english_(english) {}

std::string cFileSaveDialog::Chosen() const {
  if (!PlainFileName(edit_.Text())) return {};
  return folder_ + WithExtension(edit_.Text(), extension_);
}

platform::ScreenPoint cFileSaveDialog::SaveButton() {
  return {kSaveX + kButtonWidth / 2, kButtonY + kButtonHeight / 2};
}

platform::ScreenPoint cFileSaveDialog::CancelButton() {
  return {kCancelX + kButtonWidth / 2, kButtonY + kButtonHeight / 2};
}

DialogResult cFileSaveDialog::Save() {
  const std::string path = Chosen();
  if (path.empty()) return DialogResult::kOpen;
  // An existing file does not close the dialog the first time; only a request made while replace_
  // is still set answers OK.
  if (!replace_ && ResolveGamePath(path)) {
    replace_ = true;
    return DialogResult::kOpen;
  }
  return DialogResult::kOk;
}

void cFileSaveDialog::TakeListedName(int row) {
  list_.Choose(row);
  edit_ = NameEdit(list_.Name(row), kNameLimit);
  replace_ = false;
}

DialogResult cFileSaveDialog::Step(const DialogInput& in) {
  using Kind = platform::DialogEvent::Kind;
  using Key = platform::DialogKey;
  const int count = list_.Count();
  for (const platform::DialogEvent& e : in.events) {
    // A changed name may point at another file, so the replacement warning is dropped.
    switch (TakeEditEvent(edit_, composition_, e)) {
      case EditTake::kChanged:
        replace_ = false;
        continue;
      case EditTake::kHeld:
        continue;
      case EditTake::kNone:
        break;
    }
    if (e.kind == Kind::kKey) {
      if (e.key == Key::kEscape) return DialogResult::kCancel;
      if (e.key == Key::kReturn && Save() == DialogResult::kOk) return DialogResult::kOk;
    } else if (e.kind == Kind::kClick) {
      if (Inside(e.x, e.y, kSaveX, kButtonY, kButtonWidth, kButtonHeight) && Save() == DialogResult::kOk)
        return DialogResult::kOk;
      if (Inside(e.x, e.y, kCancelX, kButtonY, kButtonWidth, kButtonHeight)) return DialogResult::kCancel;
      if (const std::optional<int> row = list_.RowAt(e.x, e.y)) TakeListedName(*row);
    }
  }
  // While text is being composed the pad is ignored, so decide and cancel do not act on a
  // half-entered name.
  if (!composition_.empty()) return DialogResult::kOpen;
  if (in.buttons & kCancel) return DialogResult::kCancel;
  if ((in.buttons & kDecide) && Save() == DialogResult::kOk) return DialogResult::kOk;
  if (in.dirs & (kLeft | kRight)) edit_.Deselect();
  if (count > 0 && (in.dirs & (kUp | kDown))) {
    // From no row (-1) or row 0, up goes to the last name; with 4 names, down from -1 gives 0.
    if (in.dirs & kUp) TakeListedName(Row() <= 0 ? count - 1 : Row() - 1);
    if (in.dirs & kDown) TakeListedName((Row() + 1) % count);
  }
  return DialogResult::kOpen;
}

void cFileSaveDialog::Draw(DDSURFACEDATA* back) {
  list_.Draw(back, title_);
  Font& font = MenuFont();
  font.DrawText(back, kX + 16, kFieldY + 4, english_ ? "File name:" : Utf8ToSjis("ファイル名:"));
  font.DrawWindowFrame(back, kFieldX, kFieldY, kFieldWidth, kFieldHeight);
  DrawNameEdit(font, back, kFieldX + 4, kFieldY + 4, edit_, composition_);
  font.DrawText(back, kFieldX, kFieldY + 30, filter_);
  if (replace_)
    font.DrawText(back, kX + 16, kButtonY - 26,
                  english_ ? "This file exists. Save again to replace it."
                           : Utf8ToSjis("このファイルはあります。もう一度保存を押すと置き換えます。"));
  for (auto [x, label] : {std::pair{kSaveX, english_ ? std::string("Save") : Utf8ToSjis("保存")},
                          std::pair{kCancelX, english_ ? std::string("Cancel") : Utf8ToSjis("キャンセル")}}) {
    font.DrawWindowFrame(back, x, kButtonY, kButtonWidth, kButtonHeight);
    font.DrawText(back, x + kButtonWidth / 2 - font.Measure(label).cx / 2, kButtonY + 4, label);
  }
}
