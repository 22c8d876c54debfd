// A 40-character line of mixed text drawn from the glyph caches, beside the
// same line rasterised by FreeType on every call (the path without caches).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "render/Display.hpp"
#include "render/Font.hpp"
#include "render/Palette.hpp"
#include "render/SurfaceTable.hpp"
#include "core/Text.hpp"

#include "BenchRatio.hpp"

namespace {

// ASCII, kana, kanji and full-width signs: 40 characters.
const char* const kLine = "HP 100/100 スコア:0012345 ステージ1-3 漢字をクリア！!!";

struct Setup {
  Font cached, rasterised;
  std::string line;
  Setup() {
    // Without a display no text can be drawn, so a failed start ends the whole program instead of
    // skipping one benchmark.
    if (!DDInit(0, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, AppSurfaces().data(), AppSurfaceInfo().data(), SD_COUNT)) {
      std::fprintf(stderr, "display start failed\n");
      std::exit(1);
    }
    // Palette entry 241 becomes white, and nColor below draws the text in that entry.
    LogicalPalette()[241] = {255, 255, 255, 1};
    FONTINFO info;
    info.szFaceName = Utf8ToSjis("ＭＳ ゴシック");
    info.nHeight = 16;
    info.nPitchX = info.nLineHeight = 16;
    info.nColor = 241;
    info.nFastCache = 1;
    if (!cached.Init(info)) std::exit(1);
    // The second font is identical except that nFastCache is off, so each of its draws rasterises
    // the glyphs anew.
    info.nFastCache = 0;
    if (!rasterised.Init(info)) std::exit(1);
    line = Utf8ToSjis(kLine);
    // With a 16-pixel pitch, the 40 characters must measure 40 x 16 = 640 pixels; a kLine edited
    // to another length stops the run, which keeps the 40 items per iteration true.
    if (cached.Measure(line).cx != 40 * 16) {
      std::fprintf(stderr, "the line is not 40 characters long\n");
      std::exit(1);
    }
  }
};

Setup& Fixture() {
  // Built on first use and shared by both benchmarks, so the display and the fonts start only
  // once.
  static Setup setup;
  return setup;
}

void BM_LineFromCaches(benchmark::State& state) {
  Setup& s = Fixture();
  for (auto _ : state) s.cached.DrawText(&Display().BackBuffer, 0, 100, s.line);
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_LineFromCaches);

void BM_LineRasterisedEachTime(benchmark::State& state) {
  Setup& s = Fixture();
  for (auto _ : state) s.rasterised.DrawText(&Display().BackBuffer, 0, 100, s.line);
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_LineRasterisedEachTime);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"BM_LineFromCaches", "BM_LineRasterisedEachTime"}},
                              {{"BM_LineFromCaches", bench::kFrameSeconds, "a frame"}});
}
