// The simulation's CPU time per play frame of a fight: one screen at hit
// level 10 with 200 shots in flight and 50 characters whose flows run a code
// command on every tick, beside the same stage without shots and with flows
// that only wait. The reference walks the same characters and shots once
// per sub-step adding up their positions: the floor that any per-object work
// stands on. The stage frame has 4 ms for everything. The shots alone, 250 to
// 4000 in flight, show what a shot costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchPlay.hpp"
#include "BenchRatio.hpp"
#include "flow/CmdKinds.hpp"
#include "stage/flows/FlowInstall.hpp"
#include "support/StageFixture.hpp"

namespace {

constexpr int kShots = 200, kCoders = 50;

struct FightPlay : bench::BenchPlay {
  cEdShot shot;  // the hero's shots
  int nFired = 0;
};

// A flow that runs one command for as long as the benchmark runs.
cEdFlow EndlessFlow(int kind, const char* text) {
  cEdCmd cmd;
  cmd.nKind = static_cast<std::int8_t>(kind);
  cmd.nUseTime = 9999;
  cmd.sText = text;
  cEdFlow flow;
  flow.cmds.push_back(cmd);
  return flow;
}

std::unique_ptr<FightPlay> MakeFight(bool coding) {
  auto b = std::make_unique<FightPlay>();
  StageSettings& s = b->stage.s;
  s.nMapWidth = 20;
  s.nMapHeight = 15;
  s.nHitLevel = 10;
  s.nHeroShotBox[0] = s.nHeroShotBox[1] = s.nCharaShotBox[0] = s.nCharaShotBox[1] = 16;
  for (int x = 0; x < 20; ++x) b->stage.blocks.push_back(stagefixture::Block(x, 14, 1));
  b->stage.charas.push_back(stagefixture::Chara(1, 13, 1, 0, 0));
  for (int i = 0; i < kCoders; ++i) {
    cStageChara c = stagefixture::Chara(2 + i % 16, 2 + i / 16 * 3, 1, 1, 1);
    c.nViewTest = 3;
    c.nFlying = 1;
    c.nMaxHp = 999999;
    c.flows.push_back(coding ? EndlessFlow(kCmdRunCode, "v1 = v1 + 1 S1 = S1 + 1 v2 = (pl.hp * 100) / pl.mhp")
                             : EndlessFlow(kCmdWait, ""));
    b->stage.charas.push_back(c);
  }
  PlayContext ctx{&b->stage, nullptr, &b->db, &b->sys, &b->progress, &b->services};
  b->play = std::make_unique<cPlay>(ctx);
  InstallFlowRunner(*b->play);
  b->play->SetStage(true, true);
  // The hero's shots: no power, through characters and blocks, gone after
  // 20 half blocks.
  b->shot.bPierceChara = b->shot.bPassBlocks = b->shot.bRangeLimit = 1;
  b->shot.nRange = 20;
  return b;
}

// Fires shots from the hero's row across the screen until `count` fly.
void TopUp(FightPlay& b, int count = kShots) {
  const cChara& hero = *b.play->Hero();
  while (b.play->Shots().size() < static_cast<std::size_t>(count)) {
    const int i = b.nFired++;
    ShotLaunch l;
    l.x = b.play->camX.pos + 40 + (i * 37) % 560;
    l.y = b.play->camY.pos + 40 + (i * 53) % 400;
    l.vx = i % 2 ? 2.0 : -2.0;
    l.vy = i % 3 - 1;
    l.nRange = b.shot.nRange;
    b.play->AddShot(hero, b.shot, l);
  }
}

void RunFight(benchmark::State& state, bool shots, bool coding) {
  auto b = MakeFight(coding);
  PADSTATE pad;
  for (auto _ : state) {
    if (b->play->HeroDying()) b->play->SetStage(true, false);
    if (shots) TopUp(*b);
    b->play->Tick(pad);
  }
  state.counters["shots"] = static_cast<double>(b->play->Shots().size());
}

void BM_FightFrame(benchmark::State& state) { RunFight(state, true, true); }

// The hero's shots alone, by the number in flight: the time per frame grows
// with the shots (each meets every character) and no faster.
void BM_ShotsInFlight(benchmark::State& state) {
  auto b = MakeFight(false);
  PADSTATE pad;
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (b->play->HeroDying()) b->play->SetStage(true, false);
    TopUp(*b, count);
    b->play->Tick(pad);
  }
  state.counters["shots"] = static_cast<double>(b->play->Shots().size());
}
void BM_CalmFrame(benchmark::State& state) { RunFight(state, false, false); }

void BM_FightReference(benchmark::State& state) {
  auto b = MakeFight(true);
  TopUp(*b);
  for (auto _ : state) {
    double sum = 0;
    for (int s = 0; s < b->play->Settings().nSubSteps; ++s) {
      for (const auto& c : b->play->Charas()) sum += c->left + c->top;
      for (const auto& sh : b->play->Shots()) sum += sh->left + sh->top;
    }
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalmFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotsInFlight)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"BM_FightFrame", "BM_FightReference"}, {"BM_CalmFrame", "BM_FightReference"}},
                              {{"BM_FightFrame", bench::kFrameSeconds, "a frame"}});
}
