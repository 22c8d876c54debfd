#pragma once
// A display started on one path with tiny surfaces whose pixels the tests set
// and read directly.
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "render/Blit.hpp"
#include "render/Display.hpp"

namespace blittest {

// Four opaque colours and opaque black, for small pictures written out by hand.
constexpr DWORD A = 0xFF0000A0, B = 0xFF0000B0, C = 0xFF0000C0, D = 0xFF0000D0, Z = 0xFF000000;

enum class Path { DD8, DD16, DD32, D3D16, D3D16Full, D3D32 };

inline const char* PathName(Path p) {
  switch (p) {
    case Path::DD8: return "DD8";
    case Path::DD16: return "DD16";
    case Path::DD32: return "DD32";
    case Path::D3D16: return "D3D16";
    case Path::D3D16Full: return "D3D16Full";
    case Path::D3D32: return "D3D32";
  }
  return "?";
}

class Surfaces {
 public:
  explicit Surfaces(Path p) {
    bool d3d = p == Path::D3D16 || p == Path::D3D16Full || p == Path::D3D32;
    int bpp = p == Path::DD8 ? 8 : (p == Path::DD32 || p == Path::D3D32) ? 32 : 16;
    bool windowed = p != Path::D3D16Full;
    DDEnd();
    started_ = DDInit(d3d ? 1 : 0, nullptr, 640, 480, bpp, 0, windowed ? 1 : 0, 1, 60, 0, nullptr, nullptr, 0);
    EXPECT_TRUE(started_) << PathName(p);
  }
  ~Surfaces() {
    for (DDSURFACEDATA& sd : records_) DDReleaseSurface(&sd);
    records_.clear();
    DDEnd();
  }
  Surfaces(const Surfaces&) = delete;
  Surfaces& operator=(const Surfaces&) = delete;

  // Direct3D: a system-memory texture (the CPU forms); DirectDraw: a surface.
  DDSURFACEDATA* Texture(int w, int h, bool keyed = false) {
    return Make(w, h, keyed, DTMEMORYTYPE_SYSTEM);
  }
  // Direct3D: a render target (the quad form); DirectDraw: a surface.
  DDSURFACEDATA* Target(int w, int h, bool keyed = false) { return Make(w, h, keyed, DTMEMORYTYPE_VIDEO_RT); }
  // A record that shares `base`'s texture, read mirrored by frames.
  DDSURFACEDATA* MirrorAlias(DDSURFACEDATA* base, int frameWidth) {
    DDSURFACEDATA& sd = records_.emplace_back();
    EXPECT_TRUE(DDCreateSurface(&sd, base->nWidth, base->nHeight, 0, DDMEMORYTYPE_SYSTEM, 0, base));
    sd.nMirrorWidth = frameWidth;
    return &sd;
  }

  // Pixels in rows, as stored (palette indices at 8 bits).
  static void Set(DDSURFACEDATA* sd, const std::vector<DWORD>& px) {
    SoftSurface* s = sd->Pixels();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(px.size(), static_cast<size_t>(sd->nWidth) * sd->nHeight);
    for (int y = 0; y < sd->nHeight; ++y)
      for (int x = 0; x < sd->nWidth; ++x) Put(*s, x, y, px[y * sd->nWidth + x]);
  }
  static void Fill(DDSURFACEDATA* sd, DWORD v) { Set(sd, std::vector<DWORD>(sd->nWidth * sd->nHeight, v)); }
  static std::vector<DWORD> Get(DDSURFACEDATA* sd, int x0 = 0, int y0 = 0, int w = -1, int h = -1) {
    SoftSurface* s = sd->Pixels();
    if (w < 0) w = sd->nWidth;
    if (h < 0) h = sd->nHeight;
    std::vector<DWORD> out;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) out.push_back(At(*s, x, y));
    return out;
  }
  static DWORD At(const SoftSurface& s, int x, int y) {
    switch (s.BytesPerPixel()) {
      case 1: return s.Row<BYTE>(y)[x];
      case 2: return s.Row<WORD>(y)[x];
      default: return s.Row<DWORD>(y)[x];
    }
  }
  static void Put(SoftSurface& s, int x, int y, DWORD v) {
    switch (s.BytesPerPixel()) {
      case 1: s.Row<BYTE>(y)[x] = static_cast<BYTE>(v); break;
      case 2: s.Row<WORD>(y)[x] = static_cast<WORD>(v); break;
      default: s.Row<DWORD>(y)[x] = v; break;
    }
  }

 private:
  DDSURFACEDATA* Make(int w, int h, bool keyed, int dtType) {
    DDSURFACEDATA& sd = records_.emplace_back();
    EXPECT_TRUE(DDCreateSurface(&sd, w, h, keyed ? 1 : 0, DDMEMORYTYPE_SYSTEM, dtType, nullptr));
    return &sd;
  }
  bool started_ = false;
  std::list<DDSURFACEDATA> records_;
};

}  // namespace blittest
