// Presenting one frame: converting a 640 x 480 back buffer of each layout into
// the window's 0x00RRGGBB frame, beside a plain memcpy of the same number of
// output bytes (the floor any conversion can reach).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "render/Display.hpp"

#include "BenchRatio.hpp"

namespace {

// One frame is 640 x 480 = 307200 pixels. Each output pixel is a 4-byte DWORD, so a frame is
// 1228800 bytes, the figure both benchmarks report per iteration.
constexpr int kW = 640, kH = 480;

// Noise (every pixel differs: the worst case for table lookups) or a
// picture-like frame (flat areas and gradients, as games draw).
SoftSurface MakeSurface(PixelFormat f, bool noise) {
  SoftSurface s(kW, kH, f);
  // A fixed seed gives every layout and every run the same noise, so timings stay comparable
  // between runs.
  std::mt19937 rng(1);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // The picture value is constant over tiles 32 pixels wide and 8 high. For x 64, y 16 it is 2
      // * 0x010203 + 2 * 0x0B0907 = 0x181614. The cast below keeps only as many low bits as the
      // layout's pixel holds.
      DWORD v = noise ? static_cast<DWORD>(rng()) : static_cast<DWORD>((y / 8) * 0x010203 + (x / 32) * 0x0B0907);
      // Each pixel is written at the layout's own width. Every width other than 1 and 2 bytes
      // takes the full DWORD.
      switch (s.BytesPerPixel()) {
        case 1: s.Row<BYTE>(y)[x] = static_cast<BYTE>(v); break;
        case 2: s.Row<WORD>(y)[x] = static_cast<WORD>(v); break;
        default: s.Row<DWORD>(y)[x] = v; break;
      }
    }
  }
  return s;
}

std::array<PALETTEENTRY, 256> Palette() {
  std::array<PALETTEENTRY, 256> p{};
  // Red is i and green is 255 - i. Blue is i * 7 wrapped to a byte, so i 40 gives 280, which wraps
  // to 24. Flags are always 0.
  for (int i = 0; i < 256; ++i) p[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
  return p;
}

void BM_Convert(benchmark::State& state, PixelFormat f, bool noise) {
  // Surface, palette and output are built before the timed loop, so only ConvertToFrame is
  // measured.
  SoftSurface src = MakeSurface(f, noise);
  auto palette = Palette();
  std::vector<DWORD> frame(kW * kH);
  for (auto _ : state) {
    ConvertToFrame(src, palette, frame.data());
    // Together with ClobberMemory, this keeps the compiler from treating the frame writes as dead
    // and dropping them.
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  // Output bytes are counted, 4 per pixel whatever the source layout, so throughput lines up with
  // the memcpy floor.
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}

void BM_MemcpyFrame(benchmark::State& state) {
  // The source is one constant colour because memcpy's cost does not depend on the bytes copied.
  std::vector<DWORD> src(kW * kH, 0x123456), frame(kW * kH);
  for (auto _ : state) {
    // This copies frame.size() * 4 = 1228800 bytes, the same output size a conversion writes.
    std::memcpy(frame.data(), src.data(), frame.size() * 4);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}

}  // namespace

BENCHMARK(BM_MemcpyFrame);
BENCHMARK_CAPTURE(BM_Convert, Index8_picture, PixelFormat::Index8, false);
BENCHMARK_CAPTURE(BM_Convert, R5G6B5_picture, PixelFormat::R5G6B5, false);
BENCHMARK_CAPTURE(BM_Convert, A1R5G5B5_picture, PixelFormat::A1R5G5B5, false);
BENCHMARK_CAPTURE(BM_Convert, X8R8G8B8_picture, PixelFormat::X8R8G8B8, false);
BENCHMARK_CAPTURE(BM_Convert, Index8_noise, PixelFormat::Index8, true);
BENCHMARK_CAPTURE(BM_Convert, R5G6B5_noise, PixelFormat::R5G6B5, true);
BENCHMARK_CAPTURE(BM_Convert, X8R8G8B8_noise, PixelFormat::X8R8G8B8, true);
int main(int argc, char** argv) {
  // The first list pairs each conversion with the memcpy floor. The second pairs each with
  // bench::kFrameSeconds, labelled "a frame".
  return bench::RunWithRatios(argc, argv,
                              {
                                  {"BM_Convert/Index8_picture", "BM_MemcpyFrame"},
                                  {"BM_Convert/R5G6B5_picture", "BM_MemcpyFrame"},
                                  {"BM_Convert/A1R5G5B5_picture", "BM_MemcpyFrame"},
                                  {"BM_Convert/X8R8G8B8_picture", "BM_MemcpyFrame"},
                                  {"BM_Convert/Index8_noise", "BM_MemcpyFrame"},
                                  {"BM_Convert/R5G6B5_noise", "BM_MemcpyFrame"},
                                  {"BM_Convert/X8R8G8B8_noise", "BM_MemcpyFrame"},
                              },
                              {
                                  {"BM_Convert/Index8_picture", bench::kFrameSeconds, "a frame"},
                                  {"BM_Convert/R5G6B5_picture", bench::kFrameSeconds, "a frame"},
                                  {"BM_Convert/A1R5G5B5_picture", bench::kFrameSeconds, "a frame"},
                                  {"BM_Convert/X8R8G8B8_picture", bench::kFrameSeconds, "a frame"},
                                  {"BM_Convert/Index8_noise", bench::kFrameSeconds, "a frame"},
                                  {"BM_Convert/R5G6B5_noise", bench::kFrameSeconds, "a frame"},
                                  {"BM_Convert/X8R8G8B8_noise", bench::kFrameSeconds, "a frame"},
                              });
}
