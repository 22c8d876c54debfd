// The stored window placement in a real window under Xvfb: an edge stored off
// the screen comes back onto it, and closing the game stores where it was.
#include <gtest/gtest.h>

#include "data/PlayerFiles.hpp"
#include "support/TestSupport.hpp"

namespace {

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
  EXPECT_TRUE(in && w.ReadRecord(*in));
  return w;
}

}  // namespace

TEST(WindowPlacement, EdgesOffTheScreenComeBackOntoIt) {
  testsupport::TempDir dir;
  auto game = dir / "game";
  testsupport::CopyDefaultGame(game);
  testsupport::WriteFile(game / "System.ini", "WindowMode=1\nExit\n");
  std::filesystem::create_directories(game / "user_data");
  testsupport::WriteFile(game / "user_data" / "Window.dat", WindowFile(100000, -300));
  std::string script =
      "\"$TARVIK_BIN\" --game-dir '" + game.string() + "' --frames 3600 & pid=$!\n"
      "w=$(timeout 60 xdotool search --sync --onlyvisible --class Tarvik | head -1)\n"
      "xdotool windowfocus --sync \"$w\"; sleep 0.3\n"
      "xdotool key Escape\n"
      "wait $pid\n";
  auto run = testsupport::RunInXvfb(script, "1024x768x24");
  if (!run) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const auto& r = *run;
  ASSERT_EQ(r.exitCode, 0) << r.out;
  WindowData saved = ReadWindowFile(game / "user_data" / "Window.dat");
  EXPECT_GE(saved.nLeft, 0);
  EXPECT_LE(saved.nLeft, 1024);
  EXPECT_GE(saved.nTop, 0);
  EXPECT_LE(saved.nTop, 64);
  EXPECT_EQ(saved.nWidth, 640);
  EXPECT_EQ(saved.nHeight, 480);
}
