// The code language as a frame runs it: fifty program texts, each expanded,
// split and evaluated anew, beside copying the same texts (the least any run
// from the text does). The stage frame has 4 ms for everything. And one text
// of a megabyte, which has to end within a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/support/FakeCodeValues.hpp"
#include "flow/code/CodeRun.hpp"

#include "BenchRatio.hpp"

namespace {
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    const char* const kinds[] = {"S1 = S1 + 1", "hp = hp - (tg1.power * 2 - def) / 3",
                                 "C3 = rand(1,6) + C3 * 2 v1 = v1 + 1", "sys.score = score + getsc * (life + 1)",
                                 "v2 = (pl.hp * 100) / pl.mhp"};
    std::vector<std::string> t;
    for (int i = 0; i < 50; ++i) t.push_back(kinds[i % 5]);
    return t;
  }();
  return texts;
}

void BM_RunFiftyCodeTexts(benchmark::State& state) {
  FakeCodeValues play;
  play.slots = {{CodeObject::My, 1}, {CodeObject::Target1, 2}, {CodeObject::Hero, 3}};
  for (CodeChara c : {1, 2, 3}) {
    play.At(c, CharaStat::MaxHp) = 999999;
    play.At(c, CharaStat::Hp) = 500000;
  }
  for (auto _ : state)
    for (const std::string& text : Texts()) benchmark::DoNotOptimize(RunCode(text, play).value);
}
BENCHMARK(BM_RunFiftyCodeTexts);

void BM_CopyFiftyCodeTexts(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& text : Texts()) {
      std::string copy = text;
      benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyFiftyCodeTexts);

// One text of a megabyte: sums of parenthesised parts and calls of "rand".
void BM_RunMegabyteCodeText(benchmark::State& state) {
  std::string text = "C1 = 0";
  while (text.size() < (1u << 20)) text += " + (1 + (2 * C3)) - rand(1,6)";
  FakeCodeValues play;
  play.slots = {{CodeObject::My, 1}};
  for (auto _ : state) benchmark::DoNotOptimize(RunCode(text, play).value);
}
BENCHMARK(BM_RunMegabyteCodeText)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"BM_RunFiftyCodeTexts", "BM_CopyFiftyCodeTexts"}},
                              {{"BM_RunFiftyCodeTexts", bench::kFrameSeconds, "a frame"},
                               {"BM_RunMegabyteCodeText", bench::kFrameSeconds, "a frame"}});
}
