// Stage play run by the real program: fixture stages written as JSON and
// built with the data tool, played headless from the command line, and the
// play read back from the state dumps of every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TestSupport.hpp"

namespace {

using nlohmann::json;
using testsupport::ReadFile;
using testsupport::RunProgram;
using testsupport::TempDir;
using testsupport::WriteFile;

// The default game whose stage is replaced by `edit` of its JSON, with the
// start banners off so that play begins right after the fade-in.
void MakeGame(const TempDir& dir, const std::function<void(json&)>& edit) {
  testsupport::CopyDefaultGame(dir.path());
  const std::string tool = testsupport::EnvPath("TARVIK_DATA_BIN");
  const std::filesystem::path stage = dir / "data" / "stg4" / "Default.stg4_000";
  auto dump = RunProgram(tool, {"dump", stage.string()});
  ASSERT_EQ(dump.exitCode, 0) << dump.out;
  json j = json::parse(dump.out);
  json& s = j["stage"];
  s["settings"]["startBanner"] = 0;
  s["settings"]["startBannerCounter"] = 0;
  s["items"] = json::array();
  edit(s);
  WriteFile(dir / "stage.json", j.dump());
  auto built = RunProgram(tool, {"build", (dir / "stage.json").string(), stage.string()});
  ASSERT_EQ(built.exitCode, 0) << built.out;
  WriteFile(dir / "System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
}

// A floor on row 10 of a 20 x 15 map, and a hero at block (2, 4).
void FloorAndHero(json& s) {
  s["settings"]["mapWidth"] = 20;
  s["settings"]["mapHeight"] = 15;
  s["blocks"] = json::array();
  for (int x = 0; x < 20; ++x) s["blocks"].push_back({{"x", x}, {"y", 10}, {"picture", 1}, {"hitKind", 1}});
  s["charas"] = json::array();
  s["charas"].push_back({{"x", 2}, {"y", 4}, {"picture", 1}, {"side", 0}, {"force", 0}});
}

// Plays the stage for `frames` frames with a dump at every frame; the play of
// each dump by its play frame count.
std::map<int, json> PlayFrames(const TempDir& dir, int frames) {
  std::vector<std::string> args = {"--headless", "--no-wait", "--frames", std::to_string(frames),
                                   "--game-dir", dir.path().string()};
  for (int f = 1; f <= frames; ++f) {
    args.push_back("--dump-state");
    args.push_back(std::to_string(f) + ":" + (dir / ("state" + std::to_string(f) + ".json")).string());
  }
  args.push_back((dir / "data" / "stg4" / "Default").string());
  auto r = testsupport::RunTarvik(args);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::map<int, json> byPlayFrame;
  for (int f = 1; f <= frames; ++f) {
    const auto file = dir / ("state" + std::to_string(f) + ".json");
    if (!std::filesystem::exists(file)) continue;
    json d = json::parse(ReadFile(file));
    if (d.contains("play")) byPlayFrame[d["play"]["framesSinceSetup"].get<int>()] = d["play"];
  }
  return byPlayFrame;
}

// The hero's top after s sub-steps of falling from top0 onto a floor whose
// top is floorTop, by the play's arithmetic: gravity per sub-step, the speed
// limit, and the push back out of the floor keeping the fraction.
double FallenTop(double top, int subSteps, double g, double limit, double floorTop) {
  double vy = 0;
  for (int i = 0; i < subSteps; ++i) {
    vy = std::clamp(vy + g, -limit, limit);
    top += vy;
    double bottom = top + 24 - 1;
    if (bottom >= floorTop) {
      top -= static_cast<long long>(bottom) % 32 + 1;
      vy = 0;
    }
  }
  return top;
}

TEST(PlayRun, HeroDroppedFiveBlocksLandsWhereTheArithmeticSays) {
  struct Case {
    int hitLevel, subSteps, landingFrame;
  };
  // Level 10: 0.004 dots per sub-step squared, 283 sub-steps to fall 160
  // dots (frame 29). Level 1: 0.4 per frame squared up to 6 dots a frame,
  // 34 frames.
  for (const Case& c : {Case{10, 10, 29}, Case{1, 1, 34}}) {
    SCOPED_TRACE(c.hitLevel);
    TempDir dir;
    MakeGame(dir, [&](json& s) {
      FloorAndHero(s);
      s["settings"]["hitLevel"] = c.hitLevel;
    });
    auto play = PlayFrames(dir, 110);
    ASSERT_TRUE(play.count(c.landingFrame - 1) && play.count(c.landingFrame) && play.count(60)) << play.size();
    const double g = 0.4 / (c.subSteps * c.subSteps), top0 = 14 * 32 + 8;
    for (int frame : {1, c.landingFrame - 1, c.landingFrame, 60}) {
      const json& hero = play[frame]["characters"][0];
      ASSERT_EQ(hero["hero"], true);
      EXPECT_EQ(hero["body"][1].get<double>(), FallenTop(top0, frame * c.subSteps, g, 6.0, 640)) << frame;
    }
    EXPECT_EQ(play[c.landingFrame - 1]["characters"][0]["body"][3].get<double>() < 639, true);
    EXPECT_GE(play[c.landingFrame]["characters"][0]["body"][3].get<double>(), 639);
    EXPECT_EQ(play[60]["characters"][0]["dying"], false);
  }
}

TEST(PlayRun, TimeLimitOfThreeEndsOnFrame180AndTheHeroDies) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    FloorAndHero(s);
    s["charas"][0]["y"] = 9;
    s["settings"]["timeLimitOn"] = 1;
    s["settings"]["timeLimit"] = 3;
  });
  auto play = PlayFrames(dir, 230);
  ASSERT_TRUE(play.count(179) && play.count(180)) << play.size();
  EXPECT_EQ(play[179]["timeLeft"], 1);
  EXPECT_EQ(play[179]["characters"][0]["dying"], false);
  EXPECT_EQ(play[180]["timeLeft"], 0);
  EXPECT_EQ(play[180]["timeUp"], true);
  EXPECT_EQ(play[180]["characters"][0]["dying"], true);
}

TEST(PlayRun, SubStepSelectionThreeAtLevelTenMarksZeroThreeSix) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    FloorAndHero(s);
    s["settings"]["subStepSelection"] = 3;
  });
  auto play = PlayFrames(dir, 30);
  ASSERT_FALSE(play.empty());
  const json& p = play.rbegin()->second;
  EXPECT_EQ(p["subStepMask"], json({1, 0, 0, 1, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(p["subSteps"], 10);
  EXPECT_EQ(p["speedLimitPerStep"], 6.0);
}

}  // namespace
