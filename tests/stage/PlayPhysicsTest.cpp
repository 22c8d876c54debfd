// Movement against the block map, frame by frame: falling and landing at both
// ends of the hit levels, walls, head bumps and riding a block character.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PlayFixture.hpp"

using playtest::PlayFixture;
using playtest::StageWithFloor;

namespace {

// The hero's body is 16 x 24, standing on the bottom of its 32 x 32 cell;
// block (x, y) lies at world dots ((x + 10) x 32, (y + 10) x 32).
constexpr double kHeroHeight = 24;

struct DropCase {
  int hitLevel;
  int subSteps;
};

class HeroDrop : public ::testing::TestWithParam<DropCase> {};

constexpr double kFloorTop = 20 * 32;  // the floor on block row 10

// The hero at block (2, heroRow) over the floor, set up at the case's level.
std::unique_ptr<PlayFixture> HeroOverTheFloor(const DropCase& c, int heroRow) {
  auto json = StageWithFloor(20, 15, 10, 2, heroRow);
  json["settings"]["hitLevel"] = c.hitLevel;
  auto f = std::make_unique<PlayFixture>(json);
  EXPECT_TRUE(f->play->SetStage(true, true));
  return f;
}

// The hero's fall as the arithmetic gives it: per sub-step, gravity
// g = 0.4 / n^2 (the speed held at 6 dots per sub-step at level 1..10), and a
// bottom edge that reaches the floor's cell lands: pushed back up by
// (bottom mod 32) + 1 with its fraction kept, the speed 0.
struct Fall {
  double g, limit, top, vy = 0;
  Fall(const DropCase& c, double startTop)
      : g(0.4 / (c.subSteps * c.subSteps)), limit(c.hitLevel >= 11 ? 60.0 / c.subSteps : 6.0), top(startTop) {}
  // One sub-step; true when it landed.
  bool Step() {
    vy = std::clamp(vy + g, -limit, limit);
    top += vy;
    double bottom = top + kHeroHeight - 1;
    if (bottom < kFloorTop) return false;
    top -= static_cast<long long>(bottom) % 32 + 1;
    vy = 0;
    return true;
  }
};

// A hero whose feet are five blocks above the floor lands on the first
// sub-step whose bottom edge reaches the floor's cell.
TEST_P(HeroDrop, LandsOnTheSubStepAndHeightTheArithmeticGives) {
  const DropCase& c = GetParam();
  auto f = HeroOverTheFloor(c, 4);
  const cChara& hero = *f->play->Hero();
  ASSERT_EQ(hero.top, 14 * 32 + 8);
  ASSERT_EQ(hero.bottom + 1 + 5 * 32, kFloorTop);

  Fall fall(c, hero.top);
  int subStep = 1;
  while (!fall.Step()) ++subStep;
  int landingFrame = (subStep - 1) / c.subSteps + 1;
  f->Frames(landingFrame - 1);
  EXPECT_EQ(f->First(hero.nId, kTrigBlockBottom), nullptr) << "landed a frame early";
  f->Frames(1);
  const playtest::Fired* landed = f->First(hero.nId, kTrigBlockBottom);
  ASSERT_NE(landed, nullptr);
  EXPECT_EQ(landed->subStep, subStep);
  EXPECT_EQ(landed->top, fall.top);
  EXPECT_LT(fall.top + kHeroHeight - 1, kFloorTop);
  EXPECT_GE(fall.top + kHeroHeight, kFloorTop - 1);
  EXPECT_FALSE(hero.bJumping);
  EXPECT_FALSE(hero.bDying);
}

// Standing is a landing repeated: gravity draws the hero below its dot by a
// fraction until its bottom edge reaches the floor's cell again, and the
// landing puts it back. Over ten seconds the whole dot of its bottom edge
// never moves, it never counts as falling, and every frame ends where the
// arithmetic puts it.
TEST_P(HeroDrop, AStandingHeroKeepsTheWholeDotOfItsBottomEdge) {
  const DropCase& c = GetParam();
  auto f = HeroOverTheFloor(c, 8);
  const cChara& hero = *f->play->Hero();
  ASSERT_EQ(hero.bottom + 1 + 32, kFloorTop);

  Fall fall(c, hero.top);
  int landings = 0;
  for (int frame = 1; frame <= 600; ++frame) {
    for (int s = 0; s < c.subSteps; ++s) landings += fall.Step() ? 1 : 0;
    f->Frames(1);
    ASSERT_EQ(hero.top, fall.top) << "frame " << frame;
    if (landings > 0) {
      ASSERT_EQ(static_cast<long long>(hero.bottom), kFloorTop - 1) << "frame " << frame;
      ASSERT_FALSE(hero.bFalling) << "frame " << frame;
    }
  }
  EXPECT_GT(landings, 20);
  EXPECT_EQ(static_cast<int>(f->SubStepsOf(hero.nId, kTrigBlockBottom).size()), landings);
}

INSTANTIATE_TEST_SUITE_P(HitLevels, HeroDrop, ::testing::Values(DropCase{1, 1}, DropCase{10, 10}, DropCase{13, 3}));

// Walking right at 0.5 dots per sub-step into a wall whose face is at x = 480:
// each sub-step that reaches the wall is pushed back by (right mod 32) + 1,
// so the hero ends every frame with its right edge at 479 and never enters.
TEST(PlayPhysics, WallStopsTheHero) {
  auto json = StageWithFloor(20, 15, 10, 2, 9);
  for (int y = 0; y < 10; ++y) json["blocks"].push_back({{"x", 5}, {"y", y}, {"picture", 1}, {"hitKind", 1}});
  json["charas"][0]["fixedFacing"] = 0;
  PlayFixture f(json);
  f.HeroWalks(0.5);
  ASSERT_TRUE(f.play->SetStage(true, true));
  const cChara& hero = *f.play->Hero();
  ASSERT_EQ(hero.right, 407);
  for (int frame = 1; frame <= 40; ++frame) {
    f.Frames(1);
    ASSERT_LT(hero.right, 480) << "frame " << frame;
  }
  EXPECT_EQ(hero.right, 479);
  EXPECT_EQ(hero.left, 464);
  EXPECT_TRUE(hero.contactRight);
  // 146 sub-steps of 0.5 dots bring the right edge from 407 to 480.
  EXPECT_EQ(f.First(hero.nId, kTrigBlockRight)->subStep, 146);
  EXPECT_TRUE(hero.FacesRight());
  EXPECT_FALSE(hero.bDying);
}

// At hit level 4 and gravity 0.5 every speed and position is a multiple of
// 1/32, so the bump is exact: thrown up at 3 dots per sub-step from top 616,
// the head enters the ceiling cell (bottom 511) on sub-step 46 at
// 616 - 3 x 46 + g x 46 x 47 / 2 = 511.78125 and is put back at 512.78125.
TEST(PlayPhysics, HeadBumpUnderACeiling) {
  auto json = StageWithFloor(20, 15, 10, 2, 9);
  json["settings"]["hitLevel"] = 4;
  json["settings"]["gravity"] = 0.5;
  for (int x = 0; x < 20; ++x) json["blocks"].push_back({{"x", x}, {"y", 5}, {"picture", 1}, {"hitKind", 1}});
  PlayFixture f(json);
  f.play->flows.RunTick = [](cPlay& p, cChara& c, bool) {
    if (c.bHero && p.nSubStepCount == 1) c.vy = -3.0;
    return false;
  };
  ASSERT_TRUE(f.play->SetStage(true, true));
  const cChara& hero = *f.play->Hero();
  ASSERT_EQ(hero.top, 616);
  f.Frames(11);
  EXPECT_EQ(f.First(hero.nId, kTrigBlockTop), nullptr);
  f.Frames(1);
  const playtest::Fired* bump = f.First(hero.nId, kTrigBlockTop);
  ASSERT_NE(bump, nullptr);
  EXPECT_EQ(bump->subStep, 46);
  EXPECT_EQ(bump->top, 512.78125);
  EXPECT_TRUE(hero.bHeadBump || hero.bInJump);
  // It falls back and stands on the floor again.
  f.Frames(60);
  EXPECT_LT(hero.bottom, 640);
  EXPECT_GE(hero.bottom, 639);
  EXPECT_FALSE(hero.bDying);
}

// A flying block character (a plank 32 x 16) starts moving right by 0.5 dots
// per sub-step once the hero has dropped onto it; the hero rides it and keeps
// its place on the plank exactly.
TEST(PlayPhysics, HeroRidesAMovingBlockCharacter) {
  auto json = StageWithFloor(40, 15, 10, 2, 7);
  json["settings"]["charaBodyFlyW"] = 32;
  json["settings"]["charaBodyFlyH"] = 16;
  json["charas"].push_back({{"x", 2}, {"y", 9}, {"picture", 2}, {"side", 1}, {"force", 1}, {"blockChara", 1},
                            {"flying", 1}, {"viewTest", 3}});
  PlayFixture f(json);
  f.play->flows.RunTick = [](cPlay& p, cChara& c, bool) {
    if (c.IsBlockChara() && p.Hero()->bRiding) p.RequestMove(c, {.vx = 0.5});
    return false;
  };
  ASSERT_TRUE(f.play->SetStage(true, true));
  const cChara& hero = *f.play->Hero();
  ASSERT_EQ(f.play->Charas().size(), 1u);
  const cChara& plank = *f.play->Charas()[0];
  ASSERT_EQ(plank.top, 624);
  ASSERT_EQ(plank.left, 384);
  f.Frames(20);
  ASSERT_TRUE(hero.bRiding);
  EXPECT_EQ(hero.nRideTarget, plank.nId);
  EXPECT_EQ(hero.bottom + 1, plank.top);
  f.Frames(40);
  EXPECT_GE(plank.left, 384 + 40 * 10 * 0.5);
  EXPECT_TRUE(hero.bRiding);
  EXPECT_EQ(hero.left - plank.left, 8);
  EXPECT_EQ(hero.bottom + 1, plank.top);
  EXPECT_FALSE(hero.bFalling);
  EXPECT_FALSE(f.SubStepsOf(plank.nId, kTrigRiddenByPlayer).empty());
}

// The hero's jump in mode 1: the key held for 3 ticks of rising, then let go,
// multiplies the rising speed by 0.3 once; holding on never jumps again in
// the air.
TEST(PlayPhysics, HeroJumpCutWhenTheKeyIsLetGo) {
  PlayFixture f(StageWithFloor(20, 15, 10, 2, 9));
  JumpRun run;
  double before = 0, after = 0;
  f.play->flows.RunTick = [&](cPlay& p, cChara& c, bool) {
    if (!c.bHero) return false;
    if (p.nSubStepCount == 1) run = p.MakeJumpRun(c, 4);
    JumpParams jp;
    jp.nMode = 1;
    jp.p2 = 4;
    jp.bKeyConds = true;
    jp.bKeyHeld = p.nSubStepCount <= 3;
    if (p.nSubStepCount == 4) before = c.vy;
    p.JumpTick(c, run, jp);
    if (p.nSubStepCount == 4) after = c.vy;
    return false;
  };
  ASSERT_TRUE(f.play->SetStage(true, true));
  f.Frames(1);
  const double g = 0.4 / 100.0;
  double v = run.s0;
  v += g;
  v += g;
  v += g;
  EXPECT_LT(run.s0, 0);
  EXPECT_EQ(run.s0, f.play->JumpSpeed(*f.play->Hero(), 64));
  EXPECT_EQ(before, v);
  EXPECT_EQ(after, v * 0.3);
  EXPECT_TRUE(f.play->Hero()->bInJump);
  EXPECT_TRUE(run.bJumped);
}

}  // namespace
