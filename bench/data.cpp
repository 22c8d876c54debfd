// Reading a large database file through the record framing, beside a plain
// read of the same bytes from disk: the difference is what the framing costs.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/Database.hpp"
#include "data/GamePath.hpp"

#include "BenchRatio.hpp"

namespace fs = std::filesystem;

namespace {
constexpr int kAnimations = 50000;
constexpr int kFramesEach = 6;

// A game folder holding data\database\Anime.dat with 50000 animations of six
// frames each, made once and removed at exit.
struct LargeDatabase {
  // The process id keeps parallel runs apart; the folder and everything in it are removed when the
  // fixture is destroyed at exit.
  fs::path dir = fs::temp_directory_path() / ("tarvik-bench-" + std::to_string(::getpid()));
  std::size_t bytes = 0;
  LargeDatabase() {
    std::vector<Anime> list(kAnimations);
    for (int i = 0; i < kAnimations; ++i) {
      list[i].name = "anime " + std::to_string(i);
      list[i].frames.resize(kFramesEach);
      for (int f = 0; f < kFramesEach; ++f) list[i].frames[f].nCell = f;
    }
    RecordWriter out = OpenRecordFileWrite();
    WriteCountedList(out, list);
    fs::create_directories(dir / "data/database");
    std::ofstream(dir / "data/database/Anime.dat", std::ios::binary) << out.Bytes();
    // The file's size, which both benchmarks use as the bytes processed per iteration.
    bytes = out.Bytes().size();
    // The framed read below names a relative path, so the working directory moves into the new
    // folder first, and the game path cache is cleared after the move.
    fs::current_path(dir);
    ClearGamePathCache();
  }
  ~LargeDatabase() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

LargeDatabase& Fixture() {
  static LargeDatabase db;
  return db;
}

void BM_ReadAnimeDatabase(benchmark::State& state) {
  auto& db = Fixture();
  for (auto _ : state) {
    std::vector<Anime> list;
    auto in = OpenRecordFileRead("data\\database\\Anime.dat", FileKind::Database);
    // A failed open, a failed read or a count other than 50000 marks the run as failed instead of
    // timing a partial read.
    if (!in || !ReadCountedList(*in, list) || list.size() != kAnimations) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(list.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * db.bytes));
  state.counters["records"] = kAnimations;
}

void BM_PlainReadSameBytes(benchmark::State& state) {
  auto& db = Fixture();
  for (auto _ : state) {
    std::string bytes;
    // The same file and FileKind, read in one piece with no record parsing; a short read skips the
    // run.
    if (!ReadWholeFile((db.dir / "data/database/Anime.dat").string(), FileKind::Database, bytes) || bytes.size() != db.bytes)
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * db.bytes));
}
}  // namespace

BENCHMARK(BM_ReadAnimeDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadSameBytes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The ratio is plain read time over framed read time; for example, 20 ms plain against 50 ms
  // framed prints 0.4x.
  return bench::RunWithRatios(argc, argv, {{"BM_ReadAnimeDatabase", "BM_PlainReadSameBytes"}});
}
