// The real program driven by scripted input: pad 0 follows the script, the
// menu filters act on it, and a recording played back reproduces every frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/TestSupport.hpp"

namespace {

using testsupport::ReadFile;
using testsupport::RunTarvik;
using testsupport::TempDir;
using testsupport::WriteFile;

// A game folder of its own for each run (the program writes its reports there).
std::string Game(const TempDir& dir) {
  auto game = dir / "game";
  testsupport::CopyDefaultGame(game);
  return game.string();
}

// The lines of a script without comments, fields separated by one space.
std::vector<std::string> Runs(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string joined, f;
    while (fields >> f) joined += (joined.empty() ? "" : " ") + f;
    if (!joined.empty()) lines.push_back(joined);
  }
  return lines;
}

nlohmann::json RunScript(const TempDir& dir, const std::string& script, int frames) {
  WriteFile(dir / "script.txt", script);
  auto r = RunTarvik({"--game-dir", Game(dir), "--headless", "--no-wait", "--frames", std::to_string(frames),
                      "--input", (dir / "script.txt").string(), "--dump-state", (dir / "state.json").string()});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  return nlohmann::json::parse(ReadFile(dir / "state.json"));
}

}  // namespace

TEST(ScriptedRun, RecordingThenReplayReproducesEveryFrame) {
  TempDir dir;
  std::string game = Game(dir);
  WriteFile(dir / "script.txt",
            "# walk right, then go up-left with two buttons\n"
            "1-10   right    0\n"
            "12-15  left+up  1+2\n");
  auto first = RunTarvik({"--game-dir", game, "--headless", "--no-wait", "--frames", "20", "--input",
                          (dir / "script.txt").string(), "--record-input", (dir / "first.txt").string(),
                          "--dump-state", (dir / "first.json").string()});
  ASSERT_EQ(first.exitCode, 0) << first.out;
  std::string recorded = ReadFile(dir / "first.txt");
  EXPECT_EQ(Runs(recorded),
            (std::vector<std::string>{"1-10 right 0", "11 - -", "12-15 left+up 1+2", "16-20 - -"}));

  auto second = RunTarvik({"--game-dir", game, "--headless", "--no-wait", "--frames", "20", "--input",
                           (dir / "first.txt").string(), "--record-input", (dir / "second.txt").string(),
                           "--dump-state", (dir / "second.json").string()});
  ASSERT_EQ(second.exitCode, 0) << second.out;
  EXPECT_EQ(ReadFile(dir / "second.txt"), recorded);
  auto a = nlohmann::json::parse(ReadFile(dir / "first.json"));
  auto b = nlohmann::json::parse(ReadFile(dir / "second.json"));
  EXPECT_EQ(a["pad"], b["pad"]);
  EXPECT_EQ(a["frames"], 20);
}

TEST(ScriptedRun, MenuFiltersActOnTheScriptedPad) {
  struct Case {
    const char* name;
    const char* script;
    int frames;
    int directions, buttons, number;
  } cases[] = {
      // A held direction passes on frame 1, then 18 frames later.
      {"held 19 frames", "1-19 right 0\n", 19, 2, 0, 6},
      {"held 18 frames", "1-19 right 0\n", 18, 0, 0, 6},
      {"held 25 frames", "1-30 down -\n", 25, 8, 0, 8},
      // Left and right together: both bits, number 5; of two new buttons one.
      {"first frame", "1 left+right 0+1\n", 1, 3, 1, 5},
      // A button added to a held one does not pass.
      {"added button", "1-3 - 1\n4 - 1+2\n", 4, 0, 0, 5},
      {"released and pressed", "1 - 1\n3 - 2\n", 3, 0, 4, 5},
  };
  for (const Case& c : cases) {
    TempDir dir;
    nlohmann::json state = RunScript(dir, c.script, c.frames);
    EXPECT_EQ(state["pad"]["directions"], c.directions) << c.name;
    EXPECT_EQ(state["pad"]["buttons"], c.buttons) << c.name;
    EXPECT_EQ(state["pad"]["directionNumber"], c.number) << c.name;
  }
}

TEST(ScriptedRun, BadScriptsStopTheStartWithTheReason) {
  TempDir dir;
  std::string game = Game(dir);
  WriteFile(dir / "bad.txt", "1-5 right 0\n3 up -\n");
  auto bad = RunTarvik({"--game-dir", game, "--headless", "--frames", "1", "--input", (dir / "bad.txt").string()});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.out.find("line 2: frames 3 do not come after the line before"), std::string::npos) << bad.out;

  auto missing =
      RunTarvik({"--game-dir", game, "--headless", "--frames", "1", "--input", (dir / "none.txt").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.out.find("cannot read the input script"), std::string::npos) << missing.out;
}
