// Writing and reading a large stage (a 1000 x 200 map with every cell placed,
// 2000 characters with several flows each), with a plain read of the same
// bytes from disk beside the stage read. The read is measured twice: as the
// loop repeats it (the allocator keeps the memory freed by the last read), and
// with that memory handed back to the system first, as in a fresh process
// where every page the stage touches is a new page.
#include <malloc.h>

#include <filesystem>
#include <fstream>

#include "platform/Files.hpp"
#include "stage/StageLoad.hpp"
#include "support/StageFixture.hpp"

#include "BenchRatio.hpp"

namespace {

cEdFlow SampleFlow(int i) {
  cEdFlow f;
  f.nTrigger = static_cast<std::int8_t>(i % 23);
  f.sName = "flow";
  f.conds.resize(2);
  f.keyConds.resize(1);
  f.keyConds[0].abKeys.assign(19, 0);
  for (int k = 0; k < 3; ++k) {
    cEdCmd c;
    c.nKind = static_cast<std::int8_t>(k == 0 ? kCmdLinearMove : k == 1 ? kCmdShot : kCmdStatusOp);
    if (k == 0) c.move = std::make_shared<cEdMove>();
    if (k == 1) c.shot = std::make_shared<cEdShot>();
    c.aParams.assign(static_cast<std::size_t>(RequiredParams(c.nKind)), 1);
    f.cmds.push_back(c);
  }
  return f;
}

cStage LargeStage() {
  cStage s;
  s.s.nMapWidth = 1000;
  s.s.nMapHeight = 200;
  s.blocks.reserve(200000);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 1000; ++x) {
      s.blocks.push_back(stagefixture::Block(x, y, 1 + (x + y) % 50));
    }
  for (int i = 0; i < 2000; ++i) {
    cStageChara c = stagefixture::Chara(i % 1000, i / 1000, 1, 1, 1);
    for (int f = 0; f < 4; ++f) c.flows.push_back(SampleFlow(i + f));
    s.charas.push_back(std::move(c));
  }
  return s;
}

const std::string& StagePath() {
  static const std::string path = [] {
    std::string p = (std::filesystem::temp_directory_path() / "tarvik_bench_large.stg4_000").string();
    cStage s = LargeStage();
    RecordWriter out = OpenRecordFileWrite();
    s.WriteRecord(out);
    std::string error;
    platform::WriteFileAtomic(p, out.Bytes(), error);
    return p;
  }();
  return path;
}

void BM_WriteLargeStage(benchmark::State& state) {
  cStage s = LargeStage();
  for (auto _ : state) {
    RecordWriter out = OpenRecordFileWrite();
    s.WriteRecord(out);
    benchmark::DoNotOptimize(out.Bytes().data());
    state.counters["MB"] = static_cast<double>(out.Bytes().size()) / 1e6;
  }
}

void BM_PlainReadOfTheSameBytes(benchmark::State& state) {
  const std::string& path = StagePath();
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
}

void ReadLargeStage(benchmark::State& state, bool freshMemory) {
  const std::string& path = StagePath();
  for (auto _ : state) {
    if (freshMemory) {
      state.PauseTiming();
      malloc_trim(0);
      state.ResumeTiming();
    }
    cStage s;
    if (!ReadStageFile(path, s, {})) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(s.blocks.data());
  }
}
void BM_ReadLargeStage(benchmark::State& state) { ReadLargeStage(state, false); }
void BM_ReadLargeStageInFreshMemory(benchmark::State& state) { ReadLargeStage(state, true); }

}  // namespace

BENCHMARK(BM_WriteLargeStage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargeStage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargeStageInFreshMemory)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {
                                  {"BM_ReadLargeStage", "BM_PlainReadOfTheSameBytes"},
                                  {"BM_ReadLargeStageInFreshMemory", "BM_PlainReadOfTheSameBytes"},
                                  {"BM_WriteLargeStage", "BM_PlainReadOfTheSameBytes"},
                              },
                              {
                                  {"BM_ReadLargeStage", 0.1, "the 100 ms goal"},
                                  {"BM_ReadLargeStageInFreshMemory", 0.1, "the 100 ms goal"},
                                  {"BM_WriteLargeStage", 0.1, "the 100 ms goal"},
                              });
}
