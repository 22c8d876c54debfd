// The commands on characters and values played by the real program: status
// arithmetic, target choices, vanishing, the look commands and the code
// language, read back from the state dumps and the game report.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "stage/StageGame.hpp"

namespace {

using stagegame::FloorAndHero;
using stagegame::json;
using stagegame::MakeGame;
using stagegame::PlayFrames;
using stagegame::PlayLastFrame;
using testsupport::ReadFile;
using testsupport::TempDir;

json Command(const char* kind, std::vector<int> params, std::string text = "") {
  return {{"nKind", kind}, {"nUseTime", 0}, {"params", params}, {"sText", text}};
}
json Wait() { return {{"nKind", "ウエイト"}, {"nUseTime", 1000}}; }
// An always-running flow whose commands run once: it ends in a long wait.
json Once(std::vector<json> cmds, std::vector<json> conds = {}) {
  cmds.push_back(Wait());
  return {{"nTrigger", 0}, {"cmds", cmds}, {"conds", conds}};
}

// "ステータスの操作" on a variable: table (0 common, 1 stage), index,
// operation, constant; `percent` takes the constant as a percentage of the
// current value.
json VarOp(int table, int index, int op, int value, bool percent = false) {
  return Command("ステータスの操作", {1, table, index, 0, 0, op, 0, value, 0, 0, 0, 0, 0, 0, percent, 0, 0, 0});
}
// On a status of an object (0 self, 1..4 targets, 5 system) from a constant.
json StatusOp(int obj, int status, int op, int value, int hpMode = 0, int varIndex = 0) {
  return Command("ステータスの操作", {0, 0, varIndex, obj, status, op, 0, value, 0, 0, 0, 0, 0, 0, 0, hpMode, 0, 0});
}
// Stage variable `index` := a value from source 1 random, 2 status or 3 variable.
json VarFrom(int index, int source, int a, int b, int table, int srcIndex, int obj, int status) {
  return Command("ステータスの操作", {1, 1, index, 0, 0, 0, source, 0, a, b, table, srcIndex, obj, status, 0, 0, 0, 0});
}

json Enemy(int x, int y, int force, std::vector<json> flows = {}) {
  return {{"x", x}, {"y", y}, {"picture", 4}, {"side", 1}, {"force", force}, {"flows", flows}, {"maxHp", 5}};
}

// The character of a dump placed as stage character `placed`, or null.
const json* Placed(const json& play, int placed) {
  for (const json& c : play["characters"])
    if (c["placed"].get<int>() == placed) return &c;
  return nullptr;
}

enum Op { kSet, kAdd, kSub, kMul, kDiv, kMod, kPercent };

TEST(ObjectCmdRun, StatusOperationsComputeClampAndLeaveDivisionByZeroAlone) {
  struct Case {
    std::vector<json> cmds;
    int index;  // stage variable read back
    int value;
  };
  const Case cases[] = {
      {{VarOp(1, 1, kSet, 7)}, 1, 7},
      {{VarOp(1, 2, kSet, 5), VarOp(1, 2, kAdd, 3)}, 2, 8},
      {{VarOp(1, 3, kSet, 5), VarOp(1, 3, kSub, 9)}, 3, -4},
      {{VarOp(1, 4, kSet, 600000), VarOp(1, 4, kMul, 2)}, 4, 999999},
      {{VarOp(1, 5, kSet, -600000), VarOp(1, 5, kMul, 2)}, 5, -999999},
      {{VarOp(1, 6, kSet, 999999), VarOp(1, 6, kMul, -999999)}, 6, -999999},
      {{VarOp(1, 7, kSet, -7), VarOp(1, 7, kDiv, 2)}, 7, -3},
      {{VarOp(1, 8, kSet, 7), VarOp(1, 8, kDiv, 0)}, 8, 7},
      {{VarOp(1, 9, kSet, 7), VarOp(1, 9, kMod, 0)}, 9, 7},
      {{VarOp(1, 10, kSet, -7), VarOp(1, 10, kMod, 3)}, 10, -1},
      {{VarOp(1, 11, kSet, 5), VarOp(1, 11, kPercent, 50)}, 11, 3},
      {{VarOp(1, 12, kSet, -5), VarOp(1, 12, kPercent, 50)}, 12, -3},
      {{VarOp(1, 13, kSet, 200), VarOp(1, 13, kAdd, 10, true)}, 13, 220},
      {{VarFrom(14, 1, 4, 4, 0, 0, 0, 0)}, 14, 4},
      {{VarFrom(15, 2, 0, 0, 0, 0, 0, 1)}, 15, 20},  // the hero's HP, before the HP commands below
      {{VarFrom(16, 3, 0, 0, 1, 1, 0, 0)}, 16, 7},   // stage variable 1
  };
  std::vector<json> cmds;
  for (const Case& c : cases) cmds.insert(cmds.end(), c.cmds.begin(), c.cmds.end());
  // The hero (maximum HP 20): HP := 25 % of the maximum, then + 100 stops
  // at the maximum, - 3; its variable 3, sight, impact and ID clamp; the
  // system's time and score.
  const std::vector<json> hero = {
      StatusOp(0, 1, kSet, 25, 1),  StatusOp(0, 1, kAdd, 100), StatusOp(0, 1, kSub, 3),
      StatusOp(0, 0, kSet, 9, 0, 3), StatusOp(0, 0, kMul, 3, 0, 3), StatusOp(0, 8, kSet, 50),
      StatusOp(0, 10, kSet, -30),   StatusOp(0, 5, kAdd, 150),  StatusOp(0, 3, kSet, 40),
      StatusOp(5, 0, kSet, 2000),   StatusOp(5, 0, kPercent, 50), StatusOp(5, 3, kSet, 1234),
      StatusOp(5, 3, kSub, 34),
  };
  cmds.insert(cmds.end(), hero.begin(), hero.end());
  TempDir dir;
  MakeGame(dir, [&](json& s) {
    FloorAndHero(s);
    s["charas"][0]["maxHp"] = 20;
    s["settings"]["timeLimitOn"] = 1;
    s["charas"][0]["flows"] = {Once(cmds)};
    // An enemy with HP 5 takes "HP - 10": it dies.
    s["charas"].push_back(Enemy(10, 9, 1, {Once({StatusOp(0, 1, kSub, 10)})}));
  });
  const json play = PlayLastFrame(dir, 40);
  ASSERT_TRUE(play.is_object());
  for (const Case& c : cases) EXPECT_EQ(play["stageVariables"][std::to_string(c.index)], c.value) << c.index;
  const json& h = play["characters"][0];
  EXPECT_EQ(h["hp"], 17);
  EXPECT_EQ(h["maxHp"], 40);
  EXPECT_EQ(h["variables"][3], 27);
  EXPECT_EQ(h["sight"], 40);
  EXPECT_EQ(h["bodyImpact"], -20);
  EXPECT_EQ(h["charaId"], 99);
  EXPECT_EQ(play["timeLeft"], 500);  // 2000 clamps to 999, and 50 % of that rounds up
  EXPECT_EQ(play["score"], 1200);
  const json* enemy = Placed(play, 1);
  EXPECT_TRUE(enemy == nullptr || (*enemy)["dying"].get<bool>() || (*enemy)["removed"].get<bool>());
}

TEST(ObjectCmdRun, StateFlagsAndTheSystemAutoScrollSwitch) {
  TempDir dir;
  MakeGame(dir, [&](json& s) {
    FloorAndHero(s);
    auto state = [](int obj, int state, int value) { return Command("ステータスの操作2", {obj, state, value, 0, 0}); };
    // The system flag 0 (horizontal auto-scroll) in a condition.
    json flag = {{"kind", 5}, {"leftObj", 5}, {"leftStatus", 0}, {"leftIndex", 1}, {"compare", 0}};
    s["charas"][0]["flows"] = {Once({state(0, 1, 1), state(0, 4, 2), state(0, 5, 2), state(5, 0, 1)}),
                               Once({Command("コードの実行", {}, "S9 = 1")}, {flag})};
    // The enemy vanishes by its own state command.
    s["charas"].push_back(Enemy(10, 9, 1, {Once({state(0, 0, 1)})}));
  });
  const json play = PlayLastFrame(dir, 20);
  ASSERT_TRUE(play.is_object());
  const json& h = play["characters"][0];
  EXPECT_EQ(h["transparent"], 1);
  EXPECT_EQ(h["invincible"], 2);
  EXPECT_EQ(h["size"], 2);
  EXPECT_TRUE(play["cameraX"]["autoScroll"].get<bool>());
  EXPECT_EQ(play["stageVariables"]["9"], 1);
  EXPECT_EQ(Placed(play, 1), nullptr);
}

// "ターゲットの設定": slot, choice, faction, every faction, range, skip self,
// skip invincible 1 and 2, skip block characters, by ID, ID, by variable,
// variable, value, comparison, when none found.
json Target(int slot, int choice, int force, int anyForce = 0, int id = -1, int whenNone = 0) {
  return Command("ターゲットの設定",
             {slot, choice, force, anyForce, 1, 1, 0, 0, 0, id >= 0, id >= 0 ? id : 0, 0, 0, 0, 0, whenNone});
}

TEST(ObjectCmdRun, TargetChoicesAndFilters) {
  TempDir dir;
  MakeGame(dir, [&](json& s) {
    FloorAndHero(s);
    s["charas"][0]["x"] = 2;
    s["charas"][0]["y"] = 9;
    s["charas"][0]["flows"] = {Once({
        Target(0, 2, 1),           // nearest of faction 1: A
        Target(1, 2, 0, 1),        // nearest of any faction but the hero itself: C
        Target(2, 3, 0, 1, 7),     // the first with ID 7: B
        Target(3, 0, 0),           // the hero, then
        Target(3, 2, 3, 0, -1, 1),  // nobody of faction 3: the slot is kept
    })};
    json a = Enemy(8, 9, 1, {Once({Target(1, 0, 0), Target(1, 2, 4)})});  // faction 4 is empty: slot 2 emptied
    json b = Enemy(14, 9, 1);
    b["charaId"] = 7;
    s["charas"].push_back(a);
    s["charas"].push_back(b);
    s["charas"].push_back(Enemy(5, 9, 2));
  });
  const json play = PlayLastFrame(dir, 20);
  ASSERT_TRUE(play.is_object());
  const int hero = play["characters"][0]["id"];
  const int a = (*Placed(play, 1))["id"], b = (*Placed(play, 2))["id"], c = (*Placed(play, 3))["id"];
  EXPECT_EQ(play["characters"][0]["targets"], json({a, c, b, hero}));
  EXPECT_EQ((*Placed(play, 1))["targets"][1], -1);
}

TEST(ObjectCmdRun, VanishingCharactersOfAFactionOnScreenOrEverywhere) {
  for (int range : {0, 1}) {
    TempDir dir;
    MakeGame(dir, [&](json& s) {
      FloorAndHero(s);
      s["settings"]["mapWidth"] = 40;
      for (int x = 20; x < 40; ++x) s["blocks"].push_back({{"x", x}, {"y", 10}, {"picture", 1}, {"hitKind", 1}});
      s["charas"][0]["flows"] = {Once({Command("消滅", {0, 1, range})})};
      s["charas"].push_back(Enemy(8, 9, 1));   // on screen
      s["charas"].push_back(Enemy(35, 9, 1));  // off screen
      s["charas"].push_back(Enemy(10, 9, 2));  // another faction
    });
    const json play = PlayLastFrame(dir, 20);
    ASSERT_TRUE(play.is_object());
    EXPECT_EQ(Placed(play, 1), nullptr) << range;
    EXPECT_EQ(Placed(play, 2) == nullptr, range == 1) << range;
    EXPECT_NE(Placed(play, 3), nullptr) << range;
  }
}

TEST(ObjectCmdRun, LookCommandsChangeTheGraphicAndPlayATaggedAnimation) {
  TempDir dir;
  MakeGame(dir, [&](json& s) {
    FloorAndHero(s);
    s["charas"][0]["flows"] = {Once({Command("グラフィックの変更", {1, 5, 2}), Command("基本アニメセットの変更", {0}),
                                     Command("アニメの実行", {1})})};
  });
  // Animation 1 (in place of the project's own): cell 3 for 6 ticks, then
  // cell 5 round and round.
  testsupport::EditDataFile(dir / "data/database/Anime.dat", [](json& j) {
    j["records"] = {j["records"][0], {{"name", "wave"}, {"valueA", 0}, {"valueB", 0}, {"valueC", 0},
                                      {"frames", {{{"cell", 3}, {"duration", 1}, {"loop", 0}},
                                                  {{"cell", 5}, {"duration", 1}, {"loop", 1}}}}}};
  });
  auto frames = PlayFrames(dir, 30);
  ASSERT_FALSE(frames.empty());
  const json& h = frames.rbegin()->second["characters"][0];
  EXPECT_EQ(h["picture"], json({1, 5}));
  EXPECT_EQ(h["graphicOffset"], 2);
  ASSERT_EQ(h["flowState"]["commandAnims"].size(), 1u);
  EXPECT_EQ(h["flowState"]["commandAnims"][0]["anim"], 1);
  // Drawn with the animation's cells, shifted by the offset: first 3, then 5.
  std::vector<int> columns;
  for (const auto& [frame, play] : frames) {
    const int column = play["characters"][0]["drawnColumn"];
    if (columns.empty() || columns.back() != column) columns.push_back(column);
  }
  EXPECT_EQ(columns.back(), 7);
  EXPECT_NE(std::find(columns.begin(), columns.end(), 5), columns.end());
}

TEST(ObjectCmdRun, CodeChangesAVariableThatALaterConditionReads) {
  TempDir dir;
  MakeGame(dir, [&](json& s) {
    FloorAndHero(s);
    json count = {{"nTrigger", 0}, {"cmds", {Command("コードの実行", {}, "S5 = S5 + 1"), {{"nKind", "ウエイト"}, {"nUseTime", 1}}}}};
    // Starts once stage variable 5 is at least 3.
    json react = Once({Command("コードの実行", {}, "v1 = (S5 + 1) * 10 + 2 - 1 C3 = C3 + 1 C3 = C3 + 1")},
                      {{{"kind", 2}, {"leftIndex", 5}, {"value", 3}, {"compare", 2}}});
    s["charas"][0]["flows"] = {count, react};
  });
  auto frames = PlayFrames(dir, 50);
  ASSERT_FALSE(frames.empty());
  bool reacted = false;
  for (const auto& [frame, play] : frames) {
    const int s5 = play["stageVariables"].value("5", 0);
    const int v1 = play["characters"][0]["variables"][1];
    if (!reacted && v1 != 0) {
      reacted = true;
      EXPECT_EQ(s5, 3) << frame;
      EXPECT_EQ(v1, 41) << frame;
      EXPECT_EQ(play["commonVariables"]["3"], 1) << frame;  // both right sides read the old value
    }
    // Conditions are looked at before the counting flow's tick: the frame
    // after the count reached 3 at the latest.
    if (!reacted) {
      EXPECT_LE(s5, 3) << frame;
    }
  }
  EXPECT_TRUE(reacted);
  EXPECT_GE(frames.rbegin()->second["stageVariables"]["5"].get<int>(), 4);
}

TEST(ObjectCmdRun, CodeFaultsAreReportedOnceAndPlayGoesOn) {
  const std::vector<std::pair<std::string, std::string>> faults = {
      {"hp = 5 / 0", "0除算が行われました！(hp = 5 / 0)"},
      {"foo = 3", "代入先が不正です！"},
      {"v1 = rand(1)", "関数 rand の引数が不正です！"},
      {"v1 = (2 + 3", "\")\"が見つかりません！"},
      {"xx.hp = 1", "オブジェクト \"xx.\" が認識できません！"},
  };
  TempDir dir;
  MakeGame(dir, [&](json& s) {
    FloorAndHero(s);
    json flows = json::array();
    for (const auto& f : faults)
      flows.push_back({{"nTrigger", 0}, {"cmds", {Command("コードの実行", {}, f.first)}}});
    // An empty target slot ends a text silently.
    flows.push_back({{"nTrigger", 0}, {"cmds", {Command("コードの実行", {}, "tg2.hp = 0 S1 = 5")}}});
    flows.push_back({{"nTrigger", 0}, {"cmds", {Command("コードの実行", {}, "S2 = S2 + 1")}}});
    s["charas"][0]["flows"] = flows;
  });
  const json play = PlayLastFrame(dir, 30);
  ASSERT_TRUE(play.is_object());
  EXPECT_GT(play["stageVariables"]["2"].get<int>(), 10);
  EXPECT_FALSE(play["stageVariables"].contains("1"));
  EXPECT_EQ(play["characters"][0]["hp"], play["characters"][0]["maxHp"]);
  const std::string report = ReadFile(dir / "Report_Game.txt");
  for (const auto& f : faults) {
    const std::string line = "[エラー] " + f.second;
    const auto first = report.find(line);
    EXPECT_NE(first, std::string::npos) << f.first << "\n" << report;
    EXPECT_EQ(report.find(line, first + 1), std::string::npos) << f.first;
  }
}

TEST(ObjectCmdRun, DefaultStageCounterAimsAtTheHeroAndCountsItsMeetings) {
  TempDir dir;
  int counter = 0;
  MakeGame(dir, [&](json& s) {
    counter = static_cast<int>(s["charas"].size()) - 1;
    ASSERT_EQ(s["charas"][counter]["text"], "かぞえ");
    s["charas"][0]["x"] = s["charas"][counter]["x"].get<int>() - 2;
    s["charas"][0]["y"] = s["charas"][counter]["y"];
  });
  const json play = PlayLastFrame(dir, 150);
  ASSERT_TRUE(play.is_object());
  const json* c = Placed(play, counter);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ((*c)["targets"][1], play["characters"][0]["id"]);
  const int meetings = (*c)["variables"][1];
  EXPECT_GE(meetings, 1);
  EXPECT_EQ(play["stageVariables"]["1"], meetings);
  EXPECT_EQ(play["score"], 10 * meetings);
}

}  // namespace
