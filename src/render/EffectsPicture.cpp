/*
 * Builds a test picture on the back buffer. First it installs a fixed 256-entry palette, rescaled
 * to 5/6/5 field ranges on 16-bit DirectDraw, together with a colour key. It then creates a
 * two-frame 96 x 48 sprite and an 80 x 12 digit strip, converting every pixel through PutColour
 * into the active path's layout. A 16-pixel checkerboard is painted, and each effect is drawn once
 * into consecutive 80 x 80 cells, eight per row, with the sprite centred. Both surfaces are
 * released at the end, or as soon as either one fails to be created.
 */
#include "render/EffectsPicture.hpp"

#include <cmath>

#include "render/Blit.hpp"
#include "render/Display.hpp"

namespace {

// One sprite frame is 48 x 48 pixels. Centred in an 80-pixel cell, it leaves a margin of (80 - 48)
// / 2 = 16.
constexpr int kSprite = 48;
constexpr int kCell = 80;

// The palette of the picture: 0 transparent, 1 and 2 the background greys,
// 3 white, 16.. a 6 x 6 x 6 colour cube.
std::array<PALETTEENTRY, 256> PicturePalette() {
  std::array<PALETTEENTRY, 256> p{};
  p[1] = {56, 56, 64, 0};
  p[2] = {88, 88, 96, 0};
  p[3] = {255, 255, 255, 0};
  // Entry 16 + i is a colour cube: red i / 36, green i / 6 % 6, blue i % 6, each in steps of 51.
  // So 16 + 180 is pure red, 16 + 30 pure green, 16 + 5 pure blue and 16 + 215 white.
  for (int i = 0; i < 216; ++i)
    p[16 + i] = {static_cast<BYTE>(i / 36 * 51), static_cast<BYTE>(i / 6 % 6 * 51), static_cast<BYTE>(i % 6 * 51), 0};
  return p;
}

// Each channel is reduced to 0..5 by dividing by 51. 0xFF8000 gives 5, 2 and 0, so the index is 16
// + 180 + 12 + 0 = 208.
int CubeIndex(DWORD rgb) {
  return 16 + ((rgb >> 16) & 255) / 51 * 36 + ((rgb >> 8) & 255) / 51 * 6 + (rgb & 255) / 51;
}

// The sprite: a disc with a colour wheel, an arrow pointing right and a dark
// outline; transparent outside the disc and in a notch at the top left, so
// that orientation and transparency both show.
bool SpritePixel(int x, int y, DWORD& rgb) {
  // 23.5 is the centre of the 48-pixel frame.
  double dx = x - 23.5, dy = y - 23.5, r = std::sqrt(dx * dx + dy * dy);
  // Pixels beyond radius 23, and the 12 x 12 notch at the top left, are transparent.
  if (r > 23 || (x < 12 && y < 12)) return false;
  // The ring between radius 21 and 23 is the dark outline.
  if (r > 21) {
    rgb = 0x202020;
    return true;
  }
  // The arrow shaft covers rows 20 to 27 and columns 10 to 33.
  if (y >= 20 && y < 28 && x >= 10 && x < 34) {
    rgb = 0xFFFFFF;
    return true;
  }
  // The arrow head narrows from a half-height of 6 at x = 34 to nothing at x = 40.
  if (x >= 34 && std::abs(y - 23.5) < 40 - x) {
    rgb = 0xFFFFFF;
    return true;
  }
  // The hue follows the angle. The three channels are cosines 2.1 radians apart, each in the range
  // 0..254.
  double a = std::atan2(dy, dx);
  int red = static_cast<int>(127 + 127 * std::cos(a)), green = static_cast<int>(127 + 127 * std::cos(a - 2.1)),
      blue = static_cast<int>(127 + 127 * std::cos(a + 2.1));
  rgb = static_cast<DWORD>(red) << 16 | green << 8 | blue;
  return true;
}

// Writes an 0x00RRGGBB colour (or the transparent colour) into a pixel of the
// active path's layout.
void PutColour(SoftSurface& s, int x, int y, bool opaque, DWORD rgb) {
  const bool d3d = lpDTCon() != nullptr;
  const DWORD key = Display().dwColorKey;
  const DWORD r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  switch (s.format) {
    // Index8 stores the cube index, or the key itself as the transparent index.
    case PixelFormat::Index8: s.Row<BYTE>(y)[x] = static_cast<BYTE>(opaque ? CubeIndex(rgb) : key); break;
    case PixelFormat::R5G6B5: {
      WORD v = static_cast<WORD>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
      // An opaque colour that happens to equal the key has its low bit flipped, so it stays
      // visible. Transparent is 0 under Direct3D and the key under DirectDraw.
      s.Row<WORD>(y)[x] = opaque ? (v == key ? v ^ 1 : v) : static_cast<WORD>(d3d ? 0 : key);
      break;
    }
    case PixelFormat::A1R5G5B5:
      // A1R5G5B5 marks opacity with the top bit. Transparent pixels are all zero.
      s.Row<WORD>(y)[x] = opaque ? static_cast<WORD>(0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3) : 0;
      break;
    default:
      // On 32 bits, Direct3D sets full alpha. DirectDraw nudges a key-coloured pixel the same way
      // as on 16 bits.
      s.Row<DWORD>(y)[x] = opaque ? (d3d ? 0xFF000000 | rgb : (rgb == key ? rgb ^ 1 : rgb)) : (d3d ? 0 : key);
      break;
  }
}

bool MakeSprite(DDSURFACEDATA* sd, int w, int h) {
  if (!DDCreateSurface(sd, w, h, 1, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_VIDEO_RT, nullptr)) return false;
  SoftSurface* s = sd->Pixels();
  if (!s) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      DWORD rgb = 0;
      // x % kSprite gives both frames the same shape.
      bool opaque = SpritePixel(x % kSprite, y % kSprite, rgb);
      // The second frame (for the card's back face) is tinted.
      if (x >= kSprite) rgb = (rgb & 0xFEFEFE) >> 1 | 0x004080;
      PutColour(*s, x, y, opaque, rgb);
    }
  return true;
}

// A strip of ten digits, each 8 x 12: digit d is d + 1 white bars.
bool MakeDigits(DDSURFACEDATA* sd) {
  if (!DDCreateSurface(sd, 80, 12, 1, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_VIDEO_RT, nullptr)) return false;
  SoftSurface* s = sd->Pixels();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 80; ++x) {
      int d = x / 8, row = y;
      // Digit d lights its top d + 1 rows in columns 0 to 5 of its 8-pixel slot. Column 0 is
      // opaque all the way down, in orange below the lit rows. Columns 6 and 7 are transparent.
      bool on = row < d + 1 && x % 8 < 6;
      PutColour(*s, x, y, on || x % 8 == 0, on ? 0xFFFFFF : 0xFF8000);
    }
  return true;
}

}  // namespace

void DrawEffectsPicture() {
  DisplayState& d = Display();
  // Does nothing until the display is initialised.
  if (!d.bInit) return;
  DDSURFACEDATA* back = &d.BackBuffer;
  // The picture's palette; at 16 bits under DirectDraw it holds field-range
  // channel values.
  std::array<PALETTEENTRY, 256> pal = PicturePalette();
  // On 16-bit DirectDraw each channel is scaled to its field range, so 255 becomes 31 for red and
  // blue and 63 for green. The scaled table feeds the logical and display palettes and the blend
  // table below.
  if (!d.bDirect3D && d.nBpp == 16)
    for (PALETTEENTRY& e : pal) e = {static_cast<BYTE>(e.peRed * 31 / 255), static_cast<BYTE>(e.peGreen * 63 / 255),
                                     static_cast<BYTE>(e.peBlue * 31 / 255), 0};
  LogicalPalette() = pal;
  DisplayPalette() = pal;
  DDSetPaletteEntries(0, 256, PicturePalette().data());
  DDSetTransmit(255, 0, 255);
  // Under 8-bit DirectDraw the key becomes index 0, the palette's transparent entry.
  if (!d.bDirect3D && d.nBpp == 8) d.dwColorKey = 0;

  DDSURFACEDATA sprite, digits;
  if (!MakeSprite(&sprite, 2 * kSprite, kSprite) || !MakeDigits(&digits)) {
    DDReleaseSurface(&sprite);
    DDReleaseSurface(&digits);
    return;
  }
  // A checkered background shows what is transparent.
  for (int y = 0; y < 480; y += 16)
    for (int x = 0; x < 640; x += 16) DDFillRect(back, x, y, 16, 16, ((x + y) / 16) % 2 ? 1 : 2);

  // blend[s + 256 * t] is the cube index nearest the average of palette entries s and t, so it
  // holds 256 x 256 = 65536 entries.
  std::vector<BYTE> blend(65536);
  for (int s = 0; s < 256; ++s)
    for (int t = 0; t < 256; ++t)
      blend[s + 256 * t] = static_cast<BYTE>(CubeIndex(((pal[s].peRed + pal[t].peRed) / 2) << 16 |
                                                      ((pal[s].peGreen + pal[t].peGreen) / 2) << 8 |
                                                      (pal[s].peBlue + pal[t].peBlue) / 2));
  int cell = 0;
  // Each call fills x and y for the next cell, eight cells per row. Cell 9 is at (96, 96).
  auto next = [&](int& x, int& y) {
    x = cell % 8 * kCell + (kCell - kSprite) / 2;
    y = cell / 8 * kCell + (kCell - kSprite) / 2;
    ++cell;
  };
  const int S = kSprite;
  int x, y;
  next(x, y), DDBlt(back, x, y, S, S, &sprite, 0, 0, 1);
  // The stretched copy is 72 pixels wide. Moving it 12 pixels back, half of 72 - 48, keeps it
  // centred in the cell.
  next(x, y), DDBltStretch(back, x - 12, y - 12, S * 3 / 2, S * 3 / 2, &sprite, 0, 0, S, S, 1);
  // The source starts at x = S with width -S, which mirrors the first frame.
  next(x, y), DDBltStretch(back, x, y, S, S, &sprite, S, 0, -S, S, 1);
  next(x, y), DDBltEx(back, x, y, S, S, &sprite, 0, 0, 1, 0xFFFF6060, D3DTOP_MODULATE);
  next(x, y), DDBltBurst(back, x, y, S, S, &sprite, 0, 0, 6, 1);
  next(x, y), DDBltSplit(back, x, y, S, S, 6, 3, &sprite, 0, 0, 1, 0);
  next(x, y), DDBltSplit(back, x, y, S, S, 6, 3, &sprite, 0, 0, 1, 1);
  next(x, y), DDBltWave(back, x, y, S, S, 2, 6.0, 0, 2, &sprite, 0, 0, 1, 0);
  next(x, y), DDBltWave(back, x, y, S, S, 2, 6.0, 0, 2, &sprite, 0, 0, 1, 1);
  next(x, y), DDBltFlip(back, x, y, S, S, &sprite, 0, 0, &sprite, S, 0, S, S, 1, 34, 0);
  // The rotation centre is the cell's centre, and the pivot is the sprite's own centre.
  next(x, y), DDBltRotate(back, x + S / 2, y + S / 2, S, S, S / 2, S / 2, 30, &sprite, 0, 0, 1);
  next(x, y), DDBltRotate(back, x + S / 2, y + S / 2, S, S, S / 2, S / 2, 90, &sprite, 0, 0, 1);
  next(x, y), DDBltCircle(back, x + S / 2, y + S / 2, S / 2, S / 2, 18, 1, &sprite, S / 2, S / 2, 1);
  next(x, y), DDBltCircle(back, x + S / 2, y + S / 2, S / 2, S / 2, 22, 4, &sprite, S / 2, S / 2, 1);
  next(x, y), DDBltLens(back, x + S / 2, y + S / 2, 22, 10, &sprite, S / 2, S / 2, 1, 0);
  next(x, y), DDBltColorChange(back, x, y, S, S, &sprite, 0, 0, 1, pal, blend.data(), 16 + 5, 1);
  next(x, y), DDBltColorChange(back, x, y, S, S, &sprite, 0, 0, 1, pal, blend.data(), 16 + 5, 3);
  next(x, y), DDBltAlpha(back, x, y, S, S, &sprite, 0, 0, 1, blend.data(), 128);
  next(x, y), DDBltMosaic(back, x, y, S, S, 6, &sprite, 0, 0, 1);
  next(x, y), DDBltBlur(back, x, y, S, S, 3, 3, &sprite, 0, 0, 1);
  // This cell has no single effect. The fills, circle, frame and pixel below are drawn into it.
  next(x, y);
  DDFillRect(back, x, y, 20, 20, 16 + 180);
  DDCircle(back, x + 32, y + 32, 14, 3);
  DDDrawFrame(back, x, y + 26, 20, 20, 3, 16 + 30);
  DDPutPixel(back, x + 40, y + 4, 3);
  next(x, y), DDBltFramed(back, x + 4, y + 4, S - 8, S - 8, &sprite, 3, 16 + 215);
  // The last argument 0 turns keying off, so the sprite's transparent colour shows.
  next(x, y), DDBlt(back, x, y, S, S, &sprite, 0, 0, 0);
  next(x, y), DDDrawNumber(back, x, y, 8, 12, &digits, 0, 0, 1, 3907, 6, 0);
  DDReleaseSurface(&sprite);
  DDReleaseSurface(&digits);
}
