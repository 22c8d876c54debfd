/*
 * Counts, cuts and trims Shift_JIS text by whole characters, using DecodeSjisChar's length so a
 * two-byte character is never split. NameEdit builds on these helpers. Type converts UTF-8 one
 * character at a time, while Backspace and StepChar work on the stored Shift_JIS; all three clear
 * the whole text first while the initial selection still holds. TakeEditEvent sends each dialog
 * event either to the edit or to the composition string, and DrawNameEdit shows both.
 */
#include "ui/NameEdit.hpp"

#include <algorithm>
#include <cstring>

#include "core/Text.hpp"
#include "render/Blit.hpp"
#include "ui/Utf8.hpp"

namespace {
constexpr char kPadChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ";
// There are 63 pad characters: 26 upper case, 26 lower case, 10 digits and a space. The
// terminating NUL is not counted.
constexpr int kPadCharCount = sizeof kPadChars - 1;

// The byte length of the character at `at`.
std::size_t CharLength(const std::string& sjis, std::size_t at) {
  return static_cast<std::size_t>(DecodeSjisChar(sjis.data() + at, sjis.size() - at).length);
}

// The byte length of the first `count` characters.
std::size_t BytesOf(const std::string& sjis, int count) {
  std::size_t at = 0;
  for (int n = 0; n < count && at < sjis.size(); ++n) at += CharLength(sjis, at);
  return at;
}
}  // namespace

int SjisCharCount(const std::string& sjis) {
  int n = 0;
  for (std::size_t at = 0; at < sjis.size(); ++n) at += CharLength(sjis, at);
  return n;
}

// A negative limit is clamped to 0 and gives an empty string.
std::string SjisCut(const std::string& sjis, int limit) { return sjis.substr(0, BytesOf(sjis, std::max(limit, 0))); }

// Empty text gives a count minus one of -1, which SjisCut clamps, so the result stays empty.
std::string SjisDropLast(const std::string& sjis) { return SjisCut(sjis, SjisCharCount(sjis) - 1); }

void NameEdit::Type(const std::string& utf8) {
  std::string add;
  for (std::size_t at = 0; at < utf8.size();) {
    // A byte that starts no sequence is taken as one byte. A sequence cut short at the end is
    // limited to the bytes that remain.
    const std::size_t len = std::min(std::max<std::size_t>(Utf8SequenceLength(static_cast<unsigned char>(utf8[at])), 1), utf8.size() - at);
    const std::string one = utf8.substr(at, len);
    at += len;
    if (len == 1 && static_cast<unsigned char>(one[0]) < 0x20) continue;
    const std::string sjis = Utf8ToSjis(one);
    // A character the code page cannot hold comes back as "?".
    if (sjis == "?" && one != "?") continue;
    add += sjis;
  }
  // If nothing survived, the selection and the text both stay as they were.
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
  // The selection is dropped before the range check, so even an out-of-range position still clears
  // selected text.
  if (selected_) text_.clear();
  selected_ = false;
  const int count = SjisCharCount(text_);
  if (pos < 0 || pos >= limit_ || pos > count) return;
  if (pos == count) {
    // A new character starts at 'A' when stepping up and at '9' (index 61) when stepping down.
    text_ += step >= 0 ? kPadChars[0] : kPadChars[kPadCharCount - 2];
    return;
  }
  const std::size_t from = BytesOf(text_, pos), to = BytesOf(text_, pos + 1);
  const std::string current = text_.substr(from, to - from);
  const char* found = current.size() == 1 ? std::strchr(kPadChars, current[0]) : nullptr;
  // The *found test keeps strchr's match on the terminator from counting as a pad character. A
  // character outside the alphabet, such as a two-byte one, becomes 'A' when stepping up (-1 + 1)
  // and a space when stepping down ((0 - 1) wraps to 62). Known characters wrap too: 'z' (51) goes
  // up to '0', and ' ' (62) goes up to 'A'.
  int index = found && *found ? static_cast<int>(found - kPadChars) : (step >= 0 ? -1 : 0);
  index = ((index + step) % kPadCharCount + kPadCharCount) % kPadCharCount;
  // The character's one or two bytes are replaced by a single byte.
  text_.replace(from, to - from, 1, kPadChars[index]);
}

void DrawNameEdit(Font& font, DDSURFACEDATA* back, int x, int y, const NameEdit& edit, const std::string& composition) {
  constexpr DWORD kMarkColour = 240;
  const int textWidth = font.Measure(edit.Text()).cx;
  // The selection bar is 2 pixels thick and the composition underline is 1 pixel, which tells them
  // apart.
  if (edit.Selected() && textWidth > 0) DDFillRect(back, x, y + 17, textWidth, 2, kMarkColour);
  font.DrawText(back, x, y, edit.Text(), true);
  int caretX = x + textWidth;
  if (!composition.empty()) {
    const std::string composed = Utf8ToSjis(composition);
    const int w = font.Measure(composed).cx;
    font.DrawText(back, caretX, y, composed, true);
    DDFillRect(back, caretX, y + 17, w, 1, kMarkColour);
    caretX += w;
  }
  DDFillRect(back, caretX, y, 1, 16, kMarkColour);
}

EditTake TakeEditEvent(NameEdit& edit, std::string& composition, const platform::DialogEvent& e) {
  using Kind = platform::DialogEvent::Kind;
  switch (e.kind) {
    case Kind::kText:
      // Committed input method text arrives as kText, so it ends the open composition.
      composition.clear();
      edit.Type(e.utf8);
      return EditTake::kChanged;
    case Kind::kCompose:
      composition = e.utf8;
      return EditTake::kHeld;
    case Kind::kKey:
      // While a composition is open, every key is held, including Return and Escape.
      if (!composition.empty()) return EditTake::kHeld;
      if (e.key != platform::DialogKey::kBackspace) return EditTake::kNone;
      edit.Backspace();
      return EditTake::kChanged;
    case Kind::kClick:
      break;
  }
  return EditTake::kNone;
}
