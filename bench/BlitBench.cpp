// Blits beside SDL2's software blits on the same pictures, and a memcpy of the
// destination's bytes as the floor. One 640 x 480 destination; the source is
// a picture of 8 x 8 blocks, every other block transparent.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <list>
#include <vector>

#include "render/Blit.hpp"
#include "render/Display.hpp"

namespace {

constexpr int kW = 640, kH = 480;

bool Opaque(int x, int y) { return ((x / 8) + (y / 8)) % 2 == 0; }
DWORD Colour(int x, int y) { return static_cast<DWORD>((x * 3) ^ (y * 5)) & 0xFFFFFF; }

// The display on one path, with records released before it ends.
class Path {
 public:
  Path(bool d3d, int bpp) {
    DDEnd();
    DDInit(d3d ? 1 : 0, nullptr, kW, kH, bpp, 0, 1, 1, 60, 0, nullptr, nullptr, 0);
  }
  ~Path() {
    for (DDSURFACEDATA& sd : records_) DDReleaseSurface(&sd);
    DDEnd();
  }
  // Direct3D: a render target (the quad form); DirectDraw: a surface.
  DDSURFACEDATA* Make(int w, int h, bool keyed) {
    DDSURFACEDATA& sd = records_.emplace_back();
    DDCreateSurface(&sd, w, h, keyed ? 1 : 0, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_VIDEO_RT, nullptr);
    return &sd;
  }
  // The block picture: transparent blocks are alpha 0 under Direct3D and the
  // key value (0) under DirectDraw.
  DDSURFACEDATA* Picture(int w, int h) {
    DDSURFACEDATA* sd = Make(w, h, true);
    SoftSurface* s = sd->Pixels();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool on = Opaque(x, y);
        DWORD c = Colour(x, y) | 0x010101;
        switch (s->BytesPerPixel()) {
          case 1: s->Row<BYTE>(y)[x] = on ? static_cast<BYTE>(c | 1) : 0; break;
          case 2: s->Row<WORD>(y)[x] = on ? static_cast<WORD>(0x8000 | c) : 0; break;
          default: s->Row<DWORD>(y)[x] = on ? (lpDTCon() ? 0xFF000000 | c : c) : 0; break;
        }
      }
    return sd;
  }

 private:
  std::list<DDSURFACEDATA> records_;
};

SDL_Surface* SdlPicture(int w, int h, Uint32 format) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      DWORD c = Colour(x, y) | 0x010101;
      if (SDL_BITSPERPIXEL(format) == 8) row[x] = Opaque(x, y) ? static_cast<Uint8>(c | 1) : 0;
      else reinterpret_cast<Uint32*>(row)[x] = Opaque(x, y) ? 0xFF000000 | c : 0;
    }
  return s;
}

// ---- Keyed 32-bit copy -----------------------------------------------------------------

void BM_Ours_Keyed32_Quad(benchmark::State& state) {
  Path p(true, 32);
  DDSURFACEDATA* src = p.Picture(kW, kH);
  DDSURFACEDATA* dst = p.Make(kW, kH, false);
  for (auto _ : state) DDBlt(dst, 0, 0, kW, kH, src, 0, 0, 1);
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_Ours_Keyed32_Quad);

void BM_Ours_Keyed32_DirectDraw(benchmark::State& state) {
  Path p(false, 32);
  DDSURFACEDATA* src = p.Picture(kW, kH);
  DDSURFACEDATA* dst = p.Make(kW, kH, false);
  for (auto _ : state) DDBlt(dst, 0, 0, kW, kH, src, 0, 0, 1);
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_Ours_Keyed32_DirectDraw);

void BM_SDL_Keyed32(benchmark::State& state) {
  SDL_Surface* src = SdlPicture(kW, kH, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_SetColorKey(src, SDL_TRUE, 0);
  for (auto _ : state) SDL_BlitSurface(src, nullptr, dst, nullptr);
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_SDL_Keyed32);

// ---- Keyed 8-bit copy ---------------------------------------------------------------------

void BM_Ours_Keyed8_DirectDraw(benchmark::State& state) {
  Path p(false, 8);
  DDSURFACEDATA* src = p.Picture(kW, kH);
  DDSURFACEDATA* dst = p.Make(kW, kH, false);
  for (auto _ : state) DDBlt(dst, 0, 0, kW, kH, src, 0, 0, 1);
  state.SetBytesProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_Ours_Keyed8_DirectDraw);

void BM_SDL_Keyed8(benchmark::State& state) {
  SDL_Surface* src = SdlPicture(kW, kH, SDL_PIXELFORMAT_INDEX8);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_SetSurfacePalette(dst, src->format->palette);
  SDL_SetColorKey(src, SDL_TRUE, 0);
  for (auto _ : state) SDL_BlitSurface(src, nullptr, dst, nullptr);
  state.SetBytesProcessed(state.iterations() * kW * kH);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_SDL_Keyed8);

// ---- Stretched copy (320 x 240 to 640 x 480) -------------------------------------------------

void BM_Ours_Stretch32_Quad(benchmark::State& state) {
  Path p(true, 32);
  DDSURFACEDATA* src = p.Picture(kW / 2, kH / 2);
  DDSURFACEDATA* dst = p.Make(kW, kH, false);
  for (auto _ : state) DDBltStretch(dst, 0, 0, kW, kH, src, 0, 0, kW / 2, kH / 2, 1);
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_Ours_Stretch32_Quad);

void BM_SDL_Scaled32(benchmark::State& state) {
  SDL_Surface* src = SdlPicture(kW / 2, kH / 2, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_SetColorKey(src, SDL_TRUE, 0);
  SDL_Rect to{0, 0, kW, kH};
  for (auto _ : state) SDL_BlitScaled(src, nullptr, dst, &to);
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_SDL_Scaled32);

// SDL's own fast stretch, which it takes only without a colour key.
void BM_SDL_Scaled32_NoKey(benchmark::State& state) {
  SDL_Surface* src = SdlPicture(kW / 2, kH / 2, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_Rect to{0, 0, kW, kH};
  for (auto _ : state) SDL_BlitScaled(src, nullptr, dst, &to);
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_SDL_Scaled32_NoKey);

// ---- Semi-transparent copy ----------------------------------------------------------------------

void BM_Ours_Alpha32_Quad(benchmark::State& state) {
  Path p(true, 32);
  DDSURFACEDATA* src = p.Picture(kW, kH);
  DDSURFACEDATA* dst = p.Make(kW, kH, false);
  for (auto _ : state) DDBltAlpha(dst, 0, 0, kW, kH, src, 0, 0, 1, nullptr, 128);
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_Ours_Alpha32_Quad);

void BM_Ours_Alpha32_DirectDraw(benchmark::State& state) {
  Path p(false, 32);
  DDSURFACEDATA* src = p.Picture(kW, kH);
  DDSURFACEDATA* dst = p.Make(kW, kH, false);
  for (auto _ : state) DDBltAlpha(dst, 0, 0, kW, kH, src, 0, 0, 1, nullptr, 128);
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_Ours_Alpha32_DirectDraw);

void BM_SDL_AlphaMod32(benchmark::State& state) {
  SDL_Surface* src = SdlPicture(kW, kH, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(src, 127);
  for (auto _ : state) SDL_BlitSurface(src, nullptr, dst, nullptr);
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_SDL_AlphaMod32);

// ---- The floor: copying the destination's bytes ------------------------------------------------

void BM_Memcpy32(benchmark::State& state) {
  std::vector<DWORD> a(kW * kH, 1), b(kW * kH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_Memcpy32);

void BM_Memcpy8(benchmark::State& state) {
  std::vector<BYTE> a(kW * kH, 1), b(kW * kH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_Memcpy8);

}  // namespace

BENCHMARK_MAIN();
