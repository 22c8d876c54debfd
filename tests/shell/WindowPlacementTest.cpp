// The stored window placement in a real window under Xvfb: an edge stored off
// the screen comes back onto it, and closing the game stores where it was.
#include <gtest/gtest.h>

#include "data/PlayerFiles.hpp"
#include "support/TestSupport.hpp"

namespace {

// Builds the bytes of a Window.dat record holding the given corner and a 640 x 480 size, through
// the same record writer the game uses.
std::string WindowFile(int left, int top) {
  WindowData w;
  w.nLeft = left;
  w.nTop = top;
  w.nWidth = 640;
  w.nHeight = 480;
  RecordWriter out = OpenRecordFileWrite();
  w.WriteRecord(out);
  return out.Bytes();
}

WindowData ReadWindowFile(const std::filesystem::path& p) {
  WindowData w;
  auto in = OpenRecordBytes(testsupport::ReadFile(p), "Window.dat");
  // A failed open or read fails the test, but a default or partly filled record is still returned.
  EXPECT_TRUE(in && w.ReadRecord(*in));
  return w;
}

}  // namespace

TEST(WindowPlacement, EdgesOffTheScreenComeBackOntoIt) {
  testsupport::TempDir dir;
  auto game = dir / "game";
  testsupport::CopyDefaultGame(game);
  testsupport::WriteFile(game / "System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  std::filesystem::create_directories(game / "user_data");
  // A left of 100000 and a top of -300 lie far outside the 1024 x 768 Xvfb screen.
  testsupport::WriteFile(game / "user_data" / "Window.dat", WindowFile(100000, -300));
  std::string script = testsupport::WindowedRunScript(game, "--frames 3600", "");
  auto run = testsupport::RunInXvfb(script, "1024x768x24");
  // The run comes back empty when xvfb-run or xdotool is missing, and the test is skipped rather
  // than failed.
  if (!run) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const auto& r = *run;
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // The file is read after the game has closed, so it holds the placement stored on close, which
  // must lie on the screen.
  WindowData saved = ReadWindowFile(game / "user_data" / "Window.dat");
  EXPECT_GE(saved.nLeft, 0);
  EXPECT_LE(saved.nLeft, 1024);
  EXPECT_GE(saved.nTop, 0);
  EXPECT_LE(saved.nTop, 64);
  EXPECT_EQ(saved.nWidth, 640);
  EXPECT_EQ(saved.nHeight, 480);
}

TEST(WindowPlacement, OnlyTheResizableModeHasASizingFrame) {
  struct Case {
    const char* ini;
    bool sizing;
  };
  const Case cases[] = {
      {"Direct3D=1\nWindowMode=1\nExit\n", false},
      {"Direct3D=0\nWindowMode=2\nExit\n", false},
      {"Direct3D=1\nWindowMode=2\nExit\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    testsupport::TempDir dir;
    auto game = dir / "game";
    testsupport::CopyDefaultGame(game);
    testsupport::WriteFile(game / "System.ini", c.ini);
    // The size hints the window manager is given.
    std::string script =
        testsupport::WindowedRunScript(game, "--frames 3600", "xprop -id \"$w\" WM_NORMAL_HINTS\n");
    auto run = testsupport::RunInXvfb(script, "1024x768x24");
    if (!run) GTEST_SKIP() << "needs xvfb-run and xdotool";
    ASSERT_EQ(run->exitCode, 0) << run->out;
    // A fixed window gives equal minimum and maximum size hints of 640 x 480; only Direct3D=1 with
    // WindowMode=2 may differ.
    bool fixed = run->out.find("program specified minimum size: 640 by 480") != std::string::npos &&
                 run->out.find("program specified maximum size: 640 by 480") != std::string::npos;
    EXPECT_EQ(fixed, !c.sizing) << run->out;
    // Checks that the hints were printed at all, so a missing xprop output cannot pass as a sizing
    // frame.
    EXPECT_NE(run->out.find("program specified minimum size"), std::string::npos) << run->out;
  }
}

TEST(WindowPlacement, NoSoundCardLeavesOneLineOnTheTerminal) {
  // Xvfb machines have no sound card: the sound library's complaints go to
  // the report, and the terminal keeps only the player's own lines.
  testsupport::TempDir dir;
  auto game = dir / "game";
  testsupport::CopyDefaultGame(game);
  testsupport::WriteFile(game / "System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  std::string script =
      "\"$TARVIK_BIN\" --game-dir '" + game.string() + "' --frames 30 2> '" + (dir / "stderr.txt").string() + "'\n";
  auto run = testsupport::RunInXvfb(script, "1024x768x24");
  if (!run) GTEST_SKIP() << "needs xvfb-run and xdotool";
  ASSERT_EQ(run->exitCode, 0) << run->out;
  std::string report = testsupport::ReadFile(game / "Report_Game.txt");
  // Without this marker in the report the sound device opened, and there are no complaints to
  // check.
  if (report.find("DIRECTSOUNDCREATE_ERR!") == std::string::npos) GTEST_SKIP() << "this machine has a sound card";
  std::string terminal = testsupport::ReadFile(dir / "stderr.txt");
  EXPECT_EQ(terminal.find("ALSA"), std::string::npos) << terminal;
  auto lines = testsupport::ReadLines(dir / "stderr.txt");
  EXPECT_LE(lines.size(), 1u) << terminal;
  EXPECT_NE(report.find("sound: "), std::string::npos) << report;
}
