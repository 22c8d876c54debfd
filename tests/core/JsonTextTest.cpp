/*
 * Tests the two JSON forms of Shift_JIS text. A text whose bytes come back unchanged from UTF-8 is
 * a plain string; any other text is an object whose single "sjis" member holds its bytes in hex.
 * Reading back accepts both forms and refuses malformed objects and non-text values in either
 * mode, with an error message. The two modes differ only on UTF-8 characters that Shift_JIS cannot
 * hold.
 */
#include <gtest/gtest.h>

#include "core/JsonText.hpp"

namespace {

using json = nlohmann::ordered_json;

TEST(JsonText, CleanTextsAreStringsOthersTheirBytes) {
  EXPECT_EQ(TextToJson("\x82\xa0" "a"), json("あa"));
  EXPECT_EQ(TextToJson(""), json(""));
  // A lone lead byte does not come back from UTF-8 unchanged.
  EXPECT_EQ(TextToJson("a\x82"), json({{"sjis", "6182"}}));
}

TEST(JsonText, ReadsBothFormsAndRefusesTheRest) {
  // Sentinel expected text: a case holding it must give no text and a nonempty error.
  const std::string kRefused = "\x01refused";
  struct Case {
    json value;
    std::string refuse, replace;  // the text each mode gives, or kRefused
  } cases[] = {
      {"あa", "\x82\xa0" "a", "\x82\xa0" "a"},
      {"a\xF0\x9F\x98\x80" "b", kRefused, "a?b"},  // an emoji Shift_JIS cannot hold
      {{{"sjis", "6182"}}, "a\x82", "a\x82"},
      {{{"sjis", "6A82"}}, "j\x82", "j\x82"},      // capital digits too
      {{{"sjis", ""}}, "", ""},
      {{{"sjis", "618"}}, kRefused, kRefused},     // odd count
      {{{"sjis", "6g"}}, kRefused, kRefused},
      {{{"sjis", 61}}, kRefused, kRefused},
      {{{"sjis", "61"}, {"more", 1}}, kRefused, kRefused},
      {{{"text", "a"}}, kRefused, kRefused},
      {5, kRefused, kRefused},
      {nullptr, kRefused, kRefused},
  };
  for (const auto& c : cases) {
    for (auto [misfits, expected] :
         {std::pair{SjisMisfits::kRefuse, c.refuse}, std::pair{SjisMisfits::kReplace, c.replace}}) {
      std::string error;
      auto text = TextFromJson(c.value, misfits, error);
      if (expected == kRefused) {
        EXPECT_FALSE(text) << c.value.dump();
        EXPECT_FALSE(error.empty()) << c.value.dump();
      } else {
        EXPECT_EQ(text, expected) << c.value.dump();
      }
    }
  }
}

}  // namespace
