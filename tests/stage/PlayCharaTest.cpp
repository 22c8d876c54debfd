// Characters in play: placing clones, presence and activation by view and
// group, the size factor, and the removal of a character and its links.
#include <gtest/gtest.h>

#include "PlayFixture.hpp"

using playtest::PlayFixture;
using playtest::StageWithFloor;

namespace {

// Clone count 2 with an extra offset of 32 dots gives three characters 32
// dots apart; facing right with the X mirror switch set they line up to the
// left instead.
TEST(PlayCharas, ClonesLineUpByTheirExtraOffset) {
  for (int faceRight : {0, 1}) {
    auto json = StageWithFloor(20, 15, 10, 2, 9);
    json["charas"].push_back({{"x", 10}, {"y", 9}, {"picture", 2}, {"side", 1}, {"clones", 2}, {"offXClone", 32},
                              {"faceRight", faceRight}, {"mirrorOffX", 1}});
    PlayFixture f(json);
    ASSERT_TRUE(f.play->SetStage(true, true));
    ASSERT_EQ(f.play->Charas().size(), 3u);
    const double first = 20 * 32 + 8;
    const double step = faceRight ? -32 : 32;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(f.play->Charas()[i]->nClone, i);
      EXPECT_EQ(f.play->Charas()[i]->left, first + i * step) << "face right " << faceRight;
    }
  }
}

// Characters far right of the first screen: one tested on both axes is not
// active; one whose view test is 3 is; one out of view is woken by a member
// of its activation group that is in view.
TEST(PlayCharas, ActivationByViewTestAndGroup) {
  auto json = StageWithFloor(60, 15, 10, 2, 9);
  auto add = [&](int x, int viewTest, int groupOn, int group) {
    json["charas"].push_back({{"x", x}, {"y", 9}, {"picture", 2}, {"side", 1}, {"viewTest", viewTest},
                              {"groupOn", groupOn}, {"group", group}});
  };
  add(40, 0, 0, 0);  // out of view
  add(41, 3, 0, 0);  // always in view
  add(42, 0, 1, 7);  // out of view, group 7
  add(5, 0, 1, 7);   // in view, group 7
  add(43, 1, 1, 8);  // out of view horizontally, group 8 (no member in view)
  PlayFixture f(json);
  ASSERT_TRUE(f.play->SetStage(true, true));
  const auto& c = f.play->Charas();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_FALSE(c[0]->bActive);
  EXPECT_TRUE(c[1]->bActive);
  EXPECT_TRUE(c[2]->bActive);
  EXPECT_TRUE(c[3]->bActive);
  EXPECT_FALSE(c[4]->bActive);
  EXPECT_TRUE(f.play->activationMarks[7]);
  EXPECT_FALSE(f.play->activationMarks[8]);
  // An inactive character keeps its place.
  double left = c[0]->left;
  f.Frames(5);
  EXPECT_EQ(c[0]->left, left);
}

// Size 1 to 2 of a body 16 x 30 at offset (8, 2) in its cell: left -8, top
// -30, so the bottom of the drawn cell stays where it was.
TEST(PlayCharas, SizeFactorKeepsTheCentreAndTheCellBottom) {
  auto json = StageWithFloor(20, 15, 10, 2, 9);
  json["charas"].push_back({{"x", 10}, {"y", 9}, {"picture", 2}, {"side", 1}});
  PlayFixture f(json);
  ASSERT_TRUE(f.play->SetStage(true, true));
  cChara& c = *f.play->Charas()[0];
  double left = c.left, top = c.top, cellBottom = c.top - c.bodyShape.dy + c.nDrawSize;
  f.play->ChangeSize(c, 2);
  EXPECT_EQ(c.left, left - 8);
  EXPECT_EQ(c.top, top - 30);
  EXPECT_EQ(c.Width(), 32);
  EXPECT_EQ(c.Height(), 60);
  EXPECT_EQ(c.top - c.bodyShape.dy + c.nDrawSize, cellBottom);
}

// A removed character leaves every target slot and summoner link that held it.
TEST(PlayCharas, RemovalEmptiesTheLinksToTheCharacter) {
  auto json = StageWithFloor(20, 15, 10, 2, 9);
  json["charas"].push_back({{"x", 10}, {"y", 9}, {"picture", 2}, {"side", 1}});
  json["charas"].push_back({{"x", 12}, {"y", 9}, {"picture", 2}, {"side", 1}});
  PlayFixture f(json);
  ASSERT_TRUE(f.play->SetStage(true, true));
  cChara& a = *f.play->Charas()[0];
  cChara& b = *f.play->Charas()[1];
  cChara& hero = *f.play->Hero();
  EXPECT_EQ(a.targets[0], hero.nId);
  f.play->SetTarget(hero, 2, b.nId);
  f.play->SetTarget(a, 3, b.nId);
  a.nSummoner = b.nId;
  int bId = b.nId;
  f.play->Remove(b);
  EXPECT_EQ(hero.targets[2], kNoChara);
  EXPECT_EQ(a.targets[3], kNoChara);
  EXPECT_EQ(a.nSummoner, kNoChara);
  f.Frames(1);
  EXPECT_EQ(f.play->Charas().size(), 1u);
  EXPECT_EQ(f.play->FindChara(bId), nullptr);
}

}  // namespace
