// Effects and checks in play: a dying character shows its death effect frame
// by frame and leaves when it has run; a body attack shows the attacker's hit
// effect over the overlap of the two boxes; an HP check request.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayFixture.hpp"

using playtest::PlayFixture;
using playtest::StageWithFloor;

namespace {

// A character effect that changes its value from `from` to `to` in one tenth
// of a second: 2 per frame for 0 .. 12, so a run lasts 7 frames.
CharaEffect Burst(int from, int to) {
  CharaEffect e;
  e.nKind = 1;
  e.nParam[0] = 1;
  e.nParam[1] = from;
  e.nParam[2] = to;
  return e;
}

// The hero and one computer character beside it on the floor.
StageJsonValue TwoCharas() {
  auto json = StageWithFloor(20, 15, 10, 2, 9);
  json["charas"].push_back({{"x", 6}, {"y", 9}, {"picture", 2}, {"side", 1}, {"force", 1}});
  return json;
}

TEST(PlayEffects, ADyingCharacterShowsItsDeathEffectThenLeaves) {
  struct Case {
    int effect;  // death effect number
    int mode;    // run mode: 0 normal, 1 reversed, 2 there and back
    int frames;  // frames until it leaves
  };
  for (Case c : {Case{1, 0, 7}, Case{1, 1, 7}, Case{1, 2, 14}, Case{0, 0, 0}, Case{2, 0, 0}, Case{9, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "effect " << c.effect << " mode " << c.mode);
    auto json = TwoCharas();
    json["charas"][1]["deathEffect"] = c.effect;
    json["charas"][1]["deathEffectValue"] = c.mode;
    PlayFixture f(json);
    f.db.charaEffects = {CharaEffect{}, Burst(0, 12), CharaEffect{}};  // entry 2 is of kind 0: no effect
    ASSERT_TRUE(f.play->SetStage(true, true));
    cChara& enemy = *f.play->Charas()[0];
    const int id = enemy.nId;
    f.play->Die(enemy);
    EXPECT_TRUE(enemy.bDying);
    if (c.frames == 0) {
      EXPECT_TRUE(enemy.bRemoved);  // no effect: it leaves at once
      continue;
    }
    EXPECT_EQ(enemy.effect.nNumber, 1);
    EXPECT_EQ(enemy.effect.value, c.mode == 1 ? 12 : 0);
    f.Frames(1);
    EXPECT_EQ(enemy.effect.value, c.mode == 1 ? 10 : 2);
    f.Frames(c.frames - 2);
    ASSERT_EQ(f.play->Charas().size(), 1u);
    EXPECT_TRUE(enemy.bDying);
    EXPECT_FALSE(enemy.bRemoved);
    f.Frames(1);
    EXPECT_TRUE(f.play->Charas().empty());
    EXPECT_EQ(f.play->FindChara(id), nullptr);
  }
}

// The hero's death is over nFps + 1 frames after its death effect ended.
TEST(PlayEffects, TheHerosDeathIsOverAfterItsEffectAndOneSecond) {
  for (bool withEffect : {false, true}) {
    SCOPED_TRACE(withEffect ? "with a death effect" : "without");
    auto json = StageWithFloor(20, 15, 10, 2, 9);
    json["charas"][0]["deathEffect"] = withEffect ? 1 : 0;
    json["settings"]["fps"] = 30;
    PlayFixture f(json);
    f.db.charaEffects = {CharaEffect{}, Burst(0, 12)};
    ASSERT_TRUE(f.play->SetStage(true, true));
    f.play->Die(*f.play->Hero());
    const int frames = (withEffect ? 7 : 0) + 31;
    EXPECT_EQ(f.Frames(frames - 1), PlayOutcome::kPlaying);
    EXPECT_EQ(f.Frames(1), PlayOutcome::kHeroDeathOver);
  }
}

// The hero's body attack shows its hit effect: the 20 x 10 cell centred on
// the overlap of the two A boxes, moved by two draws of -4 .. 4 from the
// play's generator; its two frames of 6 game frames each run, then it ends.
TEST(PlayEffects, ABodyAttackShowsTheAttackersHitEffectOverTheOverlap) {
  for (bool sized : {false, true}) {
    SCOPED_TRACE(sized ? "sized, size factor 2" : "plain");
    auto json = StageWithFloor(20, 15, 10, 2, 9);
    json["settings"]["heroContactW"] = 16;
    json["settings"]["heroContactH"] = 24;
    json["settings"]["charaContactW"] = 16;
    json["settings"]["charaContactH"] = 30;
    json["charas"][0]["bodyPower"] = 1;
    json["charas"][0]["bodyHitEffect"] = 1;
    json["charas"][0]["size"] = sized ? 2 : 1;
    json["charas"][0]["y"] = sized ? 8 : 9;  // a hero twice the size stands a row higher
    json["charas"].push_back({{"x", 2}, {"y", 9}, {"picture", 2}, {"side", 1}, {"force", 1}});
    PlayFixture f(json);
    EffectEntry hit;
    hit.nCellWidth = 20;
    hit.nCellHeight = 10;
    hit.bSized = sized ? 1 : 0;
    hit.frames.resize(2);
    hit.frames[0].nDuration = hit.frames[1].nDuration = 1;
    f.db.effects = {EffectEntry{}, hit};
    f.play->nSeed = 12345;
    ASSERT_TRUE(f.play->SetStage(true, true));
    const cChara& hero = *f.play->Hero();
    const cChara& enemy = *f.play->Charas()[0];
    // The hit comes on the first sub-step the boxes touch.
    for (int i = 0; i < 60 && enemy.hp == 10; ++i) f.Frames(1);
    ASSERT_EQ(enemy.hp, 9);
    ASSERT_EQ(f.play->effects.size(), 1u);
    const EffectRun& run = f.play->effects[0];
    const int k = sized ? 2 : 1;
    EXPECT_EQ(run.w, 20 * k);
    EXPECT_EQ(run.h, 10 * k);
    EXPECT_EQ(run.bScaled, sized);
    auto whole = [](double v) { return static_cast<long long>(v); };
    long long l = whole(std::max(hero.boxA.left, enemy.boxA.left)), r = whole(std::min(hero.boxA.right, enemy.boxA.right));
    long long t = whole(std::max(hero.boxA.top, enemy.boxA.top)), b = whole(std::min(hero.boxA.bottom, enemy.boxA.bottom));
    PlayRandom random;
    random.Seed(12345);
    const int dx = random.Between(-4 * k, 4 * k), dy = random.Between(-4 * k, 4 * k);
    EXPECT_EQ(run.x, l + (r - l + 1) / 2 - 10 * k + dx);
    EXPECT_EQ(run.y, t + (b - t + 1) / 2 - 5 * k + dy);
    EXPECT_EQ(f.play->random.State(), random.State());
    f.Frames(5);
    ASSERT_EQ(f.play->effects.size(), 1u);
    EXPECT_EQ(f.play->effects[0].nStep, 1);
    f.Frames(5);
    ASSERT_EQ(f.play->effects.size(), 1u);
    f.Frames(1);
    EXPECT_TRUE(f.play->effects.empty());
  }
}

}  // namespace

namespace {

// An HP check asked for by a command acts at the start of the next sub-step:
// the hero at HP 0 dies before its flows run, a computer character at HP 0
// dies with sound 9, and one marked for removal leaves without dying.
TEST(PlayFrame, AnHpCheckRequestActsAtTheNextSubStep) {
  for (bool requested : {true, false}) {
    SCOPED_TRACE(requested ? "requested" : "not requested");
    auto json = TwoCharas();
    json["charas"].push_back({{"x", 9}, {"y", 9}, {"picture", 2}, {"side", 1}, {"force", 1}});
    PlayFixture f(json);
    ASSERT_TRUE(f.play->SetStage(true, true));
    cChara& hero = *f.play->Hero();
    cChara& beaten = *f.play->Charas()[0];
    cChara& marked = *f.play->Charas()[1];
    const int heroId = hero.nId, beatenId = beaten.nId, markedId = marked.nId;
    hero.hp = 0;
    beaten.hp = 0;
    marked.bRemove = true;
    f.play->bHpCheckRequest = requested;
    f.Frames(1);
    // Without the request each dies in its own tick, after trigger 0.
    EXPECT_TRUE(hero.bDying);
    EXPECT_EQ(f.First(heroId, kTrigAlways) == nullptr, requested);
    EXPECT_EQ(std::count(f.services.sounds.begin(), f.services.sounds.end(), 8), 1);
    if (requested) {
      EXPECT_EQ(f.First(beatenId, kTrigAlways), nullptr);
      EXPECT_EQ(f.play->FindChara(beatenId), nullptr);
      EXPECT_EQ(std::count(f.services.sounds.begin(), f.services.sounds.end(), 9), 1);
    }
    EXPECT_EQ(f.play->FindChara(markedId) == nullptr, requested);
    EXPECT_FALSE(f.play->bHpCheckRequest);
  }
}

}  // namespace
