// The movement commands on a small play: one command run made by hand and its
// handler called on every tick of its use time, as the flow runner does
// (nLeft counting down from nUseTicks, nStep counting up), with the
// positions the arithmetic gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "PlayFixture.hpp"
#include "support/StageFixture.hpp"
#include "stage/flows/CmdMove.hpp"

using stagefixture::BlockDots;
using playtest::PlayFixture;
using playtest::StageWithFloor;

namespace {


// A play with one command run for one character.
class CmdRig {
 public:
  explicit CmdRig(const StageJsonValue& json) : f(json) {
    cmd.move = std::make_shared<cEdMove>();
    flow.pDef = &flowDef;
  }

  // Builds the play and the run state of the command for character `who`
  // (-1: the hero, else the index among the other characters).
  void Start(CmdHandler handler, CmdPrepare prepare = nullptr, int who = -1) {
    ASSERT_TRUE(f.play->SetStage(true, true));
    chara = who < 0 ? f.play->Hero() : f.play->Charas()[static_cast<std::size_t>(who)].get();
    run = cCmdRun{};
    run.pDef = &cmd;
    run.nUseTicks = cmd.nUseTime * 6 * f.play->Settings().nSubSteps;
    if (prepare) prepare(*f.play, *chara, run);
    // The command starts: its working values are cleared.
    run.move = MoveWork{};
    run.nLeft = run.nUseTicks;
    f.play->flows.RunTick = [this, handler](cPlay& p, cChara& c, bool) {
      if (&c != chara || done) return false;
      CmdCall call{p, c, cmd, &flow, &run};
      tops.push_back(c.top);
      handler(call);
      ++calls;
      ++run.nStep;
      if (--run.nLeft <= 0) done = true;
      return false;
    };
  }

  PlayFixture f;
  cEdCmd cmd;
  cEdFlow flowDef;
  cFlowRun flow;
  cCmdRun run;
  cChara* chara = nullptr;
  int calls = 0;
  bool done = false;
  std::vector<double> tops;  // the character's top at the start of each tick
};

// A stage of 30 x 15 blocks with a floor on row 10 and the hero at (2, 9);
// level 1 (one tick a frame) unless changed.
StageJsonValue FloorStage(int hitLevel = 1) {
  auto json = StageWithFloor(30, 15, 10, 2, 9);
  json["settings"]["hitLevel"] = hitLevel;
  return json;
}

// The same stage with a flying hero that passes through blocks.
StageJsonValue FlyingHeroStage() {
  auto json = FloorStage();
  json["charas"][0]["flying"] = 1;
  return json;
}

void AddChara(StageJsonValue& json, int x, int y, int flying = 0) {
  json["charas"].push_back({{"x", x}, {"y", y}, {"picture", 1}, {"side", 1}, {"force", 0}, {"flying", flying}});
}

// ---- 直線移動 -------------------------------------------------------------

struct LinearCase {
  const char* name;
  int dir;
  int angle;
  bool flying;
  bool faceRight;
  double ux, uy;  // expected direction of travel (unit vector)
  int facing;     // expected facing afterwards: 0 left, 1 right
};

class LinearMove : public ::testing::TestWithParam<LinearCase> {};

// 2 dots a tick for 30 ticks: 60 dots along the direction. Vertical parts
// count only for a flying character.
TEST_P(LinearMove, MovesSixtyDotsAlongItsDirection) {
  const LinearCase& k = GetParam();
  auto json = FloorStage();
  json["charas"][0]["flying"] = k.flying ? 1 : 0;
  json["charas"][0]["faceRight"] = k.faceRight ? 1 : 0;
  json["charas"][0]["fixedFacing"] = 0;
  CmdRig rig(json);
  rig.cmd.nUseTime = 5;
  rig.cmd.move->nDir = static_cast<std::int8_t>(k.dir);
  rig.cmd.move->nAngle = static_cast<std::int16_t>(k.angle);
  rig.cmd.move->bAngleRel = 0;
  rig.cmd.move->nSpeed = 20;
  rig.Start(MoveLinear, PrepareMoveSpeed);
  const cChara& c = *rig.chara;
  const double x0 = c.left, y0 = c.top;
  rig.f.Frames(40);
  EXPECT_EQ(rig.calls, 30);
  EXPECT_NEAR(c.left - x0, 60 * k.ux, 1e-9);
  // A walker's height keeps settling on the floor; a flier's is exact.
  if (k.flying) {
    EXPECT_NEAR(c.top - y0, 60 * k.uy, 1e-9);
  } else {
    EXPECT_LT(std::abs(c.top - y0), 1.0);
  }
  EXPECT_EQ(c.FacesRight() ? 1 : 0, k.facing);
}

constexpr double kD = std::numbers::sqrt2 / 2;
const double kCos30 = std::cos(std::numbers::pi / 6);

INSTANTIATE_TEST_SUITE_P(
    Directions, LinearMove,
    ::testing::Values(LinearCase{"Right", 3, 0, true, false, 1, 0, 1}, LinearCase{"Left", 2, 0, true, true, -1, 0, 0},
                      LinearCase{"FrontFacingLeft", 0, 0, true, false, -1, 0, 0},
                      LinearCase{"BackFacingLeft", 1, 0, true, false, 1, 0, 1},
                      LinearCase{"UpRight", 10, 0, true, false, kD, -kD, 1},
                      LinearCase{"FrontYFacingRight", 4, 0, true, true, 0, 1, 1},
                      LinearCase{"UpWalking", 6, 0, false, false, 0, 0, 0},
                      LinearCase{"LeftAngle90IsUp", 2, 90, true, false, 0, -1, 0},
                      LinearCase{"UpRightAngle30", 10, 30, true, false, -std::cos(165 * std::numbers::pi / 180),
                                 -std::sin(165 * std::numbers::pi / 180), 1},
                      LinearCase{"RightAngle30Walking", 3, 30, false, false, kCos30, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// "速度と距離を指定": the use time becomes distance / speed, truncated. 4 hbl
// (64 dots) at 25 tenths of a dot a frame: 2.5 dots a tick at level 1 (25
// ticks, 62.5 dots), 0.25 at level 10 (256 ticks, 64 dots).
TEST(LinearMove, DistanceModeSetsTheUseTimeAtLevels1And10) {
  struct Case {
    int level, ticks;
    double dots;
  };
  for (Case k : {Case{1, 25, 62.5}, Case{10, 256, 64.0}}) {
    auto json = FlyingHeroStage();
    json["settings"]["hitLevel"] = k.level;
    CmdRig rig(json);
    rig.cmd.nUseTime = 1;
    rig.cmd.move->nDir = 3;
    rig.cmd.move->nSpeed = 25;
    rig.cmd.move->nSpeedMode = 2;
    rig.cmd.move->nDist = 4;
    rig.Start(MoveLinear, PrepareMoveSpeed);
    EXPECT_EQ(rig.run.nUseTicks, k.ticks) << "level " << k.level;
    const double x0 = rig.chara->left;
    rig.f.Frames(40);
    EXPECT_EQ(rig.calls, k.ticks);
    EXPECT_EQ(rig.chara->left - x0, k.dots) << "level " << k.level;
  }
}

// The modes that would divide by zero: speed 0 in the distance mode ends at
// once; the time mode with a use time of 0 covers the distance in its one tick.
TEST(LinearMove, DivisionsByZeroGiveAnEndOrOneTick) {
  CmdRig still(FlyingHeroStage());
  still.cmd.move->nSpeed = 0;
  still.cmd.move->nSpeedMode = 2;
  still.cmd.move->nDist = 4;
  still.cmd.move->nDir = 3;
  still.Start(MoveLinear, PrepareMoveSpeed);
  EXPECT_EQ(still.run.nUseTicks, 0);

  CmdRig once(FlyingHeroStage());
  once.cmd.move->nSpeedMode = 1;
  once.cmd.move->nDist = 3;
  once.cmd.move->nDir = 2;
  once.Start(MoveLinear, PrepareMoveSpeed);
  const double x0 = once.chara->left;
  once.f.Frames(3);
  EXPECT_EQ(once.calls, 1);
  EXPECT_EQ(once.chara->left - x0, -6.0);  // 48 dots, held to the limit of 6 a tick
}

// To a point 3 blocks right and 1 up of the current position at 2 dots a
// tick, stopping on arrival: the axis stops once fewer than one tick is left.
TEST(LinearMove, ToATargetPointStopsOnArrival) {
  CmdRig rig(FlyingHeroStage());
  rig.cmd.nUseTime = 10;
  cEdMove& m = *rig.cmd.move;
  m.nMode = 1;
  m.nCoord = 1;
  m.nTargetXBl = 4;
  m.nTargetYBl = -3;  // (128, -96): 160 dots away, 80 ticks of 2 dots
  m.nSpeed = 20;
  m.bStopOnArrival = 1;
  rig.Start(MoveLinear, PrepareMoveSpeed);
  const double x0 = rig.chara->left, y0 = rig.chara->top;
  rig.f.Frames(70);
  EXPECT_EQ(rig.calls, 60);
  rig.run.nLeft = 100;  // keep it running past the arrival
  rig.done = false;
  rig.f.Frames(40);
  EXPECT_NEAR(rig.chara->left - x0, 128, 1e-9);
  EXPECT_NEAR(rig.chara->top - y0, -96, 1e-9);
}

// With a fixed facing a turn of the facing reverses a move by direction.
TEST(LinearMove, TurnsWithTheFacingWhileItIsFixed) {
  auto json = FlyingHeroStage();
  json["charas"][0]["fixedFacing"] = 1;
  json["charas"][0]["faceRight"] = 1;
  CmdRig rig(json);
  rig.cmd.nUseTime = 5;
  rig.cmd.move->nSpeed = 20;
  rig.Start(MoveLinear, PrepareMoveSpeed);
  const double x0 = rig.chara->left;
  rig.f.Frames(10);
  EXPECT_EQ(rig.chara->left - x0, 20.0);
  rig.chara->rec.bFaceRight = 0;
  rig.f.Frames(5);
  EXPECT_EQ(rig.chara->left - x0, 10.0);
}

// The hand-over: the facing follows the move unless it is fixed or kept;
// without bAnimate the character walks on every tick of the move.
TEST(LinearMove, FacingAndAnimationFollowTheRecord) {
  struct Case {
    int fixed, keep, animate;
    bool right;
    int anim;
  };
  for (Case k : {Case{0, 0, 0, true, kAnimMove}, Case{1, 0, 0, false, kAnimMove}, Case{0, 1, 0, false, kAnimMove},
                 Case{0, 0, 1, true, kAnimStand}}) {
    auto json = FloorStage();
    json["charas"][0]["fixedFacing"] = k.fixed;
    CmdRig rig(json);
    rig.cmd.nUseTime = 5;
    rig.cmd.move->nDir = 3;
    rig.cmd.move->bKeepFacing = static_cast<std::int8_t>(k.keep);
    rig.cmd.move->bAnimate = static_cast<std::int8_t>(k.animate);
    rig.Start(MoveLinear, PrepareMoveSpeed);
    for (int frame = 0; frame < 20; ++frame) {
      rig.f.Frames(1);
      ASSERT_EQ(rig.chara->nBasicAnim, k.anim) << k.fixed << k.keep << k.animate << " frame " << frame;
    }
    EXPECT_EQ(rig.chara->FacesRight(), k.right) << k.fixed << k.keep << k.animate;
    rig.f.Frames(20);
    EXPECT_EQ(rig.chara->nBasicAnim, kAnimStand);
  }
}

// Inertia: pushes add to the inertia, held at the maximum speed.
TEST(LinearMove, InertiaIsHeldAtTheMaximumSpeed) {
  CmdRig rig(FlyingHeroStage());
  rig.cmd.nUseTime = 5;
  cEdMove& m = *rig.cmd.move;
  m.nDir = 3;
  m.nSpeed = 5;  // 0.5 a tick
  m.bInertia = 1;
  m.nMaxSpeed = 15;  // 1.5 a tick
  rig.Start(MoveLinear, PrepareMoveSpeed);
  const double x0 = rig.chara->left;
  rig.f.Frames(5);
  // Inertia 0.5, 1.0, 1.5, 1.5, 1.5 (the ease of stopping is 0 here).
  EXPECT_EQ(rig.chara->inertiaX, 1.5);
  EXPECT_EQ(rig.chara->left - x0, 6.0);
}

// ---- 地上折り返し移動 ------------------------------------------------------

// The hero (body 16 wide, left at 392) patrols right at 2 dots a tick. A
// wall at block column 6 (x 512): on tick 53 its front edge stands at 511,
// the cell ahead is solid, it turns, and the block test pushes it back to
// 496. A ledge where the floor ends at x 512: it turns on the same tick but
// stays at 498, overhanging by 2 dots. Then it walks back at 2 dots a tick.
TEST(GroundTurnMove, TurnsBackAtAWallAndAtALedge) {
  struct Case {
    bool wall;
    double turnedAt;
  };
  for (Case k : {Case{true, 496}, Case{false, 498}}) {
    auto json = StageWithFloor(30, 15, -1, 2, 9);
    json["settings"]["hitLevel"] = 1;
    for (int x = 0; x < (k.wall ? 30 : 6); ++x)
      json["blocks"].push_back({{"x", x}, {"y", 10}, {"picture", 1}, {"hitKind", 1}});
    if (k.wall)
      for (int y = 0; y < 10; ++y) json["blocks"].push_back({{"x", 6}, {"y", y}, {"picture", 1}, {"hitKind", 1}});
    json["charas"][0]["faceRight"] = 1;
    CmdRig rig(json);
    rig.cmd.nUseTime = 100;
    rig.cmd.move->nSpeed = 20;
    rig.Start(MoveGroundTurn, PrepareMoveSpeed);
    const cChara& c = *rig.chara;
    ASSERT_EQ(c.left, 392);
    rig.f.Frames(52);
    EXPECT_EQ(c.right, 511);
    EXPECT_TRUE(c.FacesRight());
    rig.f.Frames(1);
    EXPECT_EQ(c.left, k.turnedAt) << (k.wall ? "wall" : "ledge");
    EXPECT_FALSE(c.FacesRight());
    rig.f.Frames(10);
    EXPECT_EQ(c.left, k.turnedAt - 20);
    EXPECT_FALSE(c.bFalling);
  }
}

// ---- 円移動 -----------------------------------------------------------------

// A flying hero on a circle of 2 hbl at 10 degrees a tick: after 360 degrees
// it is back where it started; halfway it is a diameter away.
TEST(CircleMove, ReturnsToItsStartAfterAFullTurn) {
  CmdRig rig(FlyingHeroStage());
  rig.cmd.nUseTime = 6;  // 36 ticks
  cEdMove& m = *rig.cmd.move;
  m.nHoming = 2;
  m.nAngle = 0;
  m.nDist = 360;
  rig.Start(MoveCircle, PrepareCircle);
  const double x0 = rig.chara->left, y0 = rig.chara->top;
  rig.f.Frames(18);
  EXPECT_EQ(rig.run.move.omega, 10.0);
  EXPECT_GT(std::hypot(rig.chara->left - x0, rig.chara->top - y0), 60.0);
  rig.f.Frames(18);
  EXPECT_EQ(rig.calls, 36);
  EXPECT_NEAR(rig.chara->left, x0, 1e-9);
  EXPECT_NEAR(rig.chara->top, y0, 1e-9);
}

// A radius above 20 hbl is taken as 20; a radius of 0 stays put; the speed
// mode with a speed of 0 ends at once.
TEST(CircleMove, RadiusIsHeldWithinTwentyHalfBlocks) {
  struct Case {
    int radius, speedMode, speed;
    double radiusDots;
    int useTicks;
  };
  for (Case k : {Case{30, 0, 0, 320, 36}, Case{20, 0, 0, 320, 36}, Case{0, 0, 0, 0, 36}, Case{2, 1, 0, 32, 0},
                 Case{2, 1, 100, 32, 36}}) {
    CmdRig rig(FlyingHeroStage());
    rig.cmd.nUseTime = 6;
    rig.cmd.move->nHoming = static_cast<std::int16_t>(k.radius);
    rig.cmd.move->nDist = 360;
    rig.cmd.move->nSpeedMode = static_cast<std::int8_t>(k.speedMode);
    rig.cmd.move->nSpeed = static_cast<std::int16_t>(k.speed);
    rig.Start(MoveCircle, PrepareCircle);
    EXPECT_EQ(rig.run.nUseTicks, k.useTicks);
    const double x0 = rig.chara->left;
    rig.f.Frames(9);
    EXPECT_EQ(rig.run.move.radius, k.radiusDots);
    if (k.radiusDots == 0) {
      EXPECT_EQ(rig.chara->left, x0);
    }
  }
}

// ---- 突撃移動, 誘導移動 -------------------------------------------------------

// A character 6 blocks right of the hero charges it at 2 dots a tick in the
// direction it had at the start and reaches its centre on the tick the
// distance gives. Same force: they do not touch.
TEST(ChargeMove, ReachesTheHero) {
  for (int flying : {0, 1}) {
    auto json = FlyingHeroStage();
    AddChara(json, 8, 9, flying);
    CmdRig rig(json);
    rig.cmd.nUseTime = 100;
    rig.cmd.move->nSpeed = 20;
    rig.cmd.move->bAngleRel = 0;
    rig.Start(MoveCharge, PrepareMoveSpeed, 0);
    cChara& c = *rig.chara;
    const cChara& hero = *rig.f.play->Hero();
    rig.f.play->SetTarget(c, 0, hero.nId);
    // Centres level, so a flying charge goes straight left.
    if (flying) {
      c.top = hero.top + hero.Height() / 2 - c.Height() / 2;
      c.UpdateRects();
    }
    double dx = (c.left + c.Width() / 2) - (hero.left + hero.Width() / 2);
    ASSERT_EQ(std::fmod(dx, 2.0), 0.0);
    rig.f.Frames(static_cast<int>(dx / 2));
    EXPECT_EQ(c.left + c.Width() / 2, hero.left + hero.Width() / 2) << "flying " << flying;
    EXPECT_FALSE(c.FacesRight());
  }
}

// Without a target the charge waits; with an angle of 90 a charge to the left
// goes up (for a flying character).
TEST(ChargeMove, WaitsForATargetAndTurnsByItsAngle) {
  auto json = FlyingHeroStage();
  AddChara(json, 8, 5, 1);
  CmdRig rig(json);
  rig.cmd.nUseTime = 100;
  rig.cmd.move->nSpeed = 20;
  rig.cmd.move->nAngle = 90;
  rig.cmd.move->bAngleRel = 0;
  rig.Start(MoveCharge, PrepareMoveSpeed, 0);
  cChara& c = *rig.chara;
  rig.f.play->SetTarget(c, 0, kNoChara);  // set-up gives every character the hero
  const double x0 = c.left, y0 = c.top;
  rig.f.Frames(3);
  EXPECT_EQ(c.left, x0);
  EXPECT_EQ(c.top, y0);
  // Level with the hero: the charge points left, turned up.
  const cChara& hero = *rig.f.play->Hero();
  c.top = hero.top + hero.Height() / 2 - c.Height() / 2;
  c.UpdateRects();
  const double level = c.top;
  rig.f.play->SetTarget(c, 0, hero.nId);
  rig.f.Frames(5);
  EXPECT_NEAR(c.left, x0, 1e-9);
  EXPECT_NEAR(c.top, level - 10, 1e-9);
}

// Homing with lag 0 steers at the hero's current centre every tick: a flying
// character 3 blocks to the right and 2 above arrives and stays on it.
TEST(HomingMove, LagZeroSteersAtTheCurrentPosition) {
  auto json = FlyingHeroStage();
  AddChara(json, 5, 7, 1);
  CmdRig rig(json);
  rig.cmd.nUseTime = 100;
  rig.cmd.move->nSpeed = 20;
  rig.Start(MoveHoming, nullptr, 0);
  cChara& c = *rig.chara;
  const cChara& hero = *rig.f.play->Hero();
  rig.f.play->SetTarget(c, 0, hero.nId);
  // The first tick goes straight at the hero's centre.
  const double dx = (hero.left + hero.Width() / 2) - (c.left + c.Width() / 2);
  const double dy = (hero.top + hero.Height() / 2) - (c.top + c.Height() / 2);
  const double x0 = c.left, y0 = c.top, len = std::hypot(dx, dy);
  rig.f.Frames(1);
  EXPECT_NEAR(c.left - x0, 2 * dx / len, 1e-12);
  EXPECT_NEAR(c.top - y0, 2 * dy / len, 1e-12);
  rig.f.Frames(100);
  EXPECT_NEAR(c.left + c.Width() / 2, hero.left + hero.Width() / 2, 2.0);
  EXPECT_NEAR(c.top + c.Height() / 2, hero.top + hero.Height() / 2, 2.0);
}

// With a lag of 3 (3 ticks at level 1) it steers at the oldest recorded point
// every 3 ticks: the path holds the points not yet steered at.
TEST(HomingMove, LagFollowsThePathAndKeepsItShort) {
  auto json = FloorStage();
  AddChara(json, 5, 7, 1);
  CmdRig rig(json);
  rig.cmd.nUseTime = 100;
  rig.cmd.move->nSpeed = 20;
  rig.cmd.move->nHoming = 3;
  rig.Start(MoveHoming, nullptr, 0);
  rig.f.play->SetTarget(*rig.chara, 0, rig.f.play->Hero()->nId);
  rig.f.Frames(60);
  EXPECT_EQ(rig.run.move.nLag, 3);
  EXPECT_LE(rig.run.move.path.size(), 41u);
  EXPECT_GE(rig.run.move.path.size(), 39u);
}

// ---- 画面外回避移動 ---------------------------------------------------------

// A flying character near the view's right edge moves left when left is
// allowed, until it is no longer within 32 dots of the edge; one in the
// middle stays; right-only does not rescue it.
TEST(AvoidScreenMove, MovesBackIntoTheView) {
  struct Case {
    int x, dir;
    double moved;
  };
  for (Case k : {Case{19, 2, -2}, Case{10, 2, 0}, Case{19, 3, 0}}) {
    auto json = FloorStage();
    AddChara(json, k.x, 5, 1);
    CmdRig rig(json);
    rig.cmd.nUseTime = 100;
    rig.cmd.move->nSpeed = 20;
    rig.cmd.move->nDir = static_cast<std::int8_t>(k.dir);
    rig.Start(MoveAvoidScreen, PrepareMoveSpeed, 0);
    cChara& c = *rig.chara;
    const double x0 = c.left;
    rig.f.Frames(1);
    EXPECT_EQ(c.left - x0, k.moved) << k.x << " " << k.dir;
    rig.f.Frames(60);
    if (k.moved != 0) {
      EXPECT_LE(c.left - rig.f.play->camX.pos, 608);
    }
  }
}

// ---- 移動の無効化 -----------------------------------------------------------

// A hero in the air without a floor hangs where it is while it is stopped.
TEST(CancelMove, StopsEveryMovementAndGravity) {
  auto json = StageWithFloor(30, 15, -1, 2, 5);
  CmdRig rig(json);
  rig.cmd.nUseTime = 2;
  rig.Start(CancelMove);
  rig.chara->inertiaX = 3;
  const double x0 = rig.chara->left, y0 = rig.chara->top;
  rig.f.Frames(12);
  EXPECT_EQ(rig.chara->left, x0);
  EXPECT_EQ(rig.chara->top, y0);
  EXPECT_EQ(rig.chara->inertiaX, 0.0);
  rig.f.Frames(1);
  EXPECT_GT(rig.chara->top, y0);
}

// ---- 向き変更 ---------------------------------------------------------------

// Only with the facing fixed: the facing is set and the sound plays on the
// first tick and every tenth of a second.
TEST(ChangeDir, ActsOnlyWhileTheFacingIsFixed) {
  struct Case {
    int fixed, p0;
    bool right;
    std::size_t sounds;
  };
  // The other character stands right of the hero in slot 1.
  for (Case k : {Case{0, 1, false, 0}, Case{1, 1, true, 2}, Case{1, 0, false, 2}, Case{1, 2, true, 2},
                 Case{1, 3, false, 2}, Case{1, 4, false, 2}}) {
    auto json = FloorStage(2);
    json["charas"][0]["fixedFacing"] = k.fixed;
    AddChara(json, 6, 9);
    CmdRig rig(json);
    rig.cmd.nUseTime = 2;  // 24 ticks at level 2: sounds on ticks 0 and 12
    rig.cmd.nSound = 7;
    rig.cmd.aParams = {k.p0};
    rig.Start(ChangeDir);
    rig.f.play->SetTarget(*rig.chara, 0, rig.f.play->Charas()[0]->nId);
    rig.f.Frames(20);
    EXPECT_EQ(rig.chara->FacesRight(), k.right) << k.fixed << " " << k.p0;
    EXPECT_EQ(rig.f.services.sounds.size(), k.sounds) << k.fixed << " " << k.p0;
  }
}

// ---- ジャンプ -------------------------------------------------------------

// A computer character jumps 4 half blocks: the use time becomes the air
// time; it rises with vy0 and gravity on the sub-steps the arithmetic gives
// and lands on the frame it gives, at levels 1 and 10.
TEST(JumpCmd, ApexAndLandingOnTheFramesTheArithmeticGives) {
  for (int level : {1, 10}) {
    auto json = FloorStage(level);
    AddChara(json, 6, 9);
    CmdRig rig(json);
    rig.cmd.aParams = {0, 0, 4, 0, 0};
    rig.cmd.nSound = 3;
    rig.Start(Jump, PrepareJump, 0);
    cChara& c = *rig.chara;
    const int n = level;
    const double g = 0.4 / (n * n);
    const double s0 = -(g + std::sqrt(g * (g + 8 * 64))) / 2;
    const int apexSteps = static_cast<int>(n - s0 / g);
    EXPECT_EQ(rig.run.nUseTicks, (apexSteps / n / 6 + 1) * 6 * n);

    // The physics of each sub-step: gravity, the speed limit, then the move;
    // landing pushes the body back onto the floor (top 20 x 32).
    double top = c.top, vy = s0, apexTop = top;
    int step = 0, apexStep = 0;
    for (;;) {
      ++step;
      vy = std::clamp(vy + g, -6.0, 6.0);
      top += vy;
      if (top < apexTop) {
        apexTop = top;
        apexStep = step;
      }
      if (top + c.Height() - 1 >= BlockDots(10)) {
        top -= static_cast<long long>(top + c.Height() - 1) % 32 + 1;
        break;
      }
    }
    const int landFrame = (step - 1) / n + 1;
    rig.f.Frames(landFrame - 1);
    EXPECT_EQ(rig.run.move.jump.s0, s0);
    EXPECT_EQ(rig.f.First(c.nId, kTrigBlockBottom), nullptr) << "level " << level;
    rig.f.Frames(1);
    const playtest::Fired* landed = rig.f.First(c.nId, kTrigBlockBottom);
    ASSERT_NE(landed, nullptr) << "level " << level;
    EXPECT_EQ(landed->subStep, step);
    EXPECT_EQ(landed->top, top);
    // The tops seen at the start of each tick: the highest is the apex.
    ASSERT_GT(rig.tops.size(), static_cast<std::size_t>(apexStep + 1));
    auto highest = std::min_element(rig.tops.begin(), rig.tops.end());
    EXPECT_EQ(*highest, apexTop);
    EXPECT_EQ(highest - rig.tops.begin(), apexStep) << "level " << level;
    EXPECT_EQ(rig.f.services.sounds, std::vector<int>{3});
    rig.f.Frames(30);
    EXPECT_TRUE(rig.done) << "level " << level;
  }
}

// ---- ワープ -----------------------------------------------------------------

// 2 half blocks to the right into free space moves 32 dots; into a wall, or
// out of the map, the character stays where it was.
TEST(WarpCmd, IntoAWallStaysPut) {
  struct Case {
    int wallX;
    int mode, coord;
    int xBl, yBl;
    double moved;
  };
  // Right by 2 hbl, free and into a wall; to map block (40, 9) outside the
  // map, (4, 9) free and in a wall; one block left of where it stands.
  for (Case k : {Case{-1, 0, 0, 0, 0, 32}, Case{3, 0, 0, 0, 0, 0}, Case{-1, 5, 1, 40, 9, 0}, Case{-1, 5, 1, 4, 9, 64},
                 Case{4, 5, 1, 4, 9, 0}, Case{-1, 5, 0, -1, 0, -32}}) {
    auto json = FlyingHeroStage();
    if (k.wallX >= 0) json["blocks"].push_back({{"x", k.wallX}, {"y", 9}, {"picture", 1}, {"hitKind", 1}});
    CmdRig rig(json);
    cEdMove& m = *rig.cmd.move;
    m.nMode = static_cast<std::int8_t>(k.mode);
    m.nCoord = static_cast<std::int8_t>(k.coord);
    m.nDir = 3;
    m.nDist = 2;
    m.nTargetXBl = static_cast<std::int16_t>(k.xBl);
    m.nTargetYBl = static_cast<std::int16_t>(k.yBl);
    rig.Start(Warp);
    const double x0 = rig.chara->left, y0 = rig.chara->top;
    rig.f.Frames(1);
    EXPECT_EQ(rig.chara->left - x0, k.moved) << k.wallX << " " << k.mode << " " << k.xBl;
    EXPECT_EQ(rig.chara->top, y0);
  }
}

}  // namespace
