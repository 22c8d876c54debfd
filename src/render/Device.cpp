// Starting and ending the display on either path.
#include <algorithm>
#include <bit>

#include "platform/MessageBox.hpp"
#include "platform/Window.hpp"
#include "render/CharaEffects.hpp"
#include "render/Display.hpp"
#include "render/DisplayInternal.hpp"
#include "core/Log.hpp"

namespace {

// Gives 60 when no window is attached.
int DesktopRefreshRate(const DisplayState& d) { return d.hWnd ? d.hWnd->RefreshRate() : 60; }

// Builds the Direct3D context in order: the test switch that refuses Direct3D, vsync, present
// parameters, capability flags from the test switches, formats by depth, the software back buffer,
// then the BackBuffer, VirBackBuffer and WorkSD records. It fails on a refusal, on a depth other
// than 16 or 32, or on a failed record creation; the context stays allocated on failure.
bool StartDirect3D(DisplayState& d) {
  // The software device supports everything a DirectX 9 driver would.
  if (DDTestSwitches().bFailDirect3D) {
    LogReport("ビデオカードがDirectX9をサポートしていません！");
    return false;
  }
  d.lpDTCon = std::make_unique<DTCON>();
  DTCON& con = *d.lpDTCon;

  int rate = DesktopRefreshRate(d);
  LogReport("RefreshRate : %d", rate);
  // With a 75 Hz desktop and 60 Hz requested, vsync is turned off both in the state and on the
  // window.
  if (d.bVSync && rate != d.nRefreshRate) {
    d.bVSync = false;
    if (d.hWnd) d.hWnd->SetVSync(false);
    LogReport("リフレッシュレートの変更に失敗しました！垂直同期が無効になります！");
  }

  DTPRESENTPARAMS& pp = con.presentParams;
  // Windowed starts pass zero sizes and no refresh rate; fullscreen passes the display size at 60
  // Hz.
  pp.BackBufferWidth = d.bWindowed ? 0 : d.nWidth;
  pp.BackBufferHeight = d.bWindowed ? 0 : d.nHeight;
  pp.FullScreen_RefreshRateInHz = d.bWindowed ? 0 : 60;
  pp.PresentationIntervalImmediate = !d.bVSync;
  pp.Windowed = d.bWindowed;

  const DisplayTestSwitches& sw = DDTestSwitches();
  con.caps.TextureCaps = (sw.bPow2Only ? D3DPTEXTURECAPS_POW2 : 0) | (sw.bSquareOnly ? D3DPTEXTURECAPS_SQUAREONLY : 0);
  con.caps.MaxTextureWidth = con.caps.MaxTextureHeight = sw.nMaxTextureSize;
  con.bPow2 = (con.caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
  con.bSquareOnly = (con.caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
  con.bDynamicTextures = (con.caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) != 0;
  pp.SwapEffect = (con.caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) ? 1 : 3;

  if (d.nBpp == 16) {
    // At 16 bits, windowed back buffers use A1R5G5B5 and fullscreen ones R5G6B5. Textures are
    // always A1R5G5B5 so they carry a one-bit alpha.
    con.backBufferFormat = d.bWindowed ? PixelFormat::A1R5G5B5 : PixelFormat::R5G6B5;
    con.textureFormat = PixelFormat::A1R5G5B5;
  } else if (d.nBpp == 32) {
    con.backBufferFormat = PixelFormat::X8R8G8B8;
    con.textureFormat = PixelFormat::A8R8G8B8;
  } else {
    return false;
  }
  // backFormat describes the back buffer and surfaceFormat the textures. DDSetTransmit packs the
  // 16-bit Direct3D key with backFormat.
  con.displayFormat = con.backBufferFormat;
  d.backFormat = PixelFormatInfo(con.backBufferFormat);
  d.surfaceFormat = PixelFormatInfo(con.textureFormat);
  pp.BackBufferFormat = con.backBufferFormat;

  d.lpDeviceBackBuffer = std::make_unique<SoftSurface>(d.nWidth, d.nHeight, con.backBufferFormat);
  // The buffer starts filled with the fresh context's back key colour, converted to the back
  // buffer format.
  d.lpDeviceBackBuffer->Fill(ConvertARGB(con.dwBackKeyColor, con.backBufferFormat));
  d.bDeviceCreated = true;
  d.bDeviceLost = false;
  LogReport("Device HAL-HARD");
  LogReport("%s", PixelFormatName(con.backBufferFormat));

  // Quad state is reset before any record is created or drawn.
  DDResetDiffuse();
  DDResetColorOp();
  DDResetAlphaOp();

  DDSURFACEDATA& back = d.BackBuffer;
  // BackBuffer owns no pixels: lpSurface points into lpDeviceBackBuffer. DDEnd therefore releases
  // the record before resetting that buffer.
  back.lpDT = std::make_unique<DTDATA>();
  back.lpDD.reset();
  back.szName = "BackBuffer";
  back.szFileName.clear();
  back.lpDT->bRenderTarget = true;
  back.lpDT->bColorKey = false;
  back.lpDT->lpVertexBuffer = std::make_unique<DTVERTEXBUFFER>();
  back.lpDT->lpSurface = d.lpDeviceBackBuffer.get();
  back.lpDT->desc.Format = con.backBufferFormat;
  back.lpDT->desc.Usage = 1;
  back.lpDT->desc.Width = d.nWidth;
  back.lpDT->desc.Height = d.nHeight;
  back.lpDT->dwSerial = 0;
  // Serial 0 belongs to the back buffer; textures are numbered from 1.
  con.dwTextureSerial = 1;
  back.nWidth = back.nTexWidth = d.nWidth;
  back.nHeight = back.nTexHeight = d.nHeight;

  con.bVirtualBackBuffer = false;
  con.bCopying = false;
  // The render target is set to BackBuffer before the other two render-target records are created.
  con.lpRenderTarget = &back;
  // When VirBackBuffer cannot be created, WorkSD is not attempted.
  if (!DDCreateSurface(&d.VirBackBuffer, d.nWidth, d.nHeight, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr) ||
      !DDCreateSurface(&d.WorkSD, d.nWidth, d.nHeight, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr))
    return false;
  d.VirBackBuffer.szName = "VirBackBuffer";
  d.WorkSD.szName = "WorkSD";
  return true;
}

// The hardware palette a fresh DirectDraw device starts with.
void InitHardwarePalette(DisplayState& d) {
  for (int i = 0; i < 256; ++i) {
    PALETTEENTRY& e = d.hardwarePalette[i];
    BYTE v = static_cast<BYTE>(i);
    if (d.bWindowed && (i < 10 || i > 245)) {
      e = {v, 0, 0, 2};
    } else {
      e = {v, v, 0, 1};
    }
  }
  if (!d.bWindowed) d.hardwarePalette[0].peBlue = 255;
}

// Both DirectDraw starts: the primary, "BackBuffer", the work surface and the
// palette. Returns an error code (0 = success).
int StartDirectDraw(DisplayState& d) {
  if (d.nBpp != 8 && d.nBpp != 16 && d.nBpp != 32) {
    LogReport("SetDisplayMode Err");
    return SETDISPLAYMODE_ERR;
  }
  d.lpDDCon = std::make_unique<DDCON>();
  d.bPrimaryLost = false;
  InitHardwarePalette(d);
  if (d.nBpp > 8) {
    DDGetPixelFormat();
  } else {
    d.bPaletteAttached = true;
  }
  // Back buffer and work surface: the display format, the client size.
  for (DDSURFACEDATA* sd : {&d.BackBuffer, &d.WorkSD}) {
    int memory = sd == &d.WorkSD ? DDMEMORYTYPE_SYSTEM : DDMEMORYTYPE_VIDEO;
    if (!DDCreateSurface(sd, d.nWidth, d.nHeight, 0, memory, 0, nullptr)) {
      LogReport("Primary CreateSurface Err");
      return CREATESURFACE_ERR;
    }
  }
  d.BackBuffer.szName = "BackBuffer";
  d.WorkSD.szName = "WorkSD";
  d.bClipper = d.bWindowed;
  return 0;
}

// Removes both records from ddRecords so that DDEnd's leak check does not count them.
void ReleaseDirectDraw(DisplayState& d) {
  d.BackBuffer.lpDD.reset();
  d.WorkSD.lpDD.reset();
  std::erase(d.ddRecords, &d.BackBuffer);
  std::erase(d.ddRecords, &d.WorkSD);
  d.bPaletteAttached = false;
  d.bClipper = false;
}

}  // namespace

// Any depth other than 8 or 16 maps to X8R8G8B8.
PixelFormat DDDisplayFormat(int nBpp) {
  return nBpp == 8 ? PixelFormat::Index8 : nBpp == 16 ? PixelFormat::R5G6B5 : PixelFormat::X8R8G8B8;
}

// Surface-file codes share this table: 9 gives "SETCOLORKEY_ERR". DDCSFF_MIRROR_ERR (1) reads as
// "CREATEEX_ERR", since the two codes share a value.
const char* DDErrorName(int code) {
  switch (code) {
    case 0: return "OK";
    case CREATEEX_ERR: return "CREATEEX_ERR";
    case SETCOOPLEVEL_ERR: return "SETCOOPLEVEL_ERR";
    case SETDISPLAYMODE_ERR: return "SETDISPLAYMODE_ERR";
    case CREATESURFACE_ERR: return "CREATESURFACE_ERR";
    case GETATTACHEDSURFACE_ERR: return "GETATTACHEDSURFACE_ERR";
    case CREATEPALETTE_ERR: return "CREATEPALETTE_ERR";
    case SETPALETTE_ERR: return "SETPALETTE_ERR";
    case DDCSFF_LOADIMAGE_ERR: return "LOADIMAGE_ERR";
    case DDCSFF_SETCOLORKEY_ERR: return "SETCOLORKEY_ERR";
    case CLIPPER_ERR: return "CLIPPER_ERR";
    case SETHWND_ERR: return "SETHWND_ERR";
    case SETCLIPPER_ERR: return "SETCLIPPER_ERR";
    default: return "UNKNOWN_ERR";
  }
}

void DDGetPixelFormat() {
  DisplayState& d = Display();
  d.surfaceFormat = PixelFormatInfo(DDDisplayFormat(d.nBpp));
}

bool DDInit(int nDirect3D, platform::Window* hWnd, int nWidth, int nHeight, int nBpp, int bVSync, int bWindowed,
            int nBackBufferCount, int nRefreshRate, int bUseRefreshRate, DDSURFACEDATA* lpSDTable,
            const DDSURFACEINFO* lpInfoTable, int nCount) {
  DisplayState& d = Display();
  // Read before the fields are overwritten, so that a restart after a DirectDraw start releases
  // the old records first.
  bool wasDirectDraw = d.bInit && !d.bDirect3D;
  d.bDirect3D = nDirect3D != 0;
  d.hWnd = hWnd;
  d.nWidth = nWidth;
  d.nHeight = nHeight;
  d.nBpp = nBpp;
  // For example, 16 bits gives 2 bytes per pixel.
  d.nBytesPerPixel = nBpp / 8;
  d.bWindowed = bWindowed != 0;
  d.nBackBufferCount = nBackBufferCount;
  d.bVSync = bVSync != 0;
  d.nRefreshRate = nRefreshRate;
  d.bUseRefreshRate = bUseRefreshRate != 0;
  d.lpSDTable = lpSDTable;
  d.lpInfoTable = lpInfoTable;
  d.nTableCount = nCount;
  d.dwColorKey = 0;
  LogReport("VSync : %d", d.bVSync ? 1 : 0);

  bool ok;
  if (d.bDirect3D) {
    ok = StartDirect3D(d);
  } else {
    if (wasDirectDraw) ReleaseDirectDraw(d);
    int code = StartDirectDraw(d);
    if (code != 0) LogReport("DDInit %s", DDErrorName(code));
    ok = code == 0;
  }
  if (ok) {
    d.bInit = true;
    d.bInitBefore = true;
    // Fills width x height zeros (640 * 480 = 307200); the size_t cast keeps the product out of
    // int range.
    d.frame.assign(static_cast<std::size_t>(d.nWidth) * d.nHeight, 0);
  }
  return ok;
}

// Releases the effect scratch first, then the caller's surface table, then the path's own records.
// Leftover records are released from a copied list and the list is cleared. On DirectDraw,
// leftovers are also reported in a message box first.
void DDEnd() {
  DisplayState& d = Display();
  ReleaseEffectScratch();
  for (int i = 0; d.lpSDTable && i < d.nTableCount; ++i) DDReleaseSurface(&d.lpSDTable[i]);
  if (d.lpDTCon) {
    DDReleaseSurface(&d.WorkSD);
    DDReleaseSurface(&d.VirBackBuffer);
    DDReleaseSurface(&d.BackBuffer);
    // Records that their owners did not release lose their device objects too.
    std::list<DDSURFACEDATA*> left = d.restoreList;
    for (DDSURFACEDATA* sd : left) DDReleaseSurface(sd);
    d.restoreList.clear();
    d.lpDeviceBackBuffer.reset();
    d.bDeviceCreated = false;
    d.bDeviceLost = false;
  } else if (d.lpDDCon) {
    ReleaseDirectDraw(d);
    if (!d.ddRecords.empty()) {
      LogReport("DirectDraw: %zu surfaces were not released", d.ddRecords.size());
      platform::ShowMessageBox("DirectDraw", "解放漏れがあります", platform::BoxButtons::Ok, platform::BoxAnswer::Ok);
      std::vector<DDSURFACEDATA*> left = d.ddRecords;
      for (DDSURFACEDATA* sd : left) DDReleaseSurface(sd);
      d.ddRecords.clear();
    }
  }
  // Both contexts and the table are dropped. bInitBefore stays set.
  d.lpDDCon.reset();
  d.lpDTCon.reset();
  d.lpSDTable = nullptr;
  d.lpInfoTable = nullptr;
  d.nTableCount = 0;
  d.bInit = false;
  d.bDialogMode = false;
}

// Always starts at 640 x 480 with one back buffer and 60 Hz, with bVSync also serving as the
// use-refresh-rate flag. A failed Direct3D start ends the device, sets bDirect3D to false, runs
// onFallback if it is set, and tries DirectDraw once. A failed DirectDraw start returns false at
// once.
bool DDInitWithFallback(bool& bDirect3D, platform::Window* hWnd, int nBpp, bool bVSync, bool bWindowed,
                        DDSURFACEDATA* lpSDTable, const DDSURFACEINFO* lpInfoTable, int nCount,
                        const std::function<void()>& onFallback) {
  auto start = [&] {
    return DDInit(bDirect3D ? 1 : 0, hWnd, 640, 480, nBpp, bVSync, bWindowed, 1, 60, bVSync, lpSDTable, lpInfoTable,
                  nCount);
  };
  if (start()) return true;
  if (!bDirect3D) return false;
  DDEnd();
  bDirect3D = false;
  if (onFallback) onFallback();
  return start();
}
