// The simulation's CPU time per play frame: a typical stage (one screen, 30
// walking characters, hit level 10) and a stress stage (a 1000 x 200 map, 500
// characters active of which 200 are moving block characters). The reference
// beside them walks the same characters once per sub-step doing nothing but
// adding up their positions: the floor that any per-character work stands on.
// Crowds of 1000 to 64000 characters on a 4000 x 60 map, a screen of them
// around the hero and the rest off screen, show what each character costs:
// the time per frame grows with the count and no faster, and the counter
// "bytes/chara" is the memory the stage and its play take per character.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "BenchPlay.hpp"
#include "BenchRatio.hpp"
#include "support/StageFixture.hpp"

namespace {

using bench::BenchPlay;

cStageChara Chara(int x, int y, int side, int force) {
  cStageChara c = stagefixture::Chara(x, y, 1, side, force);
  c.nViewTest = 3;
  return c;
}

void Floor(cStage& s, int row) {
  for (int x = 0; x < s.s.nMapWidth; ++x) s.blocks.push_back(stagefixture::Block(x, row, 1));
}

std::unique_ptr<BenchPlay> MakePlay(int width, int height, int walkers, int blockCharas) {
  auto b = std::make_unique<BenchPlay>();
  StageSettings& s = b->stage.s;
  s.nMapWidth = width;
  s.nMapHeight = height;
  s.nHitLevel = 10;
  s.nHeroContact[0] = s.nCharaContact[0] = 16;
  s.nHeroContact[1] = s.nCharaContact[1] = 24;
  s.bContactsOnScreen = 0;
  Floor(b->stage, height - 1);
  for (int x = 0; x < width; x += 7) b->stage.blocks.push_back(stagefixture::Block(x, height - 2, 1));
  b->stage.charas.push_back(Chara(1, height - 2, 0, 0));
  for (int i = 0; i < walkers; ++i) b->stage.charas.push_back(Chara(2 + i % (width - 4), height - 2 - (i / (width - 4)) % 4, 1, 1 + i % 7));
  for (int i = 0; i < blockCharas; ++i) {
    cStageChara c = Chara(2 + (i * 5) % (width - 4), height - 8 - (i * 5) / (width - 4) % 20, 1, 2);
    c.bBlockChara = 1;
    c.nFlying = 1;
    b->stage.charas.push_back(c);
  }
  PlayContext ctx{&b->stage, nullptr, &b->db, &b->sys, &b->progress, &b->services};
  b->play = std::make_unique<cPlay>(ctx);
  // Everyone walks (block characters fly) back and forth, turning every 40
  // frames, so that the crowd stays in the world and keeps touching.
  b->play->flows.RunTick = [](cPlay& p, cChara& c, bool) {
    if (c.bHero) return false;
    bool right = ((p.nSubStepCount / 400 + c.nId) % 2) != 0;
    p.RequestMove(c, {.vx = right ? 0.5 : -0.5,
                      .vy = c.IsBlockChara() ? (right ? 0.2 : -0.2) : 0.0,
                      .nFacing = right ? 2 : 1,
                      .bKeepAnim = true});
    return false;
  };
  b->play->SetStage(true, true);
  return b;
}

void RunFrames(benchmark::State& state, int width, int height, int walkers, int blockCharas) {
  auto b = MakePlay(width, height, walkers, blockCharas);
  PADSTATE pad;
  for (auto _ : state) {
    if (b->play->HeroDying()) b->play->SetStage(true, false);
    b->play->Tick(pad);
  }
  state.counters["characters"] = static_cast<double>(b->play->Charas().size());
}

void Reference(benchmark::State& state, int width, int height, int walkers, int blockCharas) {
  auto b = MakePlay(width, height, walkers, blockCharas);
  for (auto _ : state) {
    double sum = 0;
    for (int s = 0; s < b->play->Settings().nSubSteps; ++s)
      for (const auto& c : b->play->Charas()) sum += c->left + c->top;
    benchmark::DoNotOptimize(sum);
  }
}

void BM_PlayFrameCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::size_t before = mallinfo2().uordblks;
  auto b = MakePlay(4000, 60, count, 0);
  state.counters["bytes/chara"] = static_cast<double>(mallinfo2().uordblks - before) / count;
  PADSTATE pad;
  for (auto _ : state) {
    if (b->play->HeroDying()) b->play->SetStage(true, false);
    b->play->Tick(pad);
  }
  state.counters["characters"] = static_cast<double>(b->play->Charas().size());
}

void BM_PlayFrameTypical(benchmark::State& state) { RunFrames(state, 20, 15, 30, 0); }
void BM_PlayFrameStress(benchmark::State& state) { RunFrames(state, 1000, 200, 300, 200); }
void BM_ReferenceTypical(benchmark::State& state) { Reference(state, 20, 15, 30, 0); }
void BM_ReferenceStress(benchmark::State& state) { Reference(state, 1000, 200, 300, 200); }

BENCHMARK(BM_PlayFrameTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameStress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceStress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrameCrowd)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {
                                  {"BM_PlayFrameTypical", "BM_ReferenceTypical"},
                                  {"BM_PlayFrameStress", "BM_ReferenceStress"},
                              },
                              {
                                  {"BM_PlayFrameTypical", bench::kFrameSeconds, "a frame"},
                                  {"BM_PlayFrameStress", bench::kFrameSeconds, "a frame"},
                              });
}
