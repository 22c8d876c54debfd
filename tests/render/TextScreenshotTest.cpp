// Text on screen in real runs: the scene's window box with a Japanese line
// and an ASCII line with icons, and the frame-rate box, on both paths and at
// 8, 16 and 32 bits.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Png.hpp"
#include "support/TestSupport.hpp"

namespace {

struct Picture {
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * 640 + x]; }
  // Pixels of a rectangle that satisfy `test`.
  template <class F>
  int Count(int x, int y, int w, int h, F&& test) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) n += test(At(i, j)) ? 1 : 0;
    return n;
  }
};

int RedOf(std::uint32_t p) { return p >> 16 & 0xFF; }
int GreenOf(std::uint32_t p) { return p >> 8 & 0xFF; }
int BlueOf(std::uint32_t p) { return p & 0xFF; }
bool Near(std::uint32_t p, int r, int g, int b) {
  return std::abs(RedOf(p) - r) <= 8 && std::abs(GreenOf(p) - g) <= 8 && std::abs(BlueOf(p) - b) <= 8;
}
bool White(std::uint32_t p) { return RedOf(p) > 240 && GreenOf(p) > 240 && BlueOf(p) > 240; }
bool Green(std::uint32_t p) { return GreenOf(p) > RedOf(p) + 50 && GreenOf(p) > BlueOf(p) + 50; }

class TextScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(testsupport::EnvPath("TARVIK_DEFAULT_GAME"), dir_.path(),
                          std::filesystem::copy_options::recursive);
  }
  Picture Shoot(const std::string& ini, const std::string& name) {
    testsupport::WriteFile(dir_ / "System.ini", ini);
    std::string shot = (dir_ / name).string();
    auto r = testsupport::RunTarvik(
        {"--headless", "--no-wait", "--text-sample", "--frames", "14", "--game-dir", dir_.path().string(), "--screenshot", "12:" + shot});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Picture p;
    int w = 0, h = 0;
    std::string error;
    EXPECT_TRUE(platform::ReadPng(shot, p.pixels, w, h, error)) << error;
    if (w != 640 || h != 480) p.pixels.assign(640 * 480, 0);
    return p;
  }
  testsupport::TempDir dir_;
};

// The sample box of --text-sample: 25 characters of 16 dots plus a
// margin of 8, two lines, centred: (116, 224) to (524, 256).
constexpr int kBoxX = 116, kBoxY = 224, kBoxW = 408, kLine = 16;
// The frame-rate box: menu font at (495, 463), 9 characters.
constexpr int kFpsX = 495, kFpsY = 463, kFpsW = 144;

TEST_F(TextScreenshot, BoxesAndTextOnEveryPathAndDepth) {
  struct Case {
    const char* name;
    const char* ini;
  } cases[] = {
      {"d3d32.png", "Direct3D=1\nWindowMode=1\nBpp=32\nShowFps=1\nExit\n"},
      {"d3d16.png", "Direct3D=1\nWindowMode=0\nBpp=16\nShowFps=1\nExit\n"},
      {"dd8.png", "Direct3D=0\nWindowMode=0\nBpp=8\nShowFps=1\nExit\n"},
      {"dd16.png", "Direct3D=0\nWindowMode=0\nBpp=16\nShowFps=1\nExit\n"},
      {"dd32.png", "Direct3D=0\nWindowMode=0\nBpp=32\nShowFps=1\nExit\n"},
  };
  std::vector<Picture> pictures;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p = Shoot(c.ini, c.name);
    // Frames of palette colour 240 (230, 230, 240) just outside both boxes.
    EXPECT_TRUE(Near(p.At(kBoxX - 1, kBoxY + 10), 230, 230, 240));
    EXPECT_TRUE(Near(p.At(kBoxX + kBoxW, kBoxY + 10), 230, 230, 240));
    EXPECT_TRUE(Near(p.At(kFpsX - 1, kFpsY + 8), 230, 230, 240));
    EXPECT_TRUE(Near(p.At(kFpsX + 20, kFpsY - 1), 230, 230, 240));
    EXPECT_EQ(p.At(kBoxX - 3, kBoxY + 10), 0u);  // outside: black
    // White text on both lines and in the frame-rate box.
    EXPECT_GT(p.Count(kBoxX, kBoxY, kBoxW, kLine, White), 150);
    EXPECT_GT(p.Count(kBoxX, kBoxY + kLine, kBoxW, kLine, White), 60);
    EXPECT_GT(p.Count(kFpsX, kFpsY, kFpsW, kLine, White), 30);
    // Icons are on the ASCII line only (the third icon is green).
    EXPECT_GT(p.Count(kBoxX, kBoxY + kLine, kBoxW, kLine, Green), 30);
    EXPECT_EQ(p.Count(kBoxX, kBoxY, kBoxW, kLine, Green), 0);
    pictures.push_back(std::move(p));
  }
  // 8 and 32 bits under DirectDraw draw the same scene box pixel for pixel.
  int differences = 0;
  for (int y = kBoxY - 1; y <= kBoxY + 2 * kLine; ++y)
    for (int x = kBoxX - 1; x <= kBoxX + kBoxW; ++x) differences += pictures[2].At(x, y) != pictures[4].At(x, y);
  EXPECT_EQ(differences, 0);
}

TEST_F(TextScreenshot, PlainFrameRateInTheSmallFont) {
  Picture p = Shoot("Direct3D=0\nWindowMode=0\nBpp=32\nShowFps=2\nExit\n", "fps2.png");
  EXPECT_GT(p.Count(549, 469, 90, 10, White), 20);
  EXPECT_FALSE(Near(p.At(kFpsX - 1, kFpsY + 8), 230, 230, 240));  // no box
  Picture off = Shoot("Direct3D=0\nWindowMode=0\nBpp=32\nShowFps=0\nExit\n", "fps0.png");
  EXPECT_EQ(off.Count(kFpsX - 1, kFpsY - 1, 146, 17, [](std::uint32_t v) { return v != 0; }), 0);
}

}  // namespace
