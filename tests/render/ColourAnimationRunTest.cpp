// The project's colour animation in real runs: the palette rotation on an
// 8-bit DirectDraw display, and the Direct3D pulse with the project's step.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "support/Screenshot.hpp"
#include "support/TestSupport.hpp"

namespace {

using testsupport::ReadFile;
using testsupport::RunTarvik;
using testsupport::TempDir;
using testsupport::WriteFile;

// The default game with the project's colour animation options set.
std::filesystem::path MakeGame(const TempDir& dir, const std::string& ini, int rotate, int pulseStep) {
  auto game = dir.path() / "game";
  testsupport::CopyDefaultGame(game);
  WriteFile(game / "System.ini", ini);
  testsupport::EditDataFile(game / "data" / "System.dat", [&](nlohmann::json& j) {
    j["record"]["paletteRotation8"] = rotate;
    j["record"]["pulseStep"] = pulseStep;
  });
  return game;
}

// Paints the window picture (an 8-bit picture of the shared palette, behind
// every menu box) in stripes of the animated entries 208-235, 8 dots wide:
// seven groups of four (the eighth group holds the white of the text).
void PaintWindowWithAnimatedEntries(const std::filesystem::path& game) {
  auto file = game / "bmp" / "Window.bmp";
  std::string bmp = ReadFile(file);
  auto le = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 3])) << 24;
  };
  ASSERT_EQ(static_cast<unsigned char>(bmp[28]), 8);
  std::uint32_t offset = le(10), width = le(18), height = le(22);
  std::uint32_t stride = (width + 3) / 4 * 4;
  ASSERT_GE(bmp.size(), offset + stride * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) bmp[offset + y * stride + x] = static_cast<char>(208 + (x / 8) % 28);
  WriteFile(file, bmp);
}


// The colour change from one picture to the next, pixel by pixel; empty when
// the same colour turns into two different ones.
std::map<std::uint32_t, std::uint32_t> Change(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::map<std::uint32_t, std::uint32_t> change;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    auto [it, fresh] = change.emplace(a[i], b[i]);
    if (!fresh && it->second != b[i]) return {};
  }
  return change;
}

TEST(ColourAnimationRun, PaletteRotationTurnsTheAnimatedColoursEverySixthFrame) {
  for (int rotate : {1, 0}) {
    SCOPED_TRACE(rotate);
    TempDir dir;
    auto game = MakeGame(dir, "Direct3D=0\nWindowMode=0\nBpp=8\nExit\n", rotate, 16);
    PaintWindowWithAnimatedEntries(game);
    auto r = RunTarvik({"--headless", "--no-wait", "--text-sample", "--frames", "42", "--game-dir", game.string(), "--screenshot",
                        "30:" + (dir / "30.png").string(), "--screenshot", "36:" + (dir / "36.png").string(),
                        "--screenshot", "42:" + (dir / "42.png").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto a = testsupport::ReadScreenshot(dir / "30.png"), b = testsupport::ReadScreenshot(dir / "36.png"), c = testsupport::ReadScreenshot(dir / "42.png");
    if (!rotate) {
      EXPECT_EQ(a, b);
      EXPECT_EQ(b, c);
      continue;
    }
    // Every sixth frame each group of four colours turns by one place: the
    // same change from 30 to 36 as from 36 to 42, and four turns give the
    // colours back.
    auto change = Change(a, b);
    ASSERT_FALSE(change.empty());
    EXPECT_EQ(Change(b, c), change);
    int moved = 0;
    for (auto [from, to] : change) {
      if (from == to) continue;
      ++moved;
      std::uint32_t colour = from;
      for (int turn = 0; turn < 4; ++turn) colour = change.at(colour);
      EXPECT_EQ(colour, from);
      EXPECT_NE(change.at(to), from);  // not a swap of two
    }
    EXPECT_EQ(moved, 28);  // every painted colour moves
  }
}

TEST(ColourAnimationRun, Direct3DPulseTakesTheProjectsStep) {
  for (int step : {16, 20}) {
    SCOPED_TRACE(step);
    TempDir dir;
    auto game = MakeGame(dir, "Direct3D=1\nWindowMode=1\nExit\n", 0, step);
    auto r = RunTarvik({"--headless", "--no-wait", "--text-sample", "--frames", "5", "--game-dir", game.string(), "--dump-state",
                        "5:" + (dir / "5.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The fifth step's table shows the value after four steps.
    auto state = nlohmann::json::parse(ReadFile(dir / "5.json"));
    EXPECT_EQ(state["colourAnimation"]["pulse"], 4 * step);
  }
}

}  // namespace
