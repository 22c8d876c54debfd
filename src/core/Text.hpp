#pragma once
// Game texts stay Shift_JIS (code page 932) bytes everywhere; these convert at
// the edges (logs, boxes, file names, drawing).
#include <cstddef>
#include <optional>
#include <string>

// Bytes that do not form a character become U+FFFD; never reads past the end.
std::string SjisToUtf8(const std::string& sjis);
// Characters that code page 932 cannot hold become "?".
std::string Utf8ToSjis(const std::string& utf8);

// One character of a Shift_JIS (code page 932) text.
struct SjisChar {
  char32_t code = 0;  // the Unicode code point; U+FFFD when the bytes form no character
  int length = 1;     // bytes taken: 2 for a lead byte with a valid trail byte, else 1
  bool valid = true;  // false when `code` is the replacement
};
constexpr bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
constexpr bool IsSjisTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
// Decodes the character at `p` (with `left` bytes left, at least 1): ASCII,
// half-width katakana, and double-byte characters with the NEC and IBM
// extensions. A lead byte without a valid trail byte (or at the end of the
// text) takes one byte and gives the replacement; nothing past `left` is read.
SjisChar DecodeSjisChar(const char* p, std::size_t left);
// The length of a label in characters: a double-byte character counts as
// one, line breaks do not count.
int LabelLength(const std::string& sjis);

// Bytes as lower-case hexadecimal digits (how tools show texts that are not
// clean Shift_JIS), and back: nothing for an odd count or a non-digit.
std::string BytesToHex(const std::string& bytes);
std::optional<std::string> HexToBytes(const std::string& hex);
