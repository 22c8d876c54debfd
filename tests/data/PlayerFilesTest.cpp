// The player's files: GameProgress upgrades and normalisation, slots, the
// small settings files, and safe writing.
#include <gtest/gtest.h>

#include "DataFixtures.hpp"
#include "data/PlayerFiles.hpp"
#include "data/ProjectPaths.hpp"

using datatest::Bytes;

namespace {
// A GameProgress file of version v from p.
std::string ProgressAsVersion(GameProgress& p, int v) {
  // Lays the file out as version v reads it: the version, the body, the 16 raw bytes of saveTime,
  // then the counted lists.
  Bytes b;
  b.I32(v).Append(datatest::BodyAsVersion(p, v)).Raw(&p.saveTime, 16);
  auto ints = [&](const std::vector<int>& a) {
    b.I32(static_cast<std::int32_t>(a.size()));
    for (int x : a) b.I32(x);
  };
  // General values are written only for versions above 500; for older files the reader keeps its
  // own values.
  if (v > 500) ints(p.generalValues);
  // A count of zero for the kept heroes list, so no elements follow it.
  b.I32(0);  // kept heroes
  b.I32(static_cast<std::int32_t>(p.stageRecords.size()));
  for (auto& r : p.stageRecords) b.Append(datatest::BodyAsVersion(r, v));
  b.I32(static_cast<std::int32_t>(p.challengeRecords.size()));
  for (auto& r : p.challengeRecords) b.Append(datatest::BodyAsVersion(r, v));
  ints(p.switches);
  ints(p.variables);
  return b.str();
}

TEST(GameProgress, OldFilesAreUpgraded) {
  struct Case {
    int version;
    std::size_t variables;
    int general0, autoSave, facing, switch0;
  };
  // The table gives the expected reads. 500 and 168 leave generalValues[0] at 1, and 168 also has
  // autoSave and facing at 0. Only 828 gives 1001 variables and reads switch 0 back as the written
  // 0; the older versions give 1000 variables and switch 0 as 1.
  for (Case c : {Case{500, 1000, 1, 1, 3, 1}, Case{700, 1000, 7, 1, 3, 1}, Case{168, 1000, 1, 0, 0, 1},
                 Case{828, 1001, 7, 1, 3, 0}}) {
    SCOPED_TRACE(c.version);
    GameProgress p;
    p.generalValues.assign(25, 7);
    p.autoSaveOn = 1;
    p.nFacing = 3;
    // Switch 0 is written as 0, so the cases can tell which versions keep it and which set it to
    // 1.
    p.switches[0] = 0;
    p.stageRecords.resize(2);
    p.stageRecords[1].stageFile = "s.stg4_828";
    p.stageRecords[1].nBestScore = 55;
    GameProgress t;
    ASSERT_TRUE(datatest::ReadBytes(t, ProgressAsVersion(p, c.version)));
    EXPECT_EQ(t.variables.size(), c.variables);
    ASSERT_EQ(t.generalValues.size(), 25u);
    EXPECT_EQ(t.generalValues[0], c.general0);
    EXPECT_EQ(t.autoSaveOn, c.autoSave);
    EXPECT_EQ(t.nFacing, c.facing);
    EXPECT_EQ(t.switches[0], c.switch0);
    EXPECT_EQ(t.stageRecords[1].nBestScore, 55);
  }
  // A fresh GameProgress has 1001 variables, the count that version 828 expects.
  EXPECT_EQ(GameProgress().variables.size(), 1001u);
}

TEST(GameProgress, RoundTripIsByteExact) {
  GameProgress p;
  p.stageFile = "data\\stg4\\a.stg4_828";
  p.lives = 3;
  p.saveTime.wYear = 2024;
  p.challengeRecords.resize(2);
  p.challengeRecords[1].bCleared = 1;
  std::string file = datatest::WriteBytes(p);
  GameProgress t;
  ASSERT_TRUE(datatest::ReadBytes(t, file));
  EXPECT_EQ(datatest::WriteBytes(t), file);
}

TEST(GameProgress, NormalisationKeepsThePlayInsideTheProject) {
  GameProgress p;
  p.nMapX = 30, p.nMapY = 4;
  p.challengeRecords.resize(8);
  p.nUnlockedChallenges = 7;
  MapBounds map{20, 15, 2, 3};
  // With the bounds {20, 15, 2, 3} and a limit of 5: nMapX 30 becomes 2 and nMapY 4 stays. The
  // eight challenge records are cut to 5, and the unlocked count drops from 7 to 5.
  p.Normalise(&map, 5);
  EXPECT_EQ(p.nMapX, 2);
  EXPECT_EQ(p.nMapY, 4);
  EXPECT_EQ(p.challengeRecords.size(), 5u);
  EXPECT_EQ(p.nUnlockedChallenges, 5);
}

TEST(GameProgress, CurrentStageKeys) {
  struct Case {
    const char* file;
    StartPoint start;
    const char* key;
    const char* second;
  };
  // The key drops everything after the first dot, and a trailing "-1" of the file name: "a-1-1"
  // gives "a-1.". An enabled start point adds "_c" with a three-digit number, then "_" and its
  // second value, to the second text only.
  const Case cases[] = {
      {"data\\stg4\\c03-1.stg4_001", {}, "data\\stg4\\c03.", "data\\stg4\\c03."},
      {"data\\stg4\\Boss.stg4_002", {}, "data\\stg4\\Boss.", "data\\stg4\\Boss."},
      {"data\\stg4\\c03-1.stg4_001", {true, 5, 2}, "data\\stg4\\c03.", "data\\stg4\\c03_c005_2."},
      // Only a "-1" in the file name marks an area, not one in a folder name.
      {"data\\w-1\\Boss.stg4_000", {}, "data\\w-1\\Boss.", "data\\w-1\\Boss."},
      {"a-1-1.stg4_000", {}, "a-1.", "a-1."},
  };
  for (const Case& c : cases) {
    GameProgress p;
    SetCurrentStage(p, c.file, c.start);
    EXPECT_EQ(p.stageFile, c.key) << c.file;
    EXPECT_EQ(p.stageText2, c.second) << c.file;
    // nStart[0] is 1 exactly when the start point is enabled.
    EXPECT_EQ(p.nStart[0], c.start.enabled ? 1 : 0);
  }
}

TEST(GameProgress, ANewPlayStartsFromCleanValues) {
  GameProgress p;
  p.nTotalScore = 500;
  p.switches.assign(3, 1);
  p.variables.assign(2, 9);
  p.challengeRecords.resize(4);
  p.stageRecords.resize(2);
  p.saveSlot = 2;
  ResetProgressForNewPlay(p);
  EXPECT_EQ(p.nTotalScore, 0);
  EXPECT_EQ(p.generalValues, std::vector<int>(25, 0));
  ASSERT_EQ(p.switches.size(), 1000u);
  // After the reset, switch 0 is 1 and the other 999 switches are 0.
  EXPECT_EQ(p.switches[0], 1);
  EXPECT_EQ(p.switches[1], 0);
  EXPECT_EQ(p.variables, std::vector<int>(1001, 0));
  EXPECT_TRUE(p.challengeRecords.empty());
  EXPECT_TRUE(p.stageRecords.empty());
  EXPECT_EQ(p.nUnlockedChallenges, 1);
  EXPECT_EQ(p.saveSlot, -1);
  EXPECT_EQ(p.rankingName, "aaa");
}

TEST(WindowData, EdgesOffTheScreenComeBack) {
  WindowData w;
  w.nLeft = -40, w.nTop = 5000;
  // A left edge of -40 becomes 0 and a top of 5000 becomes 1080, the height that was passed.
  w.Clamp(1920, 1080);
  EXPECT_EQ(w.nLeft, 0);
  EXPECT_EQ(w.nTop, 1080);
}

class PlayerFiles : public datatest::GameDirTest {};

TEST_F(PlayerFiles, DamagedOrNewerFilesKeepTheDefaults) {
  OptionData o;
  o.nVolume = 3;
  o.rankingName = "xyz";
  ASSERT_TRUE(SaveRecordFile(o, paths::kOption));
  // 36 bytes in all.
  EXPECT_EQ(Read("user_data/Option.dat").size(), 4u + 4 + 16 + 4 + 8);

  OptionData loaded;
  ASSERT_TRUE(LoadPlayerFile(loaded, paths::kOption));
  EXPECT_EQ(loaded.nVolume, 3);
  EXPECT_EQ(loaded.rankingName, "xyz");

  // A file cut short keeps what it holds; the rest keeps the defaults.
  std::string whole = Read("user_data/Option.dat");
  struct Cut {
    std::size_t bytes;
    int colorSet, music, volume;
    const char* name;
  };
  o.nColorSet = 5;
  o.bMusic = 0;
  ASSERT_TRUE(SaveRecordFile(o, paths::kOption));
  whole = Read("user_data/Option.dat");
  // With 16 bytes the color set and the music survive, but the volume falls back to 7. With 12
  // bytes only the color set survives and music is 1 again. Dropping the last 3 bytes keeps every
  // number and only the "x" of the name.
  for (Cut c : {Cut{16, 5, 0, 7, "aaa"}, Cut{12, 5, 1, 7, "aaa"}, Cut{whole.size() - 3, 5, 0, 3, "x"}}) {
    SCOPED_TRACE(c.bytes);
    Write("user_data/Option.dat", whole.substr(0, c.bytes));
    OptionData cut;
    EXPECT_TRUE(LoadPlayerFile(cut, paths::kOption));
    EXPECT_EQ(cut.nColorSet, c.colorSet);
    EXPECT_EQ(cut.bMusic, c.music);
    EXPECT_EQ(cut.nVolume, c.volume);
    EXPECT_EQ(cut.rankingName, c.name);
  }

  OptionData refused;
  // The first byte raises the version from 828 to 829. The file is refused and nothing is taken
  // from it, so the volume stays 7.
  whole[0] = 0x3D;  // version 829
  Write("user_data/Option.dat", whole);
  EXPECT_FALSE(LoadPlayerFile(refused, paths::kOption));
  EXPECT_EQ(refused.nVolume, 7);
  // A text length that no file could hold is damage, not a short end.
  whole[0] = 0x3C;
  // The first 24 bytes are kept, then a text count of 1 and a length of -5. The load must be
  // refused, not kept as a short file.
  Write("user_data/Option.dat", whole.substr(0, 24) + Bytes().I32(1).I32(-5).str());
  EXPECT_FALSE(LoadPlayerFile(refused, paths::kOption));
  EXPECT_EQ(refused.nVolume, 7);
}

TEST_F(PlayerFiles, SlotSummariesShowUsedSlotsOnly) {
  GameProgress p;
  std::vector<SlotSummary> sums(3);
  ASSERT_TRUE(SaveStorySlot(p, 0, &sums));
  EXPECT_TRUE(sums[0].bUsed);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "user_data/story/Story01.dat"));
  std::string newer = Read("user_data/story/Story01.dat");
  // The same slot file with a newer version, stored as slot 2, must show as unused.
  newer[0] = 0x3D;
  Write("user_data/story/Story02.dat", newer);
  auto read = ReadSlotSummaries(3);
  EXPECT_TRUE(read[0].bUsed);
  EXPECT_FALSE(read[1].bUsed);
  EXPECT_FALSE(read[2].bUsed);
  EXPECT_EQ(read[0].saveTime.wYear, sums[0].saveTime.wYear);
  // The text shows the year, month, fourth value, fifth value and sixth value as "2024/03/09
  // 07:05"; the third and the last two values do not appear.
  SlotSummary s{true, {2024, 3, 0, 9, 7, 5, 0, 0}};
  EXPECT_EQ(SlotSummaryText(s), "2024/03/09 07:05\n");
}

TEST_F(PlayerFiles, ChallengeProgressIsCutToTheProject) {
  GameProgress p;
  p.challengeRecords.resize(8);
  p.nUnlockedChallenges = 7;
  // The limit is set globally; the save uses 8 and the load below uses 5.
  SetProgressLimits(std::nullopt, 8);
  ASSERT_TRUE(SaveChallengeProgress(p));
  SetProgressLimits(std::nullopt, 5);
  GameProgress t;
  ASSERT_TRUE(LoadChallengeProgress(t));
  EXPECT_EQ(t.challengeRecords.size(), 5u);
  EXPECT_EQ(t.nUnlockedChallenges, 5);
  // Sets the global limit to 40 so that tests run later do not see 5.
  SetProgressLimits(std::nullopt, 40);
}

TEST_F(PlayerFiles, AFailedWriteKeepsTheOldFile) {
  BootData b;
  b.nDrawPath = 0;
  ASSERT_TRUE(SaveRecordFile(b, paths::kBoot));
  std::string before = Read("user_data/Boot.dat");
  // The new file cannot be written whole (as on a full disk).
  b.nDrawPath = 1;
  {
    // The limit applies only inside this block, so Read below is not limited.
    testsupport::FileSizeLimit limit(8);
    EXPECT_FALSE(SaveRecordFile(b, paths::kBoot));
  }
  EXPECT_EQ(Read("user_data/Boot.dat"), before);
  for (const auto& e : std::filesystem::directory_iterator(dir_.path() / "user_data"))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(PlayerFiles, AReplacedFileKeepsItsPermissionsAndLeavesNoTemporaryFile) {
  namespace fs = std::filesystem;
  BootData b;
  ASSERT_TRUE(SaveRecordFile(b, paths::kBoot));
  const fs::path file = dir_.path() / "user_data/Boot.dat";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  b.bNoLauncher = 1;
  ASSERT_TRUE(SaveRecordFile(b, paths::kBoot));
  // Replacing the file keeps the owner-read, owner-write and group-read bits that were set before
  // the second save.
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Read("user_data/Boot.dat"), datatest::WriteBytes(b));
  EXPECT_FALSE(fs::exists(dir_.path() / "user_data/Boot.dat.tmp"));
}

}  // namespace
