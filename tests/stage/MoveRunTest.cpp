// Movement commands played by the real program: the hero walking and jumping
// under key flows, a command's use time at two hit levels, and computer
// characters that patrol and charge, read back from the state dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "stage/StageGame.hpp"
#include "support/StageFixture.hpp"

namespace {

using stagefixture::BlockDots;
using stagegame::FloorAndHero;
using stagegame::Flow;
using stagegame::json;
using stagegame::KeyStep;
using stagegame::MakeGame;
using stagegame::PlayFrames;
using testsupport::TempDir;
using testsupport::WriteFile;

// Key slots: 2 is "right alone", 11 button 0 (slot 10 is "no button").
constexpr int kSlotRight = 2;
constexpr int kSlotButton0 = 11;


json MoveRecord(int speed) {
  return {{"nMode", 0}, {"nDir", 0},     {"nSpeed", speed}, {"nSpeedMode", 0},  {"bUseX", 1},
          {"bUseY", 1}, {"bMirrorX", 1}, {"dBrake", 1.0},   {"nTargetSlot", 0}};
}

json Move(const char* kind, int tenths, json move) {
  return {{"nKind", kind}, {"nUseTime", tenths}, {"move", std::move(move)}};
}

// A flow that runs while a key is held.
json KeyFlow(int slot, const std::vector<json>& cmds) {
  json f = Flow(0, cmds);
  f["keys"] = {KeyStep(slot)};
  f["nKeyGap"] = 3;
  f["bKeyHold"] = 1;
  return f;
}

json Chara(int x, int y, int side, const std::vector<json>& flows) {
  return {{"x", x}, {"y", y}, {"picture", 4}, {"side", side}, {"force", side}, {"flows", flows}, {"maxHp", 3}};
}

void Wall(json& s, int x, int y) { s["blocks"].push_back({{"x", x}, {"y", y}, {"picture", 1}, {"hitKind", 1}}); }

const json& Body(const json& play, int who) { return play["characters"][static_cast<std::size_t>(who)]["body"]; }
double Left(const json& play, int who) { return Body(play, who)[0].get<double>(); }
double Top(const json& play, int who) { return Body(play, who)[1].get<double>(); }

// The first play frame on which `pred` holds, 0 when none.
template <typename Pred>
int FirstFrame(const std::map<int, json>& play, Pred pred) {
  for (const auto& [frame, p] : play)
    if (pred(p)) return frame;
  return 0;
}

TEST(MoveRun, HeroWalksRightWithTheKeyAtTheSpeedOfItsMoveAndStopsAtAWall) {
  // Speed 25 is two and a half dots a frame at every hit level: 0.25 per
  // tick at level 10's ten ticks, 2.5 at level 1's one (both exact).
  for (int level : {1, 10}) {
    SCOPED_TRACE(level);
    TempDir dir;
    MakeGame(dir, [&](json& s) {
      FloorAndHero(s);
      s["settings"]["hitLevel"] = level;
      s["charas"][0]["y"] = 9;
      json right = MoveRecord(25);
      right["nDir"] = 3;
      s["charas"][0]["flows"] = {KeyFlow(kSlotRight, {Move("直線移動", 1, right)})};
      Wall(s, 9, 9);
      Wall(s, 9, 8);
    });
    WriteFile(dir / "script.txt", "20-150 right -\n");
    auto play = PlayFrames(dir, 150, {"--input", (dir / "script.txt").string()});
    ASSERT_GT(play.size(), 100u);
    const double x0 = Left(play.begin()->second, 0);
    const int start = FirstFrame(play, [&](const json& p) { return Left(p, 0) != x0; });
    ASSERT_GT(start, 1);
    // The walk began on the first frame the key was down.
    EXPECT_EQ(play[start]["keyHistory"][kSlotRight][0][1].get<int>(), 1);
    for (int k : {0, 1, 20}) EXPECT_EQ(Left(play[start + k], 0), x0 + 2.5 * (k + 1)) << k;
    // It stops with its body against the wall's left side (the push back
    // keeps the half dot), and stays.
    const json& last = play.rbegin()->second;
    EXPECT_EQ(Body(last, 0)[2].get<double>(), BlockDots(9) - 0.5);
    EXPECT_EQ(Left(play[play.rbegin()->first - 10], 0), Left(last, 0));
    // On the floor all the way: a resting body sinks by less than a dot
    // between the floor's push-backs.
    EXPECT_EQ(std::floor(Top(last, 0)), std::floor(Top(play[start - 1], 0)));
  }
}

// The hero's top frame by frame after a jump that starts at speed vy0 on a
// floor whose top is floorTop, one tick a frame: gravity g and the speed
// limit, the move, and the push back out of the floor keeping the fraction;
// `landing` is the first frame pushed back. A release on frame `cutAt`
// keeps 0.3 of a rising speed.
struct JumpPath {
  std::vector<double> tops;
  int apex = 0, landing = -1;
};
JumpPath JumpTops(double top, double vy0, double g, double floorTop, int frames, int cutAt = -1) {
  JumpPath path;
  double vy = vy0;
  for (int f = 0; f < frames; ++f) {
    if (f == cutAt && vy < 0) vy *= 0.3;
    vy = std::clamp(vy + g, -6.0, 6.0);
    top += vy;
    double bottom = top + 24 - 1;
    if (bottom >= floorTop) {
      top -= static_cast<double>(static_cast<long long>(bottom) % 32 + 1);
      vy = 0;
      if (path.landing < 0) path.landing = f;
    }
    path.tops.push_back(top);
    if (top < path.tops[static_cast<std::size_t>(path.apex)]) path.apex = f;
  }
  return path;
}

TEST(MoveRun, JumpReachesItsApexAndLandsOnTheFramesOfTheArithmeticAndAnEarlyReleaseCutsTheRise) {
  struct Case {
    int mode;
    std::string script;
    bool cut;
  };
  const Case cases[] = {
      {0, "20-22 - 0\n", false},  // height not held by the key: full jump from a tap
      {1, "20-80 - 0\n", false},  // held by the key and held: full jump
      {1, "20-22 - 0\n", true},   // let go after three frames: the rise is cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script + std::to_string(c.mode));
    TempDir dir;
    MakeGame(dir, [&](json& s) {
      FloorAndHero(s);
      s["settings"]["hitLevel"] = 1;
      s["charas"][0]["y"] = 9;
      json jump = {{"nKind", "ジャンプ"}, {"params", {c.mode, 0, 4, 0, 0}}};
      json f = KeyFlow(kSlotButton0, {jump});
      f["bKeyHold"] = 0;
      s["charas"][0]["flows"] = {f};
    });
    WriteFile(dir / "script.txt", c.script);
    auto play = PlayFrames(dir, 110, {"--input", (dir / "script.txt").string()});
    ASSERT_GT(play.size(), 90u);
    const double rest = Top(play.begin()->second, 0);
    const int start = FirstFrame(play, [&](const json& p) { return Top(p, 0) < rest - 1; });
    ASSERT_GT(start, 1);
    const double top0 = Top(play[start - 1], 0);
    // Four half blocks: the start speed that reaches 64 dots under gravity
    // 0.4, times the hero's factor 0.99 - 0.025 x gravity setting 1.
    const double g = 0.4;
    const double vy0 = -(g + std::sqrt(g * (g + 8 * 64.0))) / 2 * (0.99 - 0.025);
    const JumpPath path = JumpTops(top0, vy0, g, BlockDots(10), 60);
    ASSERT_GT(path.landing, path.apex);
    if (!c.cut) {
      for (int k : {0, path.apex - 1, path.apex, path.apex + 1, path.landing - 1, path.landing})
        EXPECT_EQ(Top(play[start + k], 0), path.tops[static_cast<std::size_t>(k)]) << k;
      // The start speed is over the speed limit of 6 dots a frame, which cuts
      // the height from 64 dots to 48.
      EXPECT_EQ(path.tops[static_cast<std::size_t>(path.apex)], top0 - 48);
    } else {
      // Pressed for three frames: let go on the fourth.
      const JumpPath cut = JumpTops(top0, vy0, g, BlockDots(10), 60, 3);
      for (int k : {2, 3, cut.apex, cut.landing - 1, cut.landing})
        EXPECT_EQ(Top(play[start + k], 0), cut.tops[static_cast<std::size_t>(k)]) << k;
      EXPECT_GT(cut.tops[static_cast<std::size_t>(cut.apex)], path.tops[static_cast<std::size_t>(path.apex)] + 20);
    }
  }
}

TEST(MoveRun, AMoveLastsItsUseTimeAtHitLevelsOneAndTen) {
  // Half a second at two and a half dots a frame: 30 frames, 75 dots, at
  // both levels (0.25 a tick at level 10, exact).
  for (int level : {1, 10}) {
    SCOPED_TRACE(level);
    TempDir dir;
    MakeGame(dir, [&](json& s) {
      FloorAndHero(s);
      s["settings"]["hitLevel"] = level;
      s["charas"][0]["y"] = 9;
      json m = MoveRecord(25);
      m["nDir"] = 3;
      // Started once, at the stage's start, by a flow operation.
      json starter = Flow(21, {{{"nKind", "フローの操作"}, {"bNoWait", 1}, {"params", {0, 2, 1, 0}}}});
      json move = Flow(22, {Move("直線移動", 5, m)});
      move["nFlowId"] = 1;
      s["charas"][0]["flows"] = {starter, move};
    });
    auto play = PlayFrames(dir, 60);
    ASSERT_GT(play.size(), 40u);
    const json& cmd = play[1]["characters"][0]["flowState"]["flows"][1]["commands"][0];
    EXPECT_EQ(cmd["useTicks"].get<int>(), 30 * (level == 1 ? 1 : 10));
    const double x0 = BlockDots(2);
    // Moving on frames 1 to 30.
    EXPECT_EQ(Left(play[29], 0) - Left(play[1], 0), 28 * 2.5);
    EXPECT_EQ(Left(play[30], 0), Left(play[40], 0));
    EXPECT_EQ(Left(play[40], 0) - Left(play[1], 0), 29 * 2.5);
    EXPECT_GE(Left(play[1], 0), x0);
  }
}

TEST(MoveRun, GroundPatrolTurnsBackAtALedgeAndAtAWall) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    FloorAndHero(s);
    s["settings"]["hitLevel"] = 1;
    // No floor under columns 0 to 3: a ledge at column 4; a wall at column 12.
    json blocks = json::array();
    for (const json& b : s["blocks"])
      if (b["x"].get<int>() >= 4) blocks.push_back(b);
    s["blocks"] = blocks;
    Wall(s, 12, 9);
    s["charas"][0]["x"] = 17;
    s["charas"][0]["y"] = 9;
    s["charas"].push_back(Chara(8, 9, 1, {Flow(0, {Move("地上折り返し移動", 1, MoveRecord(20))})}));
  });
  auto play = PlayFrames(dir, 400);
  ASSERT_GT(play.size(), 350u);
  double minLeft = 1e9, maxRight = -1e9;
  int turns = 0;
  bool lastRight = play.begin()->second["characters"][1]["facesRight"].get<bool>();
  for (const auto& [frame, p] : play) {
    minLeft = std::min(minLeft, Left(p, 1));
    maxRight = std::max(maxRight, Body(p, 1)[2].get<double>());
    EXPECT_EQ(std::floor(Top(p, 1)), std::floor(Top(play.begin()->second, 1))) << frame;  // never falls off
    bool right = p["characters"][1]["facesRight"].get<bool>();
    if (right != lastRight) ++turns;
    lastRight = right;
  }
  // Four blocks left to the ledge at column 4, eight right to the wall at
  // column 12 and back: 128 frames a leg at two dots a frame.
  EXPECT_GE(turns, 3);
  // At the ledge it sees no ground ahead when its left side reaches the
  // ledge's edge, and that tick's step of two dots still goes the old way;
  // the wall stops its right side against the block.
  EXPECT_EQ(minLeft, BlockDots(4) - 2);
  EXPECT_EQ(maxRight, BlockDots(12) - 1);
}

TEST(MoveRun, ChargingCharacterReachesTheHero) {
  TempDir dir;
  MakeGame(dir, [](json& s) {
    FloorAndHero(s);
    s["settings"]["hitLevel"] = 1;
    s["charas"][0]["y"] = 9;
    s["charas"].push_back(Chara(14, 9, 1, {Flow(0, {Move("突撃移動", 10, MoveRecord(30))})}));
  });
  auto play = PlayFrames(dir, 200);
  ASSERT_GT(play.size(), 150u);
  // Three dots a frame from 12 blocks off: the gap of 11 blocks (352 dots
  // between the bodies' edges) closes in about 118 frames.
  const json& first = play.begin()->second;
  const double gap0 = Left(first, 1) - Body(first, 0)[2].get<double>();
  const int met = FirstFrame(play, [](const json& p) { return Left(p, 1) <= Body(p, 0)[2].get<double>() + 1; });
  ASSERT_GT(met, 0);
  EXPECT_LE(met, static_cast<int>(gap0 / 3) + 3);
  EXPECT_EQ(Left(play[10], 1), Left(first, 1) - 3.0 * (10 - play.begin()->first));
}

TEST(MoveRun, DefaultStageHeroWalksWithLeftAndRightAndJumpsOnlyWithButtonZero) {
  TempDir dir;
  MakeGame(dir, [](json&) {});
  // Right, then left, then nothing (no jump without a button), then button 0
  // held for half a second.
  WriteFile(dir / "script.txt", "20-60 right -\n61-80 left -\n140-170 - 0\n");
  auto play = PlayFrames(dir, 240, {"--input", (dir / "script.txt").string()});
  ASSERT_GT(play.size(), 150u);
  const json& first = play.begin()->second;
  const int walked = FirstFrame(play, [&](const json& p) { return Left(p, 0) > Left(first, 0); });
  ASSERT_GT(walked, 0);
  EXPECT_GT(Left(play[walked + 30], 0), Left(first, 0) + 30);
  // Left from the 42nd frame after: back the other way.
  EXPECT_LT(Left(play[walked + 58], 0), Left(play[walked + 42], 0));
  // Standing without a button the hero stays on the ground; button 0,
  // about 120 frames after the walk began, makes it jump.
  const double standing = Top(play[walked + 70], 0);
  int rose = 0;
  for (int f = walked + 70; f < walked + 200 && !rose; ++f)
    if (play.count(f) && Top(play[f], 0) < standing - 1) rose = f;
  ASSERT_GT(rose, walked + 110);
  // It rises as the button goes down, not when it is let go.
  const json& button0 = play[rose]["keyHistory"][kSlotButton0][0];
  EXPECT_EQ(button0[0].get<int>(), 1);
  EXPECT_LE(button0[1].get<int>(), 2);
  EXPECT_LT(Top(play[rose + 8], 0), standing - 32);
}

// A half-speed floor (blocks 5 to 7) between plain ones, the hero walking
// right over it at 2.5 dots a frame (0.25 a tick at hit level 10). A tick
// under the floor's effect moves 0.125, so each frame moves 2.5 less 0.125
// for every slowed tick. The effect runs the ticks of one frame from where
// the hero stands on the floor: one frame after its body has left the floor
// the hero walks at its full speed again.
TEST(MoveRun, ASlowFloorSlowsTheHeroOnlyWhileItIsOnIt) {
  TempDir dir;
  MakeGame(dir, [&](json& s) {
    FloorAndHero(s);
    s["settings"]["hitLevel"] = 10;
    s["charas"][0]["y"] = 9;
    json right = MoveRecord(25);
    right["nDir"] = 3;
    s["charas"][0]["flows"] = {KeyFlow(kSlotRight, {Move("直線移動", 1, right)})};
    for (json& b : s["blocks"]) {
      if (b["x"].get<int>() < 5 || b["x"].get<int>() > 7) continue;
      b["standEffect"] = 3;
      b["standEffectX"] = 50;
    }
  });
  WriteFile(dir / "script.txt", "20-150 right -\n");
  auto play = PlayFrames(dir, 150, {"--input", (dir / "script.txt").string()});
  ASSERT_GT(play.size(), 100u);
  const double floorLeft = BlockDots(5), floorRight = BlockDots(8);
  int slowFrames = 0, wholeFramesSlowed = 0, fullAfter = 0;
  for (auto it = std::next(play.begin(), 2); it != play.end(); ++it) {
    const auto& [frame, p] = *it;
    const double before = Left(play[frame - 1], 0), moved = Left(p, 0) - before;
    if (moved == 0.0) continue;  // before the walk
    const double slowedTicks = (2.5 - moved) / 0.125;
    EXPECT_EQ(slowedTicks, std::floor(slowedTicks)) << frame << ": " << moved;
    EXPECT_GE(slowedTicks, 0.0) << frame;
    EXPECT_LE(slowedTicks, 10.0) << frame;
    if (Body(play[frame - 1], 0)[2].get<double>() < floorLeft) {
      EXPECT_EQ(moved, 2.5) << frame;
    }
    if (slowedTicks > 0) ++slowFrames;
    if (slowedTicks == 10) ++wholeFramesSlowed;
    // Off the floor since the frame before last: no effect left over.
    if (Left(play[frame - 2], 0) >= floorRight) {
      EXPECT_EQ(moved, 2.5) << frame;
      EXPECT_EQ(p["characters"][0]["standEffect"]["subSteps"], 0) << frame;
      EXPECT_EQ(p["characters"][0]["standEffect"]["kind"], 0) << frame;
      ++fullAfter;
    }
  }
  EXPECT_GT(slowFrames, 10);
  EXPECT_GT(wholeFramesSlowed, 0);
  EXPECT_GT(fullAfter, 40);
}

}  // namespace
