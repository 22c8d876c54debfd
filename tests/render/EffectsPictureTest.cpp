// The real program draws the test picture of every blit and effect on both
// paths (look at it: tarvik --effects-picture --screenshot 2:FILE.png).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Png.hpp"
#include "support/TestSupport.hpp"

namespace {

TEST(EffectsPicture, DrawsOnBothPaths) {
  testsupport::TempDir dir;
  std::filesystem::copy(testsupport::EnvPath("TARVIK_DEFAULT_GAME"), dir.path(),
                        std::filesystem::copy_options::recursive);
  for (bool d3d : {true, false}) {
    SCOPED_TRACE(d3d ? "Direct3D" : "DirectDraw");
    testsupport::WriteFile(dir / "System.ini", d3d ? "Direct3D=1\nWindowMode=1\nExit\n"
                                                   : "Direct3D=0\nWindowMode=0\nBpp=32\nExit\n");
    std::string shot = (dir / "effects.png").string();
    std::filesystem::remove(shot);
    auto r = testsupport::RunTarvik({"--headless", "--no-wait", "--frames", "3", "--effects-picture", "--game-dir",
                                     dir.path().string(), "--screenshot", "2:" + shot});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(platform::ReadPng(shot, px, w, h, error)) << error;
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; };
    // Cell 0, the plain copy: the white arrow at the sprite's centre.
    EXPECT_EQ(at(40, 40), 0xFFFFFFu);
    // Cell 2, the mirrored stretch: drawn under Direct3D only.
    EXPECT_EQ(at(200, 40) == 0xFFFFFFu, d3d);
    // Cell 22, the unkeyed copy: the sprite's transparent corner shows the key
    // colour (magenta) on both paths.
    EXPECT_EQ(at(497, 177), 0xFF00FFu);
  }
}

}  // namespace
