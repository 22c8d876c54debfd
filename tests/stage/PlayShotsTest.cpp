// Items and swords in a play run frame by frame: pick-up kinds, a sword
// that follows its owner and hits a character once.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayFixture.hpp"

namespace {

using playtest::PlayFixture;
using playtest::StageWithFloor;

constexpr int kHero = 0;

TEST(PlayItems, EachPickUpKindAppliesAsOftenAsItSays) {
  struct Case {
    int kind;
    std::size_t applied;  // the item's sound, walking over it and back
    std::size_t left;     // items in play at the end
  };
  constexpr int kItemSound = 5;
  for (const Case c : {Case{0, 1, 0}, Case{1, 2, 1}, Case{2, 0, 1}}) {
    auto j = StageWithFloor(20, 15, 10, 2, 9);
    j["settings"]["hitLevel"] = 1;
    for (const char* k : {"heroItemBoxW", "heroItemBoxH", "itemBoxW", "itemBoxH"}) j["settings"][k] = 16;
    j["items"] = {{{"x", 5}, {"y", 9}, {"picture", 1}, {"pickup", c.kind}, {"sound", kItemSound}}};
    PlayFixture f(j);
    ASSERT_TRUE(f.play->SetStage(true, true));
    ASSERT_EQ(f.play->Items().size(), 1u);
    auto applied = [&] {
      return static_cast<std::size_t>(std::count(f.services.sounds.begin(), f.services.sounds.end(), kItemSound));
    };
    f.HeroWalks(2.0);
    f.Frames(80);
    // Standing on it for many frames applies it once.
    EXPECT_EQ(applied(), c.kind == 2 ? 0u : 1u) << c.kind;
    EXPECT_EQ(f.SubStepsOf(kHero, 8).empty(), c.kind == 2);
    f.HeroWalks(-2.0);
    f.Frames(80);
    EXPECT_EQ(applied(), c.applied) << c.kind;
    EXPECT_EQ(f.play->Items().size(), c.left) << c.kind;
  }
}

TEST(PlaySword, ASwordFollowsItsOwnerAndHitsACharacterOnce) {
  auto j = StageWithFloor(20, 15, 10, 2, 9);
  j["settings"]["hitLevel"] = 1;
  j["settings"]["charaShotBoxW"] = 32;
  j["settings"]["charaShotBoxH"] = 32;
  j["charas"].push_back({{"x", 4}, {"y", 9}, {"picture", 4}, {"side", 1}, {"force", 1}, {"maxHp", 100}});
  PlayFixture f(j);
  SwordType sword;
  SwordFrame frame;
  frame.nWidth = 24;
  frame.nHeight = 8;
  frame.nDuration = 10;  // one second
  sword.frames = {frame};
  f.db.swordTypes = {SwordType{}, sword};
  ASSERT_TRUE(f.play->SetStage(true, true));
  cChara& hero = *f.play->Hero();
  cEdShot rec;
  rec.nMoveKind = 1;
  rec.nPower = 5;
  hero.rec.bFaceRight = 1;
  ASSERT_TRUE(f.play->StartSword(hero, rec));
  f.HeroWalks(1.0);
  for (int frameNo = 1; frameNo <= 50; ++frameNo) {
    f.Frames(1);
    ASSERT_EQ(f.play->Shots().size(), 1u) << frameNo;
    const cShot& s = *f.play->Shots()[0];
    // One dot right of the hero's drawn cell, centred on it.
    const double cellLeft = hero.left - hero.bodyShape.dx, cellTop = hero.top - hero.bodyShape.dy;
    EXPECT_EQ(s.left, cellLeft + 32) << frameNo;
    EXPECT_EQ(s.top, static_cast<double>(cellTop + 16 - 4)) << frameNo;
    EXPECT_EQ(s.w, 24.0);
  }
  // Overlapping the character for many frames, it took the power once.
  EXPECT_EQ(f.play->Charas()[0]->hp, 95);
  f.Frames(15);
  EXPECT_TRUE(f.play->Shots().empty());  // its second ended
}

}  // namespace
