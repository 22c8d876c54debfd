// The play frame: set-up, sub-step mask, contacts and guard times, time
// limit and the hero's death, cameras, removal rules, and the sound
// behaviour where the stored values would divide by zero.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayFixture.hpp"
#include "stage/play/PlayDump.hpp"

using playtest::PlayFixture;
using playtest::StageWithFloor;

namespace {

TEST(PlaySetup, WritesItsProgressLinesInOrder) {
  PlayFixture f(StageWithFloor(20, 15, 10, 2, 9));
  ASSERT_TRUE(f.play->SetStage(true, true));
  std::vector<std::string> want = {"In SetStage bLoadStage = 1", "A", "B", "10", "11", "12", "C", "D",
                                   "Out SetStage"};
  EXPECT_EQ(f.services.lines, want);
}

struct MaskCase {
  int hitLevel, selection;
  std::vector<int> mask;
};

TEST(PlaySetup, SubStepMaskMarksTheSelectedSubSteps) {
  const MaskCase cases[] = {
      {10, 3, {1, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
      {10, 4, {1, 0, 1, 0, 0, 1, 0, 1, 0, 0}},
      {10, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {3, 2, {1, 1, 0}},  // step 1.5: 0 and 1 (1.5 truncated)
      {4, 3, {1, 1, 1, 0}},
      {2, 5, {1, 1}},  // more wanted than there are: every one, the last included
  };
  for (const MaskCase& c : cases) {
    auto json = StageWithFloor(20, 15, 10, 2, 9);
    json["settings"]["hitLevel"] = c.hitLevel;
    json["settings"]["subStepSelection"] = c.selection;
    PlayFixture f(json);
    ASSERT_TRUE(f.play->SetStage(true, true));
    EXPECT_EQ(f.play->subStepMask, c.mask) << "level " << c.hitLevel << " selection " << c.selection;
  }
}

// An enemy of body-attack power 3 stands on the hero. It hurts on sub-step 1,
// then the player-side repeat guard (#95 = 30 frames = 300 sub-steps at hit
// level 10) refuses it until sub-step 301, and so on until the hero dies.
TEST(PlayContacts, TouchingEnemyDamagesTheHeroAndTheGuardTimeProtectsIt) {
  auto json = StageWithFloor(20, 15, 10, 2, 9);
  json["settings"]["heroContactW"] = 16;
  json["settings"]["heroContactH"] = 24;
  json["settings"]["charaContactW"] = 16;
  json["settings"]["charaContactH"] = 30;
  json["charas"].push_back({{"x", 2}, {"y", 9}, {"picture", 2}, {"side", 1}, {"force", 1}, {"bodyPower", 3}});
  PlayFixture f(json);
  ASSERT_TRUE(f.play->SetStage(true, true));
  const cChara& hero = *f.play->Hero();
  ASSERT_EQ(hero.hp, 10);
  f.Frames(1);
  EXPECT_EQ(hero.hp, 7);
  f.Frames(29);
  EXPECT_EQ(hero.hp, 7);
  EXPECT_FALSE(hero.attackers.empty());
  f.Frames(1);
  EXPECT_EQ(hero.hp, 4);
  EXPECT_EQ(f.SubStepsOf(hero.nId, kTrigDamaged), (std::vector<int>{1, 301}));
  EXPECT_EQ(std::count(f.services.sounds.begin(), f.services.sounds.end(), 7), 2);
  f.Frames(60);
  EXPECT_EQ(f.SubStepsOf(hero.nId, kTrigDamaged), (std::vector<int>{1, 301, 601, 901}));
  EXPECT_EQ(hero.hp, 0);
  EXPECT_TRUE(hero.bDying);
  EXPECT_EQ(std::count(f.services.sounds.begin(), f.services.sounds.end(), 8), 1);
  // The enemy is only touched: the hero has no body attack.
  const cChara& enemy = *f.play->Charas()[0];
  EXPECT_EQ(enemy.hp, 10);
  EXPECT_FALSE(f.SubStepsOf(enemy.nId, kTrigContact).empty());
}

// A time limit of 3 counts down once every 60 frames: it reaches 0 on frame
// 180, and the hero dies on that frame; its death is over 61 frames later.
TEST(PlayFrame, TimeLimitRunsOutAndTheHeroDies) {
  auto json = StageWithFloor(20, 15, 10, 2, 9);
  json["settings"]["timeLimitOn"] = 1;
  json["settings"]["timeLimit"] = 3;
  PlayFixture f(json);
  ASSERT_TRUE(f.play->SetStage(true, true));
  EXPECT_EQ(f.play->nTimeLeft, 3);
  f.Frames(179);
  EXPECT_EQ(f.play->nTimeLeft, 1);
  EXPECT_FALSE(f.play->HeroDying());
  EXPECT_EQ(f.Frames(1), PlayOutcome::kPlaying);
  EXPECT_EQ(f.play->nTimeLeft, 0);
  EXPECT_TRUE(f.play->bTimeUp);
  EXPECT_TRUE(f.play->HeroDying());
  EXPECT_EQ(f.Frames(60), PlayOutcome::kPlaying);
  EXPECT_EQ(f.Frames(1), PlayOutcome::kHeroDeathOver);
  EXPECT_EQ(f.play->HeroDeathOver(), AfterDeath::kRetry);
  EXPECT_EQ(f.progress.lives, 2);
  // A retry builds the stage again with full time.
  ASSERT_TRUE(f.play->SetStage(true, false));
  EXPECT_EQ(f.play->nTimeLeft, 3);
  EXPECT_FALSE(f.play->HeroDying());
}

// A flow asks for the end of the stage: the results add the stage score to
// the total, and every 100 points passed give a life with sound 15 and a
// 30-frame wait for its icon.
TEST(PlayFrame, StageEndComputesResultsAndExtraLives) {
  PlayFixture f(StageWithFloor(20, 15, 10, 2, 9));
  f.sys.bExtraLifeByScore = 1;
  f.sys.nExtraLifeScore = 100;
  f.progress.nTotalScore = 90;
  f.play->flows.RunTick = [](cPlay& p, cChara& c, bool) {
    if (c.bHero && p.nFramesSinceSetup == 3) {
      p.AddScore(250);
      p.nEndRequest = 1;
    }
    return false;
  };
  ASSERT_TRUE(f.play->SetStage(true, true));
  // While the play waits, the extra-life icon rises above the hero.
  std::vector<std::vector<int>> popUps;  // kind, anchor, frames, stops of each window
  f.services.duringWait = [&] {
    for (const MsgWindow& m : f.play->messages) popUps.push_back({m.nKind, m.nAnchor, m.nLeft, m.bStops});
  };
  EXPECT_EQ(f.Frames(2), PlayOutcome::kPlaying);
  EXPECT_EQ(f.Frames(1), PlayOutcome::kStageClear);
  const int hero = f.play->Hero()->nId;
  EXPECT_EQ(popUps, (std::vector<std::vector<int>>(3, {kMsgIconPopUp, hero, kPopUpFrames, 1})));
  EXPECT_TRUE(f.play->messages.empty());
  EXPECT_EQ(f.progress.nTotalScore, 340);
  EXPECT_EQ(f.progress.lives, 6);
  EXPECT_EQ(f.services.sounds, (std::vector<int>{14, 15, 15, 15}));
  EXPECT_EQ(f.services.waits, (std::vector<int>{30, 30, 30}));
  EXPECT_EQ(f.play->results[0], 250);
  EXPECT_EQ(f.play->results[2], 3 * 100 / 60);
  EXPECT_EQ(f.play->results[3], 10);
}

TEST(PlayFrame, LastLifeGoneIsGameOverAndEndlessLivesStay) {
  PlayFixture f(StageWithFloor(20, 15, 10, 2, 9));
  ASSERT_TRUE(f.play->SetStage(true, true));
  f.progress.lives = 1;
  EXPECT_EQ(f.play->HeroDeathOver(), AfterDeath::kRetry);
  EXPECT_EQ(f.progress.lives, 0);
  EXPECT_EQ(f.play->HeroDeathOver(), AfterDeath::kGameOver);
  f.progress.lives = kEndlessLives;
  EXPECT_EQ(f.play->HeroDeathOver(), AfterDeath::kRetry);
  EXPECT_EQ(f.progress.lives, kEndlessLives);
}

// The hero walks right 5 dots a frame on a map 60 blocks wide whose scrolling
// stops after column 40: the camera keeps the hero centred (left - 312) and
// stays between 320 and 320 + 41 x 32 - 640.
TEST(PlayCameras, CameraFollowsTheHeroInsideItsLimits) {
  auto json = StageWithFloor(60, 15, 10, 2, 9);
  json["settings"]["scrollLimitRightOn"] = 1;
  json["settings"]["scrollLimitRight"] = 40;
  PlayFixture f(json);
  f.HeroWalks(0.5);
  ASSERT_TRUE(f.play->SetStage(true, true));
  const cChara& hero = *f.play->Hero();
  EXPECT_EQ(f.play->camX.dMin, 320);
  EXPECT_EQ(f.play->camX.dMax, 320 + 41 * 32);
  bool sawMiddle = false, sawEnd = false;
  for (int frame = 0; frame < 300; ++frame) {
    f.Frames(1);
    double want = std::clamp(hero.left - 312, 320.0, 320.0 + 41 * 32 - 640);
    ASSERT_EQ(f.play->camX.pos, want) << "frame " << frame;
    sawMiddle |= want > 320 && want < 320 + 41 * 32 - 640;
    sawEnd |= want == 320 + 41 * 32 - 640;
  }
  EXPECT_TRUE(sawMiddle);
  EXPECT_TRUE(sawEnd);
  // The vertical camera: a map 15 high fits below 480 + its limits.
  EXPECT_EQ(f.play->camY.pos, 25 * 32 - 480);
}

// An enemy walking left at 0.75 dots per sub-step leaves the view (right edge
// below 320) on sub-step 159 (frame 16, sub-step 9). The rule is applied on
// the first sub-step of frame 17 only: it still moves then, and is gone after.
TEST(PlayFrame, RemovalRulesApplyOnTheFirstSubStepOnly) {
  auto json = StageWithFloor(20, 15, 10, 2, 9);
  json["charas"].push_back({{"x", 3}, {"y", 9}, {"picture", 2}, {"side", 1}, {"force", 1}, {"viewTest", 3}});
  json["areas"] = StageJsonValue::array();
  json["areas"].push_back({{"left", 1}});
  for (int i = 0; i < 4; ++i) json["areas"].push_back(StageJsonValue::object());
  PlayFixture f(json);
  std::vector<int> ticks;
  f.play->flows.RunTick = [&ticks](cPlay& p, cChara& c, bool) {
    if (!c.bHero) {
      ticks.push_back(p.nSubStepCount);
      p.RequestMove(c, {.vx = -0.75, .nFacing = 1});
    }
    return false;
  };
  ASSERT_TRUE(f.play->SetStage(true, true));
  ASSERT_TRUE(f.play->removalRuleOn[0]);
  ASSERT_EQ(f.play->Charas().size(), 1u);
  const cChara& enemy = *f.play->Charas()[0];
  ASSERT_EQ(enemy.right, 439);
  f.Frames(16);
  ASSERT_EQ(f.play->Charas().size(), 1u);
  EXPECT_LT(enemy.right, 320);
  EXPECT_EQ(enemy.right, 439 - 160 * 0.75);
  f.Frames(1);
  EXPECT_TRUE(f.play->Charas().empty());
  EXPECT_EQ(ticks.back(), 161);
}

// Stored values that would divide by zero or take a root of a negative number.
TEST(PlayFaults, DamagedValuesGiveSoundBehaviour) {
  {
    auto json = StageWithFloor(20, 15, 10, 2, 9);
    json["settings"]["fps"] = 0;
    json["settings"]["hitLevel"] = 0;
    PlayFixture f(json);
    ASSERT_TRUE(f.play->SetStage(true, true));
    EXPECT_EQ(f.play->FrameRate(), 60);
    EXPECT_EQ(f.play->Settings().nSubSteps, 1);
  }
  {
    auto json = StageWithFloor(20, 15, 10, 2, 9);
    json["settings"]["gravity"] = 0.0;
    PlayFixture f(json);
    ASSERT_TRUE(f.play->SetStage(true, true));
    EXPECT_EQ(f.play->JumpSpeed(*f.play->Hero(), 64), 0.0);
    EXPECT_EQ(f.play->SubStepsToApex(0.0), 10);
    json["settings"]["gravity"] = -0.4;
    PlayFixture up(json);
    ASSERT_TRUE(up.play->SetStage(true, true));
    EXPECT_EQ(up.play->JumpSpeed(*up.play->Hero(), 16), 0.0);
  }
  {
    // Size factor 0 and maximum HP 0: boxes of factor 1, no gauge to scale.
    auto json = StageWithFloor(20, 15, 10, 2, 9);
    json["charas"][0]["size"] = 0;
    json["charas"][0]["maxHp"] = 0;
    PlayFixture f(json);
    ASSERT_TRUE(f.play->SetStage(true, true));
    cChara& hero = *f.play->Hero();
    EXPECT_EQ(hero.Width(), 16);
    EXPECT_EQ(hero.Height(), 24);
    EXPECT_TRUE(f.play->ChangeHp(hero, -1, false, true));
    EXPECT_EQ(hero.nGaugeBar, 0);
    f.Frames(3);
    EXPECT_TRUE(hero.bDying);
  }
}

// A jump block with X = 4 at gravity 0.4 and hit level 10: the hero leaves at
// -(g + sqrt(g (g + 8 x 64))) / 2 x (0.99 - 0.025 x 0.4), about -0.7032.
TEST(PlayPhysics, JumpSpeedOfAJumpBlock) {
  PlayFixture f(StageWithFloor(20, 15, 10, 2, 9));
  ASSERT_TRUE(f.play->SetStage(true, true));
  const double g = 0.004;
  double want = -(g + std::sqrt(g * (g + 8 * 64))) / 2 * (0.99 - 0.025 * 0.4);
  EXPECT_EQ(f.play->JumpSpeed(*f.play->Hero(), 64), want);
  EXPECT_NEAR(want, -0.7032, 1e-4);
}

// Damage, heals, impact and knock-back by the rules of the statuses.
TEST(PlayContacts, DamageHealAndImpactRules) {
  auto json = StageWithFloor(20, 15, 10, 2, 9);
  json["charas"].push_back({{"x", 5}, {"y", 9}, {"picture", 2}, {"side", 1}, {"force", 1}, {"maxHp", 30}});
  PlayFixture f(json);
  ASSERT_TRUE(f.play->SetStage(true, true));
  cChara& hero = *f.play->Hero();
  cChara& enemy = *f.play->Charas()[0];
  enemy.rec.nBodyPower = 10;
  hero.rec.nDefence = 15;
  f.play->BodyAttack(hero, enemy);
  EXPECT_EQ(hero.hp, 10);
  hero.hp = 3;
  enemy.rec.nBodyPower = -5;
  f.play->BodyAttack(hero, enemy);
  EXPECT_EQ(hero.hp, 8);  // a heal ignores defence
  hero.rec.nInvincible = 1;
  EXPECT_FALSE(f.play->ChangeHp(hero, -5, false, false));
  EXPECT_EQ(hero.hp, 8);
  EXPECT_FALSE(f.play->ChangeHp(hero, 5, false, false));
  EXPECT_EQ(hero.hp, 10);
  // Impact 8 against resistance 5 covers 3 half blocks while it decays by
  // 1/n per sub-step.
  enemy.rec.nImpactResist = 5;
  f.play->ApplyImpact(enemy, 8, 1.0, 0.0);
  double v = enemy.forcedVx, covered = 0;
  EXPECT_EQ(v, (std::sqrt(1 + 128.0 * 10 * 3) - 1) / 20);
  for (; v > 0; v -= 0.1) covered += v;
  EXPECT_NEAR(covered, 48, 0.1);
  EXPECT_TRUE(enemy.bKnockedBack);
  enemy.forcedVx = 0;
  enemy.bKnockedBack = false;
  f.play->ApplyImpact(enemy, 5, 1.0, 0.0);
  EXPECT_EQ(enemy.forcedVx, 0.0);
  EXPECT_FALSE(enemy.bKnockedBack);
  // Defeating a character worth -100 with a score of 50 leaves 0.
  f.play->nScore = 50;
  enemy.rec.nScore = -100;
  EXPECT_FALSE(f.play->Die(enemy));
  EXPECT_EQ(f.play->nScore, 0);
  EXPECT_TRUE(enemy.bRemoved);
}

TEST(PlayDump, HoldsTheHeroAndThePlayValues) {
  auto json = StageWithFloor(20, 15, 10, 2, 9);
  json["settings"]["subStepSelection"] = 3;
  PlayFixture f(json);
  ASSERT_TRUE(f.play->SetStage(true, true));
  f.play->stageVars[7] = 42;
  f.Frames(2);
  nlohmann::json d = PlayToJson(*f.play);
  EXPECT_EQ(d["subSteps"], 10);
  EXPECT_EQ(d["subStepMask"], nlohmann::json({1, 0, 0, 1, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(d["stageVariables"], nlohmann::json({{"7", 42}}));
  EXPECT_EQ(d["framesSinceSetup"], 2);
  const nlohmann::json& hero = d["characters"][0];
  EXPECT_EQ(hero["hero"], true);
  EXPECT_EQ(hero["body"][0], 392.0);
  EXPECT_EQ(hero["hp"], 10);
  EXPECT_EQ(hero["targets"][0], hero["id"]);
  EXPECT_EQ(d["cameraX"]["position"], 320.0);
}

}  // namespace
