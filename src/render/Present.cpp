// Presenting: the back buffer of either path becomes the 640 x 480 frame the
// window shows.
#include <cstring>

#include "platform/Window.hpp"
#include "render/Display.hpp"
#include "render/DisplayInternal.hpp"

namespace {

// 0x00RRGGBB for every 16-bit pixel value of a layout; each field is widened
// to 0..255 with rounding, as the bitmap reader does.
struct Table16 {
  // The table is indexed by the raw 16-bit pixel. For A1R5G5B5 the alpha bit lies outside every
  // colour mask, so both values of that bit map to the same colour.
  std::vector<DWORD> rgb;
  explicit Table16(PixelFormat f) : rgb(65536) {
    DDPIXELFORMATINFO i = PixelFormatInfo(f);
    for (DWORD p = 0; p < 65536; ++p) {
      // Rounded scaling to 0..255. For example, a 5-bit value of 16 gives (4080 + 15) / 31 = 132,
      // and a 6-bit value of 63 gives 255.
      auto widen = [](DWORD v, DWORD max) { return (v * 255 + max / 2) / max; };
      DWORD r = widen((p >> i.dwRShift) & i.dwRMask, i.dwRMask);
      DWORD g = widen((p >> i.dwGShift) & i.dwGMask, i.dwGMask);
      DWORD b = widen((p >> i.dwBShift) & i.dwBMask, i.dwBMask);
      rgb[p] = r << 16 | g << 8 | b;
    }
  }
};

const std::vector<DWORD>& Table(PixelFormat f) {
  // Each table is built once, on its first use, and shared after that.
  static const Table16 r5g6b5(PixelFormat::R5G6B5), a1r5g5b5(PixelFormat::A1R5G5B5);
  return f == PixelFormat::R5G6B5 ? r5g6b5.rgb : a1r5g5b5.rgb;
}

}  // namespace

// Writes height x width words of 0x00RRGGBB with a pitch of exactly the width, so `out` must hold
// that many. The palette is read only for Index8, and the 32-bit layouts just drop their top byte.
void ConvertToFrame(const SoftSurface& src, const std::array<PALETTEENTRY, 256>& palette, DWORD* out) {
  const int w = src.width;
  switch (src.format) {
    case PixelFormat::Index8: {
      DWORD lut[256];
      for (int i = 0; i < 256; ++i) lut[i] = palette[i].peRed << 16 | palette[i].peGreen << 8 | palette[i].peBlue;
      for (int y = 0; y < src.height; ++y) {
        const BYTE* __restrict s = src.Row<BYTE>(y);
        DWORD* __restrict o = out + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) o[x] = lut[s[x]];
      }
      break;
    }
    case PixelFormat::R5G6B5:
    case PixelFormat::A1R5G5B5: {
      const DWORD* lut = Table(src.format).data();
      for (int y = 0; y < src.height; ++y) {
        const WORD* __restrict s = src.Row<WORD>(y);
        DWORD* __restrict o = out + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) o[x] = lut[s[x]];
      }
      break;
    }
    case PixelFormat::X8R8G8B8:
    case PixelFormat::A8R8G8B8:
      for (int y = 0; y < src.height; ++y) {
        const DWORD* __restrict s = src.Row<DWORD>(y);
        DWORD* __restrict o = out + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) o[x] = s[x] & 0xFFFFFF;
      }
      break;
  }
}

int DDPresent() {
  DisplayState& d = Display();
  // A return of 1 here does not mean a frame was shown: nothing is submitted before
  // initialisation.
  if (!d.bInit) return 1;
  const SoftSurface* back = nullptr;
  if (DTCON* con = d.lpDTCon.get()) {
    // At full screen the restore follows when the window is activated again.
    if (d.bDeviceLost) return 0;
    // The virtual copy and the scene end come before the back buffer is read, so the frame holds
    // the finished drawing.
    if (con->bVirtualBackBuffer) DTVirtualCopy();
    DDEndScene();
    back = d.BackBuffer.lpDT ? d.BackBuffer.lpDT->lpSurface : nullptr;
  } else {
    back = d.BackBuffer.lpDD ? d.BackBuffer.lpDD->lpSurface.get() : nullptr;
  }
  // If there is no back buffer, or its size differs from the display's, the frame is skipped but 1
  // is still returned.
  if (!back || back->width != d.nWidth || back->height != d.nHeight) return 1;
  d.frame.resize(static_cast<std::size_t>(d.nWidth) * d.nHeight);
  ConvertToFrame(*back, d.hardwarePalette, d.frame.data());
  platform::SubmitFrame(d.frame.data(), d.nWidth, d.nHeight, d.nWidth);
  return 1;
}

// Returns null until the first frame has been presented.
const DWORD* DDPresentedFrame() { return Display().frame.empty() ? nullptr : Display().frame.data(); }

void DDClearBackBuffer() {
  DisplayState& d = Display();
  if (!d.bInit) return;
  if (d.lpDTCon) {
    // The Direct3D path clears to its key colour, converted into the surface's layout. The
    // DirectDraw path clears to the value of palette entry 0.
    DDSURFACEDATA* back = DDResolveTarget(&d.BackBuffer);
    if (back->lpDT && back->lpDT->lpSurface)
      back->lpDT->lpSurface->Fill(ConvertARGB(d.lpDTCon->dwBackKeyColor, back->lpDT->lpSurface->format));
  } else if (d.BackBuffer.lpDD && d.BackBuffer.lpDD->lpSurface) {
    d.BackBuffer.lpDD->lpSurface->Fill(PalNumToRGB(0));
  }
}
