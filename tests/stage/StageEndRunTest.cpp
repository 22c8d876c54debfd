// What a cleared stage leads to and carries, played by the real program: a
// stage clear that names the next area or file starts it straight away with
// the hero at the chosen start, and the hero's values carried from one stage
// into the next (and released by a death).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "stage/StageGame.hpp"

namespace {

using stagegame::json;
using testsupport::EditDataFile;
using testsupport::TempDir;

constexpr int kEndFrames = 140;

json EndCommand(const char* kind, std::vector<int> params, std::string text = "") {
  return {{"nKind", kind}, {"nUseTime", 0}, {"params", params}, {"sText", text}};
}

// "ステージクリア": destination (0 next, 1 number, 2 path, 3 world clear),
// number, and the next stage's start (block x, y, facing) when `start`.
json ClearTo(int destination, int number, bool start = false, int x = 0, int y = 0, int facing = 0,
             std::string path = "") {
  return EndCommand("ステージクリア", {destination, number, 0, 0, 0, start ? 1 : 0, x, y, facing}, std::move(path));
}

// HP of the character itself changed by a constant (1 add, 2 subtract, 0 set).
json HpOp(int op, int value) {
  return EndCommand("ステータスの操作", {0, 0, 0, 0, 1, op, 0, value, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

json EndWait(int tenths) { return {{"nKind", "ウエイト"}, {"nUseTime", tenths}}; }

// Areas 1 and 2 of stage c01 in the stage folder: area 1 runs `first` on the
// hero's first tick and ends its clear at once; area 2 (a wider map, its hero
// at block (2, 4) facing left) runs `second`. `edit1` and `edit2` change the
// stages' settings.
void TwoAreas(const TempDir& dir, const std::vector<json>& first, const std::vector<json>& second,
              const std::function<void(json&)>& edit1 = {}, const std::function<void(json&)>& edit2 = {}) {
  stagegame::MakeGame(dir, [&](json& s) {
    stagegame::FloorAndHero(s);
    s["settings"]["shortClear"] = 1;
    s["settings"]["clearBanner"] = 0;
  });
  const auto stages = dir / "data" / "stg4";
  for (const char* area : {"c01-1.stg4_000", "c01-2.stg4_000"})
    std::filesystem::copy_file(stages / "Default.stg4_000", stages / area, std::filesystem::copy_options::overwrite_existing);
  EditDataFile(stages / "c01-1.stg4_000", [&](json& j) {
    std::vector<json> cmds = first;
    cmds.push_back(EndWait(100));
    j["stage"]["charas"][0]["flows"] = {stagegame::Flow(0, cmds)};
    if (edit1) edit1(j["stage"]);
  });
  EditDataFile(stages / "c01-2.stg4_000", [&](json& j) {
    json& s = j["stage"];
    s["settings"]["mapWidth"] = 25;
    s["charas"][0]["faceRight"] = 0;
    std::vector<json> cmds = second;
    cmds.push_back(EndWait(100));
    s["charas"][0]["flows"] = {stagegame::Flow(0, cmds)};
    if (edit2) edit2(s);
  });
}

// One attempt at a stage as the dumps show it: the stage file and the dump
// of its first frame (before any play frame ran).
struct Attempt {
  std::string path;
  json start;
};

// The attempts of a run, in order: a new one begins whenever a play shows up
// at its set-up (no play frame run yet) after another one had run.
std::vector<Attempt> Attempts(const std::vector<json>& dumps) {
  std::vector<Attempt> attempts;
  bool ran = true;
  for (const json& d : dumps) {
    if (!d.is_object() || !d.contains("play")) continue;
    const int frames = d["play"]["playFrames"].get<int>();
    if (frames == 0 && ran) attempts.push_back({d["stage"]["path"].get<std::string>(), d});
    ran = frames > 0;
  }
  return attempts;
}

const json& HeroOf(const json& dump) { return dump["play"]["characters"][0]; }

// A computer character far right of the hero that runs `clear` on its first
// tick: the stage ends while the hero's own flows run on.
json Clearer(const json& clear) {
  return {{"x", 15}, {"y", 4}, {"picture", 1}, {"side", 1}, {"force", 1}, {"flows", {stagegame::Flow(0, {clear})}}};
}

// A stage without blocks: its hero falls out of the map and dies.
void NoFloor(json& s) { s["blocks"] = json::array(); }

std::vector<json> RunAreas(const TempDir& dir, int frames = kEndFrames) {
  return stagegame::DumpEveryFrame(dir, frames, {}, (dir / "data" / "stg4" / "c01-1").string());
}

// The hero's body placed at block (x, y): 16 x 24 dots, centred across the
// cell and standing on its bottom edge.
std::vector<double> BodyAt(int x, int y) {
  const double left = (x + 10) * 32.0 + 8, top = (y + 10) * 32.0 + 8;
  return {left, top, left + 15, top + 23};
}

TEST(StageEnd, AClearThatNamesAnotherStageFilePlaysItNext) {
  struct Case {
    const char* name;
    json clear;
    const char* next;           // the stage file of the second attempt
    std::vector<double> body;   // the hero's body there
    bool facesRight;
    int runCount;
  };
  const Case cases[] = {
      {"the next area, start chosen", ClearTo(0, 0, true, 7, 3, 1), "c01-2", BodyAt(7, 3), true, 2},
      {"area by number, its own start", ClearTo(1, 2), "c01-2", BodyAt(2, 4), false, 2},
      {"a start past the map's right edge: its last column", ClearTo(1, 2, true, 40, 3, 1), "c01-2", BodyAt(24, 3),
       true, 2},
      {"by path, facing as at the clear", ClearTo(2, 0, true, 4, 2, 2, "data\\stg4\\c01-2"), "c01-2", BodyAt(4, 2),
       false, 2},
      {"an area that does not exist: the stage again", ClearTo(1, 5, true, 7, 3, 1), "c01-1", BodyAt(2, 4), false, 1},
      {"a world clear: the stage again", ClearTo(3, 0, true, 7, 3, 1), "c01-1", BodyAt(2, 4), false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TwoAreas(dir, {c.clear}, {});
    const auto attempts = Attempts(RunAreas(dir));
    ASSERT_GE(attempts.size(), 2u);
    EXPECT_NE(attempts[0].path.find("c01-1"), std::string::npos) << attempts[0].path;
    const Attempt& next = attempts[1];
    EXPECT_NE(next.path.find(c.next), std::string::npos) << next.path;
    EXPECT_EQ(HeroOf(next.start)["body"], json(c.body));
    EXPECT_EQ(HeroOf(next.start)["facesRight"], c.facesRight);
    EXPECT_EQ(next.start["progress"]["runCount"], c.runCount);
  }
}

// Area 1 carries the hero's HP, maximum HP and remaining time (the project's
// carry-over flags 11, 13 and 22): the hero (maximum 30) loses 3 and a
// character clears the stage. Area 2 (time limit 100, a hero of maximum 20
// that the carried hero replaces) takes the values when it applies carried
// values; a fall to death there releases the HP (the project's reset flag
// 11) but keeps the others for the retry.
TEST(StageEnd, CarriedHeroValuesReachTheNextStageWhenItAppliesThem) {
  for (bool apply : {true, false}) {
    SCOPED_TRACE(apply ? "applied" : "not applied");
    TempDir dir;
    TwoAreas(
        dir, {HpOp(2, 3)}, {},
        [](json& s) {
          s["settings"]["carryValues"] = 1;
          s["settings"]["timeLimitOn"] = 1;
          s["settings"]["timeLimit"] = 200;
          s["charas"][0]["maxHp"] = 30;
          s["charas"].push_back(Clearer(ClearTo(0, 0)));
        },
        [&](json& s) {
          s["settings"]["applyCarried"] = apply ? 1 : 0;
          s["settings"]["timeLimitOn"] = 1;
          s["settings"]["timeLimit"] = 100;
          s["charas"][0]["maxHp"] = 20;
          NoFloor(s);
        });
    EditDataFile(dir / "data" / "System.dat", [](json& j) {
      for (int v : {11, 13, 22}) j["record"]["carryOver"][v] = 1;
      j["record"]["resetFlags"][11] = 1;
    });
    const auto attempts = Attempts(RunAreas(dir, 260));
    ASSERT_GE(attempts.size(), 3u);
    const json& second = attempts[1].start;
    const json& retry = attempts[2].start;
    EXPECT_NE(attempts[2].path.find("c01-2"), std::string::npos);
    EXPECT_EQ(second["progress"]["carried"]["held"], json({11, 13, 22}));
    EXPECT_EQ(second["progress"]["carried"]["hp"], 27);
    EXPECT_EQ(second["progress"]["carried"]["time"], 200);
    EXPECT_EQ(second["progress"]["carried"]["record"]["maxHp"], 30);
    EXPECT_EQ(HeroOf(second)["hp"], apply ? 27 : 30);
    EXPECT_EQ(HeroOf(second)["maxHp"], 30);
    EXPECT_EQ(second["play"]["timeLeft"], apply ? 200 : 100);
    EXPECT_EQ(retry["progress"]["carried"]["held"], apply ? json({13, 22}) : json({11, 13, 22}));
    EXPECT_EQ(HeroOf(retry)["hp"], 30);
    EXPECT_EQ(HeroOf(retry)["maxHp"], 30);
    EXPECT_EQ(retry["play"]["timeLeft"], apply ? 200 : 100);
  }
}

// The hero that leaves area 1 for area 2 is the hero of area 2, its record
// whole (statuses, flows), whether or not area 2 applies carried values; it
// stands at the start the clear chose, or where area 2 places its own hero.
// A fall to death in area 2 brings the same hero back.
TEST(StageEnd, TheHeroThatLeavesForTheNextStageIsTheHeroThere) {
  struct Case {
    const char* name;
    json clear;
    std::vector<double> body;
    bool facesRight;
  };
  const Case cases[] = {
      {"start chosen", ClearTo(0, 0, true, 7, 3, 1), BodyAt(7, 3), true},
      {"area 2's own start", ClearTo(0, 0), BodyAt(2, 4), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TwoAreas(
        dir, {}, {},
        [&](json& s) {
          json& hero = s["charas"][0];
          hero["maxHp"] = 30;
          hero["charaId"] = 7;
          hero["bodyPower"] = 5;
          hero["flows"][0]["nFlowId"] = 4;
          s["charas"].push_back(Clearer(c.clear));
        },
        [](json& s) {
          json& hero = s["charas"][0];
          hero["maxHp"] = 20;
          hero["charaId"] = 2;
          hero["bodyPower"] = 1;
          hero["flows"][0]["nFlowId"] = 9;
          NoFloor(s);
        });
    const auto attempts = Attempts(RunAreas(dir, 260));
    ASSERT_GE(attempts.size(), 3u);
    for (std::size_t a : {1u, 2u}) {
      SCOPED_TRACE(a == 1 ? "area 2" : "its retry");
      EXPECT_NE(attempts[a].path.find("c01-2"), std::string::npos) << attempts[a].path;
      const json& hero = HeroOf(attempts[a].start);
      EXPECT_EQ(hero["maxHp"], 30);
      EXPECT_EQ(hero["hp"], 30);
      EXPECT_EQ(hero["charaId"], 7);
      EXPECT_EQ(hero["bodyPower"], 5);
      ASSERT_EQ(hero["flowState"]["flows"].size(), 1u);
      EXPECT_EQ(hero["flowState"]["flows"][0]["id"], 4);
      EXPECT_EQ(hero["body"], json(c.body));
      EXPECT_EQ(hero["facesRight"], c.facesRight);
    }
  }
}

}  // namespace

// "ステータスの操作" setting common variable `index` to `value`.
json SetCommon(int index, int value) {
  return EndCommand("ステータスの操作", {1, 0, index, 0, 0, 0, 0, value, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

// The common variables a stage changes are kept at its clear only when the
// project's take-over setting for this kind of play (a stage named on the
// command line) says so; every attempt starts from the kept values, so what
// area 2 changed before its hero fell is gone in the retry.
TEST(StageEnd, CommonVariablesAreKeptAtAClearOnlyWhenTheProjectTakesThemOver) {
  for (int takeOver : {1, 0}) {
    SCOPED_TRACE(takeOver ? "taken over" : "not taken over");
    TempDir dir;
    TwoAreas(
        dir, {}, {},
        [](json& s) {
          s["charas"].push_back(Clearer(SetCommon(5, 7)));
          s["charas"].back()["flows"][0]["cmds"].push_back(ClearTo(0, 0));
        },
        [](json& s) {
          s["charas"].push_back(Clearer(SetCommon(6, 9)));
          NoFloor(s);
        });
    EditDataFile(dir / "data" / "System.dat", [&](json& j) { j["record"]["directTakeOver"] = takeOver; });
    const auto dumps = RunAreas(dir, 260);
    const auto attempts = Attempts(dumps);
    ASSERT_GE(attempts.size(), 3u);
    const json kept = takeOver ? json{{"5", 7}} : json::object();
    EXPECT_EQ(attempts[1].start["play"]["commonVariables"], kept);
    EXPECT_EQ(attempts[2].start["play"]["commonVariables"], kept);
    EXPECT_EQ(attempts[2].start["progress"]["variables"], kept);
    bool changed = false;
    for (const json& d : dumps)
      if (d.is_object() && d.contains("play") && d["play"]["commonVariables"].contains("6")) changed = true;
    EXPECT_TRUE(changed) << "area 2 never set its common variable";
  }
}
