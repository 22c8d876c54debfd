// The results of a run of two stages, played by the real program: a
// challenge stage whose first area leads straight into its second adds both
// areas up in the results window, the ranking and the challenge's best
// score, and the next run starts its totals afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "scenes/SceneGame.hpp"

namespace runtotals {

using namespace scenegame;
using testsupport::TempDir;

constexpr int kFirstScore = 300, kSecondScore = 450;

json Command(const char* kind, std::vector<int> params, int useTime = 0) {
  return {{"nKind", kind}, {"nUseTime", useTime}, {"params", params}};
}

// The stage's score set to `score`; target slot 1 set to the hero and its HP
// lowered by `hp`.
json SetScore(int score) { return Command("ステータスの操作", {0, 0, 0, 5, 3, 0, 0, score, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }
json TargetHero() { return Command("ターゲットの設定", {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }
json LowerHp(int hp) { return Command("ステータスの操作", {0, 0, 0, 1, 1, 2, 0, hp, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }
json Wait(int tenths) { return {{"nKind", "ウエイト"}, {"nUseTime", tenths}}; }
// "ステージクリア" to the next area (0) or a world clear (3).
json Clear(int destination) { return Command("ステージクリア", {destination, 0, 0, 0, 0, 0, 0, 0, 0}); }

// Challenge stage 1 in two areas with a time limit, each run by a computer
// character of its own (the hero that leaves area 1 is area 2's hero, flows
// included): area 1 scores, waits and leads into area 2 at once; area 2
// scores, takes HP from the hero, waits and ends the run with a clear that
// waits for button 0. The challenge ranks every category;
// registration is automatic under the option's name.
void TwoAreaChallenge(const TempDir& dir) {
  stagegame::MakeGame(dir, [](json& s) {
    stagegame::FloorAndHero(s);
    s["settings"]["clearBanner"] = 0;
    s["settings"]["timeLimitOn"] = 1;
    s["settings"]["timeLimit"] = 100;
  });
  const auto stages = dir / "data" / "stg4";
  const std::vector<json> areas[] = {{SetScore(kFirstScore), Wait(4), Clear(0)},
                                     {SetScore(kSecondScore), TargetHero(), LowerHp(3), Wait(7), Clear(3)}};
  for (int a = 0; a < 2; ++a) {
    const auto file = stages / ("c01-" + std::to_string(a + 1) + ".stg4_000");
    std::filesystem::copy_file(stages / "Default.stg4_000", file, std::filesystem::copy_options::overwrite_existing);
    EditDataFile(file, [&](json& j) {
      j["stage"]["settings"]["shortClear"] = a == 0 ? 1 : 0;
      j["stage"]["charas"].push_back(
          {{"x", 15}, {"y", 4}, {"picture", 1}, {"side", 1}, {"force", 1}, {"flows", {stagegame::Flow(0, areas[a])}}});
    });
  }
  EditSystem(dir, [](json& r) {
    r["challengeStages"] = 3;
    r["fixedChallengeCount"] = 0;
    r["rankings"][1]["on"] = 1;
    r["rankings"][1]["genres"] = {1, 1, 1, 1, 1};
  });
  WriteRankingOptions(dir, 3, "run");
}

// The play's own results of the area whose stage file is `area`, read while
// its clear fades out (the next area's set-up clears them).
std::vector<int> AreaResults(const std::map<int, json>& dumps, const std::string& area) {
  for (const auto& [f, d] : dumps)
    if (d.contains("play") && d["scene"]["current"] == 4 && d["scene"]["state"] == 7 &&
        d["stage"]["path"].get<std::string>().find(area) != std::string::npos)
      return d["play"]["results"].get<std::vector<int>>();
  ADD_FAILURE() << "no fade-out of " << area;
  return std::vector<int>(5, 0);
}

}  // namespace runtotals

TEST(RunTotals, TwoAreasClearedInARowAddUpInTheResultsTheRankingAndTheBestScore) {
  using namespace runtotals;
  TempDir dir;
  TwoAreaChallenge(dir);
  std::vector<int> totals;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "second run");
    // Title -> challenge -> stage 1; button 0 at frame 245 leaves the clear
    // of area 2.
    auto dumps = PlayGame(dir, 300, {{20, "down"}, {24, "down"}, {30, "0"}, {70, "0"}, {245, "0"}});
    const json& waiting = dumps.at(240)["scene"];
    ASSERT_EQ(waiting["current"], 4);
    ASSERT_EQ(waiting["state"], 4);
    const std::vector<int> first = AreaResults(dumps, "c01-1"), second = AreaResults(dumps, "c01-2");
    EXPECT_EQ(first[0], kFirstScore);
    EXPECT_EQ(second[0], kSecondScore);
    EXPECT_GT(first[1], 0);  // time left
    EXPECT_GT(first[2], 0);  // clear time
    EXPECT_NE(first[3], second[3]);  // HP left
    // The results window of the run's last clear shows the sums of both areas.
    for (int c = 0; c < 5; ++c) {
      SCOPED_TRACE(c);
      const std::size_t i = static_cast<std::size_t>(c);
      EXPECT_EQ(waiting["view"]["result" + std::to_string(c)], first[i] + second[i]);
    }
    if (run == 0) {
      for (int c = 0; c < 5; ++c) totals.push_back(waiting["view"]["result" + std::to_string(c)].get<int>());
      // Registered: every category's first entry holds the run's total.
      const json ranking = DumpFile(dir / "user_data" / "challenge" / "c01.rkg");
      for (std::size_t c = 0; c < 5; ++c) {
        const json& entry = ranking["record"]["tables"][c]["entries"][0];
        EXPECT_EQ(entry["name"], "run");
        EXPECT_EQ(entry["value"], totals[c]);
      }
    }
    // The challenge's best score is the run's score, and so is its total.
    EXPECT_EQ(ScenePath(dumps), (std::vector<int>{0, 3, 4, 3}));
    const json& progress = dumps.rbegin()->second["progress"];
    EXPECT_EQ(progress["challenges"][0], (json{1, kFirstScore + kSecondScore}));
    EXPECT_EQ(progress["totalScore"], kFirstScore + kSecondScore);
  }
}
