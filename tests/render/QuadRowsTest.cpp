// The quad rasteriser's row loops against its per-texel pipeline. A state that
// shows the texture's own colour with alpha = texel alpha x m takes the row
// loops; the same arithmetic asked for through the texture factor (colour x
// 1.0, alpha x m/255) takes the general pipeline. Both must store the same
// bytes on every layout, at odd widths (the four-pixel steps and their
// tails), clipped, scaled, mirrored and wrapped.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/BlitPixels.hpp"
#include "render/BlitTypes.hpp"
#include "render/Quad.hpp"

namespace {

struct Lcg {
  std::uint32_t v;
  std::uint32_t Next() { return (v = v * 1103515245u + 12345u) >> 8; }
};

// Texels: a third clear, a third opaque, a third of partial alpha (32 bits).
void FillTexture(SoftSurface& s, Lcg& r) {
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      std::uint32_t c = r.Next(), kind = r.Next() % 3;
      if (s.BytesPerPixel() == 2) {
        s.Row<WORD>(y)[x] = static_cast<WORD>((c & 0x7FFF) | (kind ? 0x8000 : 0));
      } else {
        DWORD a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + r.Next() % 254;
        s.Row<DWORD>(y)[x] = (c & 0xFFFFFF) | a << 24;
      }
    }
}

void FillNoise(SoftSurface& s, Lcg& r) {
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      if (s.BytesPerPixel() == 2) s.Row<WORD>(y)[x] = static_cast<WORD>(r.Next());
      else s.Row<DWORD>(y)[x] = r.Next() | (r.Next() << 24);
    }
}

// The bytes a target shows: the unused byte of an X8R8G8B8 pixel is left out
// (the row loops carry it along, the general pipeline writes it as opaque).
std::vector<BYTE> Shown(const SoftSurface& s) {
  std::vector<BYTE> bits = s.bits;
  if (s.format == PixelFormat::X8R8G8B8)
    for (std::size_t i = 3; i < bits.size(); i += 4) bits[i] = 0;
  return bits;
}

struct Layout {
  PixelFormat texture, target;
  bool partialConstant;  // the row loop also takes a constant alpha below 255
};

struct Geometry {
  int x, y, w, h;
  double u0, v0, u1, v1;
  const char* what;
};

}  // namespace

TEST(QuadRows, SameBytesAsTheGeneralPipeline) {
  const Layout layouts[] = {
      {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8, true},
      {PixelFormat::A8R8G8B8, PixelFormat::A8R8G8B8, true},
      {PixelFormat::X8R8G8B8, PixelFormat::X8R8G8B8, true},
      {PixelFormat::A1R5G5B5, PixelFormat::A1R5G5B5, true},
      {PixelFormat::A1R5G5B5, PixelFormat::R5G6B5, false},
  };
  // Texture 23 x 9 onto a target of 37 x 15.
  const Geometry geometries[] = {
      {3, 2, 17, 5, 1, 1, 18, 6, "same size"},
      {0, 0, 23, 9, 0, 0, 23, 9, "whole texture"},
      {5, 1, 1, 7, 4, 0, 5, 7, "one column"},
      {-5, -3, 21, 9, 0, 0, 21, 9, "clipped left and top"},
      {30, 10, 13, 8, 2, 1, 15, 9, "clipped right and bottom"},
      {1, 1, 34, 12, 0, 0, 17, 6, "doubled"},
      {2, 0, 11, 4, 0, 0, 22, 8, "halved"},
      {4, 3, 19, 6, 3, 1, 7, 5, "stretched unevenly"},
      {6, 2, 17, 5, 18, 6, 1, 1, "mirrored both ways"},
      {0, 4, 35, 7, -6, -2, 29, 5, "wrapped past both edges"},
  };
  const int constants[] = {255, 128, 77, 0};
  Lcg r{7};
  for (const Layout& l : layouts) {
    SoftSurface tex(23, 9, l.texture);
    FillTexture(tex, r);
    for (int m : constants) {
      if (m != 255 && !l.partialConstant) continue;
      QuadState fast;
      fast.dwDiffuse = static_cast<DWORD>(m) << 24 | 0xFFFFFF;
      fast.nColorOp = D3DTOP_MODULATE;
      fast.nAlphaOp = m == 255 ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE;
      QuadState general = fast;
      general.bArg2Factor = true;
      general.dwFactor = fast.dwDiffuse;
      general.dwDiffuse = 0;
      for (const Geometry& g : geometries) {
        SoftSurface a(37, 15, l.target);
        FillNoise(a, r);
        SoftSurface b = a;
        const auto before = a.bits;
        const QuadCorners q = AlignedQuad(g.x, g.y, g.w, g.h, g.u0, g.v0, g.u1, g.v1);
        RasterTexturedQuad(ViewOf(&a, nullptr), tex, q, fast);
        RasterTexturedQuad(ViewOf(&b, nullptr), tex, q, general);
        const std::string where = std::string(g.what) + ", texture " + PixelFormatName(l.texture) + " onto " +
                                  PixelFormatName(l.target) + ", m " + std::to_string(m);
        EXPECT_EQ(Shown(a), Shown(b)) << where;
        if (m != 0) {
          EXPECT_NE(a.bits, before) << where << ": nothing drawn";
        }
      }
    }
  }
}
