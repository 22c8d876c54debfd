#include <gtest/gtest.h>

#include "core/Text.hpp"

namespace {

TEST(Text, ShiftJisToUtf8) {
  struct Case {
    std::string sjis, utf8;
  } cases[] = {
      {"abc\\", "abc\\"},                       // 0x5C stays a backslash
      {"\x82\xa0\x8a\xbf", "あ漢"},
      {"\xb1", "ｱ"},                            // half-width katakana
      {"\x87\x40", "①"},                        // NEC extension
      {"a\x82", "a\xEF\xBF\xBD"},               // a lone lead byte at the end
      {"\x82\x20x", "\xEF\xBF\xBD x"},          // a broken pair
  };
  for (const auto& c : cases) EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.utf8;
}

TEST(Text, Utf8ToShiftJisReplacesWhatItCannotHold) {
  EXPECT_EQ(Utf8ToSjis("あa"), "\x82\xa0" "a");
  EXPECT_EQ(Utf8ToSjis("a\xF0\x9F\x98\x80" "b"), "a?b");  // an emoji is one "?"
}

}  // namespace
