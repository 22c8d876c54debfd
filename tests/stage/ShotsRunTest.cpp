// Shots, summons and items played by the real program, read back from the
// state dumps.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "stage/StageGame.hpp"

namespace {

using stagegame::json;
using stagegame::MakeGame;
using stagegame::PlayFrames;
using testsupport::ReadFile;
using testsupport::TempDir;

// A 20 x 15 map with a floor on row 10, hit level 1 (one sub-step a frame),
// shot boxes of 24 dots, and a flying hero at block (2, 5) facing right: its
// drawn cell is (384, 480), 32 dots square, and it stays there.
void Arena(json& s) {
  json& set = s["settings"];
  set["mapWidth"] = 20;
  set["mapHeight"] = 15;
  set["hitLevel"] = 1;
  for (const char* k : {"heroShotBoxW", "heroShotBoxH", "charaShotBoxW", "charaShotBoxH"}) set[k] = 24;
  s["blocks"] = json::array();
  for (int x = 0; x < 20; ++x) s["blocks"].push_back({{"x", x}, {"y", 10}, {"picture", 1}, {"hitKind", 1}});
  s["charas"] = json::array();
  s["charas"].push_back(
      {{"x", 2}, {"y", 5}, {"picture", 1}, {"side", 0}, {"force", 0}, {"flying", 1}, {"faceRight", 1}});
}

// A flying computer character of force 1 at block (x, 5) with 10 HP.
json Enemy(int x) {
  return {{"x", x}, {"y", 5}, {"picture", 4}, {"side", 1}, {"force", 1}, {"flying", 1}, {"maxHp", 10}};
}

// One shot to the right at 4 dots a frame, fired once.
json RightShot() { return {{"nCount", 1}, {"nDir", 3}, {"nSpeed", 40}, {"nPower", 3}, {"nGraphic", 1}}; }

json Command(const char* kind, json shot) { return {{"nKind", kind}, {"nUseTime", 1}, {"shot", std::move(shot)}}; }

// A flow that runs its commands from the first frame, and then waits for
// longer than any test runs.
json AtStart(std::vector<json> cmds) {
  cmds.push_back({{"nKind", "ウエイト"}, {"nUseTime", 999}});
  return {{"nTrigger", 0}, {"cmds", cmds}};
}

const json* ShotOf(const json& play) {
  const json& shots = play["shots"];
  return shots.empty() ? nullptr : &shots[0];
}

int Hp(const json& play, int index) { return play["characters"][index]["hp"].get<int>(); }

TEST(ShotsRun, AStraightShotMovesItsSpeedEveryFrameFromBesideTheShooter) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    Arena(s);
    json shot = RightShot();
    shot["bPassBlocks"] = 1;
    s["charas"][0]["flows"] = {AtStart({Command("ショット", shot)})};
  });
  auto play = PlayFrames(dir, 30);
  ASSERT_GT(play.size(), 10u);
  for (const auto& [frame, p] : play) {
    if (frame == 0) continue;  // before the first play frame
    const json* shot = ShotOf(p);
    ASSERT_TRUE(shot) << frame;
    // It leaves at the cell's right edge + 1, centred on the cell, and moved
    // 4 dots in each frame including the one that fired it.
    const double left = 416.0 + 4.0 * frame;
    EXPECT_EQ((*shot)["box"], json({left, 488.0, left + 15, 503.0})) << frame;
    EXPECT_EQ((*shot)["speed"], json({4.0, 0.0}));
    EXPECT_EQ((*shot)["owner"].get<int>(), 0);
    EXPECT_EQ((*shot)["kind"].get<std::string>(), "shot");
  }
}

TEST(ShotsRun, AHalfSecondCommandFiresFiveTimesEachWithItsClonesFaster) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    Arena(s);
    json shot = RightShot();
    shot["bPassBlocks"] = 1;
    shot["nClones"] = 2;
    shot["nSpeedClone"] = 10;
    json cmd = Command("ショット", shot);
    cmd["nUseTime"] = 5;
    s["charas"][0]["flows"] = {AtStart({cmd})};
  });
  auto play = PlayFrames(dir, 45);
  ASSERT_TRUE(play.count(30));
  // Fired on frames 1, 7, 13, 19 and 25 (every tenth of a second), each
  // time the formation three times at 4, 5 and 6 dots a frame.
  const json& shots = play.at(30)["shots"];
  ASSERT_EQ(shots.size(), 15u);
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const int firing = static_cast<int>(i) / 3, clone = static_cast<int>(i) % 3;
    const double speed = 4.0 + clone;
    EXPECT_EQ(shots[i]["speed"], json({speed, 0.0})) << i;
    EXPECT_EQ(shots[i]["box"][0].get<double>(), 416.0 + speed * (30 - 6 * firing)) << i;
  }
}

TEST(ShotsRun, APiercingShotHitsBothEnemiesAndAPlainOneOnlyTheFirst) {
  for (int pierce : {0, 1}) {
    TempDir dir;
    MakeGame(dir, [&](json& s) {
      Arena(s);
      json shot = RightShot();
      shot["bPierceChara"] = pierce;
      s["charas"][0]["flows"] = {AtStart({Command("ショット", shot)})};
      s["charas"].push_back(Enemy(8));
      s["charas"].push_back(Enemy(11));
    });
    auto play = PlayFrames(dir, 90);
    ASSERT_FALSE(play.empty());
    const json& last = play.rbegin()->second;
    EXPECT_EQ(Hp(last, 1), 7) << pierce;
    EXPECT_EQ(Hp(last, 2), pierce ? 7 : 10);
    // The shot box (416 + 4f to 431 + 4f) first meets the first enemy's
    // 24-dot box (from 580) in frame 38: hit there, not before.
    EXPECT_EQ(Hp(play.at(37), 1), 10);
    EXPECT_EQ(Hp(play.at(38), 1), 7);
    EXPECT_EQ(ShotOf(play.at(38)) != nullptr, pierce == 1);
    if (pierce) {
      EXPECT_EQ(play.at(38)["shots"][0]["hits"], json({1}));
    }
  }
}

TEST(ShotsRun, AShotEndsOnAWallUnlessItPassesBlocks) {
  for (int pass : {0, 1}) {
    TempDir dir;
    MakeGame(dir, [&](json& s) {
      Arena(s);
      for (int y = 0; y < 10; ++y) s["blocks"].push_back({{"x", 7}, {"y", y}, {"picture", 1}, {"hitKind", 1}});
      json shot = RightShot();
      shot["bPassBlocks"] = pass;
      s["charas"][0]["flows"] = {AtStart({Command("ショット", shot)})};
      s["charas"].push_back(Enemy(11));
    });
    auto play = PlayFrames(dir, 90);
    ASSERT_FALSE(play.empty());
    // The wall's cells start at x = 544: a box at 532 reaches it.
    ASSERT_TRUE(ShotOf(play.at(28)));
    EXPECT_EQ((*ShotOf(play.at(28)))["box"][0].get<double>(), 528.0);
    EXPECT_EQ(ShotOf(play.at(29)) != nullptr, pass == 1);
    EXPECT_EQ(Hp(play.rbegin()->second, 1), pass ? 7 : 10);
  }
}

TEST(ShotsRun, ASummonedCharacterRunsItsOwnFlowsWithItsSummonerLink) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    Arena(s);
    json tpl = Enemy(0);
    tpl["flows"] = {{{"nTrigger", 0}, {"cmds", {{{"nKind", "ウエイト"}, {"nUseTime", 5}}}}}};
    s["charaPalette"] = {json::object(), tpl};
    json summon = {{"nCount", 1}, {"nDir", 3}, {"nPalette", 1}, {"nPaletteIndex", 1}};
    s["charas"][0]["flows"] = {AtStart({Command("キャラ召喚", summon)})};
  });
  auto play = PlayFrames(dir, 30);
  ASSERT_GT(play.size(), 10u);
  const json& charas = play.rbegin()->second["characters"];
  ASSERT_EQ(charas.size(), 2u);
  const json& c = charas[1];
  EXPECT_EQ(c["summoner"].get<int>(), 0);
  EXPECT_EQ(c["placed"].get<int>(), -1);
  EXPECT_EQ(c["force"].get<int>(), 1);
  // Its 32-dot cell stands beside the hero's, at (416, 480); its 16 x 30
  // body sits at the bottom of the cell's middle.
  EXPECT_EQ(c["body"][0].get<double>(), 424.0);
  EXPECT_EQ(c["body"][1].get<double>(), 482.0);
  const json& flow = c["flowState"]["flows"][0];
  EXPECT_TRUE(flow["running"].get<bool>());
  EXPECT_GT(flow["ticksRun"].get<int>(), 0);
}

// A summoned template of clone count 2 is placed like a placed character:
// clone i moved by offset X + i x extra offset X (negated for the
// right-facing summons when the template mirrors X), no clone outside the
// world; each a child of the summoner with the summon's life, faction and
// its clone value in its commands' use time.
TEST(ShotsRun, ASummonMakesEveryCloneOfItsTemplateAtItsPlacementOffsets) {
  struct Case {
    const char* name;
    int offXClone, mirror;
    std::vector<double> lefts;  // the clones' body lefts, clone 0 first
  };
  // The summon's cell is at (416, 480): its body's left is 424 before the
  // offsets; the world ends at dot 1280.
  const Case cases[] = {
      {"offsets as stored", 32, 0, {360.0, 392.0, 424.0}},
      {"mirrored for a right-facing summon", 32, 1, {488.0, 456.0, 424.0}},
      {"the third clone beyond the world's right edge", 500, 0, {360.0, 860.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    MakeGame(dir, [&](json& s) {
      Arena(s);
      json tpl = Enemy(0);
      tpl["clones"] = 2;
      tpl["offX"] = -64;
      tpl["offXClone"] = c.offXClone;
      tpl["mirrorOffX"] = c.mirror;
      tpl["flows"] = {{{"nTrigger", 0}, {"cmds", {{{"nKind", "ウエイト"}, {"nUseTime", 50}, {"nUseTimeClone", 10}}}}}};
      s["charaPalette"] = {json::object(), tpl};
      json summon = {{"nCount", 1},      {"nDir", 3},          {"nPalette", 1}, {"nPaletteIndex", 1},
                     {"bRangeLimit", 1}, {"nRange", 100},      {"nSummonFaction", 2}, {"nFaction", 3}};
      s["charas"][0]["flows"] = {AtStart({Command("キャラ召喚", summon)})};
    });
    auto play = PlayFrames(dir, 30);
    ASSERT_TRUE(play.count(5));
    const json& charas = play.at(5)["characters"];
    ASSERT_EQ(charas.size(), c.lefts.size() + 1);
    for (std::size_t i = 0; i < c.lefts.size(); ++i) {
      const json& k = charas[i + 1];
      SCOPED_TRACE(i);
      EXPECT_EQ(k["clone"].get<int>(), static_cast<int>(i));
      EXPECT_EQ(k["body"][0].get<double>(), c.lefts[i]);
      EXPECT_EQ(k["body"][1].get<double>(), 482.0);
      EXPECT_EQ(k["summoner"].get<int>(), 0);
      EXPECT_EQ(k["force"].get<int>(), 3);
      EXPECT_TRUE(k["facesRight"].get<bool>());
      // Summoned in one of the first frames to live 10 seconds, 600
      // sub-steps (one a frame at this hit level), all clones alike.
      const int life = k["life"].get<int>();
      EXPECT_EQ(life, charas[1]["life"].get<int>());
      EXPECT_GE(life, 600 - 5);
      EXPECT_LT(life, 600);
      EXPECT_EQ(play.at(6)["characters"][i + 1]["life"].get<int>(), life - 1);
      // 5 + 1 x clone tenths of a second.
      EXPECT_EQ(k["flowState"]["flows"][0]["commands"][0]["useTicks"].get<int>(), (50 + 10 * static_cast<int>(i)) * 6);
    }
  }
}

TEST(ShotsRun, TakingAnItemWithAStageClearEndsThePlayCleared) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    Arena(s);
    for (const char* k : {"heroItemBoxW", "heroItemBoxH", "itemBoxW", "itemBoxH"}) s["settings"][k] = 16;
    json clear = {{"bItemCmd", 1}, {"nKind", "ステージクリア"}, {"params", {3, 0, 0, 0, 0, 0, 0, 0, 0}}};
    s["items"] = {{{"x", 4}, {"y", 5}, {"picture", 1}, {"pickup", 0}, {"flows", {{{"cmds", {clear}}}}}}};
    // The hero is pushed right onto the item, 2 dots a frame.
    json move = {{"nKind", "直線移動"}, {"nUseTime", 100}, {"move", {{"nDir", 3}, {"nSpeed", 20}}}};
    s["charas"][0]["flows"] = {AtStart({move})};
  });
  PlayFrames(dir, 60);
  int clearedAt = 0;
  for (int f = 1; f <= 60 && !clearedAt; ++f) {
    json d = json::parse(ReadFile(dir / ("state" + std::to_string(f) + ".json")));
    if (d["scene"].value("state", 0) == 4) clearedAt = f;
    // The item is listed until the frame that takes it, and never after.
    EXPECT_EQ(d["play"]["items"].size(), clearedAt ? 0u : 1u) << f;
  }
  EXPECT_GT(clearedAt, 0);
}

TEST(ShotsRun, TheDefaultStagesHeroFiresWithButtonOne) {
  TempDir dir;
  MakeGame(dir, [](json&) {});
  testsupport::WriteFile(dir / "script.txt", "30-31 - 1\n");
  auto play = PlayFrames(dir, 45, {"--input", (dir / "script.txt").string()});
  ASSERT_FALSE(play.empty());
  // Nothing flies before the button; then one shot of the hero's.
  int shots = 0;
  for (const auto& [frame, p] : play) {
    if (p["shots"].empty()) continue;
    ++shots;
    EXPECT_EQ(p["shots"].size(), 1u) << frame;
    EXPECT_EQ(p["shots"][0]["owner"].get<int>(), 0);
  }
  EXPECT_GT(shots, 0);
  EXPECT_TRUE(play.begin()->second["shots"].empty());
}

}  // namespace
