// The player's settings file, its key names, and the names of screenshots.
#include <gtest/gtest.h>

#include <algorithm>

#include "input/KeyConfig.hpp"
#include "shell/Comforts.hpp"
#include "shell/KeyNames.hpp"
#include "shell/PlayerSettings.hpp"

// A refused text leaves the settings as they were before the call: every failing case expects
// scale 1, no smoothing and the screenshot key 0x7B, as the empty text gives. So even "scale = 2"
// before a repeated scale is not applied.
TEST(PlayerSettings, FileTextGivesTheSettingsOrNamesTheFirstDamagedLine) {
  struct Case {
    const char* text;
    // When nullptr, parsing must succeed and leave the error string empty.
    const char* error;  // nullptr: read
    int scale;
    bool smooth;
    int screenshotKey;
  };
  const Case cases[] = {
      {"", nullptr, 1, false, 0x7B},
      {"# mine\n\n  scale = 3 \r\nfilter=smooth\nscreenshot-key = p\n", nullptr, 3, true, 'P'},
      {"screenshot-key = none\nfast-forward-key = F12\n", nullptr, 1, false, 0},
      {"scale = 9\n", "line 1: scale takes a whole factor from 1 to 8, not '9'", 1, false, 0x7B},
      {"scale = 2\nscale = 3\n", "line 2: scale is set twice", 1, false, 0x7B},
      {"\nfilter blurry\n", "line 2: expected NAME = VALUE", 1, false, 0x7B},
      {"colour = red\n", "line 1: unknown setting 'colour'", 1, false, 0x7B},
      {"fullscreen = maybe\n", "line 1: fullscreen is yes, no or game, not 'maybe'", 1, false, 0x7B},
      {"fast-forward-key = Space\n", "line 1: Space is a key of the game: it opens the pause menu of a stage", 1,
       false, 0x7B},
      {"screenshot-key = Z\n", "line 1: Z is a key of the game: it is a pad button", 1, false, 0x7B},
      {"screenshot-key = F33\n",
       "line 1: 'F33' is no key name (F1 to F24, A to Z, 0 to 9, Tab, Home, ... or none)", 1, false, 0x7B},
      {"fast-forward-key = F11\n", "fast-forward-key and fullscreen-key are both F11", 1, false, 0x7B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PlayerSettings s;
    // Set before parsing so the scale check compares against a known value in the refused cases.
    s.scale = 1;
    std::string error;
    EXPECT_EQ(ParsePlayerSettings(c.text, s, error), c.error == nullptr);
    EXPECT_EQ(error, c.error ? c.error : "");
    EXPECT_EQ(s.scale, c.scale);
    EXPECT_EQ(s.smooth, c.smooth);
    EXPECT_EQ(s.screenshotKey, c.screenshotKey);
  }
}

// Formatting and then parsing must give back identical text. A sound font path with spaces must
// survive, and a key of 0 must read back as none.
TEST(PlayerSettings, WrittenSettingsReadBackTheSame) {
  PlayerSettings s;
  s.scale = 4;
  s.smooth = true;
  s.soundFont = "/home/me/sound fonts/GM.sf2";
  s.fullScreen = FullScreenChoice::No;
  s.screenshotKey = 0x2C;  // PrintScreen
  s.fastForwardKey = 0;
  s.fullScreenKey = 0x6B;  // the number pad's plus
  PlayerSettings back;
  std::string error;
  ASSERT_TRUE(ParsePlayerSettings(FormatPlayerSettings(s), back, error)) << error;
  EXPECT_EQ(FormatPlayerSettings(back), FormatPlayerSettings(s));
  EXPECT_EQ(back.soundFont, s.soundFont);
  EXPECT_EQ(back.fastForwardKey, 0);
}

TEST(KeyNames, EveryNamedKeyReadsBackAndUnknownNamesAreRefused) {
  // Every virtual key code with a readable name must map back to the same code. Names starting
  // with "key " have no readable form and are skipped.
  for (int vk = 1; vk < 256; ++vk) {
    std::string name = KeyName(vk);
    if (name.rfind("key ", 0) == 0) continue;
    EXPECT_EQ(KeyFromName(name), vk) << name;
  }
  for (const char* bad : {"", "F0", "F25", "F01", "Ctrl+A", "ab", "Tabs"}) EXPECT_EQ(KeyFromName(bad), -1) << bad;
  // Name lookup ignores case.
  EXPECT_EQ(KeyFromName("pageup"), 0x21);
  EXPECT_EQ(KeyFromName("f12"), 0x7B);
}

TEST(KeyNames, TheGamesOwnKeySettingsTakeTheirKeysOnlyWhenUsed) {
  KEYCONFIG config;
  // Only a keyboard-sourced entry claims its key. Entry 5 holds the same number as a joystick
  // mask, so it is not a key.
  config.entries[4] = {kKeySourceKeyboard, 0x09};  // Tab as pad button 0
  config.entries[5] = {0, 0x09};                   // a joystick's button mask, not a key
  EXPECT_EQ(GameKeyReason(0x09, config), "");
  // Before bUse is set, the game's key settings claim no key, so Tab was free above.
  config.bUse = 1;
  EXPECT_EQ(GameKeyReason(0x09, config), "the game's key settings give it to the pad");
  EXPECT_EQ(GameKeyReason(0x7B, config), "");
  EXPECT_EQ(GameKeyReason(0x72), "the stage and the results read it");  // F3
  EXPECT_EQ(GameKeyReason(0xA4), "it is a modifier key");               // left Alt
}

TEST(Screenshots, NamesFollowTheClockAndNeverTakeAnExistingFile) {
  platform::LocalTime t{2026, 3, 9, 1, 7, 5, 2};
  // The name is the time as date, then hour-minute-second.
  EXPECT_EQ(ScreenshotFileName(t, 1), "2026-03-09_07-05-02.png");
  std::vector<std::string> existing = {"shots/2026-03-09_07-05-02.png", "shots/2026-03-09_07-05-02 (2).png"};
  auto exists = [&](const std::string& p) { return std::find(existing.begin(), existing.end(), p) != existing.end(); };
  // With the plain name and "(2)" taken, numbering continues at 3. With nothing taken, the plain
  // name is used.
  EXPECT_EQ(FreeScreenshotPath("shots", t, exists), "shots/2026-03-09_07-05-02 (3).png");
  existing.clear();
  EXPECT_EQ(FreeScreenshotPath("shots", t, exists), "shots/2026-03-09_07-05-02.png");
}
