// Where the formations of the shot command put their shots and how fast
// they send them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "stage/flows/ShotFormation.hpp"

namespace {

// A shooter whose drawn cell is 32 dots square at (100, 200), shots of 16.
FormationInput Shooter(int formation, int dir, int n, int p1) {
  FormationInput in;
  in.nFormation = formation;
  in.L = 100, in.T = 200, in.W = 32, in.H = 32;
  in.w = in.h = 16;
  in.dir = dir;
  in.n = n;
  in.p1 = p1;
  in.speed = 2.0;
  return in;
}

// The velocity of speed 2 turned to theta degrees (0 left, 90 up).
FormationShot At(double x, double y, double theta) {
  const double r = theta * std::numbers::pi / 180.0;
  return {x, y, -2.0 * std::cos(r), -2.0 * std::sin(r)};
}

TEST(ShotFormation, EachFormationPlacesAndSpeedsItsShots) {
  struct Case {
    std::string name;
    FormationInput in;
    std::vector<FormationShot> expected;
  };
  auto thunder = Shooter(3, 7, 1, 0);
  thunder.p2 = 2, thunder.p3 = 2;
  thunder.ref = std::array<int, 4>{300, 200, 32, 32};
  auto ring = Shooter(5, 2, 4, 2);
  ring.ref = std::array<int, 4>{100, 200, 32, 32};
  // Three shots a line, 16 dots apart, or touching with the play option
  // that takes the gaps out of the lines.
  auto line = Shooter(3, 7, 3, 1);
  line.ref = std::array<int, 4>{300, 200, 32, 32};
  auto gapless = line;
  gapless.bLinesWithoutGaps = true;
  auto offset = Shooter(1, 3, 1, 0);
  offset.offX = -5, offset.offY = 7;
  const Case cases[] = {
      // A row of three to the left, the middle one on the shooter's centre
      // line.
      {"row A", Shooter(0, 2, 3, 1), {{85, 176, -2, 0}, {85, 208, -2, 0}, {85, 240, -2, 0}}},
      // A stack of three to the right, upwards from the shooter's bottom.
      {"stack B", Shooter(1, 3, 3, 1), {{132, 216, 2, 0}, {132, 184, 2, 0}, {132, 152, 2, 0}}},
      {"row A downwards", Shooter(0, 7, 2, 0), {{100, 232, 0, 2}, {116, 232, 0, 2}}},
      {"fan of three", Shooter(2, 2, 3, 30), {At(85, 208, -30), At(85, 208, 0), At(85, 208, 30)}},
      {"fan of two", Shooter(2, 2, 2, 30), {At(85, 208, -15), At(85, 208, 15)}},
      {"burst", Shooter(4, 2, 4, 0), {At(108, 208, 0), At(108, 208, 90), At(108, 208, 180), At(108, 208, 270)}},
      // Four on a circle of 32 dots around the reference, each flying to it;
      // an offset is rounded by adding a half and cutting towards zero, so
      // -32 becomes -31.
      {"ring", ring, {At(140, 208, 0), At(108, 240, 90), At(77, 208, 180), At(108, 177, 270)}},
      // Two lines 32 dots apart, 16 either side of the reference's centre
      // line, entering at the top of the screen.
      {"thunder", thunder, {{292, 0, 0, 2}, {324, 0, 0, 2}}},
      {"offsets", offset, {{127, 223, 2, 0}}},
      {"thunder line", line, {{308, 0, 0, 2}, {308, -32, 0, 2}, {308, -64, 0, 2}}},
      {"thunder line without gaps", gapless, {{308, 0, 0, 2}, {308, -16, 0, 2}, {308, -32, 0, 2}}},
  };
  for (const Case& c : cases) {
    const auto got = FormationShots(c.in);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, c.expected[i].x) << c.name << i;
      EXPECT_EQ(got[i].y, c.expected[i].y) << c.name << i;
      EXPECT_NEAR(got[i].vx, c.expected[i].vx, 1e-9) << c.name << i;
      EXPECT_NEAR(got[i].vy, c.expected[i].vy, 1e-9) << c.name << i;
    }
  }
}

TEST(ShotFormation, NothingIsFiredWithoutShotsOrWithoutItsReference) {
  EXPECT_TRUE(FormationShots(Shooter(4, 2, 0, 0)).empty());  // no count: no division by it
  EXPECT_TRUE(FormationShots(Shooter(3, 7, 1, 0)).empty());
  EXPECT_TRUE(FormationShots(Shooter(5, 2, 4, 2)).empty());
}

TEST(ShotFormation, AnAimWithoutATargetGoesStraightAhead) {
  EXPECT_EQ(AimAngle(0, 0, std::nullopt, true), 180.0);
  EXPECT_EQ(AimAngle(0, 0, std::nullopt, false), 0.0);
  EXPECT_EQ(AimAngle(0, 0, std::pair{0.0, -10.0}, false), 90.0);  // straight up
  EXPECT_EQ(AimAngle(0, 0, std::pair{10.0, 0.0}, false), 180.0);  // to the right
  auto aimed = Shooter(0, 2, 1, 0);
  aimed.bAimed = true;
  aimed.aim = std::pair{93.0, 100.0};  // straight above the first shot's centre
  const auto got = FormationShots(aimed);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].vx, 0.0, 1e-9);
  EXPECT_NEAR(got[0].vy, -2.0, 1e-9);
}

}  // namespace

// The view scrolls right 1 dot a sub-step and the target above the shot
// moves with it: relative to the view the shot must fly straight up at 2
// dots a frame, so on the stage it flies up and right, (1, -2): at the
// rounded angle of that course (117 degrees) and its length, root 5.
TEST(ShotFormation, AnAimAllowsForTheAutoScrollTheTargetMovesWith) {
  auto aimed = Shooter(0, 2, 1, 0);
  aimed.bAimed = true;
  aimed.aim = std::pair{93.0, 100.0};
  aimed.scrollX = 1.0;
  const auto got = FormationShots(aimed);
  ASSERT_EQ(got.size(), 1u);
  const double r = 117 * std::numbers::pi / 180.0, s = std::sqrt(5.0);
  EXPECT_EQ(got[0].x, 85);
  EXPECT_EQ(got[0].y, 208);
  EXPECT_NEAR(got[0].vx, -s * std::cos(r), 1e-12);
  EXPECT_NEAR(got[0].vy, -s * std::sin(r), 1e-12);
  // At two sub-steps a frame the same scroll step counts twice as much.
  aimed.nSubSteps = 2;
  const auto faster = FormationShots(aimed);
  ASSERT_EQ(faster.size(), 1u);
  EXPECT_NEAR(std::hypot(faster[0].vx, faster[0].vy), 2 * std::sqrt(2.0), 1e-12);
}
