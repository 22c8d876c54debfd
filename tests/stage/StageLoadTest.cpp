// Loading a stage for play: the newest numbered file, the relative path, the
// end value, the read failure, the hero check and the copies.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/GamePath.hpp"
#include "platform/Host.hpp"
#include "platform/Thread.hpp"
#include "core/Log.hpp"
#include "stage/StageBudget.hpp"
#include "stage/StageLoad.hpp"
#include "stage/StageVersionWriter.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;

namespace {

// A game folder as the current folder, with a report, for one test.
class StageLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    fs::create_directories(dir_ / "data" / "stg4");
    fs::current_path(dir_.path());
    ClearGamePathCache();
    platform::SetHeadless(true);
    ASSERT_TRUE(InitReport((dir_ / "Report_Game.txt").string()));
  }
  void TearDown() override {
    fs::current_path(old_);
    ClearGamePathCache();
  }
  void Put(const std::string& name, const std::string& bytes) {
    testsupport::WriteFile(dir_ / "data" / "stg4" / name, bytes);
    ClearGamePathCache();
  }
  std::string Report() { return testsupport::ReadFile(dir_ / "Report_Game.txt"); }

  static cStage WithHero(bool hero) {
    cStage s;
    cStageChara c;
    c.nPicture = 1;
    c.nSide = hero ? 0 : 1;
    c.nMaxHp = 77;
    s.charas.push_back(c);
    return s;
  }

  testsupport::TempDir dir_;
  fs::path old_;
};

}  // namespace

TEST_F(StageLoadTest, VersionSearchTakesTheNewestNumberedFile) {
  EXPECT_FALSE(ResolveStagePath("data\\stg4\\Default.stg4_***", true));
  cStage s = WithHero(true);
  Put("Default.stg4_003", oldfiles::StageFile(s, 828));
  Put("Default.stg4_010", oldfiles::StageFile(s, 828));
  Put("Other.stg4_999", oldfiles::StageFile(s, 828));
  EXPECT_EQ(ResolveStagePath("data\\stg4\\Default.stg4_***", true), "data\\stg4\\Default.stg4_010");
  EXPECT_EQ(ResolveStagePath("data\\stg4\\Default.rpl4_000", true), "data\\stg4\\Default.stg4_010");
  EXPECT_EQ(ResolveStagePath("data\\stg4\\Default.stg4_003", false), "data\\stg4\\Default.stg4_003");
  // An absolute path inside the current folder becomes relative.
  std::string abs = (fs::current_path() / "data" / "stg4" / "Default.stg4_003").string();
  EXPECT_EQ(ResolveStagePath(abs, false), "data\\stg4\\Default.stg4_003");
  EXPECT_EQ(ResolveStagePath("/elsewhere/x.stg4_000", false), "/elsewhere/x.stg4_000");
}

TEST_F(StageLoadTest, LoadsAndCopiesTheStageAndTheHero) {
  cStage s = WithHero(true);
  s.charas.insert(s.charas.begin(), WithHero(false).charas[0]);
  s.charas[1].nMaxHp = 55;
  Put("Default.stg4_001", oldfiles::StageFile(s, 828));
  cStage stage, kept;
  cStageChara hero;
  ASSERT_TRUE(LoadStageForPlay("data\\stg4\\Default.stg4_***", true, stage, &kept, &hero, {}));
  EXPECT_TRUE(stage.bLoaded);
  EXPECT_EQ(stage.sPath, "data\\stg4\\Default.stg4_001");
  EXPECT_EQ(kept.charas.size(), 2u);
  EXPECT_EQ(hero.nMaxHp, 55);

  // An absolute path inside the game folder loads through its relative form.
  std::string abs = (fs::current_path() / "data" / "stg4" / "Default.stg4_001").string();
  cStage again;
  ASSERT_TRUE(LoadStageForPlay(abs, false, again, nullptr, nullptr, {}));
  EXPECT_EQ(again.sPath, "data\\stg4\\Default.stg4_001");

  // A stage outside the game folder loads by its absolute path.
  testsupport::TempDir elsewhere;
  testsupport::WriteFile(elsewhere / "Far.stg4_002", oldfiles::StageFile(s, 828));
  cStage far;
  ASSERT_TRUE(LoadStageForPlay((elsewhere / "Far").string(), true, far, nullptr, nullptr, {}));
  EXPECT_EQ(far.sPath, (elsewhere / "Far.stg4_002").string());
}

TEST_F(StageLoadTest, ReadsOnTheLoaderThreadWhileTheCallerPumps) {
  cStage s = WithHero(true);
  Put("Default.stg4_000", oldfiles::StageFile(s, 828));
  platform::cThread thread("thLoad");
  int pumped = 0;
  StageLoader loader{&thread, [&] { return ++pumped > 0; }};
  cStage stage, kept;
  ASSERT_TRUE(LoadStageForPlay("data\\stg4\\Default", true, stage, &kept, nullptr, {}, &loader));
  EXPECT_FALSE(thread.HasThread());
  EXPECT_EQ(kept.charas.size(), 1u);

  // A newer file refused on the loader thread gets the newer-version message.
  std::string newer = oldfiles::StageFile(s, 828);
  newer[0] = '\x3d';  // version 829
  Put("Newer.stg4_000", newer);
  cStage refused;
  EXPECT_FALSE(LoadStageForPlay("data\\stg4\\Newer", true, refused, nullptr, nullptr, {}, &loader));
  EXPECT_NE(Report().find("ソフトより上位のバージョンのファイルは使用できません。"), std::string::npos) << Report();

  // A quit message met while waiting ends the load as a failure, thread
  // stopped; the read the thread finished meanwhile is dropped, so no stage
  // is marked loaded.
  StageLoader quitting{&thread, [] { return false; }};
  cStage other;
  EXPECT_FALSE(LoadStageForPlay("data\\stg4\\Default", true, other, &kept, nullptr, {}, &quitting));
  EXPECT_FALSE(thread.HasThread());
  EXPECT_FALSE(other.bLoaded);
  EXPECT_TRUE(other.charas.empty());
}

TEST_F(StageLoadTest, Failures) {
  struct Case {
    const char* what;
    std::string file;
    const char* message;
  };
  cStage hero = WithHero(true);
  cStage noHero = WithHero(false);
  std::string good = oldfiles::StageFile(hero, 828);
  std::string newer = good;
  newer[0] = '\x3d';  // version 829
  // Stages whose play would be over its budget: a 27 KB file may name a map
  // of 100000 x 100000 blocks, a small one thousands of clones.
  cStage hugeMap = WithHero(true);
  hugeMap.s.nMapWidth = hugeMap.s.nMapHeight = 100000;
  cStage wideMap = WithHero(true);
  wideMap.s.nMapWidth = 2147483647;
  wideMap.s.nMapHeight = 1;
  cStage crowd = WithHero(true);
  cStageChara clones;
  clones.nPicture = 1;
  clones.nSide = 1;
  clones.nClones = 127;
  crowd.charas.resize(kStagePlayBudget / kCharacterBytes / 64, clones);  // twice what the budget holds
  const Case cases[] = {
      {"end value", oldfiles::StageFile(hero, 174, 5), "ステージファイル data\\stg4\\a.stg4_000 が破損しています！"},
      {"huge map", oldfiles::StageFile(hugeMap, 828), "ステージファイル data\\stg4\\a.stg4_000 が破損しています！"},
      {"widest map", oldfiles::StageFile(wideMap, 828), "ステージファイル data\\stg4\\a.stg4_000 が破損しています！"},
      {"crowd of clones", oldfiles::StageFile(crowd, 828), "ステージファイル data\\stg4\\a.stg4_000 が破損しています！"},
      {"no hero", oldfiles::StageFile(noHero, 828), "主人公が配置されていないのでプレイできません！"},
      {"cut short", oldfiles::StageFile(hero, 172).substr(0, 300),
       "ステージファイル data\\stg4\\a.stg4_000 の読み込みに失敗しました！"},
      {"newer", newer, "data\\stg4\\a.stg4_000 の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。"},
  };
  for (const auto& c : cases) {
    Put("a.stg4_000", c.file);
    cStage stage;
    stage.sText = "before";
    EXPECT_FALSE(LoadStageForPlay("data\\stg4\\a.stg4_000", false, stage, nullptr, nullptr, {})) << c.what;
    EXPECT_NE(Report().find(c.message), std::string::npos) << c.what << "\n" << Report();
  }
  EXPECT_NE(Report().find("a map of 100000 x 100000 blocks would need"), std::string::npos) << Report();
  // A missing file fails at once without a message of its own.
  cStage stage;
  EXPECT_FALSE(LoadStageForPlay("data\\stg4\\none.stg4_***", true, stage, nullptr, nullptr, {}));
}

// Every stage an author can build fits the budget, with its map, its blocks
// and its characters counted together; a stage past it does not.
TEST(StageBudget, RealStagesFitAndHostileOnesDoNot) {
  struct Case {
    const char* what;
    int width, height, blocks, placedCharas, clones;
    bool fits;
  };
  const Case cases[] = {
      {"one screen", 20, 15, 300, 30, 0, true},
      {"a long stage", 32000, 200, 20000, 2000, 0, true},
      {"a square map of 4000", 4000, 4000, 0, 100, 0, true},
      {"a full 1000 x 200 map", 1000, 200, 200000, 2000, 3, true},
      {"twenty thousand characters", 500, 100, 0, 20000, 0, true},
      {"a map of 8000 x 8000", 8000, 8000, 0, 1, 0, false},
      {"the widest map", 2147483647, 0, 0, 1, 0, false},
      {"the tallest map", 0, 2147483647, 0, 1, 0, false},
      {"negative sizes", -2147483647 - 1, -5, 0, 1, 0, true},
      {"sixty thousand characters with clones", 20, 15, 0, 60001, 3, false},
  };
  for (const Case& c : cases) {
    cStage s;
    s.s.nMapWidth = c.width;
    s.s.nMapHeight = c.height;
    s.blocks.resize(static_cast<std::size_t>(c.blocks));
    cStageChara chara;
    chara.nClones = static_cast<std::int8_t>(c.clones);
    s.charas.assign(static_cast<std::size_t>(c.placedCharas), chara);
    EXPECT_EQ(StageOverBudget(s).empty(), c.fits) << c.what << ": " << StageOverBudget(s);
    EXPECT_EQ(StagePlayBytes(s) <= kStagePlayBudget, c.fits) << c.what;
  }
  // The play map of a 25 x 3 map: 23 rows of a pitch of 64.
  EXPECT_EQ(PlayMapCells(25, 3), 23u * 64u);
  EXPECT_EQ(PlayMapCells(12, 0), 20u * 32u);
}
