// The scenes around the stages played by the real program: the title menu,
// the world map, the map menu with its saves, the challenge choice and the
// options, driven by scripted input and read back from state dumps and the
// player's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scenes/SceneGame.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/Screenshot.hpp"

namespace {

using namespace scenegame;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

TEST(TitleScene, MenuChoicesLeadToTheirScenesAndDisabledEntriesAreSkipped) {
  struct Case {
    const char* name;
    std::vector<int> disabled;  // title menu items the project turns off
    int downs;
    int itemCount;
    int item;       // under the cursor after the downs
    int scene;      // where decide leads
  };
  const Case cases[] = {
      {"continue opens the slot list", {}, 1, 7, 1, 0},
      {"continue off: challenge", {1}, 1, 6, 2, 3},
      {"free play opens the stage file choice", {}, 3, 7, 3, 0},
      {"options", {}, 5, 7, 5, 5},
      {"free play and replay off: options", {3, 4}, 3, 5, 5, 5},
      {"up wraps to quit's row", {}, -1, 7, 6, -1},
      {"all off: new game alone", {0, 1, 2, 3, 4, 5, 6}, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ClearingGame(dir);
    EditSystem(dir, [&](json& r) {
      for (int i : c.disabled) r["titleMenu"][i]["enabled"] = 0;
    });
    Presses presses;
    int f = 20;
    for (int i = 0; i < std::abs(c.downs); ++i, f += 4) presses.emplace_back(f, c.downs > 0 ? "down" : "up");
    auto before = PlayGame(dir, f + 1, presses);
    ASSERT_FALSE(before.empty());
    const json& menu = before.rbegin()->second["scene"];
    EXPECT_EQ(menu["view"]["itemCount"], c.itemCount);
    EXPECT_EQ(menu["view"]["item"], c.item);
    if (c.scene < 0) continue;
    presses.emplace_back(f + 4, "0");
    auto after = PlayGame(dir, f + 60, presses);
    EXPECT_EQ(Last(after)["current"], c.scene);
    if (c.item == 1) {
      EXPECT_EQ(Last(after)["state"], 3);  // the slot list of "continue"
    }
    if (c.item == 3) {
      EXPECT_GE(Last(after)["view"]["fileCount"], 1);  // the fixture's stage files
    }
  }
}

// The cursor keys move the choice in the title's file choices (free play and
// replay), wrapping at both ends, as the pad's up and down do; Return opens
// the file under the cursor.
TEST(TitleScene, CursorKeysMoveTheChoiceInTheFileChoices) {
  struct Case {
    const char* name;
    int item;  // the title entry: 3 free play, 4 replay
    std::vector<std::string> keys;
    int row;
  };
  const Case cases[] = {
      {"free play: down, down, up", 3, {"key down", "key down", "key up"}, 1},
      {"free play: up from the top wraps to the last file", 3, {"key up"}, -1},
      {"replay: down twice", 4, {"key down", "key down"}, 2},
      {"replay: down past the last file wraps to the first", 4, {"key down", "key down", "key down"}, 0},
      {"pad and keys together", 4, {"down", "key down"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ClearingGame(dir);
    // Three replays to choose from (the list reads their names only).
    std::filesystem::create_directories(dir / "user_data" / "rpl4");
    for (const char* name : {"a.rpl4_828", "b.rpl4_828", "c.rpl4_828"}) WriteFile(dir / "user_data" / "rpl4" / name, "");
    Presses presses;
    int f = 20;
    for (int i = 0; i < c.item; ++i, f += 4) presses.emplace_back(f, "down");
    presses.emplace_back(f, "0");
    f += 8;
    for (const std::string& key : c.keys) presses.emplace_back(f += 4, key);
    auto dumps = PlayGame(dir, f + 5 - f % kDumpEvery, presses);
    const json& view = Last(dumps)["view"];
    ASSERT_TRUE(view.contains("fileRow")) << view.dump();
    const int count = view["fileCount"];
    ASSERT_GE(count, 3);
    if (c.item == 4) {
      EXPECT_EQ(count, 3);
    }
    EXPECT_EQ(view["fileRow"], c.row < 0 ? count + c.row : c.row);
  }
}

// The story slot list opened by "new game" leaves the title picture's upper
// half (where the logo is) as the menu showed it, and the list itself shows
// in the lower half.
TEST(TitleScene, TheSlotListLeavesTheUpperHalfOfTheTitleInSight) {
  TempDir dir;
  ClearingGame(dir);
  NoFpsCounter(dir);
  PlayGame(dir, 60, {{30, "0"}},
           {"--screenshot", "25:" + (dir / "menu.png").string(), "--screenshot", "60:" + (dir / "slots.png").string()});
  const auto menu = testsupport::ReadScreenshot(dir / "menu.png"), slots = testsupport::ReadScreenshot(dir / "slots.png");
  ASSERT_EQ(menu.size(), slots.size());
  int upper = 0, lower = 0;
  for (std::size_t i = 0; i < menu.size(); ++i)
    if (menu[i] != slots[i]) ++(i < 640u * 240 ? upper : lower);
  EXPECT_EQ(upper, 0);
  EXPECT_GT(lower, 320 * 100);
}

TEST(WorldMapScene, TheFigureIsBlockedByTerrainAndWallsAndWalksOnOpenCells) {
  TempDir dir;
  ClearingGame(dir);
  EditSystem(dir, [](json& r) { r["storySaves"] = 0; });
  // Open: (5,5) start, (4,5) under a wall, (5,4), (5,3) a manual stage; (6,5) blocked terrain.
  EditMap(dir, {{5, 5}, {4, 5}, {5, 4}, {5, 3}},
          {Point(4, 5, {Entry(2, 0, "")}), Point(5, 3, {Entry(0, 1, "data\\stg4\\Default.stg4", 0, 1)})});
  // New game (no slots) -> map; then right, left, up, up.
  auto dumps = PlayGame(dir, 160, {{20, "0"}, {80, "right"}, {90, "left"}, {100, "up"}, {110, "up"}});
  auto cell = [&](int frame) {
    const json& v = dumps.at(frame)["scene"]["view"];
    return std::vector<int>{dumps.at(frame)["scene"]["current"].get<int>(), v["mapX"].get<int>(), v["mapY"].get<int>()};
  };
  EXPECT_EQ(cell(75), (std::vector<int>{1, 5, 5}));
  EXPECT_EQ(cell(85), (std::vector<int>{1, 5, 5}));   // terrain
  EXPECT_EQ(cell(95), (std::vector<int>{1, 5, 5}));   // wall
  EXPECT_EQ(cell(105), (std::vector<int>{1, 5, 4}));
  EXPECT_EQ(cell(115), (std::vector<int>{1, 5, 3}));  // a manual stage: no question
  EXPECT_EQ(dumps.at(115)["scene"]["state"], 1);
  EXPECT_EQ(dumps.at(115)["scene"]["view"]["entryStage"], 1);
  EXPECT_EQ(dumps.at(160)["scene"]["current"], 1);
  EXPECT_EQ(dumps.at(160)["progress"]["saveSlot"], -1);
}

// A map whose cells lie at the far ends of the int range, with a row pitch of
// 2 to the power 40: the map draws and the figure tries every direction
// without an overflow or an oversized shift (the sanitizer build stops on
// either), and stays on its start cell, as no terrain can be found there.
TEST(WorldMapScene, FarCellsAndAHugePitchDrawAndWalkWithoutFault) {
  TempDir dir;
  ClearingGame(dir);
  EditSystem(dir, [](json& r) { r["storySaves"] = 0; });
  EditMap(dir, {{5, 5}}, {Point(-2000000000, -2000000000, {Entry(1, 0, "")}), Point(2000000000, 2000000002, {Entry(1, 0, "")})});
  EditDataFile(dir / "data" / "WorldMap.dat", [](json& j) {
    json& r = j["record"];
    r["width"] = 2147483647;
    r["height"] = 2147483647;
    r["pitchShift"] = 40;
    r["startX"] = 2000000000;
    r["startY"] = 2000000000;
    r["backPicture"] = 1;
    r["points"][1]["entries"][0]["iconRow"] = 2147483647;
  });
  auto dumps = PlayGame(dir, 120, {{20, "0"}, {80, "right"}, {90, "left"}, {100, "up"}, {110, "down"}});
  ASSERT_TRUE(dumps.count(120));
  for (int frame : {75, 120}) {
    const json& scene = dumps.at(frame)["scene"];
    EXPECT_EQ(scene["current"], 1) << frame;
    EXPECT_EQ(scene["view"]["mapX"], 2000000000) << frame;
    EXPECT_EQ(scene["view"]["mapY"], 2000000000) << frame;
  }
}

// A stage whose map is past the play's budget, chosen on the map: it is
// refused as a damaged stage file and the game closes in order, without
// drawing the stage it could not set up.
TEST(WorldMapScene, AStageOverThePlayBudgetIsRefusedAndNeverDrawn) {
  TempDir dir;
  stagegame::MakeGame(dir, [](json& s) {
    stagegame::FloorAndHero(s);
    s["settings"]["mapWidth"] = 100000;
    s["settings"]["mapHeight"] = 100000;
  });
  EditSystem(dir, [](json& r) { r["storySaves"] = 0; });
  EditMap(dir, {{5, 5}, {6, 5}}, {Point(6, 5, {Entry(0, 1, "data\\stg4\\Default.stg4")})});
  auto dumps = PlayGame(dir, 300, {{20, "0"}, {100, "right"}, {110, "up"}, {120, "0"}});
  const std::string report = ReadFile(dir / "Report_Game.txt");
  EXPECT_NE(report.find("ステージファイル data\\stg4\\Default.stg4_000 が破損しています！"), std::string::npos) << report;
  ASSERT_FALSE(dumps.empty());
  EXPECT_LT(dumps.rbegin()->first, 300);  // closed by itself
  for (const auto& [frame, dump] : dumps) EXPECT_NE(dump["scene"]["current"], 4) << frame;
}

// Story from the title with slot 1: step onto an automatic stage, answer the
// question, clear it; the map comes back with the stage cleared, the path
// behind it open, and the slot saved; "continue" returns to the same cell.
TEST(WorldMapScene, AClearedStageOpensThePathAndContinueResumesOnTheSameCell) {
  TempDir dir;
  ClearingGame(dir);
  EditMap(dir, {{5, 5}, {6, 5}, {7, 5}, {8, 5}},
          {Point(6, 5, {Entry(0, 1, "data\\stg4\\Default.stg4")}),
           Point(7, 5, {Entry(1, 0, "", 1), Entry(2, 0, "")})});
  // New game, slot 1; right onto the stage: the question; up to "challenge", decide.
  auto dumps = PlayGame(dir, 330, {{20, "0"}, {40, "0"}, {100, "right"}, {110, "up"}, {120, "0"}, {300, "right"}});
  const json& asked = dumps.at(115)["scene"];
  EXPECT_EQ(asked["current"], 1);
  EXPECT_EQ(asked["state"], 2);
  EXPECT_EQ(asked["view"]["questionRow"], 0);
  EXPECT_EQ(ScenePath(dumps), (std::vector<int>{0, 1, 4, 1}));
  const json& back = dumps.at(295);
  EXPECT_EQ(back["scene"]["view"]["mapX"], 6);
  EXPECT_EQ(back["progress"]["switchesOn"], (json{0, 1}));
  EXPECT_EQ(dumps.at(330)["scene"]["view"]["mapX"], 7);  // the gate is a road now

  const auto slot = dir / "user_data" / "story" / "Story01.dat";
  ASSERT_TRUE(std::filesystem::exists(slot));
  const json saved = DumpFile(slot);
  EXPECT_EQ(saved["record"]["mapX"], 6);

  // Continue, slot 1: the map at (6, 5), standing on the cleared stage.
  auto resumed = PlayGame(dir, 120, {{20, "down"}, {30, "0"}, {50, "0"}});
  EXPECT_EQ(ScenePath(resumed), (std::vector<int>{0, 1}));
  EXPECT_EQ(Last(resumed)["view"]["mapX"], 6);
  EXPECT_EQ(Last(resumed)["state"], 1);
  EXPECT_EQ(resumed.rbegin()->second["progress"]["saveSlot"], 0);
}

// The map menu saves to slot 2 after the question; a write that fails keeps
// the old file whole.
constexpr rlim_t kDumpRoom = 6000;
TEST(MapMenuScene, SaveToASlotWritesItAndAFailedWriteKeepsTheOldFile) {
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "failing write" : "write");
    TempDir dir;
    ClearingGame(dir);
    EditMap(dir, {{5, 5}, {6, 5}}, {});
    const auto slot2 = dir / "user_data" / "story" / "Story02.dat";
    std::string old;
    if (failing) {
      // A slot saved before, which the failed write must leave as it is.
      WriteFile(dir / "old.json", R"({"kind":"GameProgress","version":828,"record":{"mapX":7,"mapY":5}})");
      std::filesystem::create_directories(slot2.parent_path());
      auto built = testsupport::RunProgram(testsupport::EnvPath("TARVIK_DATA_BIN"),
                                           {"build", (dir / "old.json").string(), slot2.string()});
      ASSERT_EQ(built.exitCode, 0) << built.out;
      old = ReadFile(slot2);
    }
    // A save fails as on a full disk: no file may grow past what the state
    // dumps need, and a story save needs more.
    std::optional<testsupport::FileSizeLimit> full;
    if (failing) full.emplace(kDumpRoom);
    // New game in slot 1, walk right, open the menu, save, slot 2, "save", back.
    auto dumps = PlayGame(dir, 250, {{20, "0"}, {40, "0"}, {100, "right"}, {110, "1"}, {150, "0"}, {160, "down"},
                                {170, "0"}, {180, "up"}, {190, "0"}, {200, "1"}, {210, "1"}});
    EXPECT_EQ(ScenePath(dumps), (std::vector<int>{0, 1, 2, 1}));
    if (failing) {
      EXPECT_EQ(ReadFile(slot2), old);
      EXPECT_EQ(dumps.at(195)["progress"]["saveSlot"], 1);
      continue;
    }
    const json saved = DumpFile(slot2);
    EXPECT_EQ(saved["record"]["mapX"], 6);
    EXPECT_EQ(saved["record"]["saveSlot"], 1);
    EXPECT_EQ(dumps.at(250)["scene"]["view"]["mapX"], 6);
  }
}

TEST(ChallengeScene, AClearOpensTheNextStageAndWritesTheChallengeProgress) {
  TempDir dir;
  ClearingGame(dir);
  EditSystem(dir, [](json& r) {
    r["challengeStages"] = 3;
    r["fixedChallengeCount"] = 0;
  });
  std::filesystem::copy_file(dir / "data" / "stg4" / "Default.stg4_000", dir / "data" / "stg4" / "c01-1.stg4_000",
                             std::filesystem::copy_options::overwrite_existing);
  // Title: down twice to "challenge"; decide; the list shows one stage; decide.
  auto dumps = PlayGame(dir, 200, {{20, "down"}, {24, "down"}, {30, "0"}, {70, "down"}, {80, "0"}});
  EXPECT_EQ(dumps.at(75)["scene"]["view"]["stageCount"], 1);
  EXPECT_EQ(dumps.at(75)["scene"]["view"]["cursorRow"], 0);  // one row: down stays
  EXPECT_EQ(ScenePath(dumps), (std::vector<int>{0, 3, 4, 3}));
  const json& end = dumps.at(200);
  EXPECT_EQ(end["scene"]["view"]["stageCount"], 2);
  EXPECT_EQ(end["progress"]["unlockedChallenges"], 2);
  EXPECT_EQ(end["progress"]["challenges"][0][0], 1);
  const json file = DumpFile(dir / "user_data" / "challenge" / "Challenge.dat");
  EXPECT_EQ(file["record"]["unlockedChallenges"], 2);
}

// A challenge clear in an automatic registration mode enters its results
// under the option's name when button 0 ends the clear; categories the
// project does not rank stay empty. The list then shows the ranking and
// switches between the ranked categories.
TEST(ChallengeScene, AClearRegistersItsRankingAutomatically) {
  TempDir dir;
  ClearingGame(dir);
  EditDataFile(dir / "data" / "stg4" / "Default.stg4_000", [](json& j) { j["stage"]["settings"]["shortClear"] = 0; });
  EditSystem(dir, [](json& r) {
    r["challengeStages"] = 3;
    r["fixedChallengeCount"] = 0;
    r["rankings"][1]["genres"] = {1, 0, 1, 0, 0};
  });
  std::filesystem::copy_file(dir / "data" / "stg4" / "Default.stg4_000", dir / "data" / "stg4" / "c01-1.stg4_000",
                             std::filesystem::copy_options::overwrite_existing);
  WriteRankingOptions(dir, 3, "abc");
  // After the clear, back in the list: the third button shows the ranking,
  // the fourth moves to the next ranked category (clear time).
  auto dumps = PlayGame(dir, 230, {{20, "down"}, {24, "down"}, {30, "0"}, {70, "0"}, {150, "0"}, {200, "2"}, {210, "3"}});
  EXPECT_EQ(dumps.at(145)["scene"]["current"], 4);
  EXPECT_EQ(dumps.at(145)["scene"]["state"], 4);  // waiting in the clear
  EXPECT_EQ(ScenePath(dumps), (std::vector<int>{0, 3, 4, 3}));
  const json ranking = DumpFile(dir / "user_data" / "challenge" / "c01.rkg");
  const json& tables = ranking["record"]["tables"];
  ASSERT_EQ(tables.size(), 5u);
  EXPECT_EQ(tables[0]["entries"][0]["used"], 1);
  EXPECT_EQ(tables[0]["entries"][0]["name"], "abc");
  EXPECT_EQ(tables[0]["entries"][1]["used"], 0);
  EXPECT_EQ(tables[1]["entries"][0]["used"], 0);
  EXPECT_EQ(tables[2]["entries"][0]["used"], 1);
  EXPECT_EQ(dumps.at(205)["progress"]["rankingDisplay"], 1);
  EXPECT_EQ(dumps.at(205)["progress"]["rankingGenre"], 0);
  EXPECT_EQ(dumps.at(215)["progress"]["rankingGenre"], 2);
  // The entries just registered are marked in the list's ranking.
  EXPECT_EQ(dumps.at(205)["scene"]["view"]["rankingNewPlace"], 0);
  EXPECT_EQ(dumps.at(215)["scene"]["view"]["rankingNewPlace"], 0);
}

TEST(OptionScene, TheVolumeChangedInTheSceneIsWrittenOnLeaving) {
  TempDir dir;
  ClearingGame(dir);
  // Title: up twice (round to quit, then options); volume (row 2): decide, up
  // twice, down once, decide; cancel.
  auto dumps = PlayGame(dir, 160, {{20, "up"}, {24, "up"}, {32, "0"}, {70, "down"}, {74, "down"},
                              {78, "0"}, {82, "up"}, {86, "up"}, {90, "down"}, {94, "0"}, {100, "1"}});
  EXPECT_EQ(ScenePath(dumps), (std::vector<int>{0, 5, 0}));
  EXPECT_EQ(dumps.at(80)["scene"]["view"]["editing"], 2);
  const json option = DumpFile(dir / "user_data" / "Option.dat");
  EXPECT_EQ(option["record"]["volume"], 8);
}

}  // namespace

namespace {

// A world clear that names a map position: the story returns to the map with
// the figure there and the stage marked cleared.
TEST(WorldMapScene, AClearThatNamesAMapPositionMovesTheFigure) {
  TempDir dir;
  stagegame::MakeGame(dir, [](json& s) {
    stagegame::FloorAndHero(s);
    s["settings"]["shortClear"] = 1;
    s["settings"]["clearBanner"] = 0;
    json clear = {{"nKind", "ステージクリア"}, {"params", {3, 0, 1, 8, 4, 0, 0, 0, 0}}};
    s["charas"][0]["flows"] = {{{"nTrigger", 0}, {"cmds", {clear}}}};
  });
  EditSystem(dir, [](json& r) { r["storySaves"] = 0; });
  EditMap(dir, {{5, 5}, {6, 5}, {8, 4}}, {Point(6, 5, {Entry(0, 1, "data\\stg4\\Default.stg4")})});
  auto dumps = PlayGame(dir, 220, {{20, "0"}, {80, "right"}, {90, "up"}, {100, "0"}});
  EXPECT_EQ(ScenePath(dumps), (std::vector<int>{0, 1, 4, 1}));
  const json& back = dumps.at(220);
  EXPECT_EQ(back["scene"]["view"]["mapX"], 8);
  EXPECT_EQ(back["scene"]["view"]["mapY"], 4);
  EXPECT_EQ(back["progress"]["map"], (json{8, 4}));
  EXPECT_EQ(back["progress"]["switchesOn"], (json{0, 1}));
}

// The map of 12 x 10 cells seen from its start (5, 5) leaves the columns 12
// and beyond (x 512 and on) off the map, where only the background colour,
// palette index 0 (black), shows. The ranking window (352, 64, 270 x 350)
// reaches into them; once a second press of the third button hides it again,
// the map is drawn exactly as before it was shown, on both drawing paths.
TEST(WorldMapScene, TheRankingWindowLeavesNothingBehindWhenHidden) {
  for (const char* ini : {"Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n", "Direct3D=0\nWindowMode=0\nBpp=8\nShowFps=0\nExit\n"}) {
    SCOPED_TRACE(ini);
    TempDir dir;
    ClearingGame(dir);
    WriteFile(dir / "System.ini", ini);
    EditSystem(dir, [](json& r) { r["storySaves"] = 0; });
    EditMap(dir, {{5, 5}}, {Point(5, 5, {Entry(0, 1, "data\\stg4\\Default.stg4", 0, 1)})});
    std::vector<std::string> shots;
    for (int f : {95, 125, 160}) {
      shots.push_back("--screenshot");
      shots.push_back(std::to_string(f) + ":" + (dir / (std::to_string(f) + ".png")).string());
    }
    auto dumps = PlayGame(dir, 160, {{20, "0"}, {100, "2"}, {130, "2"}}, shots);
    ASSERT_EQ(dumps.at(125)["scene"]["current"], 1);
    EXPECT_EQ(dumps.at(125)["progress"]["rankingDisplay"], 1);
    EXPECT_EQ(dumps.at(160)["progress"]["rankingDisplay"], 0);
    const auto before = testsupport::ReadScreenshot(dir / "95.png"), shown = testsupport::ReadScreenshot(dir / "125.png"),
               after = testsupport::ReadScreenshot(dir / "160.png");
    int differs = 0;
    for (int y = 56; y < 424; ++y)
      for (int x = 344; x < 640; ++x) {
        if (testsupport::PixelAt(shown, x, y) != testsupport::PixelAt(before, x, y)) ++differs;
        ASSERT_EQ(testsupport::PixelAt(after, x, y), testsupport::PixelAt(before, x, y)) << x << ", " << y;
      }
    EXPECT_GT(differs, 1000);
    EXPECT_EQ(testsupport::PixelAt(after, 600, 300), 0x000000u);
  }
}

}  // namespace

namespace {

// A story with one life whose stage kills the hero at once: the first death
// takes the life, the second is game over (from frame 250 on); button 0 then
// leads to the title, whose menu starts a new game again.
constexpr int kGameOverPress = 270, kGameOverFrames = 400;

TEST(StageScene, GameOverReturnsToATitleThatStillWorks) {
  TempDir dir;
  stagegame::MakeGame(dir, [](json& s) {
    stagegame::FloorAndHero(s);
    json hpZero = {{"nKind", "ステータスの操作"}, {"params", {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}};
    s["charas"][0]["flows"] = {{{"nTrigger", 0}, {"cmds", {hpZero}}}};
  });
  EditSystem(dir, [](json& r) {
    r["storySaves"] = 0;
    r["lives"][0] = 1;
    // A death goes straight on, without the story's retry question.
    r["storyRetry"] = 0;
    r["storyBackToMap"] = 0;
  });
  EditMap(dir, {{5, 5}, {6, 5}}, {Point(6, 5, {Entry(0, 1, "data\\stg4\\Default.stg4")})});
  auto dumps = PlayGame(dir, kGameOverFrames, {{20, "0"}, {80, "right"}, {90, "up"}, {100, "0"},
                                               {kGameOverPress, "0"}, {kGameOverPress + 60, "0"}});
  EXPECT_EQ(ScenePath(dumps), (std::vector<int>{0, 1, 4, 0, 1}));
  const json& over = dumps.at(kGameOverPress - 5);
  EXPECT_EQ(over["scene"]["current"], 4);
  EXPECT_EQ(over["scene"]["state"], 6);
  EXPECT_EQ(over["progress"]["lives"], 0);
  // The new game from the title has its lives again.
  EXPECT_EQ(dumps.at(kGameOverFrames)["progress"]["lives"], 1);
}

}  // namespace
