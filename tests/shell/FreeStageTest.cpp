// A stage named at start (command line or System.ini FreeStage) is loaded for
// a free single-stage play before the first frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "stage/StageVersionWriter.hpp"
#include "support/TestSupport.hpp"

namespace {

using testsupport::ReadFile;
using testsupport::RunTarvik;
using testsupport::TempDir;
using testsupport::WriteFile;

struct StartResult {
  nlohmann::json state;
  std::string report;
};

StartResult Start(const TempDir& dir, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--headless", "--no-wait", "--frames", "3", "--game-dir", dir.path().string(),
                                   "--dump-state", (dir / "state.json").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = RunTarvik(args);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  return {nlohmann::json::parse(ReadFile(dir / "state.json")), ReadFile(dir / "Report_Game.txt")};
}

// A stage with one character, on the player side (the hero) or not.
std::string StageWithOneCharacter(bool hero, int width = 4, int height = 3) {
  cStage s;
  s.s.nMapWidth = width;
  s.s.nMapHeight = height;
  cStageChara c;
  c.nPicture = 1;
  c.nSide = hero ? 0 : 1;
  s.charas.push_back(c);
  return oldfiles::StageFile(s, 828);
}

TEST(FreeStage, TheDefaultStageStartsAFreePlay) {
  struct Case {
    const char* how;
    std::string ini;
    bool onCommandLine;
  };
  const Case cases[] = {
      {"command line", "WindowMode=1\nExit\n", true},
      {"System.ini", "WindowMode=1\nFreeStage=data\\stg4\\Default.stg4\nExit\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TempDir dir;
    testsupport::CopyDefaultGame(dir.path());
    WriteFile(dir / "System.ini", c.ini);
    // The default stage as a newer numbered file over an older copy without a
    // hero: the newest file is the one played.
    std::filesystem::path stages = dir / "data" / "stg4";
    std::filesystem::copy_file(stages / "Default.stg4_000", stages / "Default.stg4_001");
    WriteFile(stages / "Default.stg4_000", StageWithOneCharacter(false));
    std::vector<std::string> extra;
    if (c.onCommandLine) extra.push_back((dir / "data" / "stg4" / "Default").string());
    StartResult run = Start(dir, extra);
    const auto& scene = run.state["scene"];
    EXPECT_EQ(scene["current"], 4);
    EXPECT_EQ(scene["previous"], 0);
    EXPECT_EQ(scene["gameMode"], 3);
    EXPECT_EQ(scene["playKind"], 2);
    EXPECT_EQ(scene["stageEntry"], 1);
    EXPECT_EQ(run.state["frames"], 3);
    const auto& stage = run.state["stage"];
    EXPECT_EQ(stage["loaded"], true);
    EXPECT_EQ(stage["path"], "data\\stg4\\Default.stg4_001");
    EXPECT_EQ(stage["hero"], 0);
    EXPECT_EQ(stage["keptCharacters"], stage["characters"]);
    const auto& progress = run.state["progress"];
    EXPECT_EQ(progress["stageFile"], "data\\stg4\\Default.");
    EXPECT_EQ(progress["stageNumber"], 1);
    EXPECT_EQ(progress["runCount"], 1);
    EXPECT_EQ(progress["lives"], 999999);
  }
}

TEST(FreeStage, BadStagesAtStart) {
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file at all
    const char* message;
    int scene;          // where the game goes on, -1: the start ends
  };
  std::string good = StageWithOneCharacter(true);
  std::string damagedEnd = good;
  damagedEnd.back() ^= 1;
  const Case cases[] = {
      {"missing", "", "「data\\stg4\\Free.stg4_000」の読み込みに失敗しました！", 0},
      {"end value", damagedEnd, "ステージファイル data\\stg4\\Free.stg4_000 が破損しています！", -1},
      {"cut short", good.substr(0, good.size() / 2),
       "ステージファイル data\\stg4\\Free.stg4_000 が破損しています！", -1},
      {"no hero", StageWithOneCharacter(false), "主人公が配置されていないのでプレイできません！", -1},
      // A map past the play's budget is refused before anything is made for it.
      {"map of 100000 x 100000 blocks", StageWithOneCharacter(true, 100000, 100000),
       "ステージファイル data\\stg4\\Free.stg4_000 が破損しています！", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    testsupport::CopyDefaultGame(dir.path());
    WriteFile(dir / "System.ini", "WindowMode=1\nExit\n");
    if (!c.bytes.empty()) WriteFile(dir / "data" / "stg4" / "Free.stg4_000", c.bytes);
    StartResult run = Start(dir, {(dir / "data" / "stg4" / "Free.stg4").string()});
    EXPECT_NE(run.report.find(c.message), std::string::npos) << run.report;
    if (c.scene < 0) {
      EXPECT_EQ(run.state["exitReason"], "init-failed");
    } else {
      EXPECT_EQ(run.state["scene"]["current"], c.scene);
      EXPECT_EQ(run.state["frames"], 3);
    }
  }
}

}  // namespace
