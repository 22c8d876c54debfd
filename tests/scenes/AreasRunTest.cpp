// A stage of two areas played in each kind of play by the real program: the
// clear of area 1 leads into area 2 in a story, a challenge and a play of one
// stage named at start, area 2's stage-start message shows, and a story
// records the score of both areas as the stage's best.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "scenes/SceneGame.hpp"

namespace areas {

using namespace scenegame;
using testsupport::TempDir;

constexpr int kFirstScore = 30, kSecondScore = 400;

json Command(const char* kind, std::vector<int> params, const std::string& text = "") {
  return {{"nKind", kind}, {"nUseTime", 0}, {"params", params}, {"sText", text}, {"bNoWait", 1}};
}
// The system's score raised by `score`.
json AddScore(int score) {
  return Command("ステータスの操作", {0, 0, 0, 5, 3, 1, 0, score, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}
json Wait(int tenths) { return {{"nKind", "ウエイト"}, {"nUseTime", tenths}}; }
// "ステージクリア" to the next area (0) or a world clear (3).
json Clear(int destination) { return Command("ステージクリア", {destination, 0, 0, 0, 0, 0, 0, 0, 0}); }
// A message at (100, 100) that does not stop the play, shown for 10 seconds.
json Message(const std::string& text) {
  return Command("メッセージ", {0, 100, 100, 0, 0, 0, 0, 100, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, text);
}

// Stage c01 in two areas with short clears, each run by a computer character
// of its own: area 1 scores and leads into area 2; area 2 shows a message from
// its set-up on, scores and ends the run with a world clear.
void TwoAreaStage(const TempDir& dir) {
  stagegame::MakeGame(dir, [](json& s) {
    stagegame::FloorAndHero(s);
    s["settings"]["shortClear"] = 1;
    s["settings"]["clearBanner"] = 0;
  });
  const auto stages = dir / "data" / "stg4";
  const std::vector<json> start[] = {{}, {Message("area 2")}};
  const std::vector<json> play[] = {{AddScore(kFirstScore), Wait(3), Clear(0)},
                                    {AddScore(kSecondScore), Wait(3), Clear(3)}};
  for (int a = 0; a < 2; ++a) {
    const auto file = stages / ("c01-" + std::to_string(a + 1) + ".stg4_000");
    std::filesystem::copy_file(stages / "Default.stg4_000", file, std::filesystem::copy_options::overwrite_existing);
    EditDataFile(file, [&](json& j) {
      json flows = {stagegame::Flow(0, play[a])};
      if (!start[a].empty()) flows.push_back(stagegame::Flow(21, start[a]));
      j["stage"]["charas"].push_back({{"x", 15}, {"y", 4}, {"picture", 1}, {"side", 1}, {"force", 1}, {"flows", flows}});
    });
  }
  EditSystem(dir, [](json& r) {
    r["storySaves"] = 0;
    r["challengeStages"] = 3;
    r["fixedChallengeCount"] = 0;
  });
  EditMap(dir, {{5, 5}, {6, 5}}, {Point(6, 5, {Entry(0, 1, "data\\stg4\\c01-1.stg4")})});
}

// The stage files the dumps show in play, each once in order, and the
// message texts seen while each was played.
struct Attempts {
  std::vector<std::string> stages;
  std::vector<std::set<std::string>> messages;
};

Attempts StagesPlayed(const std::map<int, json>& dumps) {
  Attempts a;
  for (const auto& [f, d] : dumps) {
    if (!d.contains("play") || d["scene"]["current"] != 4) continue;
    // The file name without its folder (either separator) and extension.
    std::string path = d["stage"]["path"].get<std::string>();
    path = path.substr(path.find_last_of("\\/") + 1);
    path = path.substr(0, path.find('.'));
    if (a.stages.empty() || a.stages.back() != path) {
      a.stages.push_back(path);
      a.messages.emplace_back();
    }
    for (const json& m : d["play"]["present"]["messages"]) a.messages.back().insert(m["text"].get<std::string>());
  }
  return a;
}

}  // namespace areas

TEST(Areas, AClearOfAreaOneLeadsIntoAreaTwoInEveryKindOfPlayButReplay) {
  using namespace areas;
  struct Case {
    const char* name;
    Presses presses;
    std::vector<std::string> extra;
    std::vector<int> scenes;
  };
  const Case cases[] = {
      // New game: the map enters the stage under the figure's first step.
      {"story", {{20, "0"}, {80, "right"}, {90, "up"}, {100, "0"}}, {}, {0, 1, 4, 1}},
      // Title -> challenge list -> stage 1.
      {"challenge", {{20, "down"}, {24, "down"}, {30, "0"}, {70, "0"}}, {}, {0, 3, 4, 3}},
      {"one stage named at start", {}, {"data/stg4/c01-1"}, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TwoAreaStage(dir);
    std::vector<std::string> extra = c.extra;
    if (!extra.empty()) extra[0] = (dir / extra[0]).string();
    const auto dumps = PlayGame(dir, 260, c.presses, extra);
    const Attempts played = StagesPlayed(dumps);
    ASSERT_GE(played.stages.size(), 2u);
    EXPECT_EQ(played.stages[0], "c01-1");
    EXPECT_EQ(played.stages[1], "c01-2");
    EXPECT_TRUE(played.messages[0].empty());
    EXPECT_EQ(played.messages[1], std::set<std::string>{"area 2"});
    if (c.scenes.size() > 1) {
      EXPECT_EQ(ScenePath(dumps), c.scenes);
    }
    if (c.scenes[0] == 0 && c.scenes[1] == 1) {
      // Back on the map, standing on the stage: its best is the run's score.
      const json& back = dumps.rbegin()->second;
      EXPECT_EQ(back["scene"]["view"]["bestScore"], kFirstScore + kSecondScore);
      EXPECT_EQ(back["progress"]["totalScore"], kFirstScore + kSecondScore);
    }
  }
}

