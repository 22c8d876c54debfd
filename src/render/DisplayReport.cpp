// The display section of the report.
#include "platform/SystemInfo.hpp"
#include "render/Display.hpp"
#include "core/Log.hpp"

namespace {
// Bytes held by the display's surfaces: the "video memory" in use.
double SurfaceMiB(const DisplayState& d) {
  // The total comes from two lists: DirectDraw records through lpDD and Direct3D records through
  // lpDT. A record whose pointer or surface is null adds nothing to the total.
  double bytes = 0;
  for (const DDSURFACEDATA* sd : d.ddRecords)
    if (sd->lpDD && sd->lpDD->lpSurface) bytes += static_cast<double>(sd->lpDD->lpSurface->bits.size());
  for (const DDSURFACEDATA* sd : d.restoreList)
    if (sd->lpDT && sd->lpDT->lpSurface) bytes += static_cast<double>(sd->lpDT->lpSurface->bits.size());
  // Converts bytes to MiB. For example, three 640 x 480 surfaces at 4 bytes per pixel hold
  // 3,686,400 bytes, which is 3.515625 MiB.
  return bytes / (1024.0 * 1024.0);
}
}  // namespace

void ReportDisplayInfo(bool bDetail) {
  const DisplayState& d = Display();
  // Surfaces live in main memory: its size stands for the video memory.
  platform::SystemInfo sys = platform::ReadSystemInfo();
  std::string s;
  s += d.bWindowed ? "Mode : Window\n" : "Mode : Fullscreen\n";
  s += FormatMessage("Bpp : %d\n", d.nBpp);
  // With no Direct3D context, the DirectDraw path prints memory figures and the refresh rate. The
  // Direct3D path instead prints the software device's limits and flags from con.caps.
  if (!d.lpDTCon) {
    s += FormatMessage("VRAM Total : %.3fMB\n", sys.memTotalMiB);
    // Free main memory minus the bytes held by the display's surfaces. For example, 2048 MiB free
    // and 3.5 MiB of surfaces prints 2044.500MB.
    s += FormatMessage("VRAM Free : %.3fMB\n", sys.memFreeMiB - SurfaceMiB(d));
    s += FormatMessage("RR : %u\n", static_cast<unsigned>(d.nRefreshRate));
  } else {
    const DTCON& con = *d.lpDTCon;
    s += "DirectX : software device (SDL2 presenter)\n";
    // The free main memory, truncated to whole MiB by the int cast.
    s += FormatMessage("TextureMem : %dMB\n", static_cast<int>(sys.memFreeMiB));
    s += "---デバイス0\n";
    s += "Description : Tarvik software renderer\n";
    s += FormatMessage("Driver : %s %d\n", "tarvik-soft", 1);
    s += FormatMessage("TextureMaxSize : (%d,%d)\n", con.caps.MaxTextureWidth, con.caps.MaxTextureHeight);
    s += FormatMessage("TextureMaxBlend : (%d,%d)\n", con.caps.MaxTextureBlendStages, con.caps.MaxSimultaneousTextures);
    // Each flag line appears only when its bit is set. With the DTDEVICECAPS defaults (Caps3 0x20,
    // Caps2 0x20000000, TextureCaps 0), the first and last lines print, and POW2 and SQUAREONLY do
    // not.
    if (con.caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) s += "D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD\n";
    if (con.caps.TextureCaps & D3DPTEXTURECAPS_POW2) s += "D3DPTEXTURECAPS_POW2\n";
    if (con.caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) s += "D3DPTEXTURECAPS_SQUAREONLY\n";
    if (con.caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) s += "D3DCAPS2_DYNAMICTEXTURES\n";
    if (bDetail) {
      // Every layout the device knows is supported for textures and targets.
      for (PixelFormat f : {PixelFormat::R5G6B5, PixelFormat::A1R5G5B5, PixelFormat::X8R8G8B8, PixelFormat::A8R8G8B8})
        s += FormatMessage("%s : ○ ○ \n", PixelFormatName(f));
    }
  }
  // The whole section goes out in one log call through "%s", so a '%' inside the text is not read
  // as a format.
  LogReport("%s", s.c_str());
}
