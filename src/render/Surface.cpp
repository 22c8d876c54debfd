#include "render/Surface.hpp"

#include <algorithm>
#include <cstring>

#include "render/DisplayState.hpp"

const char* PixelFormatName(PixelFormat f) {
  switch (f) {
    case PixelFormat::Index8: return "P8";
    case PixelFormat::R5G6B5: return "R5G6B5";
    case PixelFormat::A1R5G5B5: return "A1R5G5B5";
    case PixelFormat::X8R8G8B8: return "X8R8G8B8";
    case PixelFormat::A8R8G8B8: return "A8R8G8B8";
  }
  return "?";
}

DDPIXELFORMATINFO PixelFormatInfo(PixelFormat f) {
  DDPIXELFORMATINFO i;
  switch (f) {
    case PixelFormat::R5G6B5:
      i.dwRShift = 11, i.dwGShift = 5, i.dwBShift = 0, i.dwAShift = 16;
      i.dwRMask = 31, i.dwGMask = 63, i.dwBMask = 31, i.dwAMask = 0;
      break;
    case PixelFormat::A1R5G5B5:
      i.dwRShift = 10, i.dwGShift = 5, i.dwBShift = 0, i.dwAShift = 15;
      i.dwRMask = 31, i.dwGMask = 31, i.dwBMask = 31, i.dwAMask = 1;
      break;
    case PixelFormat::X8R8G8B8:
      i.dwRShift = 16, i.dwGShift = 8, i.dwBShift = 0, i.dwAShift = 24;
      i.dwRMask = 255, i.dwGMask = 255, i.dwBMask = 255, i.dwAMask = 0;
      break;
    case PixelFormat::A8R8G8B8:
      i.dwRShift = 16, i.dwGShift = 8, i.dwBShift = 0, i.dwAShift = 24;
      i.dwRMask = 255, i.dwGMask = 255, i.dwBMask = 255, i.dwAMask = 255;
      break;
    case PixelFormat::Index8:
      break;
  }
  return i;
}

void SoftSurface::Allocate(int w, int h, PixelFormat f) {
  width = w;
  height = h;
  format = f;
  pitch = (w * ::BytesPerPixel(f) + 3) & ~3;
  bits.assign(static_cast<std::size_t>(pitch) * h, 0);
  bContentLost = false;
}

void SoftSurface::Fill(DWORD value) {
  for (int y = 0; y < height; ++y) {
    switch (BytesPerPixel()) {
      case 1: std::memset(RowBytes(y), static_cast<int>(value & 0xFF), width); break;
      case 2: std::fill_n(Row<WORD>(y), width, static_cast<WORD>(value)); break;
      default: std::fill_n(Row<DWORD>(y), width, value); break;
    }
  }
}

bool SoftSurface::CopyFrom(const SoftSurface& src) {
  if (src.width != width || src.height != height || src.format != format) return false;
  bits = src.bits;
  return true;
}

DDSURFACEDATA::~DDSURFACEDATA() {
  // A record that goes while it still owns device objects leaves the lists
  // that restores walk.
  DisplayState& d = Display();
  std::erase(d.ddRecords, this);
  d.restoreList.remove(this);
  if (d.lpDTCon && d.lpDTCon->lpRenderTarget == this) d.lpDTCon->lpRenderTarget = nullptr;
}

SoftSurface* DDSURFACEDATA::Pixels() {
  DDSURFACEDATA* sd = this;
  if (sd->lpAlias) sd = sd->lpAlias;
  if (sd->lpDD) return sd->lpDD->lpSurface.get();
  if (sd->lpDT) return sd->lpDT->lpSurface;
  return nullptr;
}
