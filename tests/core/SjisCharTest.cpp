// Decoding Shift_JIS one character at a time, as text drawing walks a string.
#include <gtest/gtest.h>

#include <memory>

#include "core/Text.hpp"

namespace {

TEST(SjisChar, DecodesEveryKindOfCharacter) {
  struct Case {
    std::string bytes;
    char32_t code;
    int length;
    bool valid;
  } cases[] = {
      {"A", U'A', 1, true},
      {"\\", U'\\', 1, true},          // 0x5C stays a backslash
      {"\x8a\xbf", U'漢', 2, true},
      {"\x82\xa0", U'あ', 2, true},
      {"\xb1", U'ｱ', 1, true},          // half-width katakana
      {"\xdf", U'ﾟ', 1, true},
      {"\x87\x40", U'①', 2, true},      // NEC row 13
      {"\xed\x40", U'纊', 2, true},     // NEC-selected IBM extension
      {"\xfa\x40", U'ⅰ', 2, true},      // IBM extension
      {"\x81\x40", U'　', 2, true},     // the full-width space
      {"\x82\x20", 0xFFFD, 1, false},   // a lead byte before a byte that is no trail byte
      {"\x85\x40", 0xFFFD, 2, false},   // a pair in an unassigned row
      {"\xf0\x40", 0xFFFD, 2, false},   // the user-defined area
      {"\x80", 0xFFFD, 1, false},
      {"\xa0", 0xFFFD, 1, false},
      {"\xfd", 0xFFFD, 1, false},
  };
  for (const Case& c : cases) {
    SjisChar got = DecodeSjisChar(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(got.code, c.code) << std::hex << static_cast<int>(static_cast<unsigned char>(c.bytes[0]));
    EXPECT_EQ(got.length, c.length) << std::hex << static_cast<int>(static_cast<unsigned char>(c.bytes[0]));
    EXPECT_EQ(got.valid, c.valid) << std::hex << static_cast<int>(static_cast<unsigned char>(c.bytes[0]));
  }
}

TEST(SjisChar, LoneLeadByteAtTheEndReadsNothingBeyond) {
  // A buffer of exactly one byte: a read past it is caught by the sanitizer build.
  auto one = std::make_unique<char[]>(1);
  one[0] = '\x82';
  SjisChar got = DecodeSjisChar(one.get(), 1);
  EXPECT_EQ(got.code, 0xFFFDu);
  EXPECT_EQ(got.length, 1);
  EXPECT_FALSE(got.valid);
}

}  // namespace
