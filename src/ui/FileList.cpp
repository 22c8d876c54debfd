/*
 * Builds the sorted list of matching files and keeps the window's scroll state: first_ is the top
 * name shown, Choose moves it just enough to bring the marked row into the rows_ lines, and both
 * RowAt and Draw read rows through that same first_.
 */
#include "ui/FileList.hpp"

#include <strings.h>

#include <algorithm>

#include "core/Text.hpp"
#include "data/GamePath.hpp"
#include "platform/Files.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"
#include "ui/Dialog.hpp"
#include "ui/Utf8.hpp"

namespace {
constexpr int kRow = 16, kListX = FileList::kX + 32, kListY = FileList::kY + 56;
constexpr DWORD kMarkColour = 240;

bool OfKind(const std::string& name, const std::vector<std::string>& kinds) {
  const std::size_t dot = name.rfind('.');
  // The extension after the last dot is compared case-insensitively, over the length of each kind,
  // so kind "rpl4_" takes "a.RPL4_2"; a name without a dot never matches.
  if (dot == std::string::npos) return false;
  for (const std::string& k : kinds)
    if (strncasecmp(name.c_str() + dot + 1, k.c_str(), k.size()) == 0) return true;
  return false;
}
}  // namespace

std::vector<std::string> ListGameFiles(const std::string& sjisFolder, const std::vector<std::string>& kinds) {
  std::vector<std::string> names;
  const std::optional<std::string> disk = ResolveGamePath(sjisFolder);
  // A folder that does not resolve on disk gives an empty list.
  if (!disk) return names;
  // Only regular files: a link or anything else standing in the folder is
  // no file of the game's.
  for (const std::string& raw : platform::ListFolder(*disk)) {
    if (platform::EntryAt(*disk + "/" + raw) != platform::EntryKind::File) continue;
    const std::string name = ValidUtf8(raw) ? Utf8ToSjis(raw) : raw;
    if (OfKind(name, kinds)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

FileList::FileList(std::vector<std::string> names, int rows, int row)
    : names_(std::move(names)), rows_(rows), row_(row) {
  Choose(row);
}

void FileList::Choose(int row) {
  row_ = row;
  // With 19 rows, first_ 0 and row 25, first_ is clamped into [7, 25] and becomes 7, putting row
  // 25 on the last line; row -1 leaves the scroll as it is.
  if (row_ >= 0) first_ = std::clamp(first_, std::max(row_ - rows_ + 1, 0), row_);
}

std::optional<int> FileList::RowAt(int x, int y) const {
  if (!Inside(x, y, kListX, kListY, kWidth - 64, kRow * rows_)) return std::nullopt;
  const int row = first_ + (y - kListY) / kRow;
  // Clicks on empty lines below the last name fall on no row.
  if (row >= Count()) return std::nullopt;
  return row;
}

void FileList::Draw(DDSURFACEDATA* back, const std::string& sjisTitle) const {
  Font& font = MenuFont();
  font.DrawWindowFrame(back, kX, kY, kWidth, kHeight);
  font.DrawText(back, kX + 16, kY + 8, Utf8ToSjis("ファイルの選択"));
  font.DrawText(back, kX + 16, kY + 28, sjisTitle);
  DDFillRect(back, kX + 8, kListY - 6, kWidth - 16, 1, kMarkColour);
  for (int r = 0; r < rows_ && first_ + r < Count(); ++r) {
    const int i = first_ + r, y = kListY + kRow * r;
    if (i == row_) font.DrawText(back, kListX - 20, y, ">");
    font.DrawText(back, kListX, y, Name(i), true);
  }
}
