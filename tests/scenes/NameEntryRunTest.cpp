// Ranking registration with the name entry in the real program: after a
// cleared challenge stage, F3 opens the name entry (registration mode 0) or
// registers under the option's name (mode 1), and button 0 ends the clear
// through the name entry in mode 2; typed and composed text from the input
// script goes into the name, which the ranking file keeps as Shift_JIS.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Text.hpp"
#include "scenes/SceneGame.hpp"

namespace nameentry {

using stagegame::json;
using testsupport::EditDataFile;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

constexpr int kVkF3 = 0x72;

// A challenge game whose first stage clears at once and stays in the clear
// until button 0; the ranking mode and name of the options as given.
void ManualRankingGame(const TempDir& dir, int mode, const std::string& optionName) {
  stagegame::MakeGame(dir, [](json& s) {
    stagegame::FloorAndHero(s);
    s["settings"]["shortClear"] = 0;
    s["settings"]["clearBanner"] = 0;
    s["charas"][0]["flows"] = {{{"nTrigger", 0}, {"cmds", {{{"nKind", "ステージクリア"}}}}}};
  });
  EditDataFile(dir / "data" / "System.dat", [](json& j) {
    j["record"]["challengeStages"] = 3;
    j["record"]["fixedChallengeCount"] = 0;
    j["record"]["rankings"][1]["genres"] = {1, 0, 0, 0, 0};
  });
  std::filesystem::copy_file(dir / "data" / "stg4" / "Default.stg4_000", dir / "data" / "stg4" / "c01-1.stg4_000",
                             std::filesystem::copy_options::overwrite_existing);
  scenegame::WriteRankingOptions(dir, mode, optionName);
}

// Title: challenge, stage 1; the clear waits from about frame 100. The name
// entry opens at frame 150: by F3 (`f3`, the manual modes; button 0 at 170
// leaves the clear) or by button 0 (the automatic modes); the dialog lines
// from 156.
json RunClear(const TempDir& dir, bool f3, const std::string& dialogLines) {
  WriteFile(dir / "script.txt",
            std::string("20 down -\n24 down -\n30 - 0\n70 - 0\n") + (f3 ? "170 - 0\n" : "150 - 0\n") + dialogLines);
  const auto dump = dir / "end.json";
  std::vector<std::string> args = {"--headless", "--no-wait", "--frames", "200", "--game-dir", dir.path().string(),
                                   "--input", (dir / "script.txt").string(), "--dump-state",
                                   "155:" + (dir / "open.json").string(), "--dump-state", "200:" + dump.string()};
  if (f3) {
    for (const char* send : {"150:256:", "152:257:"}) {
      args.push_back("--send-at");
      args.push_back(send + std::to_string(kVkF3));
    }
  }
  auto r = testsupport::RunTarvik(args);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  json out;
  out["open"] = json::parse(ReadFile(dir / "open.json"));
  out["end"] = json::parse(ReadFile(dump));
  return out;
}

// The first entry of the score table of the ranking file (null: no file).
json FirstScoreEntry(const TempDir& dir) {
  const auto file = dir / "user_data" / "challenge" / "c01.rkg";
  if (!std::filesystem::exists(file)) return nullptr;
  auto dump = testsupport::RunProgram(testsupport::EnvPath("TARVIK_DATA_BIN"), {"dump", file.string()});
  EXPECT_EQ(dump.exitCode, 0) << dump.out;
  return json::parse(dump.out)["record"]["tables"][0]["entries"][0];
}

}  // namespace nameentry

TEST(NameEntry, F3RegistersTheNameEnteredAsShiftJis) {
  using namespace nameentry;
  const struct {
    const char* name;
    int mode;
    const char* lines;
    const char* want;  // the registered name (UTF-8), null: nothing registered
  } cases[] = {
      {"full-width", 0, "156 text ＡＢＣ\n160 key return\n", "ＡＢＣ"},
      {"half-width", 0, "156 text abc\n160 key return\n", "abc"},
      {"a fourth character is refused", 0, "156 text ＡＢＣ\n157 text Ｄ\n160 key return\n", "ＡＢＣ"},
      {"backspace takes a double-byte character whole", 0,
       "156 text ａＢ\n157 key backspace\n158 text c\n160 key return\n", "ａc"},
      {"Return confirms the composition, not the dialog", 0,
       "156 compose か\n157 key return\n158 text か\n160 key return\n", "か"},
      {"escape cancels", 0, "156 text xyz\n157 key escape\n", nullptr},
      {"a click on OK", 0, "156 text xy\n158 click 300 250\n160 click 310 290\n", "xy"},
      {"mode 1: the option's name at once", 1, "", "ｵﾌﾟ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ManualRankingGame(dir, c.mode, "ｵﾌﾟ");
    const json run = RunClear(dir, true, c.lines);
    // The clear waits with the dialog over it; button 0 then leaves.
    EXPECT_EQ(run["open"]["scene"]["current"], 4);
    EXPECT_EQ(run["open"]["scene"]["state"], 4);
    EXPECT_EQ(run["end"]["scene"]["current"], 3);
    const auto file = dir / "user_data" / "challenge" / "c01.rkg";
    if (!c.want) {
      EXPECT_FALSE(std::filesystem::exists(file));
      EXPECT_EQ(run["end"]["progress"]["rankingName"], "aaa");
      continue;
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(ReadFile(file).find(Utf8ToSjis(c.want)), std::string::npos);
    const json first = FirstScoreEntry(dir);
    EXPECT_EQ(first["used"], 1);
    EXPECT_EQ(first["name"], c.want);
    if (c.mode == 0) {
      EXPECT_EQ(run["end"]["progress"]["rankingName"], c.want);
    }
  }
}

// Registration mode 2: button 0 at the end of the clear asks for the name
// first (filled with the run's name), registers under it and keeps it as the
// run's name, then the clear ends; a cancelled entry registers under the
// run's name as it was.
TEST(NameEntry, TheAutomaticModeAsksForTheNameBeforeRegistering) {
  using namespace nameentry;
  const struct {
    const char* name;
    const char* lines;
    const char* want;  // the registered name (UTF-8)
  } cases[] = {
      {"typed over the run's name", "156 key backspace\n157 key backspace\n158 key backspace\n159 text ｶﾅ字\n160 key return\n",
       "ｶﾅ字"},
      {"escape keeps the run's name", "156 text x\n157 key escape\n", "aaa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ManualRankingGame(dir, 2, "ｵﾌﾟ");
    const json run = RunClear(dir, false, c.lines);
    // Button 0 did not end the clear while the name was asked for.
    EXPECT_EQ(run["open"]["scene"]["current"], 4);
    EXPECT_EQ(run["open"]["scene"]["state"], 4);
    EXPECT_EQ(run["end"]["scene"]["current"], 3);
    const auto file = dir / "user_data" / "challenge" / "c01.rkg";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(ReadFile(file).find(Utf8ToSjis(c.want)), std::string::npos);
    const json first = FirstScoreEntry(dir);
    EXPECT_EQ(first["used"], 1);
    EXPECT_EQ(first["name"], c.want);
    EXPECT_EQ(run["end"]["progress"]["rankingName"], c.want);
  }
}

// The clear's banner and results stay on the screen while the name entry is
// open: the frame with the dialog is the frame before it everywhere outside
// the dialog.
TEST(NameEntry, TheClearBannerShowsAroundTheOpenDialog) {
  using namespace nameentry;
  TempDir dir;
  ManualRankingGame(dir, 0, "abc");
  EditDataFile(dir / "data" / "stg4" / "c01-1.stg4_000", [](json& j) { j["stage"]["settings"]["clearBanner"] = 1; });
  scenegame::NoFpsCounter(dir);
  WriteFile(dir / "script.txt", "20 down -\n24 down -\n30 - 0\n70 - 0\n");
  auto r = testsupport::RunTarvik({"--headless", "--no-wait", "--frames", "165", "--game-dir", dir.path().string(),
                                   "--input", (dir / "script.txt").string(), "--send-at",
                                   "150:256:" + std::to_string(kVkF3), "--send-at", "152:257:" + std::to_string(kVkF3),
                                   "--screenshot", "148:" + (dir / "before.png").string(), "--screenshot",
                                   "165:" + (dir / "open.png").string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const auto before = testsupport::ReadScreenshot(dir / "before.png"), open = testsupport::ReadScreenshot(dir / "open.png");
  ASSERT_EQ(before.size(), open.size());
  // The dialog's window at (240, 220), 176 x 100, with its frame's edge.
  const auto changed = testsupport::CountChangedPixels(before, open, 232, 212, 424, 328);
  EXPECT_EQ(changed.outside, 0);
  EXPECT_GT(changed.inside, 0);
}

// A session recorded with --record-input plays back the same without any
// other input: F3, the composed and typed name (a space and a comment mark
// in it) and Return all come back from the recording, and the ranking file
// is the same byte for byte.
TEST(NameEntry, ARecordedSessionRegistersTheSameName) {
  using namespace nameentry;
  TempDir dir;
  ManualRankingGame(dir, 0, "aaa");
  const auto ranking = dir / "user_data" / "challenge" / "c01.rkg";
  auto run = [&](const std::string& script, const std::string& recording, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--no-wait", "--frames", "200", "--game-dir", dir.path().string(),
                                     "--input", script, "--record-input", recording};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = testsupport::RunTarvik(args);
    EXPECT_EQ(r.exitCode, 0) << r.out;
  };
  WriteFile(dir / "script.txt",
            "20 down -\n24 down -\n30 - 0\n70 - 0\n170 - 0\n"
            "156 compose か\n157 text か\n158 text \\x20\n159 text \\x23\n160 key return\n");
  run((dir / "script.txt").string(), (dir / "first.txt").string(),
      {"--send-at", "150:256:" + std::to_string(kVkF3), "--send-at", "152:257:" + std::to_string(kVkF3)});
  ASSERT_TRUE(std::filesystem::exists(ranking));
  const std::string first = ReadFile(ranking);
  EXPECT_NE(first.find(Utf8ToSjis("か #")), std::string::npos);
  std::filesystem::remove(ranking);

  run((dir / "first.txt").string(), (dir / "second.txt").string(), {});
  ASSERT_TRUE(std::filesystem::exists(ranking)) << ReadFile(dir / "first.txt");
  EXPECT_TRUE(ReadFile(ranking) == first);
  EXPECT_EQ(ReadFile(dir / "second.txt"), ReadFile(dir / "first.txt"));
}

// In a real window (under Xvfb) the name entry puts the mouse pointer over
// its OK button when it opens: (80, 65) inside the dialog at (240, 220).
TEST(NameEntry, ThePointerGoesOverOkWhenTheEntryOpens) {
  using namespace nameentry;
  TempDir dir;
  ManualRankingGame(dir, 0, "aaa");
  WriteFile(dir / "script.txt", "20 down -\n24 down -\n30 - 0\n70 - 0\n");
  const std::string at = (dir / "open.json").string();
  const std::string options = "--frames 400 --input '" + (dir / "script.txt").string() + "' --send-at 150:256:" +
                              std::to_string(kVkF3) + " --send-at 152:257:" + std::to_string(kVkF3) +
                              " --dump-state '200:" + at + "'";
  const std::string actions = "until [ -f '" + at + "' ]; do sleep 0.1; done\n" +
                              "xdotool getwindowgeometry --shell \"$w\" > '" + (dir / "window.txt").string() + "'\n" +
                              "xdotool getmouselocation --shell > '" + (dir / "pointer.txt").string() + "'\n";
  auto run = testsupport::RunInXvfb(testsupport::WindowedRunScript(dir.path(), options, actions));
  if (!run) GTEST_SKIP() << "needs xvfb-run and xdotool";
  ASSERT_EQ(run->exitCode, 0) << run->out;
  EXPECT_EQ(json::parse(ReadFile(at))["scene"]["state"], 4);
  auto window = testsupport::ShellValues(ReadFile(dir / "window.txt"));
  auto pointer = testsupport::ShellValues(ReadFile(dir / "pointer.txt"));
  ASSERT_GT(window["WIDTH"], 0) << ReadFile(dir / "window.txt");
  EXPECT_EQ(pointer["X"], window["X"] + 320 * window["WIDTH"] / 640) << ReadFile(dir / "window.txt");
  EXPECT_EQ(pointer["Y"], window["Y"] + 285 * window["HEIGHT"] / 480) << ReadFile(dir / "pointer.txt");
}
