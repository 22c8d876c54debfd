#include "ui/NameEdit.hpp"

#include <algorithm>
#include <cstring>

#include "core/Text.hpp"

namespace {
constexpr char kPadChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ";
constexpr int kPadCharCount = sizeof kPadChars - 1;

// The byte length of the first `count` characters.
std::size_t BytesOf(const std::string& sjis, int count) {
  std::size_t at = 0;
  for (int n = 0; n < count && at < sjis.size(); ++n) at += static_cast<std::size_t>(DecodeSjisChar(sjis.data() + at, sjis.size() - at).length);
  return at;
}

// The length of the UTF-8 sequence that starts with byte c (1 for a stray byte).
std::size_t Utf8Length(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF4) return 4;
  if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
  if (c >= 0xC2) return 2;
  return 1;
}
}  // namespace

int SjisCharCount(const std::string& sjis) {
  int n = 0;
  for (std::size_t at = 0; at < sjis.size(); ++n) at += static_cast<std::size_t>(DecodeSjisChar(sjis.data() + at, sjis.size() - at).length);
  return n;
}

std::string SjisCut(const std::string& sjis, int limit) { return sjis.substr(0, BytesOf(sjis, std::max(limit, 0))); }

std::string SjisDropLast(const std::string& sjis) { return SjisCut(sjis, SjisCharCount(sjis) - 1); }

void NameEdit::Type(const std::string& utf8) {
  std::string add;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t len = std::min(Utf8Length(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
    const std::string one = utf8.substr(at, len);
    at += len;
    if (len == 1 && static_cast<unsigned char>(one[0]) < 0x20) continue;
    const std::string sjis = Utf8ToSjis(one);
    // A character the code page cannot hold comes back as "?".
    if (sjis == "?" && one != "?") continue;
    add += sjis;
  }
  if (add.empty()) return;
  if (selected_) text_.clear();
  selected_ = false;
  text_ = SjisCut(text_ + add, limit_);
}

void NameEdit::Backspace() {
  text_ = selected_ ? std::string() : SjisDropLast(text_);
  selected_ = false;
}

void NameEdit::StepChar(int pos, int step) {
  if (selected_) text_.clear();
  selected_ = false;
  const int count = SjisCharCount(text_);
  if (pos < 0 || pos >= limit_ || pos > count) return;
  if (pos == count) {
    text_ += step >= 0 ? kPadChars[0] : kPadChars[kPadCharCount - 2];
    return;
  }
  const std::size_t from = BytesOf(text_, pos), to = BytesOf(text_, pos + 1);
  const std::string current = text_.substr(from, to - from);
  const char* found = current.size() == 1 ? std::strchr(kPadChars, current[0]) : nullptr;
  int index = found && *found ? static_cast<int>(found - kPadChars) : (step >= 0 ? -1 : 0);
  index = ((index + step) % kPadCharCount + kPadCharCount) % kPadCharCount;
  text_.replace(from, to - from, 1, kPadChars[index]);
}
