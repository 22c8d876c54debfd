// What a cleared stage leaves behind, played by the real program: the
// results window with the categories the play records, the best score of a
// story stage in the play record and its save, the ranking window's header
// and the world map's own background picture.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Text.hpp"
#include "data/SystemData.hpp"
#include "scenes/SceneGame.hpp"
#include "scenes/SceneKit.hpp"
#include "stage/scene/ResultsWindow.hpp"

namespace resultstest {

using namespace scenegame;
using testsupport::TempDir;

// A challenge game of three stages whose stage 1 clears at once with a score
// and waits in the clear for button 0; the challenge ranking is `on` for the
// score and the clear time.
void RankedChallenge(const TempDir& dir, int score, bool on) {
  ClearingGame(dir, score);
  EditDataFile(dir / "data" / "stg4" / "Default.stg4_000", [](json& j) { j["stage"]["settings"]["shortClear"] = 0; });
  EditSystem(dir, [on](json& r) {
    r["challengeStages"] = 3;
    r["fixedChallengeCount"] = 0;
    r["rankings"][1]["on"] = on ? 1 : 0;
    r["rankings"][1]["genres"] = {1, 0, 1, 0, 0};
  });
  std::filesystem::copy_file(dir / "data" / "stg4" / "Default.stg4_000", dir / "data" / "stg4" / "c01-1.stg4_000",
                             std::filesystem::copy_options::overwrite_existing);
}

TEST(ResultsWindow, AClearShowsTheRecordedCategoriesWhenRankingsApply) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "ranking on" : "ranking off");
    TempDir dir;
    RankedChallenge(dir, 1234, on);
    // Title -> challenge -> stage 1; the run stops while the clear waits.
    auto dumps = PlayGame(dir, 140, {{20, "down"}, {24, "down"}, {30, "0"}, {70, "0"}});
    const json& d = dumps.rbegin()->second;
    ASSERT_EQ(d["scene"]["current"], 4);
    ASSERT_EQ(d["scene"]["state"], 4);
    const json& view = d["scene"]["view"];
    EXPECT_EQ(view["resultsShown"], on ? 1 : 0);
    if (!on) {
      EXPECT_FALSE(view.contains("result0"));
      continue;
    }
    const json& results = d["play"]["results"];
    EXPECT_EQ(view["result0"], 1234);
    EXPECT_EQ(view["result2"], results[2]);
    EXPECT_GT(results[2].get<int>(), 0);
    EXPECT_FALSE(view.contains("result1"));  // not ranked by the project
    EXPECT_EQ(view["place0"], 0);            // an empty ranking: first place
    EXPECT_EQ(view["place2"], 0);
  }
}

TEST(ResultsWindow, TheWindowFitsTheLongestLabelAndTheWidestValue) {
  struct Case {
    const char* name;
    std::array<bool, 5> shown;
    std::array<int, 5> values;
    std::array<int, 5> places;
    int width, valueColumn, markers;
  };
  // Default labels: "スコア" 3, "残り時間" 4, "クリア時間" 5 characters.
  const Case cases[] = {
      {"score alone", {true, false, false, false, false}, {1234, 0, 0, 0, 0}, {3, -1, -1, -1, -1}, 16 * 10, 16 * 5, 1},
      {"clear time is 8 wide", {true, false, true, false, false}, {7, 0, 5, 0, 0}, {-1, -1, -1, -1, -1}, 16 * 16,
       16 * 7, 0},
      {"a long value", {true, true, false, false, false}, {123456789, 20, 0, 0, 0}, {0, 4, -1, -1, -1}, 16 * 16,
       16 * 6, 2},
  };
  const SystemData sys;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RankingReach reach;
    reach.shown = c.shown;
    reach.values = c.values;
    reach.places = c.places;
    const ResultsLayout l = LayOutResults(sys, reach);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.valueColumn, c.valueColumn);
    EXPECT_EQ(l.markers, c.markers);
    std::vector<int> categories;
    for (const ResultRow& r : l.rows) categories.push_back(r.category);
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i)
      if (c.shown[static_cast<std::size_t>(i)]) expected.push_back(i);
    EXPECT_EQ(categories, expected);
  }
}

TEST(RankingWindow, TheHeaderIsEnglishWhenTheEnglishTextsAreChosen) {
  const std::string genre = Utf8ToSjis("クリア時間");
  EXPECT_EQ(SjisToUtf8(RankingHeader(genre, false)), "ランキング    クリア時間");
  EXPECT_EQ(SjisToUtf8(RankingHeader(genre, true)), "Ranking     クリア時間");
}

// A new story game in slot 1 steps onto a re-enterable stage at (6, 5),
// which clears with `score`; every later play continues from slot 1 and
// enters the cleared stage again with decide.
TEST(StoryBestScore, AClearRaisesTheStagesBestScoreAndALowerOneKeepsIt) {
  TempDir dir;
  json stage = Entry(0, 1, "data\\stg4\\Default.stg4");
  stage["reentry"] = 1;
  struct Play {
    int score;
    int best;
  };
  const Play plays[] = {{1500, 1500}, {700, 1500}, {2100, 2100}};
  bool first = true;
  for (const Play& play : plays) {
    SCOPED_TRACE(play.score);
    ClearingGame(dir, play.score);  // the game again: the saves stay
    EditMap(dir, {{5, 5}, {6, 5}}, {Point(6, 5, {stage})});
    // First: new game, slot 1, right onto the stage, "challenge". Later:
    // continue, slot 1, decide on the stage, "challenge".
    const Presses presses = first ? Presses{{20, "0"}, {40, "0"}, {100, "right"}, {110, "up"}, {120, "0"}}
                                  : Presses{{20, "down"}, {30, "0"}, {50, "0"}, {100, "0"}, {110, "up"}, {120, "0"}};
    first = false;
    auto dumps = PlayGame(dir, 300, presses);
    EXPECT_EQ(ScenePath(dumps), (std::vector<int>{0, 1, 4, 1}));
    EXPECT_EQ(Last(dumps)["view"]["bestScore"], play.best);
    const json saved = DumpFile(dir / "user_data" / "story" / "Story01.dat");
    const json& records = saved["record"]["stageRecords"];
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["bestScore"], play.best);
  }
}

// The challenge's total score is the sum of its best scores: a clear adds
// what its stage's best grew by, once, and a lower score adds nothing.
TEST(ChallengeTotal, AClearAddsWhatTheBestScoreGrewBy) {
  TempDir dir;
  struct Play {
    int score;
    int total;
  };
  const Play plays[] = {{1234, 1234}, {700, 1234}, {2000, 2000}};
  for (const Play& play : plays) {
    SCOPED_TRACE(play.score);
    ClearingGame(dir, play.score);  // the game again: the challenge progress stays
    EditSystem(dir, [](json& r) {
      r["challengeStages"] = 3;
      r["fixedChallengeCount"] = 0;
    });
    std::filesystem::copy_file(dir / "data" / "stg4" / "Default.stg4_000", dir / "data" / "stg4" / "c01-1.stg4_000",
                               std::filesystem::copy_options::overwrite_existing);
    auto dumps = PlayGame(dir, 200, {{20, "down"}, {24, "down"}, {30, "0"}, {80, "0"}});
    EXPECT_EQ(ScenePath(dumps), (std::vector<int>{0, 3, 4, 3}));
    EXPECT_EQ(dumps.rbegin()->second["progress"]["totalScore"], play.total);
    const json file = DumpFile(dir / "user_data" / "challenge" / "Challenge.dat");
    EXPECT_EQ(file["record"]["totalScore"], play.total);
  }
}

// The map's background picture named in the world map is drawn where the
// standard one would be: naming a copy of the title picture looks exactly
// like the standard picture replaced by that copy, and unlike the standard
// picture.
TEST(WorldMapBackground, TheMapsOwnPictureIsDrawn) {
  enum How { kNamed, kStandardReplaced, kStandard };
  std::vector<std::vector<std::uint32_t>> shots;
  for (How how : {kNamed, kStandardReplaced, kStandard}) {
    TempDir dir;
    ClearingGame(dir);
    EditSystem(dir, [](json& r) { r["storySaves"] = 0; });
    EditMap(dir, {{5, 5}}, {});
    EditDataFile(dir / "data" / "WorldMap.dat", [how](json& j) {
      j["record"]["backPicture"] = 1;
      j["record"]["backPictureFile"] = how == kNamed ? "map.bmp" : "";
    });
    NoFpsCounter(dir);
    const auto bmp = dir / "bmp";
    if (how == kNamed) std::filesystem::copy_file(bmp / "Title.bmp", bmp / "back" / "map.bmp");
    if (how == kStandardReplaced)
      std::filesystem::copy_file(bmp / "Title.bmp", bmp / "WorldBack.bmp", std::filesystem::copy_options::overwrite_existing);
    auto dumps = PlayGame(dir, 80, {{20, "0"}}, {"--screenshot", "80:" + (dir / "map.png").string()});
    EXPECT_EQ(Last(dumps)["current"], 1);
    shots.push_back(testsupport::ReadScreenshot(dir / "map.png"));
  }
  ASSERT_EQ(shots[0].size(), 640u * 480u);
  EXPECT_EQ(shots[0], shots[1]);
  EXPECT_NE(shots[0], shots[2]);
}

}  // namespace resultstest
