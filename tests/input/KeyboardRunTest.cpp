// The real program in a real window under Xvfb, typed into with xdotool: the
// keyboard reaches pad 0 through the fixed mapping.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "KeyConfigFile.hpp"
#include "platform/Keys.hpp"
#include "support/TestSupport.hpp"

namespace {
// The (directions, buttons) runs of a recorded input script.
std::set<std::pair<std::string, std::string>> RecordedRuns(const std::filesystem::path& file) {
  std::set<std::pair<std::string, std::string>> seen;
  std::istringstream in(testsupport::ReadFile(file));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string frames, dirs, buttons;
    f >> frames >> dirs >> buttons;
    // (Lines of single frames: game keys and dialog events.)
    if (dirs == "press" || dirs == "release" || dirs == "text" || dirs == "compose" || dirs == "key" || dirs == "click")
      continue;
    seen.insert({dirs, buttons});
  }
  return seen;
}
}  // namespace

TEST(KeyboardRun, KeysDrivePadZero) {
  testsupport::TempDir dir;
  auto game = dir / "game";
  testsupport::CopyDefaultGame(game);
  testsupport::WriteFile(game / "System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  // Hold cursor left with Z, then tap X, then leave with Escape.
  std::string script = testsupport::WindowedRunScript(
      game,
      "--text-sample --frames 3600 --record-input '" + (dir / "rec.txt").string() + "' --dump-state '" +
          (dir / "state.json").string() + "'",
      "xdotool keydown Left z; sleep 0.5; xdotool keyup Left z; sleep 0.2\n"
      "xdotool keydown x; sleep 0.3; xdotool keyup x; sleep 0.2\n");
  auto run = testsupport::RunInXvfb(script);
  if (!run) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const auto& r = *run;
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto state = nlohmann::json::parse(testsupport::ReadFile(dir / "state.json"));
  EXPECT_EQ(state["exitReason"], "escape");

  auto seen = RecordedRuns(dir / "rec.txt");
  EXPECT_TRUE(seen.count({"left", "0"})) << testsupport::ReadFile(dir / "rec.txt");
  EXPECT_TRUE(seen.count({"-", "1"})) << testsupport::ReadFile(dir / "rec.txt");
  for (const auto& [dirs, buttons] : seen) {
    EXPECT_TRUE(dirs == "-" || dirs == "left") << dirs;
    EXPECT_TRUE(buttons == "-" || buttons == "0" || buttons == "1") << buttons;
  }
}

TEST(KeyboardRun, ConfiguredButtonsOnPunctuationModifierPadAndLockKeys) {
  testsupport::TempDir dir;
  auto game = dir / "game";
  testsupport::CopyDefaultGame(game);
  testsupport::WriteFile(game / "System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  // Buttons 0..7 on , / ; [ left Shift, number-pad +, CapsLock and Space.
  std::filesystem::create_directories(game / "user_data");
  testsupport::WriteFile(game / "user_data" / "KeyConfig.dat",
                         keytest::KeyFile({{8, 0x25}, {8, 0x27}, {8, 0x26}, {8, 0x28}, {8, 0xBC}, {8, 0xBF},
                                           {8, 0xBA}, {8, 0xDB}, {8, 0xA0}, {8, 0x6B}, {8, 0x14}, {8, 0x20}},
                                          12, 1, 1));
  std::string script = testsupport::WindowedRunScript(
      game, "--text-sample --frames 3600 --record-input '" + (dir / "rec.txt").string() + "'",
      // The first frames may come late on a busy machine.
      "sleep 1\n"
      "for k in comma slash semicolon bracketleft Shift_L KP_Add Caps_Lock space; do\n"
      "  xdotool keydown $k; sleep 0.2; xdotool keyup $k; sleep 0.1\n"
      "done\n");
  auto run = testsupport::RunInXvfb(script);
  if (!run) GTEST_SKIP() << "needs xvfb-run and xdotool";
  ASSERT_EQ(run->exitCode, 0) << run->out;
  auto seen = RecordedRuns(dir / "rec.txt");
  std::set<std::string> buttons;
  for (const auto& [dirs, b] : seen) buttons.insert(b);
  EXPECT_EQ(buttons, (std::set<std::string>{"-", "0", "1", "2", "3", "4", "5", "6", "7"}))
      << testsupport::ReadFile(dir / "rec.txt");
  // Space is also a game key of its own (the pause), kept as it went down and up.
  const std::string recorded = testsupport::ReadFile(dir / "rec.txt");
  EXPECT_NE(recorded.find(" press space\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find(" release space\n"), std::string::npos) << recorded;
}

TEST(KeyCodes, EveryKeyOfACommonKeyboardHasItsOwnCode) {
  // The keys of a 104-key US, 105-key ISO and 109-key Japanese keyboard, in
  // SDL's order: the main block, function, editing and number-pad keys, the
  // ISO key, the menu key, F13-F24, the modifiers and the Japanese extras.
  std::vector<int> keys;
  for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_APPLICATION; ++sc) keys.push_back(sc);
  for (int sc = SDL_SCANCODE_F13; sc <= SDL_SCANCODE_F24; ++sc) keys.push_back(sc);
  for (int sc = SDL_SCANCODE_LCTRL; sc <= SDL_SCANCODE_RGUI; ++sc) keys.push_back(sc);
  for (int sc = SDL_SCANCODE_INTERNATIONAL1; sc <= SDL_SCANCODE_INTERNATIONAL5; ++sc) keys.push_back(sc);
  keys.push_back(SDL_SCANCODE_KP_COMMA);
  // Keys that share a code with another on purpose: both Enter keys, and the
  // backslash keys of the US, ISO and Japanese layouts.
  const std::map<int, int> sharing = {{SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_RETURN},
                                      {SDL_SCANCODE_NONUSHASH, SDL_SCANCODE_BACKSLASH},
                                      {SDL_SCANCODE_INTERNATIONAL3, SDL_SCANCODE_BACKSLASH},
                                      {SDL_SCANCODE_INTERNATIONAL1, SDL_SCANCODE_NONUSBACKSLASH}};
  std::map<int, int> owner;  // code -> first key with it
  for (int sc : keys) {
    SCOPED_TRACE(SDL_GetScancodeName(static_cast<SDL_Scancode>(sc)));
    int vk = platform::VirtualKeyFromScancode(sc);
    EXPECT_GT(vk, 0);
    EXPECT_LT(vk, 256);
    // Codes 0x10-0x12 are only the generic modifiers, which no key gives itself.
    EXPECT_FALSE(vk >= 0x10 && vk <= 0x12);
    auto [it, fresh] = owner.emplace(vk, sc);
    if (!fresh) {
      auto shared = sharing.find(sc);
      EXPECT_TRUE(shared != sharing.end() && shared->second == it->second)
          << "code " << vk << " also on " << SDL_GetScancodeName(static_cast<SDL_Scancode>(it->second));
    }
  }
  // Codes the games store for keys that Windows tells apart by position.
  const std::pair<int, int> known[] = {
      {SDL_SCANCODE_COMMA, 0xBC},  {SDL_SCANCODE_SLASH, 0xBF},      {SDL_SCANCODE_SEMICOLON, 0xBA},
      {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_LSHIFT, 0xA0}, {SDL_SCANCODE_RCTRL, 0xA3},
      {SDL_SCANCODE_KP_PLUS, 0x6B}, {SDL_SCANCODE_CAPSLOCK, 0x14},  {SDL_SCANCODE_SPACE, 0x20},
      {SDL_SCANCODE_INTERNATIONAL1, 0xE2}, {SDL_SCANCODE_INTERNATIONAL4, 0x1C}};
  for (auto [sc, vk] : known) EXPECT_EQ(platform::VirtualKeyFromScancode(sc), vk) << sc;
}

TEST(KeyCodes, GenericModifiersAnswerToEitherSide) {
  struct Case {
    int sideKey;
    int generic;
  };
  for (Case c : {Case{0xA0, 0x10}, Case{0xA1, 0x10}, Case{0xA2, 0x11}, Case{0xA3, 0x11}, Case{0xA5, 0x12}}) {
    SCOPED_TRACE(c.sideKey);
    platform::ReleaseAllKeys();
    EXPECT_FALSE(platform::IsKeyDown(c.generic));
    platform::SetKeyDown(c.sideKey, true);
    EXPECT_TRUE(platform::IsKeyDown(c.generic));
    EXPECT_TRUE(platform::IsKeyDown(c.sideKey));
    EXPECT_EQ(platform::MessageKey(c.sideKey), c.generic);
    platform::SetKeyDown(c.sideKey, false);
    EXPECT_FALSE(platform::IsKeyDown(c.generic));
  }
  EXPECT_EQ(platform::MessageKey(0xBC), 0xBC);
}
