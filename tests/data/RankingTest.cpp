// Ranking files: their layout, names, loading whole or as an empty ranking,
// and the rules for entering a value and showing a clear time.
#include <gtest/gtest.h>

#include "core/PlayerNotice.hpp"
#include "data/DataFixtures.hpp"
#include "data/Ranking.hpp"

using datatest::Bytes;

namespace {

TEST(Ranking, EmptyRankingFileLayout) {
  RankingData r;
  Bytes table;
  Bytes expected;
  expected.I32(828).I32(0).I32(0).I32(5);
  for (int category = 0; category < 5; ++category) {
    expected.I32(1).I32(category == 2 ? 0 : 1).I32(0).I32(20);
    for (int i = 0; i < 20; ++i) expected.I32(2).I32(0).I32(0).I32(1).I32(1);
  }
  EXPECT_EQ(datatest::WriteBytes(r), expected.str());
}

TEST(Ranking, FileNames) {
  struct Case {
    int playKind;
    const char* key;
    StartPoint start;
    const char* path;  // null: no ranking file
  };
  const Case cases[] = {
      {1, "data\\stg4\\c03.", {}, "user_data\\challenge\\c03.rkg"},
      {0, "data\\stg4\\c03.", {}, "user_data\\story\\c03.rkg"},
      {0, "data\\stg4\\c03.", {true, 5, 2}, "user_data\\story\\c03_c005_2.rkg"},
      {0, "data\\stg4\\c03.", {false, 5, 2}, "user_data\\story\\c03.rkg"},
      {1, "data\\stg4\\c03.", {true, 5, 2}, "user_data\\challenge\\c03.rkg"},
      {2, "data/stg4/free.", {}, "user_data\\free\\free.rkg"},
      {3, "data\\stg4\\c03.", {}, nullptr},
  };
  for (const Case& c : cases) {
    auto path = RankingPath(c.playKind, c.key, c.start);
    EXPECT_EQ(path.value_or("none"), c.path ? c.path : "none") << c.playKind << " " << c.key;
  }
}

TEST(Ranking, InsertKeepsTwentyEntriesInOrder) {
  RankingData r;
  EXPECT_EQ(InsertRanking(r, 0, "aaa", 100), 0);
  EXPECT_EQ(InsertRanking(r, 0, "bbb", 100), 1);  // equal does not beat
  EXPECT_EQ(InsertRanking(r, 0, "ccc", 300), 0);
  EXPECT_EQ(r.tables[0].entries[2].name, "bbb");
  EXPECT_EQ(r.tables[0].entries.size(), 20u);

  EXPECT_EQ(InsertRanking(r, 2, "t", 3000), 0);
  EXPECT_EQ(InsertRanking(r, 2, "t", 4000), 1);
  EXPECT_EQ(InsertRanking(r, 2, "new", 2999), 0);  // clear time: lower is better

  for (int i = 0; i < 20; ++i) InsertRanking(r, 3, "x", 50);
  const std::string full = datatest::WriteBytes(r);
  EXPECT_EQ(InsertRanking(r, 3, "low", 50), -1);
  EXPECT_EQ(InsertRanking(r, 3, "low", 10), -1);
  EXPECT_EQ(datatest::WriteBytes(r), full);
  EXPECT_EQ(InsertRanking(r, 3, "top", 51), 0);
  EXPECT_EQ(r.tables[3].entries.back().nValue, 50);
  EXPECT_EQ(r.tables[3].entries.size(), 20u);
}

TEST(Ranking, ClearTimes) {
  const std::pair<int, const char*> cases[] = {
      {123456, "20:34.56"}, {5, "00:00.05"}, {0, "00:00.00"}, {600000, "100:00.00"}, {-5, "00:00.-05"},
      {-6105, "-01:-01.-05"}};
  for (auto [value, text] : cases) EXPECT_EQ(FormatClearTime(value), text) << value;
}

class RankingFile : public datatest::GameDirTest {};

TEST_F(RankingFile, SavedRankingLoadsBackAndBadFilesLoadEmpty) {
  const StartPoint start{true, 5, 2};
  RankingData saved;
  InsertRanking(saved, 0, "abc", 1234);
  InsertRanking(saved, 2, "\x82\xa0", 999);
  ASSERT_TRUE(SaveRanking(saved, 0, "data\\stg4\\c03.", start));
  const std::string file = Read("user_data/story/c03_c005_2.rkg");
  EXPECT_EQ(file, datatest::WriteBytes(saved));

  RankingData loaded;
  EXPECT_TRUE(LoadRanking(loaded, 0, "data\\stg4\\c03.", start));
  EXPECT_EQ(datatest::WriteBytes(loaded), file);

  RankingData fresh;
  const std::string empty = datatest::WriteBytes(fresh);
  // A file cut short loads what it holds; a damaged count, a newer file and
  // an empty one are refused.
  const std::string bad[] = {Bytes().I32(828).I32(0).I32(0).I32(-1).str(), Bytes().I32(829).Append(file.substr(4)).str(), ""};
  for (const std::string& bytes : bad) {
    Write("user_data/story/c03_c005_2.rkg", bytes);
    EXPECT_FALSE(LoadRanking(loaded, 0, "data\\stg4\\c03.", start));
    EXPECT_EQ(datatest::WriteBytes(loaded), empty);
  }
  EXPECT_FALSE(LoadRanking(loaded, 1, "data\\stg4\\missing.", {}));
  EXPECT_EQ(datatest::WriteBytes(loaded), empty);
}

TEST_F(RankingFile, ShortTablesAreFilledUp) {
  // One table (lower is better) of one used entry.
  Write("user_data/free/s.rkg",
        Bytes().I32(828).I32(0).I32(0).I32(1).I32(1).I32(0).I32(0).I32(1).I32(2).I32(1).I32(7).I32(1).Text("ab").str());
  RankingData r;
  ASSERT_TRUE(LoadRanking(r, 2, "s.", {}));
  ASSERT_EQ(r.tables.size(), 5u);
  EXPECT_EQ(r.tables[0].bHigherBetter, 0);
  EXPECT_EQ(r.tables[0].entries.size(), 20u);
  EXPECT_EQ(r.tables[0].entries[0].name, "ab");
  EXPECT_EQ(r.tables[0].entries[0].nValue, 7);
  EXPECT_EQ(r.tables[4].entries.size(), 20u);
  EXPECT_EQ(r.tables[4].bHigherBetter, 1);
}

// A ranking that cannot be read (here one of a newer version) is never
// overwritten: the save that replaces it first keeps it beside it, numbered
// when NAME.damaged is taken, says so on the screen, and does so once. A
// name of any length is kept as it is.
TEST_F(RankingFile, AnUnreadableRankingIsKeptBesideTheNewOne) {
  const std::string newer = Bytes().I32(829).Append(std::string(40, 'x')).str();
  Write("user_data/story/c03.rkg", newer);
  Write("user_data/story/c03.rkg.damaged", "kept from before");
  RankingData r;
  EXPECT_FALSE(LoadRanking(r, 0, "data\\stg4\\c03.", {}));
  const std::string longName(3000, 'n');
  InsertRanking(r, 0, longName, 5);
  ASSERT_TRUE(SaveRanking(r, 0, "data\\stg4\\c03.", {}));
  EXPECT_EQ(Read("user_data/story/c03.rkg.damaged"), "kept from before");
  EXPECT_EQ(Read("user_data/story/c03.rkg.damaged.2"), newer);
  ASSERT_FALSE(PostedPlayerNotices().empty());
  EXPECT_EQ(PostedPlayerNotices().back(),
            "user_data\\story\\c03.rkg could not be read; kept as user_data\\story\\c03.rkg.damaged.2");
  RankingData loaded;
  ASSERT_TRUE(LoadRanking(loaded, 0, "data\\stg4\\c03.", {}));
  EXPECT_EQ(loaded.tables[0].entries[0].name, longName);
  ASSERT_TRUE(SaveRanking(loaded, 0, "data\\stg4\\c03.", {}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "user_data/story/c03.rkg.damaged.3"));
}

// A save that cannot be written (its folder is a file) says so on the
// screen, not only in the report.
TEST_F(RankingFile, AFailedSaveSaysSoOnTheScreen) {
  Write("user_data/story", "a file where the folder should be");
  RankingData r;
  EXPECT_FALSE(SaveRanking(r, 0, "data\\stg4\\c03.", {}));
  ASSERT_FALSE(PostedPlayerNotices().empty());
  EXPECT_EQ(PostedPlayerNotices().back(), "Save failed: user_data\\story\\c03.rkg");
}

}  // namespace
