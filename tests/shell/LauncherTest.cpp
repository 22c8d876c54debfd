// The start-up launcher of a game whose System.ini says Direct3D=2: shown in
// the game's window on the stored drawing path, its choice starts that path
// and is kept in user_data/Boot.dat, "do not show again" keeps it away, and
// cancelling ends the start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/TestSupport.hpp"
#include "ui/LauncherDialog.hpp"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Boot.dat as the player writes it: version 828, two field blocks (drawing
// path, launcher suppression), no texts.
std::string LauncherBootFile(int drawPath, int noLauncher) {
  std::string bytes("\x3c\x03\0\0\x02\0\0\0", 8);
  for (int v : {drawPath, noLauncher, 0}) bytes += std::string{static_cast<char>(v), 0, 0, 0};
  return bytes;
}

// The middle of a control, as "X Y".
std::string LauncherPoint(cLauncherDialog::Control c) {
  const cLauncherDialog::Rect r = cLauncherDialog::ControlRect(c);
  return std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2);
}

std::string LauncherClick(int frame, cLauncherDialog::Control c) {
  return std::to_string(frame) + " click " + LauncherPoint(c) + "\n";
}

// A way to answer the launcher, as an input script.
struct LauncherScript {
  const char* how;
  std::string script;
};

struct LauncherRun {
  nlohmann::json first;  // the state after frame 1
  nlohmann::json last;   // the state at the end
  std::string report;
};

// A game of the default project with Direct3D=2, run headless.
struct LauncherGame {
  TempDir dir;
  LauncherGame() {
    testsupport::CopyDefaultGame(dir.path());
    WriteFile(dir / "System.ini", "Direct3D=2\nWindowMode=1\nShowFps=0\nExit\n");
  }
  std::filesystem::path BootFile() const { return dir / "user_data" / "Boot.dat"; }
  // Runs it for `frames` frames, the launcher shown when `show`, with pad and
  // dialog input from `script`.
  LauncherRun Run(const std::string& script, int frames, bool show = true) const {
    WriteFile(dir / "launcher.input", script);
    std::filesystem::remove(dir / "Report_Game.txt");
    std::vector<std::string> args = {"--headless", "--no-wait", "--frames", std::to_string(frames),
                                     "--game-dir", dir.path().string(), "--input", (dir / "launcher.input").string(),
                                     "--dump-state", "1:" + (dir / "first.json").string(),
                                     "--dump-state", (dir / "last.json").string()};
    if (show) args.push_back("--show-launcher");
    auto r = testsupport::RunTarvik(args);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return {nlohmann::json::parse(ReadFile(dir / "first.json")), nlohmann::json::parse(ReadFile(dir / "last.json")),
            ReadFile(dir / "Report_Game.txt")};
  }
};

TEST(Launcher, TheChoiceStartsItsPathAndIsKept) {
  using C = cLauncherDialog;
  // Each chooses DirectDraw, ticks "do not show again" and starts, by frame 14.
  const LauncherScript cases[] = {
      {"pad", "2 up -\n4 up -\n6 - 0\n8 down -\n10 - 0\n12 down -\n14 - 0\n"},
      {"mouse", LauncherClick(3, C::kDirectDraw) + LauncherClick(6, C::kNoShowAgain) + LauncherClick(14, C::kStart)},
      {"keys", "2 up -\n4 up -\n6 - 0\n8 down -\n10 - 0\n14 key return\n"},
  };
  for (const LauncherScript& c : cases) {
    SCOPED_TRACE(c.how);
    LauncherGame game;
    LauncherRun run = game.Run(c.script, 40);
    // Shown on the default path, the start button in focus.
    EXPECT_EQ(run.first["launcher"],
              (nlohmann::json{{"open", true}, {"drawingPath", "Direct3D"}, {"noShowAgain", false},
                              {"focus", "start"}, {"answer", ""}}));
    EXPECT_EQ(run.first["display"]["drawingPath"], "Direct3D");
    EXPECT_FALSE(run.first["scene"].contains("state")) << "no scene runs behind the launcher";
    // Answered at frame 14; the display runs on the path chosen and the title follows.
    EXPECT_EQ(run.last["launcher"]["answer"], "start");
    EXPECT_EQ(run.last["launcher"]["open"], false);
    EXPECT_EQ(run.last["display"]["drawingPath"], "DirectDraw");
    EXPECT_EQ(run.last["scene"]["current"], 0);
    EXPECT_EQ(run.last["frames"], 40);
    EXPECT_NE(run.report.find("launcher: DirectDraw chosen; the display starts again"), std::string::npos);
    EXPECT_EQ(ReadFile(game.BootFile()), LauncherBootFile(0, 1));

    // The next start asks nothing and takes the stored path.
    LauncherRun again = game.Run("", 3);
    EXPECT_FALSE(again.last.contains("launcher"));
    EXPECT_EQ(again.last["display"]["drawingPath"], "DirectDraw");
    EXPECT_EQ(again.last["scene"]["current"], 0);
  }
}

TEST(Launcher, TheStoredPathIsShownAndKeptWhenStartedAsIs) {
  LauncherGame game;
  WriteFile(game.BootFile(), LauncherBootFile(0, 0));
  LauncherRun run = game.Run("3 key return\n", 5);
  EXPECT_EQ(run.first["launcher"]["drawingPath"], "DirectDraw");
  EXPECT_EQ(run.first["display"]["drawingPath"], "DirectDraw");
  EXPECT_EQ(run.last["display"]["drawingPath"], "DirectDraw");
  EXPECT_EQ(run.last["scene"]["current"], 0);
  EXPECT_EQ(run.report.find("the display starts again"), std::string::npos) << run.report;
  EXPECT_EQ(ReadFile(game.BootFile()), LauncherBootFile(0, 0));
}

// Full screen at 8 bits allows only DirectDraw (of a palette project): the
// launcher is shown there, and a start on Direct3D meets the screen-mode
// refusal.
TEST(Launcher, APathTheScreenModeRefusesIsNotTheOneShown) {
  const struct {
    const char* how;
    std::string script;
    const char* exitReason;
  } cases[] = {
      {"DirectDraw chosen", "2 up -\n4 up -\n6 - 0\n8 key return\n", "frames"},
      {"Direct3D kept", "3 key return\n", "init-failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    LauncherGame game;
    WriteFile(game.dir / "System.ini", "Direct3D=2\nWindowMode=0\nBpp=8\nExit\n");
    LauncherRun run = game.Run(c.script, 20);
    EXPECT_EQ(run.first["display"], (nlohmann::json{{"drawingPath", "DirectDraw"}, {"bpp", 8}, {"windowed", false}}));
    EXPECT_EQ(run.first["launcher"]["drawingPath"], "Direct3D");
    EXPECT_EQ(run.last["exitReason"], c.exitReason);
    const bool refused = run.report.find("画面モードが不正です！") != std::string::npos;
    EXPECT_EQ(refused, std::string(c.exitReason) == "init-failed") << run.report;
    if (!refused) {
      EXPECT_EQ(run.last["scene"]["current"], 0);
    }
  }
}

TEST(Launcher, CancelEndsTheStartAndKeepsNothing) {
  const LauncherScript cases[] = {
      {"escape", "4 key escape\n"},
      {"pad cancel", "4 - 1\n"},
      {"cancel button", LauncherClick(4, cLauncherDialog::kCancel)},
      {"return on cancel", "2 down -\n4 key return\n"},
  };
  for (const LauncherScript& c : cases) {
    SCOPED_TRACE(c.how);
    LauncherGame game;
    LauncherRun run = game.Run(c.script, 40);
    EXPECT_EQ(run.last["exitReason"], "launcher-cancel");
    EXPECT_EQ(run.last["frames"], 4);
    EXPECT_EQ(run.last["launcher"]["answer"], "cancel");
    EXPECT_FALSE(run.last["scene"].contains("state"));
    EXPECT_FALSE(std::filesystem::exists(game.BootFile()));
  }
}

TEST(Launcher, ADamagedOrCutBootFileIsReportedAndWhatItHoldsOffered) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* reportLine;
    const char* offered;  // the drawing path shown and kept on start
  };
  const Case cases[] = {
      {"damaged: the defaults", std::string("\x3c\x03\0\0\xff\xff\xff\xff", 8),
       "user_data\\Boot.dat: negative field block count -1", "Direct3D"},
      {"cut after the path: the path it holds", std::string("\x3c\x03\0\0\x02\0\0\0\0\0\0\0", 12),
       "user_data\\Boot.dat: the file ends at byte 12", "DirectDraw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherGame game;
    WriteFile(game.BootFile(), c.bytes);
    LauncherRun run = game.Run("3 key return\n", 5);
    EXPECT_NE(run.report.find(c.reportLine), std::string::npos) << run.report;
    EXPECT_EQ(run.first["launcher"]["drawingPath"], c.offered);
    EXPECT_EQ(run.first["launcher"]["noShowAgain"], false);
    EXPECT_EQ(run.last["display"]["drawingPath"], c.offered);
    EXPECT_EQ(ReadFile(game.BootFile()), LauncherBootFile(c.offered == std::string("Direct3D"), 0));
  }
}

TEST(Launcher, AHeadlessRunWithoutTheOptionTakesTheStoredPath) {
  LauncherGame game;
  WriteFile(game.BootFile(), LauncherBootFile(0, 0));
  LauncherRun run = game.Run("", 3, false);
  EXPECT_FALSE(run.last.contains("launcher"));
  EXPECT_EQ(run.last["display"]["drawingPath"], "DirectDraw");
  EXPECT_EQ(run.last["scene"]["current"], 0);
  EXPECT_NE(run.report.find("launcher: not shown in a headless run"), std::string::npos) << run.report;
}

// In a real window: the mouse chooses DirectDraw and starts, Escape then
// closes the game that runs on it.
TEST(Launcher, InAWindowTheMouseChoosesAndStarts) {
  LauncherGame game;
  auto click = [](cLauncherDialog::Control c) {
    return "xdotool mousemove --window \"$w\" " + LauncherPoint(c) + " click 1; sleep 0.3\n";
  };
  const std::string script = testsupport::WindowedRunScript(
      game.dir.path(), "--frames 3600 --dump-state '" + (game.dir / "end.json").string() + "'",
      click(cLauncherDialog::kDirectDraw) + click(cLauncherDialog::kStart) + "sleep 0.5\n");
  auto run = testsupport::RunInXvfb(script, "1024x768x24");
  if (!run) GTEST_SKIP() << "needs xvfb-run and xdotool";
  ASSERT_EQ(run->exitCode, 0) << run->out;
  const nlohmann::json end = nlohmann::json::parse(ReadFile(game.dir / "end.json"));
  EXPECT_EQ(end["exitReason"], "escape");
  EXPECT_EQ(end["display"]["drawingPath"], "DirectDraw");
  EXPECT_EQ(end["launcher"]["answer"], "start");
  EXPECT_EQ(ReadFile(game.BootFile()), LauncherBootFile(0, 0));
}

// In a real window the launcher puts the mouse pointer onto its start
// button when it opens.
TEST(Launcher, InAWindowThePointerStartsOnTheStartButton) {
  LauncherGame game;
  const auto window = game.dir / "window.txt", pointer = game.dir / "pointer.txt";
  const std::string script = testsupport::WindowedRunScript(
      game.dir.path(), "--frames 3600",
      "sleep 0.5\nxdotool getwindowgeometry --shell \"$w\" > '" + window.string() + "'\n" +
          "xdotool getmouselocation --shell > '" + pointer.string() + "'\n");
  auto run = testsupport::RunInXvfb(script, "1024x768x24");
  if (!run) GTEST_SKIP() << "needs xvfb-run and xdotool";
  ASSERT_EQ(run->exitCode, 0) << run->out;
  auto w = testsupport::ShellValues(ReadFile(window)), p = testsupport::ShellValues(ReadFile(pointer));
  ASSERT_GT(w["WIDTH"], 0) << ReadFile(window);
  const cLauncherDialog::Rect start = cLauncherDialog::ControlRect(cLauncherDialog::kStart);
  EXPECT_EQ(p["X"], w["X"] + (start.x + start.w / 2) * w["WIDTH"] / 640) << ReadFile(window) << ReadFile(pointer);
  EXPECT_EQ(p["Y"], w["Y"] + (start.y + start.h / 2) * w["HEIGHT"] / 480) << ReadFile(window) << ReadFile(pointer);
}

}  // namespace
