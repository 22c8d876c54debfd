// Two rules of the hero's movement, on the play object at hit level 1 (one
// sub-step a frame): the speed-change block acting on the inertia, and the
// saved position that the first death after a change of the flying state may
// put the hero back to.
#include <gtest/gtest.h>

#include "stage/PlayFixture.hpp"

namespace {

using playtest::PlayFixture;
using playtest::StageWithFloor;

// The hero stands on speed-change blocks of X % with no deceleration (a
// gravity of 1 dot per sub-step lands it on them on every sub-step); its last
// movement command went 0.5 dots per sub-step and handed over nothing.
// After two frames at rest (an inertia of 0 stays 0) the inertia is set.
// Each sub-step the inertia moves by (X / 100 - 1) x 0.5 away from zero (and
// stops at 0 rather than turning round), and the block multiplies the speed
// by X / 100.
TEST(PlayGrace, ASpeedChangeBlockMovesTheInertiaAwayFromZero) {
  struct Case {
    int percent;
    double inertia;
    double after[3];  // inertia after each of three frames
    double moved;     // dots moved in them
  };
  const Case cases[] = {
      {200, 1.0, {1.5, 2.0, 2.5}, 3.0 + 4.0 + 5.0},
      {200, -1.0, {-1.5, -2.0, -2.5}, -(3.0 + 4.0 + 5.0)},
      {50, 1.0, {0.75, 0.5, 0.25}, (0.75 + 0.5 + 0.25) / 2},
      {25, -0.5, {-0.125, 0.0, 0.0}, -0.125 / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percent << "% from " << c.inertia);
    auto json = StageWithFloor(30, 15, 10, 10, 9);
    json["settings"]["hitLevel"] = 1;
    json["settings"]["gravity"] = 1.0;
    for (auto& b : json["blocks"]) {
      b["standEffect"] = 3;
      b["standEffectX"] = c.percent;
    }
    json["charas"][0]["stopEase"] = 0;
    PlayFixture f(json);
    f.play->flows.RunTick = [](cPlay& p, cChara& h, bool) {
      if (h.bHero) p.RequestMove(h, {.cmdSpeed = 0.5});
      return false;
    };
    ASSERT_TRUE(f.play->SetStage(true, true));
    cChara& hero = *f.play->Hero();
    const double start = hero.left;
    f.Frames(2);
    EXPECT_EQ(hero.inertiaX, 0.0);
    EXPECT_EQ(hero.left, start);
    hero.inertiaX = c.inertia;
    for (double expected : c.after) {
      f.Frames(1);
      EXPECT_EQ(hero.inertiaX, expected);
    }
    EXPECT_EQ(hero.left - start, c.moved);
  }
}

// The hero walks 1 dot a sub-step from block 11 against the wall of block 12
// (its right edge reaches 704 on tick 9 and is held at 703); on tick 10 it starts flying in the mode that dies on blocks, which
// kills it on the wall. With its position saved and the restore armed, the
// first death puts it back instead, once; the next frame's death stands.
TEST(PlayGrace, TheFirstDeathOfTheFlyingGraceMayPutTheHeroBack) {
  struct Case {
    const char* name;
    bool save, arm;
    int deathFrame;
  };
  const Case cases[] = {
      {"saved and armed", true, true, 11},
      {"armed, nothing saved", false, true, 10},
      {"saved, not armed", true, false, 10},
  };
  constexpr int kChangeTick = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto json = StageWithFloor(20, 15, 10, 11, 9);
    json["settings"]["hitLevel"] = 1;
    for (int y = 0; y < 10; ++y) json["blocks"].push_back({{"x", 12}, {"y", y}, {"picture", 1}, {"hitKind", 1}});
    json["charas"][0]["fixedFacing"] = 0;
    PlayFixture f(json);
    int ticks = 0;
    f.play->flows.RunTick = [&](cPlay& p, cChara& h, bool) {
      if (!h.bHero) return false;
      if (++ticks == kChangeTick) p.SetFlying(h, 3, c.save, c.arm);
      p.RequestMove(h, {.vx = 1.0, .nFacing = 2});
      return false;
    };
    ASSERT_TRUE(f.play->SetStage(true, true));
    const cChara& hero = *f.play->Hero();
    f.Frames(kChangeTick - 1);
    ASSERT_EQ(hero.right, 703.0);
    const double left = hero.left;
    for (int frame = kChangeTick; frame < c.deathFrame; ++frame) {
      f.Frames(1);
      EXPECT_FALSE(hero.bDying) << frame;
      EXPECT_EQ(hero.left, left) << frame;
    }
    f.Frames(1);
    EXPECT_TRUE(hero.bDying);
    EXPECT_EQ(f.play->nHeroDeathCause, kDeadWall);
  }
}

}  // namespace
