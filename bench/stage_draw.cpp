// The CPU time of drawing one frame of stage play (backgrounds, both map
// layers, the characters, the status bar), on a typical stage (one screen,
// 30 characters, hit level 10) and on a stress stage (a 1000 x 200 map with a
// block in every cell, 500 characters in view). The reference beside them is
// one keyed copy of the 512 x 480 block sheet, about the least a frame costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>

#include "core/Text.hpp"
#include "data/Database.hpp"
#include "data/GameProgress.hpp"
#include "data/SystemData.hpp"
#include "render/Blit.hpp"
#include "render/Display.hpp"
#include "render/FontSet.hpp"
#include "render/Palette.hpp"
#include "render/SurfaceTable.hpp"
#include "stage/draw/BackgroundDraw.hpp"
#include "stage/draw/PictureSheet.hpp"
#include "stage/draw/StageFrame.hpp"
#include "stage/play/Play.hpp"
#include "support/StageFixture.hpp"

#include "BenchRatio.hpp"

namespace {

using stagefixture::Block;

cStageChara Chara(int x, int y, int picture, bool hero) {
  cStageChara c = stagefixture::Chara(x, y, picture, hero ? 0 : 1, hero ? 0 : 1);
  c.bStayActive = 1;
  return c;
}

void AddBackgrounds(cStage& s) {
  cStageBackground sky, hills;
  sky.bSolidFill = hills.bSolidFill = 0;
  sky.sPicture = Utf8ToSjis("背景その1.bmp");
  sky.dRateX = 0.25;
  hills.sPicture = "Hills.bmp";
  hills.dRateX = 0.5;
  s.backgrounds = {sky, hills};
}

// One screen of ground and platforms with the hero and 30 characters.
cStage TypicalStage() {
  cStage s;
  s.s.nMapWidth = 20;
  s.s.nMapHeight = 15;
  for (int x = 0; x < 20; ++x)
    for (int y = 13; y < 15; ++y) s.blocks.push_back(Block(x, y, y == 13 ? 2 : 16));
  for (int x = 4; x < 16; ++x) s.blocks.push_back(Block(x, 8, 3));
  s.charas.push_back(Chara(2, 12, 1, true));
  for (int i = 0; i < 30; ++i) s.charas.push_back(Chara(i % 20, 2 + i / 20 * 4, 2 + i % 10, false));
  AddBackgrounds(s);
  return s;
}

// A 1000 x 200 map full of blocks with 500 characters on the first screen.
cStage StressStage() {
  cStage s;
  s.s.nMapWidth = 1000;
  s.s.nMapHeight = 200;
  s.blocks.reserve(200000);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 1000; ++x) s.blocks.push_back(Block(x, y, 1 + (x + y) % 200));
  s.charas.push_back(Chara(2, 2, 1, true));
  for (int i = 0; i < 500; ++i) s.charas.push_back(Chara(i % 20, i / 20 % 15, 2 + i % 100, false));
  AddBackgrounds(s);
  return s;
}

// The display on a path with the default game's pictures and fonts, and a
// play of a stage set up and ready to draw.
class StageDrawing {
 public:
  StageDrawing(bool d3d, int bpp, cStage stage) : stage_(std::move(stage)) {
    if (chdir(TARVIK_BENCH_GAME) != 0) return;
    DDEnd();
    DDInit(d3d ? 1 : 0, nullptr, 640, 480, bpp, 0, 1, 1, 60, 0, AppSurfaces().data(), AppSurfaceInfo().data(),
           SD_COUNT);
    DDLoadPaletteFromFile(LogicalPalette(), AppSurfaceInfo()[SD_PALETTE].szFileName, true);
    DisplayPalette() = LogicalPalette();
    DDSetProjectTransmit(true, 0, 0, 0);
    AppFontOptions fonts;
    fonts.szFaceName = System().FontFace();
    CreateAppFonts(fonts);
    LoadStagePictures();
    backgrounds_->Load(stage_.backgrounds);
    PlayContext ctx;
    ctx.stage = &stage_;
    ctx.db = &db_;
    ctx.sys = &System();
    ctx.progress = &progress_;
    ctx.services = &services_;
    play_ = std::make_unique<cPlay>(ctx);
    ready_ = play_->SetStage(false, false);
  }
  ~StageDrawing() {
    play_.reset();
    backgrounds_.reset();
    ReleaseAppFonts();
    for (DDSURFACEDATA& sd : AppSurfaces()) DDReleaseSurface(&sd);
    DDEnd();
  }
  bool Ready() const { return ready_; }
  void Draw() { DrawStageFrame(&Display().BackBuffer, *backgrounds_, *play_, System(), {}, true); }

 private:
  cStage stage_;
  ProjectDatabase db_;
  GameProgress progress_;
  PlayServices services_;
  std::unique_ptr<cPlay> play_;
  std::unique_ptr<BackgroundLayers> backgrounds_ = std::make_unique<BackgroundLayers>();
  bool ready_ = false;
};

void DrawFrames(benchmark::State& state, bool d3d, int bpp, cStage (*make)()) {
  StageDrawing drawing(d3d, bpp, make());
  if (!drawing.Ready()) {
    state.SkipWithError("the stage or the game folder did not set up");
    return;
  }
  for (auto _ : state) drawing.Draw();
}

void Reference(benchmark::State& state, bool d3d, int bpp) {
  StageDrawing drawing(d3d, bpp, TypicalStage());
  DDSURFACEDATA* back = &Display().BackBuffer;
  DDSURFACEDATA* picture = &AppSurfaces()[SD_BLOCK];
  for (auto _ : state) DDBlt(back, 0, 0, 512, 480, picture, 0, 0, 1);
}

BENCHMARK_CAPTURE(Reference, d3d32, true, 32)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawFrames, typical_d3d32, true, 32, TypicalStage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawFrames, stress_d3d32, true, 32, StressStage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Reference, dd8, false, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawFrames, typical_dd8, false, 8, TypicalStage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawFrames, stress_dd8, false, 8, StressStage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {
                                  {"DrawFrames/typical_d3d32", "Reference/d3d32"},
                                  {"DrawFrames/stress_d3d32", "Reference/d3d32"},
                                  {"DrawFrames/typical_dd8", "Reference/dd8"},
                                  {"DrawFrames/stress_dd8", "Reference/dd8"},
                              },
                              {
                                  {"DrawFrames/typical_d3d32", bench::kFrameSeconds, "a frame"},
                                  {"DrawFrames/stress_d3d32", bench::kFrameSeconds, "a frame"},
                                  {"DrawFrames/typical_dd8", bench::kFrameSeconds, "a frame"},
                                  {"DrawFrames/stress_dd8", bench::kFrameSeconds, "a frame"},
                              });
}
