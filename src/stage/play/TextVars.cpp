/*
 * Replaces "#" variable references in a Shift_JIS text with formatted values. SubstituteVariables
 * walks the text and copies each two-byte character whole. At each '#' it lets Read parse the
 * letters, number and format, then FormatVariable renders the value. A '#' that names no variable
 * is copied alone and scanning resumes right after it.
 */
#include "stage/play/TextVars.hpp"

#include <cstdlib>

namespace {

constexpr int kMaxNumber = 1000;

bool Digit(char c) { return c >= '0' && c <= '9'; }

bool LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool TrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// A reference read from the characters after a "#".
struct Reference {
  bool common = false, stage = false;
  bool hasNumber = false;
  // The number stops growing once above the limit so long digit runs cannot overflow. For "12345"
  // it becomes 1, 12, 123 and 1234, then stays 1234 and is rejected later.
  int number = 0;  // held above kMaxNumber once it is too large
  int width = 0;
  bool plus = false, zeros = false;
  std::size_t end = 0;  // the first character after the reference
};

Reference Read(const std::string& text, std::size_t at) {
  Reference r;
  std::size_t i = at;
  bool format = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // Before '_', digits and letters may come in any order and repeat, so "#1C2" reads as common
    // 12.
    if (!format) {
      if (Digit(c)) {
        r.hasNumber = true;
        if (r.number <= kMaxNumber) r.number = r.number * 10 + (c - '0');
      } else if (c == 'C' || c == 'c') {
        r.common = true;
      } else if (c == 'S' || c == 's') {
        r.stage = true;
      } else if (c == '_') {
        format = true;
      } else {
        break;
      }
    } else if (Digit(c)) {
      // After '_', a later width digit replaces an earlier one, so "_35" gives width 5.
      r.width = c - '0';
    } else if (c == 'P' || c == 'p') {
      r.plus = true;
    } else if (c == 'Z' || c == 'z') {
      r.zeros = true;
    } else {
      break;
    }
  }
  // Only one closing '.' is consumed; a second stays in the text.
  if (i < text.size() && text[i] == '.') ++i;
  r.end = i;
  return r;
}

}  // namespace

std::string FormatVariable(std::int32_t v, int width, bool plus, bool zeros) {
  const long long magnitude = std::llabs(static_cast<long long>(v));
  std::string digits = std::to_string(magnitude);
  int places = static_cast<int>(digits.size());
  // With v=42, width 5 and zeros, places is 5 and the result is "00042". A width narrower than the
  // digits is ignored.
  if (width != 0 && width >= places) places = width;
  if (places > 10) places = 10;
  if (static_cast<int>(digits.size()) > places) digits.erase(0, digits.size() - static_cast<std::size_t>(places));
  std::string out(static_cast<std::size_t>(places) - digits.size(), zeros ? '0' : ' ');
  out += digits;
  // The sign goes in front of the padding, so v=-7 with width 3 and no zeros gives "-  7"; plus is
  // ignored for negatives.
  if (v < 0) return "-" + out;
  if (plus) return "+" + out;
  return out;
}

std::string SubstituteVariables(const std::string& text, const std::vector<int>& common,
                                const std::vector<std::int32_t>& stage) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (LeadByte(c) && i + 1 < text.size() && TrailByte(static_cast<unsigned char>(text[i + 1]))) {
      out.append(text, i, 2);
      i += 2;
      continue;
    }
    if (c != '#') {
      out += text[i++];
      continue;
    }
    const Reference r = Read(text, i + 1);
    // When both C and S are given, the common list wins.
    const std::vector<int>* list = r.common ? &common : r.stage ? &stage : nullptr;
    // Index 0 is never named, and the number must be below the list's size.
    const bool named = list && r.hasNumber && r.number >= 1 && r.number <= kMaxNumber &&
                       r.number < static_cast<int>(list->size());
    if (!named) {
      out += '#';
      ++i;
      continue;
    }
    out += FormatVariable((*list)[static_cast<std::size_t>(r.number)], r.width, r.plus, r.zeros);
    i = r.end;
  }
  return out;
}
