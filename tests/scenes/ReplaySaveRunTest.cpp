// The replay save dialog in the real program: F1 during a play opens
// "リプレイファイルの保存" over the frozen stage with the proposed name; keys,
// the pad and the mouse name the file, save it or cancel; the play goes on
// where it stopped. Headless runs without --show-save-dialog save under the
// proposed name at once (the ReplayRun tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scenes/SceneGame.hpp"
#include "ui/FileSaveDialog.hpp"

namespace {

namespace fs = std::filesystem;
using stagegame::json;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// The play walks right; F1 goes down on frame 100, which opens the dialog.
constexpr const char* kWalkAndF1 = "1-30 - -\n31-99 right -\n100 press f1\n101 release f1\n";
constexpr int kF1Frame = 100;

std::vector<std::string> ReplayNames(const TempDir& dir) {
  std::vector<std::string> names;
  if (fs::exists(dir / "user_data" / "rpl4"))
    for (const auto& e : fs::directory_iterator(dir / "user_data" / "rpl4")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A saved replay reads as one (the data tool knows it by its name).
bool IsReplayFile(const fs::path& file) {
  auto r = testsupport::RunProgram(testsupport::EnvPath("TARVIK_DATA_BIN"), {"dump", file.string()});
  return r.exitCode == 0 && json::parse(r.out)["kind"] == "Replay";
}

TEST(ReplaySave, KeysAndThePadNameSaveOrCancelTheReplay) {
  struct Case {
    const char* name;
    std::vector<const char*> existing;  // replay files there before (their content "x")
    const char* lines;                  // from frame 102 on
    const char* saved;                  // the replay file written ("proposed": the proposed name), null: none
    int replaceAsked;                   // the frame whose dump shows the replace question (0: none)
  };
  const Case cases[] = {
      {"Return takes the proposed name", {}, "102 key return\n", "proposed", 0},
      {"a typed name gets the extension", {}, "102 text my run\n103 key return\n", "my run.rpl4_828", 0},
      {"backspace edits the name", {}, "102 text abcd\n103 key backspace\n104 key return\n", "abc.rpl4_828", 0},
      {"Escape saves nothing", {}, "102 text abc\n103 key escape\n", nullptr, 0},
      {"a name with a folder is refused", {}, "102 text ..\\\\x\n103 key return\n105 key escape\n", nullptr, 0},
      {"the pad's decide saves", {}, "102 - 0\n", "proposed", 0},
      {"an existing file is replaced on the second save", {"old.rpl4_828"},
       "102 text old\n103 key return\n106 key return\n", "old.rpl4_828", 105},
      {"Escape after the replace question keeps the file", {"old.rpl4_828"},
       "102 text old\n103 key return\n106 key escape\n", nullptr, 105},
      {"the cursor keys take a listed name", {"a.rpl4_828", "b.rpl4_828"},
       "102 key down\n103 key down\n104 key return\n106 key return\n", "b.rpl4_828", 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    stagegame::MakeGame(dir, [](json&) {});
    fs::create_directories(dir / "user_data" / "rpl4");
    for (const char* name : c.existing) WriteFile(dir / "user_data" / "rpl4" / name, "x");
    WriteFile(dir / "input.txt", std::string(kWalkAndF1) + c.lines);
    const auto dumps = stagegame::DumpEveryFrame(
        dir, 120, {"--input", (dir / "input.txt").string(), "--show-save-dialog"},
        (dir / "data" / "stg4" / "Default").string());
    const json& before = dumps[kF1Frame - 1];
    ASSERT_TRUE(before.contains("play"));
    const int played = before["play"]["framesSinceSetup"];
    // The dialog is open over a play that stands still.
    ASSERT_EQ(dumps[kF1Frame + 1]["scene"]["view"].value("saveDialog", 0), 1);
    EXPECT_EQ(dumps[kF1Frame + 1]["play"]["framesSinceSetup"], played);
    if (c.replaceAsked) {
      EXPECT_EQ(dumps[c.replaceAsked]["scene"]["view"]["saveDialog"], 1);
      EXPECT_EQ(dumps[c.replaceAsked]["scene"]["view"]["saveAsksToReplace"], 1);
    }
    // Closed, the play goes on from where it stood.
    const json& last = dumps[120];
    EXPECT_EQ(last["scene"]["view"].value("saveDialog", 0), 0);
    EXPECT_EQ(last["scene"]["state"], 2);
    EXPECT_GT(last["play"]["framesSinceSetup"].get<int>(), played);

    std::vector<std::string> want(c.existing.begin(), c.existing.end());
    std::vector<std::string> names = ReplayNames(dir);
    if (!c.saved) {
      EXPECT_EQ(names, want);
      for (const char* name : c.existing) EXPECT_EQ(ReadFile(dir / "user_data" / "rpl4" / name), "x");
      EXPECT_FALSE(fs::exists(dir / "user_data" / "x.rpl4_828"));
      continue;
    }
    std::string saved = c.saved;
    if (saved == "proposed") {
      ASSERT_EQ(names.size(), 1u);
      saved = names[0];
      EXPECT_TRUE(saved.starts_with("Default__")) << saved;
      EXPECT_TRUE(saved.ends_with(".rpl4_828")) << saved;
    } else {
      if (std::find(want.begin(), want.end(), saved) == want.end()) want.push_back(saved);
      std::sort(want.begin(), want.end());
      EXPECT_EQ(names, want);
    }
    EXPECT_TRUE(IsReplayFile(dir / "user_data" / "rpl4" / saved));
  }
}

// The dialog lies over the stage as it stood: outside its window the frame
// with the dialog is the frame before F1.
TEST(ReplaySave, TheDialogShowsOverTheFrozenStage) {
  TempDir dir;
  stagegame::MakeGame(dir, [](json&) {});
  scenegame::NoFpsCounter(dir);
  WriteFile(dir / "input.txt", std::string(kWalkAndF1) + "102 text ｶﾅ名\n");
  auto r = testsupport::RunTarvik({"--headless", "--no-wait", "--frames", "110", "--game-dir", dir.path().string(),
                                   "--input", (dir / "input.txt").string(), "--show-save-dialog", "--screenshot",
                                   "99:" + (dir / "before.png").string(), "--screenshot",
                                   "104:" + (dir / "open.png").string(), (dir / "data" / "stg4" / "Default").string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const auto before = testsupport::ReadScreenshot(dir / "before.png"), open = testsupport::ReadScreenshot(dir / "open.png");
  ASSERT_EQ(before.size(), open.size());
  // The dialog's window at (64, 48), 512 x 384, with its frame's edge.
  const auto changed = testsupport::CountChangedPixels(before, open, 56, 40, 584, 440);
  EXPECT_EQ(changed.outside, 0);
  EXPECT_GT(changed.inside, 1000);
}

// In a real window (under Xvfb) the mouse saves: the pointer goes over the
// save button when the dialog opens, and clicks there and on cancel answer
// the dialog.
TEST(ReplaySave, InAWindowTheMouseSavesOrCancels) {
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "save" : "cancel");
    TempDir dir;
    stagegame::MakeGame(dir, [](json&) {});
    const std::string open = (dir / "open.json").string(), end = (dir / "end.json").string();
    const platform::ScreenPoint at = save ? cFileSaveDialog::SaveButton() : cFileSaveDialog::CancelButton();
    // The cursor key right walks from frame 40 to 59 (a replay of nothing
    // played is not saved), F1 goes down on frame 100.
    const std::string options = "--frames 3600 --send-at 40:256:39 --send-at 60:257:39 --send-at 100:256:112 "
                                "--dump-state '150:" + open + "' --dump-state '" +
                                end + "' '" + (dir / "data" / "stg4" / "Default").string() + "'";
    const std::string actions =
        "until [ -f '" + open + "' ]; do sleep 0.1; done\n" + "eval $(xdotool getwindowgeometry --shell \"$w\")\n" +
        "xdotool mousemove --window \"$w\" $((" + std::to_string(at.x) + " * WIDTH / 640)) $((" +
        std::to_string(at.y) + " * HEIGHT / 480)) click 1; sleep 0.5\n";
    auto run = testsupport::RunInXvfb(testsupport::WindowedRunScript(dir.path(), options, actions));
    if (!run) GTEST_SKIP() << "needs xvfb-run and xdotool";
    ASSERT_EQ(run->exitCode, 0) << run->out;
    EXPECT_EQ(json::parse(ReadFile(open))["scene"]["view"]["saveDialog"], 1);
    const json last = json::parse(ReadFile(end));
    EXPECT_EQ(last["scene"]["view"].value("saveDialog", 0), 0);
    const auto names = ReplayNames(dir);
    if (!save) {
      EXPECT_TRUE(names.empty());
      continue;
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("Default__")) << names[0];
    EXPECT_TRUE(IsReplayFile(dir / "user_data" / "rpl4" / names[0]));
  }
}

}  // namespace
