// How characters look in real runs: the hero's sight covering the view
// outside a hole around the hero, and characters drawn in the pulsing colours
// of the project's colour animation, read back from screenshots.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "stage/StageGame.hpp"
#include "support/Screenshot.hpp"

namespace {

using stagegame::json;
using stagegame::MakeGame;
using testsupport::PixelAt;
using testsupport::TempDir;
using testsupport::WriteFile;

constexpr const char* kD3D32 = "Direct3D=1\nWindowMode=1\nBpp=32\nExit\n";
constexpr const char* kD3D16 = "Direct3D=1\nWindowMode=0\nBpp=16\nExit\n";
constexpr const char* kDD8 = "Direct3D=0\nWindowMode=0\nBpp=8\nExit\n";
constexpr const char* kDD16 = "Direct3D=0\nWindowMode=0\nBpp=16\nExit\n";
constexpr const char* kDD32 = "Direct3D=0\nWindowMode=0\nBpp=32\nExit\n";

// A sky of one solid palette colour and a flying hero at block (2, 5) on a
// 20 x 15 map: the camera rests at (320, 320), so the hero's cell is drawn at
// (64, 160), its centre at (80, 176).
void Arena(const TempDir& dir, const char* ini, int skyColour, const std::function<void(json&)>& hero) {
  MakeGame(dir, [&](json& s) {
    stagegame::FloorAndHero(s);
    json& h = s["charas"][0];
    h["y"] = 5;
    h["flying"] = 1;
    hero(h);
    s["backgrounds"] = {{{"layerOn", 1}, {"solidFill", 1}, {"fillColour", skyColour}, {"front", 0}, {"rateX", 0.0},
                         {"rateY", 0.0}, {"autoScrollX", 0}, {"autoScrollY", 0}, {"picture", ""}, {"driftX", 0.0},
                         {"driftY", 0.0}}};
  });
  WriteFile(dir / "System.ini", ini);
}

std::vector<std::uint32_t> Shot(const TempDir& dir, int frame) {
  const auto file = dir / "shot.png";
  stagegame::PlayLastFrame(dir, frame, {"--screenshot", std::to_string(frame) + ":" + file.string()});
  return testsupport::ReadScreenshot(file);
}

// The sight on every drawing path, against the same run without sight: a
// point is either covered (the cover's colour, palette entry 16) or shows
// the play unchanged. The cases put the hole's edge between neighbouring
// dots: a circle of radius 64 about (80, 176) holds the dots 16..143 of row
// 176, the square of modes 3 and 4 the dots [16, 144) x [112, 240); modes 2
// and 4 move the hole by 64 - 16 = 48 dots ahead of the hero.
TEST(Sight, TheViewIsCoveredOutsideTheHoleAroundTheHero) {
  struct Point {
    int x, y;
    bool covered;
  };
  struct Case {
    const char* ini;
    int mode, sight;
    bool facesRight;
    std::vector<Point> points;
  };
  const std::vector<Point> circle = {{16, 176, false}, {15, 176, true},   {143, 176, false}, {144, 176, true},
                                     {80, 113, false}, {80, 111, true},   {130, 130, true},  {400, 300, true},
                                     {80, 176, false}, {600, 20, true}};
  const std::vector<Case> cases = {
      {kD3D32, 1, 4, false, circle},
      {kD3D16, 1, 4, false, circle},
      {kDD8, 1, 4, false, circle},
      {kDD16, 1, 4, false, circle},
      {kDD32, 1, 4, false, circle},
      {kD3D32, 3, 4, false, {{16, 112, false}, {143, 239, false}, {15, 200, true}, {144, 200, true}, {100, 111, true},
                             {100, 240, true}, {140, 116, false}}},
      // Ahead of the hero: the circle about (128, 176) facing right, the
      // square about (32, 176) facing left.
      {kD3D32, 2, 4, true, {{191, 176, false}, {192, 176, true}, {64, 176, false}, {63, 176, true}}},
      {kD3D32, 4, 4, false, {{0, 115, false}, {95, 115, false}, {96, 115, true}, {50, 111, true}}},
      // A radius of 0 covers everything, the hero too; mode 0 covers nothing.
      {kD3D32, 1, 0, false, {{80, 176, true}, {5, 100, true}, {600, 440, true}}},
      {kDD8, 3, 0, false, {{80, 176, true}, {320, 240, true}}},
      {kD3D32, 0, 4, false, {{400, 300, false}, {5, 100, false}}},
  };
  // The runs without sight, by path and facing, and the cover's colour by
  // path: palette entry 16 as the display shows it.
  std::map<std::string, std::vector<std::uint32_t>> plain;
  std::map<std::string, std::uint32_t> cover;
  auto hero = [](int mode, int sight, bool facesRight) {
    return [=](json& h) {
      h["sightMode"] = mode;
      h["sight"] = sight;
      h["faceRight"] = facesRight ? 1 : 0;
    };
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ini) + " mode " + std::to_string(c.mode) + " sight " + std::to_string(c.sight));
    const std::string key = std::string(c.ini) + (c.facesRight ? "right" : "left");
    if (!plain.count(key)) {
      TempDir dir;
      Arena(dir, c.ini, 241, hero(0, 0, c.facesRight));
      plain[key] = Shot(dir, 30);
    }
    if (!cover.count(c.ini)) {
      TempDir dir;
      Arena(dir, c.ini, 16, hero(0, 0, false));
      cover[c.ini] = PixelAt(Shot(dir, 30), 600, 300);
    }
    const auto& b = plain[key];
    ASSERT_NE(cover[c.ini], PixelAt(b, 600, 300));
    TempDir dir;
    Arena(dir, c.ini, 241, hero(c.mode, c.sight, c.facesRight));
    const auto a = Shot(dir, 30);
    for (const Point& p : c.points)
      EXPECT_EQ(PixelAt(a, p.x, p.y), p.covered ? cover[c.ini] : PixelAt(b, p.x, p.y)) << p.x << ", " << p.y;
  }
}

// Pulsing colours under Direct3D: a character whose colour animation is 3
// (red added) or 2 (grey taken away) is drawn with this frame's pulse value
// v, the value the previous frame's colour step showed; DirectDraw draws it
// plain.
TEST(PulseColours, ACharacterIsDrawnWithThePulseOfItsEntry) {
  struct Case {
    const char* ini;
    int entry;
    bool pulses;
  };
  const std::vector<Case> cases = {{kD3D32, 3, true}, {kD3D32, 2, true}, {kD3D16, 3, true},
                                   {kDD32, 3, false}, {kDD16, 3, false}, {kDD8, 3, false}};
  constexpr int kFrame = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ini) + " entry " + std::to_string(c.entry));
    auto run = [&](const TempDir& dir, bool on) {
      Arena(dir, c.ini, 0, [&](json& h) { h["colourAnim"] = c.entry; });
      testsupport::EditDataFile(dir / "data" / "System.dat", [&](json& j) {
        j["record"]["pulseColoursD3D"] = on ? 1 : 0;
        j["record"]["pulseStep"] = 7;
      });
      return stagegame::DumpFrames(dir, kFrame,
                                   {"--screenshot", std::to_string(kFrame) + ":" + (dir / "shot.png").string()});
    };
    TempDir onDir, offDir;
    const auto dumps = run(onDir, true);
    run(offDir, false);
    const auto on = testsupport::ReadScreenshot(onDir / "shot.png"), off = testsupport::ReadScreenshot(offDir / "shot.png");
    const int v = dumps[kFrame - 1]["colourAnimation"]["pulse"].get<int>();
    if (c.pulses) {
      EXPECT_NE(v, dumps[kFrame]["colourAnimation"]["pulse"].get<int>());  // it moves every frame
      ASSERT_GT(v, 0);
    }
    int drawn = 0, changed = 0;
    for (int y = 160; y < 192; ++y)
      for (int x = 64; x < 96; ++x) {
        const std::uint32_t plain = PixelAt(off, x, y), pulsed = PixelAt(on, x, y);
        if (plain == 0) {
          EXPECT_EQ(pulsed, 0u) << x << ", " << y;  // the sky around the picture stays
          continue;
        }
        ++drawn;
        if (pulsed != plain) ++changed;
        if (!c.pulses) {
          EXPECT_EQ(pulsed, plain) << x << ", " << y;
          continue;
        }
        if (std::string(c.ini) == kD3D16) {
          EXPECT_GE(pulsed >> 16, plain >> 16) << x << ", " << y;
          continue;
        }
        auto channel = [](std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
        for (int shift : {16, 8, 0}) {
          const int p = channel(plain, shift);
          const int expected = c.entry == 3 ? (shift == 16 ? std::min(255, p + v) : p) : std::max(0, p - v);
          EXPECT_EQ(channel(pulsed, shift), expected) << x << ", " << y << " shift " << shift;
        }
      }
    EXPECT_GT(drawn, 100);
    if (c.pulses) {
      EXPECT_GT(changed, 0);
    }
  }
}

}  // namespace
