// Blits beside SDL2's software blits on the same pictures, and a memcpy of the
// destination's bytes as the floor. One 640 x 480 destination; the source is
// a picture of 8 x 8 blocks, every other block transparent.
#include <SDL.h>

#include <cstring>
#include <list>
#include <vector>

#include "render/Blit.hpp"
#include "render/Display.hpp"

#include "BenchRatio.hpp"

namespace {

// The destination is always 640 x 480; stretched sources are half that on each axis, 320 x 240.
constexpr int kW = 640, kH = 480;

// A checkerboard of 8 x 8 blocks: a pixel is opaque when its block column plus block row is even,
// so (0,0) to (7,7) is opaque and (8,0) is transparent.
bool Opaque(int x, int y) { return ((x / 8) + (y / 8)) % 2 == 0; }
// Masked to the low 24 bits, which leaves the top byte free for the alpha that the 32-bit cases
// add.
DWORD Colour(int x, int y) { return static_cast<DWORD>((x * 3) ^ (y * 5)) & 0xFFFFFF; }

// The display on one path, with records released before it ends.
class Path {
 public:
  // Ends any display a previous benchmark left running, then starts one at 640 x 480 with the
  // requested depth; the first argument is 1 for the Direct3D path and 0 for DirectDraw.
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
    // A std::list never moves its elements, so the pointers that Make and Picture hand out stay
    // valid as more surfaces are added.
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
        // OR-ing in 0x010101 makes every opaque colour nonzero, so no opaque pixel can equal the
        // transparent value 0.
        DWORD c = Colour(x, y) | 0x010101;
        switch (s->BytesPerPixel()) {
          case 1: s->Row<BYTE>(y)[x] = on ? static_cast<BYTE>(c | 1) : 0; break;
          case 2: s->Row<WORD>(y)[x] = on ? static_cast<WORD>(0x8000 | c) : 0; break;
          // When lpDTCon() is nonzero, opaque pixels also get alpha 0xFF; otherwise the colour
          // goes in with a zero top byte.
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
      switch (SDL_BYTESPERPIXEL(format)) {
        case 1: row[x] = Opaque(x, y) ? static_cast<Uint8>(c | 1) : 0; break;
        case 2: reinterpret_cast<Uint16*>(row)[x] = Opaque(x, y) ? static_cast<Uint16>(0x8000 | c) : 0; break;
        // SDL's 32-bit source here is ARGB8888, so opaque pixels carry alpha 0xFF and transparent
        // ones are all zero, which matches the colour key 0 set in Sdl.
        default: reinterpret_cast<Uint32*>(row)[x] = Opaque(x, y) ? 0xFF000000 | c : 0; break;
      }
    }
  return s;
}

// The 16-bit formats: SDL's 5-6-5 for keyed and scaled copies, its 1-5-5-5
// with an alpha modulation for the semi-transparent one.
constexpr Uint32 kSdl16 = SDL_PIXELFORMAT_RGB565;

// ---- Ours: a copy of the block picture on one path and depth -------------------------------

enum class Op { Keyed, Stretch, Alpha };

void Ours(benchmark::State& state, Op op, bool d3d, int bpp) {
  Path p(d3d, bpp);
  // A stretch reads a 320 x 240 source and doubles it onto the whole 640 x 480 destination; the
  // other ops copy a full-size source one to one.
  const bool half = op == Op::Stretch;
  DDSURFACEDATA* src = p.Picture(half ? kW / 2 : kW, half ? kH / 2 : kH);
  DDSURFACEDATA* dst = p.Make(kW, kH, false);
  for (auto _ : state) {
    switch (op) {
      case Op::Keyed: DDBlt(dst, 0, 0, kW, kH, src, 0, 0, 1); break;
      case Op::Stretch: DDBltStretch(dst, 0, 0, kW, kH, src, 0, 0, kW / 2, kH / 2, 1); break;
      case Op::Alpha: DDBltAlpha(dst, 0, 0, kW, kH, src, 0, 0, 1, nullptr, 128); break;
    }
  }
  // Throughput counts destination bytes: at 32 bits that is 640 x 480 x 4 = 1,228,800 bytes per
  // iteration, and at 16 bits it is half of that.
  state.SetBytesProcessed(state.iterations() * kW * kH * (bpp / 8));
}

// ---- SDL's software blits of the same picture ------------------------------------------------

void Sdl(benchmark::State& state, Op op, Uint32 format, bool keyed = true) {
  const bool half = op == Op::Stretch;
  SDL_Surface* src = SdlPicture(half ? kW / 2 : kW, half ? kH / 2 : kH, format);
  // The 1-5-5-5 source of the semi-transparent case blends onto a 5-6-5 destination, the same one
  // the other 16-bit runs use; every other format copies onto its own format.
  const Uint32 dstFormat = format == SDL_PIXELFORMAT_ARGB1555 ? kSdl16 : format;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, SDL_BITSPERPIXEL(dstFormat), dstFormat);
  // An indexed destination gets the source's palette, so both surfaces read their indices through
  // the same colours.
  if (SDL_BITSPERPIXEL(format) == 8) SDL_SetSurfacePalette(dst, src->format->palette);
  if (op == Op::Alpha) {
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    // An alpha modulation of 127 out of 255 scales the source's alpha to about half.
    SDL_SetSurfaceAlphaMod(src, 127);
  } else {
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    // Key 0 is the value SdlPicture writes for transparent pixels; Scaled32_NoKey passes keyed
    // false to leave the key off.
    if (keyed) SDL_SetColorKey(src, SDL_TRUE, 0);
  }
  SDL_Rect to{0, 0, kW, kH};
  for (auto _ : state) {
    if (op == Op::Stretch) SDL_BlitScaled(src, nullptr, dst, &to);
    else SDL_BlitSurface(src, nullptr, dst, nullptr);
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * SDL_BYTESPERPIXEL(dstFormat));
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}

// Keyed copies.
BENCHMARK_CAPTURE(Ours, Keyed32_Quad, Op::Keyed, true, 32);
// Each run's name is the function, a slash and this label, for example Ours/Keyed32_DirectDraw;
// the pairs in main must spell them exactly the same way, or their ratio line is left out.
BENCHMARK_CAPTURE(Ours, Keyed32_DirectDraw, Op::Keyed, false, 32);
BENCHMARK_CAPTURE(Sdl, Keyed32, Op::Keyed, SDL_PIXELFORMAT_ARGB8888);
BENCHMARK_CAPTURE(Ours, Keyed16_Quad, Op::Keyed, true, 16);
BENCHMARK_CAPTURE(Ours, Keyed16_DirectDraw, Op::Keyed, false, 16);
BENCHMARK_CAPTURE(Sdl, Keyed16, Op::Keyed, kSdl16);
BENCHMARK_CAPTURE(Ours, Keyed8_DirectDraw, Op::Keyed, false, 8);
BENCHMARK_CAPTURE(Sdl, Keyed8, Op::Keyed, SDL_PIXELFORMAT_INDEX8);
// Stretched copies (320 x 240 to 640 x 480).
BENCHMARK_CAPTURE(Ours, Stretch32_Quad, Op::Stretch, true, 32);
BENCHMARK_CAPTURE(Ours, Stretch32_DirectDraw, Op::Stretch, false, 32);
BENCHMARK_CAPTURE(Sdl, Scaled32, Op::Stretch, SDL_PIXELFORMAT_ARGB8888);
// SDL's own fast stretch, which it takes only without a colour key.
BENCHMARK_CAPTURE(Sdl, Scaled32_NoKey, Op::Stretch, SDL_PIXELFORMAT_ARGB8888, false);
BENCHMARK_CAPTURE(Ours, Stretch16_Quad, Op::Stretch, true, 16);
BENCHMARK_CAPTURE(Ours, Stretch16_DirectDraw, Op::Stretch, false, 16);
BENCHMARK_CAPTURE(Sdl, Scaled16, Op::Stretch, kSdl16);
// Semi-transparent copies.
BENCHMARK_CAPTURE(Ours, Alpha32_Quad, Op::Alpha, true, 32);
BENCHMARK_CAPTURE(Ours, Alpha32_DirectDraw, Op::Alpha, false, 32);
BENCHMARK_CAPTURE(Sdl, AlphaMod32, Op::Alpha, SDL_PIXELFORMAT_ARGB8888);
BENCHMARK_CAPTURE(Ours, Alpha16_Quad, Op::Alpha, true, 16);
BENCHMARK_CAPTURE(Ours, Alpha16_DirectDraw, Op::Alpha, false, 16);
BENCHMARK_CAPTURE(Sdl, AlphaMod16, Op::Alpha, SDL_PIXELFORMAT_ARGB1555);

// ---- The floor: copying the destination's bytes ------------------------------------------------

template <class T>
void Memcpy(benchmark::State& state) {
  // The source is filled with 1s and the destination has the same 640 x 480 elements of T, so the
  // bytes copied match a destination at that depth.
  std::vector<T> a(kW * kH, 1), b(kW * kH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(T));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * sizeof(T));
}
BENCHMARK_TEMPLATE(Memcpy, DWORD);
BENCHMARK_TEMPLATE(Memcpy, WORD);
BENCHMARK_TEMPLATE(Memcpy, BYTE);

}  // namespace

int main(int argc, char** argv) {
  // The last two pairs set the keyed 32-bit copies against the memcpy floor, where a ratio under
  // 1.0 shows how much slower they are than a plain copy of the destination's bytes.
  return bench::RunWithRatios(argc, argv,
                              {
                                  {"Ours/Keyed32_Quad", "Sdl/Keyed32"},
                                  {"Ours/Keyed32_DirectDraw", "Sdl/Keyed32"},
                                  {"Ours/Keyed16_Quad", "Sdl/Keyed16"},
                                  {"Ours/Keyed16_DirectDraw", "Sdl/Keyed16"},
                                  {"Ours/Keyed8_DirectDraw", "Sdl/Keyed8"},
                                  {"Ours/Stretch32_Quad", "Sdl/Scaled32"},
                                  {"Ours/Stretch32_DirectDraw", "Sdl/Scaled32"},
                                  {"Ours/Stretch16_Quad", "Sdl/Scaled16"},
                                  {"Ours/Stretch16_DirectDraw", "Sdl/Scaled16"},
                                  {"Ours/Alpha32_Quad", "Sdl/AlphaMod32"},
                                  {"Ours/Alpha32_DirectDraw", "Sdl/AlphaMod32"},
                                  {"Ours/Alpha16_Quad", "Sdl/AlphaMod16"},
                                  {"Ours/Alpha16_DirectDraw", "Sdl/AlphaMod16"},
                                  {"Ours/Keyed32_Quad", "Memcpy<DWORD>"},
                                  {"Ours/Keyed32_DirectDraw", "Memcpy<DWORD>"},
                              });
}
