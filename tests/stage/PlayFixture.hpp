#pragma once
// A play built from a stage written as JSON, run frame by frame with no
// window or sound, with the services and flow entry points recorded.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Database.hpp"
#include "data/GameProgress.hpp"
#include "data/SystemData.hpp"
#include "stage/StageJson.hpp"
#include "stage/play/Play.hpp"

namespace playtest {

struct RecordingServices : PlayServices {
  std::vector<int> sounds;
  std::vector<std::string> lines;
  std::vector<int> waits;  // timed frames of each modal wait
  std::function<void()> duringWait;  // looks at the play while a wait runs
  void PlaySound(int n) override { sounds.push_back(n); }
  void WaitModal(const WaitRequest& r) override {
    waits.push_back(r.nTimedFrames);
    if (duringWait) duringWait();
  }
  void Report(const std::string& line) override { lines.push_back(line); }
};

// A trigger fired on a character, with the sub-step it came in and the
// character's position right after.
struct Fired {
  int chara, trigger, other, subStep;
  double left, top;
};

// A stage of width x height blocks with a solid floor on row `floorRow`
// (none when negative), and a hero at block (heroX, heroY).
inline StageJsonValue StageWithFloor(int width, int height, int floorRow, int heroX, int heroY) {
  StageJsonValue j;
  j["settings"] = {{"mapWidth", width}, {"mapHeight", height}};
  j["blocks"] = StageJsonValue::array();
  if (floorRow >= 0)
    for (int x = 0; x < width; ++x) j["blocks"].push_back({{"x", x}, {"y", floorRow}, {"picture", 1}, {"hitKind", 1}});
  j["charas"] = StageJsonValue::array();
  j["charas"].push_back({{"x", heroX}, {"y", heroY}, {"picture", 1}, {"side", 0}, {"force", 0}});
  return j;
}

class PlayFixture {
 public:
  explicit PlayFixture(const StageJsonValue& json) {
    StageFromJson(json, stage);
    progress.lives = 3;
    PlayContext ctx{&stage, nullptr, &db, &sys, &progress, &services};
    play = std::make_unique<cPlay>(ctx);
    play->flows.Fire = [this](cPlay& p, cChara& c, int trigger, int other, int) {
      fired.push_back({c.nId, trigger, other, p.nSubStepCount, c.left, c.top});
    };
  }

  // The hero walks dvx dots per sub-step, facing its way, every tick.
  void HeroWalks(double dvx) {
    play->flows.RunTick = [dvx](cPlay& p, cChara& c, bool) {
      if (c.bHero) p.RequestMove(c, {.vx = dvx, .nFacing = dvx > 0 ? 2 : 1});
      return false;
    };
  }

  // Runs frames; the outcome of the last one.
  PlayOutcome Frames(int n) {
    PlayOutcome last = PlayOutcome::kPlaying;
    for (int i = 0; i < n; ++i) last = play->Tick(PADSTATE{});
    return last;
  }

  // The first firing of a trigger on a character, or null.
  const Fired* First(int chara, int trigger) const {
    for (const Fired& f : fired)
      if (f.chara == chara && f.trigger == trigger) return &f;
    return nullptr;
  }
  std::vector<int> SubStepsOf(int chara, int trigger) const {
    std::vector<int> out;
    for (const Fired& f : fired)
      if (f.chara == chara && f.trigger == trigger) out.push_back(f.subStep);
    return out;
  }

  cStage stage;
  ProjectDatabase db;
  SystemData sys;
  GameProgress progress;
  RecordingServices services;
  std::unique_ptr<cPlay> play;
  std::vector<Fired> fired;
};

}  // namespace playtest
