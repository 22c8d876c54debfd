// The name entry's edit field: the limit counts characters (a double-byte
// character is one), backspace takes a double-byte character whole, the
// first key replaces the preselected name, and what Shift_JIS cannot hold or
// what is not a character is left out.
#include <gtest/gtest.h>

#include "core/Text.hpp"
#include "ui/NameEdit.hpp"

namespace {
std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }
}  // namespace

TEST(NameEdit, CharactersCountAndCutWhole) {
  const struct {
    const char* utf8;
    int count;
    const char* cutTo2;
    const char* withoutLast;
  } cases[] = {
      {"", 0, "", ""},
      {"abc", 3, "ab", "ab"},
      {"ＡＢＣ", 3, "ＡＢ", "ＡＢ"},
      {"aＢc", 3, "aＢ", "aＢ"},
      {"ソ表", 2, "ソ表", "ソ"},  // second bytes 0x5C
      {"ｱｲｳ", 3, "ｱｲ", "ｱｲ"},    // half-width kana: one byte each
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(SjisCharCount(Sjis(c.utf8)), c.count);
    EXPECT_EQ(SjisCut(Sjis(c.utf8), 2), Sjis(c.cutTo2));
    EXPECT_EQ(SjisDropLast(Sjis(c.utf8)), Sjis(c.withoutLast));
  }
}

TEST(NameEdit, TypingKeepsTheLimitAndBackspaceTakesWholeCharacters) {
  const struct {
    const char* name;
    const char* start;  // preselected name
    std::vector<const char*> steps;  // text to type, or "\b" for backspace
    const char* want;
  } cases[] = {
      {"full-width within the limit", "aaa", {"ＡＢＣ"}, "ＡＢＣ"},
      {"half-width within the limit", "aaa", {"abc"}, "abc"},
      {"a fourth character is refused", "", {"ＡＢＣ", "Ｄ"}, "ＡＢＣ"},
      {"a fourth in one piece is cut", "", {"abcd"}, "abc"},
      {"backspace over a double-byte character", "", {"aＢ", "\b", "c"}, "ac"},
      {"backspace twice", "", {"ＡＢＣ", "\b", "\b"}, "Ａ"},
      {"first key replaces the preselected name", "xyz", {"q"}, "q"},
      {"backspace first clears the preselected name", "xyz", {"\b"}, ""},
      {"control and unmapped characters are left out", "", {"a\tb", "😀", "c"}, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NameEdit edit(Sjis(c.start), 3);
    for (const char* step : c.steps) {
      if (std::string(step) == "\b")
        edit.Backspace();
      else
        edit.Type(step);
    }
    EXPECT_EQ(edit.Text(), Sjis(c.want));
  }
}

TEST(NameEdit, ThePadStepsCharactersInPlace) {
  NameEdit edit(Sjis("aaa"), 3);
  edit.StepChar(0, 1);  // the preselected name goes; a new first character
  EXPECT_EQ(edit.Text(), "A");
  edit.StepChar(0, 1);
  EXPECT_EQ(edit.Text(), "B");
  edit.StepChar(0, -2);  // wraps below A to the space
  EXPECT_EQ(edit.Text(), " ");
  edit.StepChar(1, -1);
  EXPECT_EQ(edit.Text(), " 9");
  edit.StepChar(3, 1);  // beyond the text: nothing
  EXPECT_EQ(edit.Text(), " 9");
  NameEdit wide(Sjis("ＡＢ"), 3);
  wide.Deselect();
  wide.StepChar(1, 1);  // a double-byte character is replaced whole
  EXPECT_EQ(wide.Text(), Sjis("ＡA"));
}
