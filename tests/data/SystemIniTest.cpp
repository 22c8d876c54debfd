/*
 * Tests the System.ini reader. Settings first take each key's default from a key list, then lines
 * of the form key=value overwrite them, mapped by the key's position in the list. A read succeeds
 * on an Exit line, a NUL byte or the 10000-line cap, and fails on a missing Exit or an over-long
 * key or value. The file name is matched case-insensitively in the game folder.
 */
#include <gtest/gtest.h>

#include "data/SystemIni.hpp"
#include "DataFixtures.hpp"

namespace {

GameSettings Parse(const std::string& text, bool* ok = nullptr) {
  GameSettings s;
  auto keys = DefaultIniKeyDefs();
  // Defaults go in before parsing, so keys missing from the text keep them; ok reports whether the
  // parse succeeded, while s still holds whatever was read.
  SetIniDefaults(s, keys);
  bool r = ParseSystemIni(text, s, keys);
  if (ok) *ok = r;
  return s;
}

TEST(SystemIni, DefaultsComeFromTheKeyList) {
  GameSettings s;
  s.English = 1;
  auto keys = DefaultIniKeyDefs();
  keys[1].nDefault = 7;
  keys[8].text = "stage";
  // Every field is reset from the list: English, set to 1 beforehand, comes back 0. keys[1]'s
  // default lands in WindowMode and keys[8]'s text in FreeStage.
  SetIniDefaults(s, keys);
  EXPECT_EQ(s.Direct3D, 2);
  EXPECT_EQ(s.WindowMode, 7);
  EXPECT_EQ(s.VSync, 2);
  EXPECT_EQ(s.DD_FontCache, 1);
  EXPECT_EQ(s.ShowFps, 1);
  EXPECT_EQ(s.FreeStage, "stage");
  EXPECT_EQ(s.English, 0);
}

struct IniCase {
  const char* name;
  std::string text;
  bool ok;
  int windowMode;  // expected WindowMode after the read (default 0)
};

void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class SystemIniCases : public ::testing::TestWithParam<IniCase> {};

TEST_P(SystemIniCases, Reads) {
  const IniCase& c = GetParam();
  bool ok = false;
  GameSettings s = Parse(c.text, &ok);
  EXPECT_EQ(ok, c.ok);
  EXPECT_EQ(s.WindowMode, c.windowMode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemIniCases,
    ::testing::Values(
        IniCase{"ExitLine", "WindowMode=1\r\nExit\r\n", true, 1},
        IniCase{"NoExitIsFailure", "WindowMode=1\n", false, 1},
        IniCase{"NulEndsTheFile", std::string("WindowMode=1\n\0garbage", 22), true, 1},
        IniCase{"BlanksInKeyDropped", " Window Mode\t=1\nExit\n", true, 1},
        IniCase{"SpaceAfterEqualsGivesZero", "WindowMode=1\nWindowMode= 5\nExit\n", true, 0},
        IniCase{"CommentAfterValue", "WindowMode=2 // resizable\nExit\n", true, 2},
        IniCase{"SlashEndsValue", "WindowMode=2/x\nExit\n", true, 2},
        IniCase{"KeysAreCaseSensitive", "windowmode=1\nExit\n", true, 0},
        IniCase{"UnknownKeysIgnored", "Foo=3\nExit\n", true, 0},
        IniCase{"SignAndDigits", "WindowMode=-3abc\nExit\n", true, -3},
        IniCase{"NoDigitsGiveZero", "WindowMode=1\nWindowMode=x\nExit\n", true, 0},
        IniCase{"ExitWithoutLineFeed", "WindowMode=1\nExit", true, 1},
        IniCase{"EmptyFile", "", false, 0},
        IniCase{"KeyOf2048IsRejected", std::string(2048, 'K') + "=1\nExit\n", false, 0},
        IniCase{"ValueOf2048IsRejected", "WindowMode=" + std::string(2048, '1') + "\nExit\n", false, 0},
        IniCase{"ValueJustUnderLimit", "WindowMode=" + std::string(2046, '0') + "1\nExit\n", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemIni, FreeStageLengthLimits) {
  // FreeStage is kept only when 2 to 259 characters long; one character or 260 leaves it empty.
  EXPECT_EQ(Parse("FreeStage=a\nExit\n").FreeStage, "");
  EXPECT_EQ(Parse("FreeStage=ab\nExit\n").FreeStage, "ab");
  std::string v259(259, 's');
  EXPECT_EQ(Parse("FreeStage=" + v259 + "\nExit\n").FreeStage, v259);
  EXPECT_EQ(Parse("FreeStage=" + std::string(260, 's') + "\nExit\n").FreeStage, "");
}

TEST(SystemIni, AllPositionsMapInOrder) {
  GameSettings s = Parse(
      "Direct3D=0\nWindowMode=1\nBpp=16\nVSync=0\nD3D_FontCache=3\nDD_FontCache=4\n"
      "DD_VideoStretch=1\nShowFps=2\nFreeStage=stg\nEnglish=1\nExit\n");
  EXPECT_EQ(s.Direct3D, 0);
  EXPECT_EQ(s.WindowMode, 1);
  EXPECT_EQ(s.Bpp, 16);
  EXPECT_EQ(s.VSync, 0);
  EXPECT_EQ(s.D3D_FontCache, 3);
  EXPECT_EQ(s.DD_FontCache, 4);
  EXPECT_EQ(s.DD_VideoStretch, 1);
  EXPECT_EQ(s.ShowFps, 2);
  EXPECT_EQ(s.FreeStage, "stg");
  EXPECT_EQ(s.English, 1);
}

TEST(SystemIni, TenThousandLinesEndTheReadSuccessfully) {
  std::string text;
  // Ten thousand lines end the read as a success, so the WindowMode line after them is never seen
  // and stays at 0.
  for (int i = 0; i < 10000; ++i) text += "x\n";
  text += "WindowMode=1\n";  // beyond the last line read
  bool ok = false;
  GameSettings s = Parse(text, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(s.WindowMode, 0);
}

class SystemIniFile : public datatest::GameDirTest {};

TEST_F(SystemIniFile, IsFoundInTheGameFolderWhateverItsCase) {
  GameSettings s;
  EXPECT_FALSE(ReadSystemIni("System.ini", s, DefaultIniKeyDefs()));
  Write("system.INI", "Bpp=16\nExit\n");
  EXPECT_TRUE(ReadSystemIni("System.ini", s, DefaultIniKeyDefs()));
  EXPECT_EQ(s.Bpp, 16);
}

}  // namespace
