// "消滅" on shots: by faction on screen or everywhere, and by the shots the
// executing character fired; the shots are only marked as finished.
#include <gtest/gtest.h>

#include <vector>

#include "stage/PlayFixture.hpp"
#include "stage/flows/CmdObjects.hpp"
#include "stage/play/PlayShot.hpp"

namespace {

using playtest::PlayFixture;
using playtest::StageWithFloor;

TEST(VanishShots, ByFactionOnScreenOrEverywhereAndByOwner) {
  struct Case {
    int what, force, range;
    std::vector<bool> finished;  // the shots below, in order
  };
  const Case cases[] = {
      {1, 1, 0, {true, false, false, false}},  // faction 1 on screen only
      {1, 1, 1, {true, true, false, false}},   // faction 1 everywhere
      {3, 0, 0, {true, true, true, false}},    // the hero's shots, any faction
  };
  for (const Case& c : cases) {
    StageJsonValue j = StageWithFloor(60, 15, 10, 3, 8);
    j["charas"].push_back({{"x", 8}, {"y", 8}, {"picture", 1}, {"side", 1}, {"force", 1}});
    PlayFixture fx(j);
    ASSERT_TRUE(fx.play->SetStage(true, true));
    cChara& hero = *fx.play->Hero();
    cChara& other = *fx.play->Charas().front();
    auto fire = [&](const cChara& owner, int force, double x) {
      cEdShot rec;
      rec.bOwnerFaction = 0;
      rec.nFaction = static_cast<decltype(rec.nFaction)>(force);
      fx.play->AddShot(owner, rec, ShotLaunch{.x = x, .y = 500.0});
    };
    fire(hero, 1, 500.0);   // on screen
    fire(hero, 1, 1800.0);  // off screen
    fire(hero, 2, 500.0);   // another faction
    fire(other, 2, 520.0);  // another owner
    cEdCmd cmd;
    cmd.aParams = {c.what, c.force, c.range};
    CmdCall call{*fx.play, hero, cmd};
    CmdVanish(call);
    std::vector<bool> finished;
    for (const auto& sh : fx.play->Shots()) finished.push_back(sh->bFinished);
    EXPECT_EQ(finished, c.finished) << c.what << " " << c.range;
  }
}

}  // namespace
