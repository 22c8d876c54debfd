// The real program in a real window under Xvfb, typed into with xdotool: the
// keyboard reaches pad 0 through the fixed mapping.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "support/TestSupport.hpp"

TEST(KeyboardRun, KeysDrivePadZero) {
  testsupport::TempDir dir;
  auto game = dir / "game";
  testsupport::CopyDefaultGame(game);
  testsupport::WriteFile(game / "System.ini", "WindowMode=1\nExit\n");
  // Hold cursor left with Z, then tap X, then leave with Escape.
  std::string script =
      "\"$TARVIK_BIN\" --game-dir '" + game.string() + "' --frames 3600 --record-input '" +
      (dir / "rec.txt").string() + "' --dump-state '" + (dir / "state.json").string() +
      "' & pid=$!\n"
      "w=$(timeout 60 xdotool search --sync --onlyvisible --class Tarvik | head -1)\n"
      "xdotool windowfocus --sync \"$w\"; sleep 0.3\n"
      "xdotool keydown Left z; sleep 0.5; xdotool keyup Left z; sleep 0.2\n"
      "xdotool keydown x; sleep 0.3; xdotool keyup x; sleep 0.2\n"
      "xdotool key Escape\n"
      "wait $pid\n";
  auto run = testsupport::RunInXvfb(script);
  if (!run) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const auto& r = *run;
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto state = nlohmann::json::parse(testsupport::ReadFile(dir / "state.json"));
  EXPECT_EQ(state["exitReason"], "escape");

  std::set<std::pair<std::string, std::string>> seen;  // (directions, buttons) of every run
  std::istringstream in(testsupport::ReadFile(dir / "rec.txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string frames, dirs, buttons;
    f >> frames >> dirs >> buttons;
    seen.insert({dirs, buttons});
  }
  EXPECT_TRUE(seen.count({"left", "0"})) << testsupport::ReadFile(dir / "rec.txt");
  EXPECT_TRUE(seen.count({"-", "1"})) << testsupport::ReadFile(dir / "rec.txt");
  for (const auto& [dirs, buttons] : seen) {
    EXPECT_TRUE(dirs == "-" || dirs == "left") << dirs;
    EXPECT_TRUE(buttons == "-" || buttons == "0" || buttons == "1") << buttons;
  }
}
