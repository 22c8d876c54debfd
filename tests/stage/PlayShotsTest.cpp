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

TEST(PlayItems, ABlocksItemAppliesToTheHeroStandingOnItOncePerCoolDown) {
  auto j = StageWithFloor(20, 15, 10, 2, 9);
  j["settings"]["hitLevel"] = 1;
  j["blocks"][2]["itemPaletteKind"] = 2;
  j["blocks"][2]["itemPaletteIndex"] = 1;
  j["itemPalette"] = {StageJsonValue::object(), {{"sound", 5}}};
  PlayFixture f(j);
  ASSERT_TRUE(f.play->SetStage(true, true));
  f.Frames(130);
  // Landing in the first frames, then every 60 sub-steps while it stands.
  EXPECT_EQ(std::count(f.services.sounds.begin(), f.services.sounds.end(), 5), 3);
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

// A shot laid over a character of force 1 standing at block (4, 9).
struct ShotOnChara {
  PlayFixture f;
  cChara* target = nullptr;
  explicit ShotOnChara(int invincible)
      : f([&] {
          auto j = StageWithFloor(20, 15, 10, 2, 9);
          j["settings"]["hitLevel"] = 1;
          j["settings"]["charaShotBoxW"] = 32;
          j["settings"]["charaShotBoxH"] = 32;
          j["settings"]["computerGuard"] = 30;
          j["charas"].push_back({{"x", 4},
                                 {"y", 9},
                                 {"picture", 4},
                                 {"side", 1},
                                 {"force", 1},
                                 {"maxHp", 10},
                                 {"invincible", invincible}});
          return j;
        }()) {
    EXPECT_TRUE(f.play->SetStage(true, true));
    target = f.play->Charas()[0].get();
  }
  // Fires a still shot of that power on the character's box.
  void Hit(int power) {
    cEdShot rec;
    rec.nPower = power;
    rec.bPassBlocks = 1;
    ShotLaunch l;
    l.x = target->boxB.left;
    l.y = target->boxB.top;
    f.play->AddShot(*f.play->Hero(), rec, l);
    f.Frames(1);
  }
  std::size_t Triggers(int trigger) const { return f.SubStepsOf(target->nId, trigger).size(); }
};

TEST(PlayShots, InvincibilityAndGuardDecideWhatAShotDoes) {
  {
    ShotOnChara s(1);  // hit, triggers fire, no HP lost
    s.Hit(3);
    EXPECT_EQ(s.target->hp, 10);
    EXPECT_EQ(s.Triggers(7), 1u);
  }
  {
    ShotOnChara s(2);  // the shot passes through without a trigger
    s.Hit(3);
    EXPECT_EQ(s.target->hp, 10);
    EXPECT_EQ(s.Triggers(7), 0u);
    EXPECT_EQ(s.f.play->Shots().size(), 1u);
  }
  {
    ShotOnChara s(0);
    s.Hit(3);
    EXPECT_EQ(s.target->hp, 7);
    EXPECT_GT(s.target->nGuard, 0);  // a shot with power starts the guard...
    s.Hit(3);
    EXPECT_EQ(s.target->hp, 7);  // ...which the next one respects
    EXPECT_EQ(s.Triggers(7), 1u);
    const std::size_t sevens = std::count(s.f.services.sounds.begin(), s.f.services.sounds.end(), 7);
    s.Hit(0);  // a shot with nothing to give ignores the guard
    EXPECT_EQ(s.Triggers(7), 2u);
    EXPECT_EQ(std::count(s.f.services.sounds.begin(), s.f.services.sounds.end(), 7), sevens + 1);
    EXPECT_EQ(s.target->hp, 7);
  }
}

// The view scrolls right a dot a frame. A shot of 3 dots a frame aimed at
// a hero straight left of it that moves with the scroll flies at 3 dots a
// frame relative to the view: 2 on the stage. A hero that does not move with
// the scroll, or a shot that does itself, takes the plain aim.
TEST(PlayShots, AnAimAtATargetMovingWithTheAutoScrollAllowsForIt) {
  struct Case {
    int heroSync, shotSync;
    double velX;
  };
  for (const Case c : {Case{1, 0, -2.0}, Case{0, 0, -3.0}, Case{1, 1, -3.0}}) {
    auto j = StageWithFloor(40, 15, 10, 2, 8);
    j["settings"]["hitLevel"] = 1;
    j["settings"]["autoScrollX"] = 1;
    j["settings"]["autoScrollSpeedX"] = 10;
    j["charas"][0]["flying"] = 1;
    j["charas"][0]["scrollSync"] = c.heroSync;
    PlayFixture f(j);
    ASSERT_TRUE(f.play->SetStage(true, true));
    const cChara& hero = *f.play->Hero();
    cEdShot rec;
    rec.nMoveKind = 1;
    rec.bScrollSync = static_cast<std::int8_t>(c.shotSync);
    ShotLaunch l;
    l.x = hero.left + 200;
    l.y = (hero.top + hero.bottom) / 2 - 8;
    l.vx = -3.0;
    const cShot* shot = f.play->AddShot(hero, rec, l);
    ASSERT_NE(shot, nullptr);
    f.Frames(1);
    EXPECT_EQ(shot->velX, c.velX) << c.heroSync << c.shotSync;
    EXPECT_EQ(shot->velY, 0.0) << c.heroSync << c.shotSync;
  }
}

}  // namespace
