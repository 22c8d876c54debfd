#pragma once
// Pixel layouts and the conversions between them: sizes, channel fields and
// the values the Direct3D CPU forms write. Plain arithmetic, no surfaces.
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;

// Pixel layouts. Index8 holds palette indices (8-bit DirectDraw).
enum class PixelFormat : std::uint8_t { Index8, R5G6B5, A1R5G5B5, X8R8G8B8, A8R8G8B8 };

constexpr int BytesPerPixel(PixelFormat f) {
  return f == PixelFormat::Index8 ? 1 : (f == PixelFormat::R5G6B5 || f == PixelFormat::A1R5G5B5) ? 2 : 4;
}
// The name the reports use for a layout ("X8R8G8B8", ...).
const char* PixelFormatName(PixelFormat f);

// Shift and right-aligned mask of each channel of a pixel format.
struct DDPIXELFORMATINFO {
  DWORD dwRShift = 0, dwGShift = 0, dwBShift = 0, dwAShift = 0;
  DWORD dwRMask = 0, dwGMask = 0, dwBMask = 0, dwAMask = 0;
};
// The descriptor of a 16- or 32-bit layout.
DDPIXELFORMATINFO PixelFormatInfo(PixelFormat f);

// Is `p` transparent for the Direct3D CPU forms' texture test?
inline bool D3DTransparent16(DWORD p) { return (p & 0xA000) == 0; }
inline bool D3DTransparent32(DWORD p) { return (p >> 24) == 0; }

// Direct3D CPU forms: a 16-bit texel written into the full-screen R5G6B5 back
// buffer keeps red and blue and has its 5-bit green doubled; alpha goes.
inline WORD To565(WORD p) { return static_cast<WORD>((p & 0x7C00) << 1 | ((p >> 5) & 31) << 6 | (p & 31)); }

// 16-bit fields of a layout, and a pixel from fields.
struct Fields16 {
  int rShift, gShift, bShift;
  DWORD rMask, gMask, bMask;
};
inline Fields16 FieldsOf(PixelFormat f) {
  return f == PixelFormat::R5G6B5 ? Fields16{11, 5, 0, 31, 63, 31} : Fields16{10, 5, 0, 31, 31, 31};
}

// Direct3D CPU forms: a computed 16- or 32-bit value (in the source's layout)
// as written into `dst`: alpha set, or converted for the R5G6B5 back buffer.
inline DWORD D3DComputed(DWORD v, PixelFormat srcFormat, PixelFormat dstFormat) {
  if (BytesPerPixel(dstFormat) == 4) return v | 0xFF000000;
  if (dstFormat == PixelFormat::R5G6B5) return srcFormat == PixelFormat::R5G6B5 ? v : To565(static_cast<WORD>(v));
  return v | 0x8000;
}
