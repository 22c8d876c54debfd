// The player's colour set on an 8-bit DirectDraw display in real runs: a
// stage sky painted with every entry of the twelve colour groups (16..207),
// read back from a screenshot against the colours of the palette file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/BmpFile.hpp"
#include "scenes/SceneGame.hpp"
#include "stage/StageGame.hpp"
#include "support/Screenshot.hpp"

namespace {

using stagegame::json;
using testsupport::TempDir;

constexpr int kSkyY = 100;

// Column x of the sky shows palette entry 16 + x / 3 (x below 576).
int EntryAt(int x) { return 16 + x / 3; }

// A stage whose one background layer is a picture of the palette's own
// colour table with entry EntryAt(x) in every column x.
void SkyOfEntries(const TempDir& dir) {
  stagegame::MakeGame(dir, [](json& s) {
    stagegame::FloorAndHero(s);
    s["charas"][0]["y"] = 5;
    s["charas"][0]["flying"] = 1;
    s["backgrounds"] = {{{"layerOn", 1}, {"solidFill", 0}, {"fillColour", 0}, {"front", 0}, {"rateX", 0.0},
                         {"rateY", 0.0}, {"autoScrollX", 0}, {"autoScrollY", 0}, {"picture", "Entries.bmp"},
                         {"driftX", 0.0}, {"driftY", 0.0}}};
  });
  Bitmap palette;
  std::string error;
  ASSERT_TRUE(LoadBmpFile((dir / "bmp" / "plt" / "Palette.bmp").string(), palette, error)) << error;
  Bitmap sky;
  sky.nWidth = 640;
  sky.nHeight = 480;
  sky.nBitCount = 8;
  sky.colours = palette.colours;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) sky.indices.push_back(static_cast<std::uint8_t>(x < 576 ? EntryAt(x) : 16));
  const auto bytes = EncodeBmp(sky);
  testsupport::WriteFile(dir / "bmp" / "back" / "Entries.bmp", std::string(bytes.begin(), bytes.end()));
  testsupport::WriteFile(dir / "System.ini", "Direct3D=0\nWindowMode=0\nBpp=8\nExit\n");
}

// Sets 12 to 23 give every group of 16..207 the colours of group n - 11,
// group k being entries 16k..16k+15: set 12 the first group (16..31), set 23
// the last (192..207). Set 0 leaves the palette as the file has it.
TEST(ColourSetRun, SetsFromTwelveSpreadOneGroupOverAllTwelve) {
  for (int set : {0, 12, 14, 23}) {
    SCOPED_TRACE(set);
    TempDir dir;
    SkyOfEntries(dir);
    scenegame::WriteRankingOptions(dir, 0, "aaa", set);
    const auto shot = dir / "shot.png";
    stagegame::PlayLastFrame(dir, 20, {"--screenshot", "20:" + shot.string()});
    const auto pixels = testsupport::ReadScreenshot(shot);
    Bitmap palette;
    std::string error;
    ASSERT_TRUE(LoadBmpFile((dir / "bmp" / "plt" / "Palette.bmp").string(), palette, error)) << error;
    auto colour = [&](int entry) {
      const RGBQUAD& q = palette.colours[static_cast<std::size_t>(entry)];
      return static_cast<std::uint32_t>(q.rgbRed) << 16 | static_cast<std::uint32_t>(q.rgbGreen) << 8 | q.rgbBlue;
    };
    for (int x = 1; x < 576; x += 3) {
      const int entry = EntryAt(x);
      const int shown = set == 0 ? entry : 16 * (set - 11) + entry % 16;
      EXPECT_EQ(testsupport::PixelAt(pixels, x, kSkyY), colour(shown)) << "entry " << entry;
    }
  }
}

}  // namespace
