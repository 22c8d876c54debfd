#include "ui/FileChoiceDialog.hpp"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "core/Text.hpp"
#include "data/GamePath.hpp"
#include "render/Blit.hpp"
#include "render/FontSet.hpp"

namespace {
constexpr int kX = 64, kY = 48, kWidth = 512, kHeight = 384;
constexpr int kRow = 16, kListX = kX + 32, kListY = kY + 56, kRows = 19;
constexpr DWORD kMarkColour = 240;
constexpr std::uint16_t kUp = 4, kDown = 8, kDecide = 1, kCancel = 2;

bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

bool OfKind(const std::string& name, const std::vector<std::string>& kinds) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  for (const std::string& k : kinds)
    if (strncasecmp(name.c_str() + dot + 1, k.c_str(), k.size()) == 0) return true;
  return false;
}
}  // namespace

std::vector<std::string> ListGameFiles(const std::string& sjisFolder, const std::vector<std::string>& kinds) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  const std::optional<std::string> disk = ResolveGamePath(sjisFolder);
  if (!disk) return names;
  std::error_code ec;
  for (fs::directory_iterator d(*disk, ec), end; !ec && d != end; d.increment(ec)) {
    if (!d->is_regular_file(ec)) continue;
    const std::string raw = d->path().filename().string();
    const std::string name = ValidUtf8(raw) ? Utf8ToSjis(raw) : raw;
    if (OfKind(name, kinds)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

cFileChoiceDialog::cFileChoiceDialog(std::string sjisTitle, std::string sjisFolder, const std::vector<std::string>& kinds)
    : title_(std::move(sjisTitle)), folder_(std::move(sjisFolder)), names_(ListGameFiles(folder_, kinds)) {}

std::string cFileChoiceDialog::Chosen() const {
  if (row_ < 0 || row_ >= Count()) return {};
  return folder_ + names_[static_cast<std::size_t>(row_)];
}

DialogResult cFileChoiceDialog::Step(const DialogInput& in) {
  using Kind = platform::DialogEvent::Kind;
  using Key = platform::DialogKey;
  const int count = Count();
  for (const platform::DialogEvent& e : in.events) {
    if (e.kind == Kind::kKey && e.key == Key::kEscape) return DialogResult::kCancel;
    if (e.kind == Kind::kKey && e.key == Key::kReturn && count > 0) return DialogResult::kOk;
    if (e.kind == Kind::kClick && Inside(e.x, e.y, kListX, kListY, kWidth - 64, kRow * kRows)) {
      const int row = first_ + (e.y - kListY) / kRow;
      if (row >= count) continue;
      if (row == row_) return DialogResult::kOk;
      row_ = row;
    }
  }
  if (in.buttons & kCancel) return DialogResult::kCancel;
  if ((in.buttons & kDecide) && count > 0) return DialogResult::kOk;
  if (count > 0) {
    if (in.dirs & kUp) row_ = (row_ + count - 1) % count;
    if (in.dirs & kDown) row_ = (row_ + 1) % count;
  }
  // The list scrolls so that the cursor row shows.
  first_ = std::clamp(first_, std::max(row_ - kRows + 1, 0), row_);
  return DialogResult::kOpen;
}

void cFileChoiceDialog::Draw(DDSURFACEDATA* back) {
  Font& font = MenuFont();
  font.DrawWindowFrame(back, kX, kY, kWidth, kHeight);
  font.DrawText(back, kX + 16, kY + 8, Utf8ToSjis("ファイルの選択"));
  font.DrawText(back, kX + 16, kY + 28, title_);
  DDFillRect(back, kX + 8, kListY - 6, kWidth - 16, 1, kMarkColour);
  for (int r = 0; r < kRows && first_ + r < Count(); ++r) {
    const int i = first_ + r, y = kListY + kRow * r;
    if (i == row_) font.DrawText(back, kListX - 20, y, ">");
    font.DrawText(back, kListX, y, names_[static_cast<std::size_t>(i)], true);
  }
}
