// The stage scene run by the real program on the default stage: what each
// layer of the picture shows on both drawing paths, the start banners, the
// pause menu, and a death with a retry.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Png.hpp"
#include "render/BmpFile.hpp"
#include "support/TestSupport.hpp"

namespace {

using testsupport::ReadFile;
using testsupport::RunTarvik;
using testsupport::TempDir;
using testsupport::WriteFile;

struct StageRun {
  nlohmann::json state;
  std::string out;
};

// The default game with the given System.ini, its stage played from the
// command line for `frames` frames.
StageRun PlayDefaultStage(const TempDir& dir, const std::string& ini, int frames, const std::vector<std::string>& extra) {
  testsupport::CopyDefaultGame(dir.path());
  WriteFile(dir / "System.ini", ini);
  std::vector<std::string> args = {"--headless", "--no-wait", "--frames", std::to_string(frames), "--game-dir",
                                   dir.path().string(), "--dump-state", (dir / "state.json").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back((dir / "data" / "stg4" / "Default").string());
  auto r = RunTarvik(args);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  return {nlohmann::json::parse(ReadFile(dir / "state.json")), r.out};
}

std::uint32_t PixelOf(const TempDir& dir, const std::string& picture, int x, int y) {
  Bitmap bmp;
  std::string error;
  EXPECT_TRUE(LoadBmpFile((dir / "bmp" / picture).string(), bmp, error)) << error;
  if (bmp.pixels.empty()) return 0xFFFFFFFF;
  return bmp.Pixel(x, y);
}

TEST(StageScene, TheDefaultStageShowsEveryLayerOnBothPaths) {
  const char* const kInis[] = {"Direct3D=1\nWindowMode=1\nBpp=32\nShowFps=0\nExit\n",
                               "Direct3D=0\nWindowMode=0\nBpp=8\nShowFps=0\nExit\n"};
  for (const char* ini : kInis) {
    SCOPED_TRACE(ini);
    TempDir dir;
    // Frame 40: faded in, the start banner up, the play not yet moving.
    StageRun run = PlayDefaultStage(dir, ini, 40, {"--screenshot", "40:" + (dir / "shot.png").string()});
    EXPECT_EQ(run.state["scene"]["state"], 1);
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(platform::ReadPng((dir / "shot.png").string(), px, w, h, error)) << error;
    ASSERT_EQ(w, 640);
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; };
    // The view is the map's top-left corner: map cell (c, r) at (32 c, 32 r).
    struct Probe {
      const char* what;
      int x, y;
      std::string picture;
      int px, py;
    };
    std::uint32_t hills = PixelOf(dir, "back/Hills.bmp", 250, 370);
    const Probe probes[] = {
        {"sky layer", 600, 30, "back/背景その1.bmp", 600, 30},
        {"hills layer", 250, 370, hills ? "back/Hills.bmp" : "back/背景その1.bmp", 250, 370},
        {"grass, map layer 0", 8, 420, "Block.bmp", 8, 68},
        {"bricks, map layer 0", 40, 460, "Block.bmp", 40, 44},
        {"platform, map layer 0", 260, 292, "Block.bmp", 4, 100},
        {"plain block, map layer 0", 520, 170, "Block.bmp", 72, 10},
        {"tuft, map layer 1", 164, 412, "Block.bmp", 484, 60},
        {"hero", 112, 180, "Character1.bmp", 16, 52},
        {"computer character", 304, 276, "Character1.bmp", 16, 148},
        {"status bar", 0, 10, "StatusWindow.bmp", 0, 10},
        {"GO! banner", 282, 226, "Word.bmp", 162, 2},
    };
    for (const Probe& p : probes) {
      SCOPED_TRACE(p.what);
      EXPECT_EQ(at(p.x, p.y), PixelOf(dir, p.picture, p.px, p.py));
    }
  }
}

TEST(StageScene, TheHeroFallsOntoTheGroundOnceTheBannersAreOver) {
  TempDir dir;
  StageRun run = PlayDefaultStage(dir, "Direct3D=1\nWindowMode=1\nExit\n", 200, {});
  EXPECT_EQ(run.state["scene"]["state"], 2);
  const auto& hero = run.state["play"]["characters"][0];
  EXPECT_EQ(hero["hero"], true);
  // On the grass of row 13, whose top edge is world dot (13 + 10) x 32.
  EXPECT_EQ(static_cast<int>(hero["body"][3].get<double>()), (13 + 10) * 32 - 1);
  EXPECT_EQ(hero["falling"], false);
}

TEST(StageScene, AButtonHeldIntoTheStageCountsOnlyAfterItsRelease) {
  // Button 0 is held from the first frame to frame 120, then pressed again
  // from frame 130.
  TempDir dir;
  WriteFile(dir / "input.txt", "1-120 - 0\n130-140 - 0\n");
  StageRun run = PlayDefaultStage(dir, "Direct3D=1\nWindowMode=1\nExit\n", 135,
                                  {"--input", (dir / "input.txt").string(), "--dump-state",
                                   "120:" + (dir / "held.json").string()});
  EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "held.json"))["pad"]["buttons"], 0);
  EXPECT_EQ(run.state["pad"]["buttons"], 1);
}

TEST(StageScene, SpaceOpensThePauseMenuAndItsSecondEntryResumes) {
  // Space pressed at frame 100 (during play) and let go at 102; the menu opens
  // on "resume", which button 0 takes at frame 110.
  TempDir dir;
  WriteFile(dir / "input.txt", "110 - 0\n");
  StageRun resumed = PlayDefaultStage(
      dir, "Direct3D=1\nWindowMode=1\nExit\n", 120,
      {"--send-at", "100:256:32", "--send-at", "102:257:32", "--input", (dir / "input.txt").string(),
       "--dump-state", "105:" + (dir / "paused.json").string()});
  auto paused = nlohmann::json::parse(ReadFile(dir / "paused.json"));
  EXPECT_EQ(paused["scene"]["state"], 3);
  EXPECT_EQ(resumed.state["scene"]["state"], 2);
  // The play stood still while the menu was open (frames 100 to 110).
  EXPECT_EQ(resumed.state["play"]["framesSinceSetup"].get<int>(), paused["play"]["framesSinceSetup"].get<int>() + 10);
}

// While paused, a project that hides the play shows only the background
// layers under the menu: no map, no characters, no status bar.
TEST(StageScene, ThePauseScreenHidesThePlayWhenTheProjectSaysSo) {
  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden" : "shown");
    TempDir dir;
    testsupport::CopyDefaultGame(dir.path());
    testsupport::EditDataFile(dir / "data" / "System.dat",
                              [&](nlohmann::json& j) { j["record"]["hidePlayWhilePaused"] = hide ? 1 : 0; });
    WriteFile(dir / "System.ini", "Direct3D=1\nWindowMode=1\nBpp=32\nShowFps=0\nExit\n");
    auto r = RunTarvik({"--headless", "--no-wait", "--frames", "105", "--game-dir", dir.path().string(), "--send-at",
                        "100:256:32", "--send-at", "102:257:32", "--screenshot", "105:" + (dir / "shot.png").string(),
                        (dir / "data" / "stg4" / "Default").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(platform::ReadPng((dir / "shot.png").string(), px, w, h, error)) << error;
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; };
    // The bricks of map layer 0 and the status bar (see the layer test).
    EXPECT_EQ(at(40, 460) == PixelOf(dir, "Block.bmp", 40, 44), !hide);
    EXPECT_EQ(at(0, 10) == PixelOf(dir, "StatusWindow.bmp", 0, 10), !hide);
  }
}

// A character placed on the hero is beaten by the hero's body attack once
// the play has started and both have landed: at frame 100 the hit effect (12
// frames) runs and the character shows its death effect (a burst over one
// second); by frame 160 both have ended and the character has left.
TEST(StageScene, ABeatenCharacterShowsItsDeathAndTheHitEffectRuns) {
  TempDir dir;
  testsupport::CopyDefaultGame(dir.path());
  testsupport::EditDataFile(dir / "data/database/CharaEffect.dat", [](nlohmann::json& j) {
    j["records"].push_back({{"name", "burst"}, {"kind", 1}, {"param1", 10}, {"param2", 0}, {"param3", 32},
                            {"param4", 0}, {"param5", 0}});
  });
  testsupport::EditDataFile(dir / "data/database/Effect.dat", [](nlohmann::json& j) {
    j["records"].push_back({{"name", "hit"}, {"file", "bmp\\Block.bmp"}, {"flags", 0}, {"cellWidth", 32},
                            {"cellHeight", 32}, {"sized", 0}, {"frames", {{{"cell", 0}, {"duration", 2}}}}});
  });
  std::size_t placed = 0;  // the default stage's characters, and the beaten one
  testsupport::EditDataFile(dir / "data/stg4/Default.stg4_000", [&](nlohmann::json& j) {
    auto& settings = j["stage"]["settings"];
    settings["heroContactW"] = settings["charaContactW"] = 16;
    settings["heroContactH"] = settings["charaContactH"] = 24;
    auto& charas = j["stage"]["charas"];
    auto& hero = charas[0];
    ASSERT_EQ(hero["side"], 0);
    hero["bodyPower"] = 100;
    hero["bodyHitEffect"] = 1;
    nlohmann::json beaten = charas[1];
    beaten["x"] = hero["x"];
    beaten["y"] = hero["y"];
    beaten["maxHp"] = 1;
    beaten["bodyPower"] = 0;
    beaten["bodyImpact"] = 0;
    beaten["deathEffect"] = 1;
    beaten["deathEffectValue"] = 0;
    charas.push_back(beaten);
    placed = charas.size();
  });
  WriteFile(dir / "System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  auto r = RunTarvik({"--headless", "--no-wait", "--frames", "160", "--game-dir", dir.path().string(), "--dump-state",
                      "80:" + (dir / "before.json").string(), "--dump-state", "100:" + (dir / "dying.json").string(),
                      "--dump-state", (dir / "state.json").string(), (dir / "data" / "stg4" / "Default").string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(ReadFile(dir / "Report_Game.txt").find("読み込み失敗"), std::string::npos);
  auto last = [](const nlohmann::json& state) { return state["play"]["characters"].back(); };
  auto before = nlohmann::json::parse(ReadFile(dir / "before.json"));
  ASSERT_EQ(before["play"]["characters"].size(), placed);
  EXPECT_EQ(last(before)["dying"], false);
  auto dying = nlohmann::json::parse(ReadFile(dir / "dying.json"));
  ASSERT_EQ(dying["play"]["characters"].size(), placed);
  EXPECT_EQ(last(dying)["dying"], true);
  EXPECT_EQ(last(dying)["effect"]["number"], 1);
  EXPECT_GT(last(dying)["effect"]["value"].get<double>(), 0);
  ASSERT_EQ(dying["play"]["effects"].size(), 1u);
  EXPECT_EQ(dying["play"]["effects"][0]["number"], 1);
  auto state = nlohmann::json::parse(ReadFile(dir / "state.json"));
  EXPECT_EQ(state["play"]["characters"].size(), placed - 1);
  EXPECT_TRUE(state["play"]["effects"].empty());
}

TEST(StageScene, ThePauseMenusEndEntryHandsOverToTheTitle) {
  // Up moves the cursor from "resume" to "end"; button 0 chooses it; the scene
  // fades out and the title (scene 0) follows.
  TempDir dir;
  WriteFile(dir / "input.txt", "105 up -\n110 - 0\n");
  StageRun run = PlayDefaultStage(dir, "Direct3D=1\nWindowMode=1\nExit\n", 150,
                             {"--send-at", "100:256:32", "--send-at", "102:257:32", "--input",
                              (dir / "input.txt").string()});
  EXPECT_EQ(run.state["scene"]["current"], 0);
  EXPECT_EQ(run.state["scene"]["previous"], 4);
}

TEST(StageScene, TimeRunningOutKillsTheHeroAndTheSingleStagePlaysAgain) {
  // A time limit of 1: the play starts after the 80 banner frames; time runs
  // out 60 frames later, the death is shown, and the stage starts again from
  // its banners with the time reset.
  TempDir dir;
  testsupport::CopyDefaultGame(dir.path());
  const std::filesystem::path stage = dir / "data" / "stg4" / "Default.stg4_000";
  const std::string json = (dir / "stage.json").string();
  auto dump = testsupport::RunProgram(testsupport::EnvPath("TARVIK_DATA_BIN"), {"dump", stage.string()});
  ASSERT_EQ(dump.exitCode, 0) << dump.out;
  auto j = nlohmann::json::parse(dump.out);
  j["stage"]["settings"]["timeLimitOn"] = 1;
  j["stage"]["settings"]["timeLimit"] = 1;
  WriteFile(json, j.dump());
  ASSERT_EQ(testsupport::RunProgram(testsupport::EnvPath("TARVIK_DATA_BIN"), {"build", json, stage.string()}).exitCode,
            0);
  WriteFile(dir / "System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  auto r = RunTarvik({"--headless", "--no-wait", "--frames", "250", "--game-dir", dir.path().string(),
                      "--dump-state", (dir / "state.json").string(), (dir / "data" / "stg4" / "Default").string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto state = nlohmann::json::parse(ReadFile(dir / "state.json"));
  EXPECT_EQ(state["scene"]["state"], 1);
  EXPECT_EQ(state["play"]["timeLeft"], 1);
  EXPECT_EQ(state["play"]["timeCounts"], true);
  EXPECT_EQ(state["play"]["characters"][0]["dying"], false);
  EXPECT_NE(ReadFile(dir / "Report_Game.txt").find("In SetStage bLoadStage = 1"), std::string::npos);
}

}  // namespace
