// What the fights leave on screen, run by the real program and read back from
// screenshots and state dumps: swords drawn beside their owner, the picture
// of a taken item rising above the hero, and the screen blink.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/Screenshot.hpp"
#include "render/BmpFile.hpp"
#include "stage/StageGame.hpp"

namespace fightdraw {

using stagegame::json;
using stagegame::MakeGame;
using testsupport::TempDir;
using testsupport::WriteFile;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// A 20 x 15 map with a floor on row 10 and a flying hero at block (2, 5):
// the camera rests at (320, 320), so the hero's cell is at (64, 160) on the
// screen.
void Arena(json& s, bool facesRight, std::vector<json> heroCmds) {
  stagegame::FloorAndHero(s);
  json& hero = s["charas"][0];
  hero["y"] = 5;
  hero["flying"] = 1;
  hero["faceRight"] = facesRight ? 1 : 0;
  heroCmds.push_back({{"nKind", "ウエイト"}, {"nUseTime", 999}});
  hero["flows"] = {{{"nTrigger", 0}, {"cmds", heroCmds}}};
}

// A 64 x 32 picture at bmp/NAME whose left 32 x 32 cell is red on its left
// half and green on its right half; the right cell is blue.
std::string SplitPicture(const TempDir& dir, const std::string& name) {
  Bitmap b;
  b.nWidth = 64;
  b.nHeight = 32;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) b.pixels.push_back(x < 16 ? kRed : x < 32 ? kGreen : kBlue);
  const auto bytes = EncodeBmp(b);
  WriteFile(dir / "bmp" / name, std::string(bytes.begin(), bytes.end()));
  return "bmp\\" + name;
}


std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y * 640 + x)];
}


// Sword type 1 shows the left cell of the split picture in a 32 x 32 box in
// front of its owner for a second. Facing left it stands left of the hero's
// cell (x 32..63) as drawn; facing right at x 96..127, turned left to right.
TEST(FightDraw, ASwordIsDrawnInFrontOfItsOwnerTurnedWithIt) {
  struct Case {
    const char* ini;
    bool facesRight;
    int redX, greenX;
  };
  const std::vector<Case> cases = {
      {"Direct3D=1\nWindowMode=1\nBpp=32\nExit\n", false, 36, 52},
      {"Direct3D=1\nWindowMode=1\nBpp=32\nExit\n", true, 124, 100},
      {"Direct3D=0\nWindowMode=0\nBpp=32\nExit\n", false, 36, 52},
      {"Direct3D=0\nWindowMode=0\nBpp=32\nExit\n", true, 124, 100},
  };
  for (const Case& c : cases) {
    TempDir dir;
    json sword = {{"nKind", "ソード"}, {"nUseTime", 10}, {"shot", {{"nMoveKind", 1}}}};
    MakeGame(dir, [&](json& s) { Arena(s, c.facesRight, {sword}); });
    const std::string file = SplitPicture(dir, "sword/Split.bmp");
    testsupport::EditDataFile(dir / "data/database/SwordType.dat", [&](json& j) {
      json frame = {{"offsetX", 0}, {"offsetY", 0}, {"mirrorX", 0},  {"mirrorY", 0}, {"placement", 0},
                    {"pictureX", 0}, {"pictureY", 0}, {"width", 32}, {"height", 32}, {"duration", 10}};
      j["records"].erase(j["records"].begin() + 1, j["records"].end());  // the test's sword is type 1
      j["records"].push_back({{"name", "split"}, {"file1", file}, {"file2", ""}, {"flags", 0}, {"frames", {frame}}});
    });
    WriteFile(dir / "System.ini", c.ini);
    const auto shotFile = dir / "shot.png";
    auto dumps = stagegame::DumpFrames(dir, 30, {"--screenshot", "30:" + shotFile.string()});
    ASSERT_FALSE(dumps[30]["play"]["shots"].empty()) << c.ini;
    const auto px = testsupport::ReadScreenshot(shotFile);
    EXPECT_EQ(At(px, c.redX, 175), kRed) << c.ini << c.facesRight;
    EXPECT_EQ(At(px, c.greenX, 175), kGreen) << c.ini << c.facesRight;
  }
}

// The pop-ups of the play in a dump.
std::vector<json> PopUps(const json& dump, int kind) {
  std::vector<json> found;
  if (!dump.contains("play")) return found;
  for (const json& m : dump["play"]["present"]["messages"])
    if (m["kind"] == kind) found.push_back(m);
  return found;
}

// An item on the hero's cell, taken at once: with its picture switch on, its
// picture (item sheet picture 1, cell 1) rises above the hero for 30 frames,
// a dot every four frames; with the switch off nothing shows.
TEST(FightDraw, ATakenItemShowsItsPictureRisingAboveTheHero) {
  auto run = [](const TempDir& dir, int showOnTaker, int shotFrame) {
    MakeGame(dir, [&](json& s) {
      Arena(s, false, {});
      for (const char* k : {"heroItemBoxW", "heroItemBoxH", "itemBoxW", "itemBoxH"}) s["settings"][k] = 16;
      s["items"] = {{{"x", 2}, {"y", 5}, {"picture", 1}, {"pictureSource", 2}, {"pictureAnim", 1},
                     {"showOnTaker", showOnTaker}, {"pickup", 0}}};
    });
    return stagegame::DumpFrames(dir, 50, {"--screenshot", std::to_string(shotFrame) + ":" + (dir / "s.png").string()});
  };
  TempDir dir;
  auto dumps = run(dir, 1, 1);
  std::vector<int> shown;
  for (int f = 1; f <= 50; ++f) {
    const auto popUps = PopUps(dumps[f], 2);
    if (popUps.empty()) continue;
    ASSERT_EQ(popUps.size(), 1u);
    const json& p = popUps[0];
    EXPECT_EQ(p["anchor"], dumps[f]["play"]["characters"][0]["id"]);
    EXPECT_EQ(p["position"], 4);
    // Centred on the hero's cell (64, 160), its bottom on the cell's top.
    EXPECT_EQ(p["at"], json({64, 128}));
    EXPECT_EQ(p["framesLeft"], 29 - static_cast<int>(shown.size()));
    shown.push_back(f);
  }
  ASSERT_EQ(shown.size(), 30u);
  EXPECT_EQ(shown.back() - shown.front(), 29);
  // Ten frames in, it has risen two dots: drawn at (64, 126).
  TempDir withDir, withoutDir;
  run(withDir, 1, shown.front() + 10);
  run(withoutDir, 0, shown.front() + 10);
  const auto with = testsupport::ReadScreenshot(withDir / "s.png"), without = testsupport::ReadScreenshot(withoutDir / "s.png");
  int changedInside = 0, changedOutside = 0;
  for (int y = 100; y < 170; ++y)
    for (int x = 40; x < 120; ++x) {
      const bool inside = x >= 64 && x < 96 && y >= 126 && y < 158;
      if (At(with, x, y) != At(without, x, y)) ++(inside ? changedInside : changedOutside);
    }
  EXPECT_GT(changedInside, 0);
  EXPECT_EQ(changedOutside, 0);
}

// A blink of interval 10 frames for two seconds: the hero is drawn in the
// first ten frames of the effect, hidden in the next ten, drawn again after;
// the rest of the screen does not blink.
TEST(FightDraw, AScreenBlinkHidesTheCharactersEveryOtherInterval) {
  auto make = [](const TempDir& dir) {
    MakeGame(dir, [](json& s) {
      Arena(s, false, {{{"nKind", "画面エフェクトの実行"}, {"nUseTime", 0}, {"params", {1, 0, 0}}}});
    });
    testsupport::EditDataFile(dir / "data/database/ScrEffect.dat", [](json& j) {
      j["records"] = {j["records"][0], {{"name", "blink"}, {"kind", 8}, {"param1", 20}, {"param2", 10},
                                        {"param3", 0}, {"param4", 0}, {"param5", 0}}};
    });
  };
  TempDir dir;
  make(dir);
  auto dumps = stagegame::DumpFrames(dir, 60);
  std::map<int, int> byEffectFrame;  // the effect's frame -> program frame
  for (int f = 1; f <= 60; ++f)
    if (dumps[f].contains("play") && dumps[f]["play"]["present"]["screenEffect"]["number"] == 1)
      byEffectFrame.emplace(dumps[f]["play"]["present"]["screenEffect"]["frame"].get<int>(), f);
  ASSERT_TRUE(byEffectFrame.count(5) && byEffectFrame.count(15) && byEffectFrame.count(25));
  TempDir shots;
  make(shots);
  std::vector<std::string> args;
  for (int at : {5, 15, 25}) {
    args.push_back("--screenshot");
    args.push_back(std::to_string(byEffectFrame[at]) + ":" + (shots / (std::to_string(at) + ".png")).string());
  }
  stagegame::DumpFrames(shots, 60, args);
  const auto shown = testsupport::ReadScreenshot(shots / "5.png"), hidden = testsupport::ReadScreenshot(shots / "15.png"),
             again = testsupport::ReadScreenshot(shots / "25.png");
  int heroDiffers = 0, heroAgain = 0, elsewhere = 0;
  for (int y = 120; y < 220; ++y)
    for (int x = 20; x < 140; ++x) {
      const bool hero = x >= 64 && x < 96 && y >= 160 && y < 192;
      if (hero) {
        heroDiffers += At(shown, x, y) != At(hidden, x, y);
        heroAgain += At(again, x, y) != At(hidden, x, y);
      } else {
        elsewhere += At(shown, x, y) != At(hidden, x, y);
      }
    }
  EXPECT_GT(heroDiffers, 0);
  EXPECT_GT(heroAgain, 0);
  EXPECT_EQ(elsewhere, 0);
}

}  // namespace fightdraw
