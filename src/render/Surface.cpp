/*
 * Allocates and fills SoftSurface pixel blocks, and finds which block a surface record draws into.
 */
#include "render/Surface.hpp"

#include <algorithm>
#include <cstring>

void SoftSurface::Allocate(int w, int h, PixelFormat f) {
  width = w;
  height = h;
  format = f;
  // Rows are padded to 4 bytes: a 3-pixel 16-bit row takes (6 + 3) & ~3 = 8 bytes.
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
  // Equal size and format mean equal pitch, so the whole buffer is taken over; key and lost flags
  // stay this surface's own.
  bits = src.bits;
  return true;
}

SoftSurface* DDSURFACEDATA::Pixels() {
  DDSURFACEDATA* sd = this;
  // Only one alias step is followed; the DirectDraw record wins over the Direct3D one.
  if (sd->lpAlias) sd = sd->lpAlias;
  if (sd->lpDD) return sd->lpDD->lpSurface.get();
  if (sd->lpDT) return sd->lpDT->lpSurface;
  return nullptr;
}
