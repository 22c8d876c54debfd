#pragma once
// The process-wide state of the display: the settings written by DDInit, the
// rendering context of the active path, the device's own surfaces and the
// software device's capabilities and test switches.
#include <array>
#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "render/Surface.hpp"

namespace platform {
class Window;
}

// The rendering context of the DirectDraw path.
struct DDCON {
  RGBTRIPLE rgbTransmit;    // the transparent colour at 32 bits
  RGBTRIPLE rgbTransmit16;  // the bitmap colour that marks transparency at 16 bits
  int nFontCount = 0;
};

// Present parameters kept for a device reset.
struct DTPRESENTPARAMS {
  int BackBufferWidth = 0, BackBufferHeight = 0;
  PixelFormat BackBufferFormat = PixelFormat::X8R8G8B8;
  int BackBufferCount = 1;
  int SwapEffect = 1;  // 1 discard, 3 copy
  bool Windowed = true;
  int FullScreen_RefreshRateInHz = 0;
  bool PresentationIntervalImmediate = false;
  bool LockableBackBuffer = true;
};

// What the device can do. The software device can do everything; tests switch
// the restrictions on to exercise the size rules.
struct DTDEVICECAPS {
  DWORD TextureCaps = 0;  // bit 2: power-of-two sizes only; bit 0x20: square only
  DWORD Caps2 = 0x20000000;  // dynamic textures
  DWORD Caps3 = 0x20;        // alpha full-screen flip or discard
  int MaxTextureWidth = 8192;
  int MaxTextureHeight = 8192;
  int MaxTextureBlendStages = 8;
  int MaxSimultaneousTextures = 8;
};
constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x2;
constexpr DWORD D3DPTEXTURECAPS_SQUAREONLY = 0x20;
constexpr DWORD D3DCAPS2_DYNAMICTEXTURES = 0x20000000;
constexpr DWORD D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD = 0x20;

// The rendering context of the Direct3D path.
struct DTCON {
  PixelFormat backBufferFormat = PixelFormat::X8R8G8B8;
  PixelFormat textureFormat = PixelFormat::A8R8G8B8;
  DTPRESENTPARAMS presentParams;
  int nAdapter = 0;
  int nDeviceType = 1;  // hardware
  PixelFormat displayFormat = PixelFormat::X8R8G8B8;
  DTDEVICECAPS caps;
  bool bPow2 = false;
  bool bSquareOnly = false;
  bool bDynamicTextures = false;
  bool bVirtualBackBuffer = false;
  DDSURFACEDATA* lpRenderTarget = nullptr;
  bool bCopying = false;
  RGBTRIPLE rgbTransmit;
  RGBTRIPLE rgbTransmit16;
  DWORD dwKeyColor = 0;      // ordinary render targets
  DWORD dwBackKeyColor = 0xFF000000;  // the back buffer
  WORD wTransmit_16 = 0;
  WORD wBackTransmit_16 = 0;
  bool bSceneOpen = false;
  DWORD dwDiffuse = 0xFFFFFFFF;
  int nColorOp = 4;   // modulate
  int nAlphaOp = 4;
  DWORD dwTextureSerial = 0;
  int nFontCount = 0;
  std::string strTextureFailMessage;
};

// The text renderers (fonts) take part in restores through this interface.
class cDisplayObserver {
 public:
  virtual ~cDisplayObserver() = default;
  // DirectDraw: rebuild surfaces after a lost-surface restore.
  virtual bool OnRestoreSurfaces() { return true; }
  // Direct3D: release and re-create device objects around a reset.
  virtual bool OnLostDevice() { return true; }
  virtual bool OnResetDevice() { return true; }
};

// Switches for tests: device capabilities and the lost states that the
// software device never reaches by itself.
struct DisplayTestSwitches {
  bool bPow2Only = false;       // textures must have power-of-two sides
  bool bSquareOnly = false;     // textures must be square
  int nMaxTextureSize = 8192;
  bool bFailDirect3D = false;   // the Direct3D start fails (to exercise the fallback)
};
DisplayTestSwitches& DDTestSwitches();

// The display as a whole.
struct DisplayState {
  // Settings.
  bool bDirect3D = false;
  bool bInit = false;
  bool bInitBefore = false;
  platform::Window* hWnd = nullptr;
  int nWidth = 640, nHeight = 480;
  int nBpp = 32, nBytesPerPixel = 4;
  bool bWindowed = true;
  int nBackBufferCount = 1;
  bool bVSync = false;
  int nRefreshRate = 60;
  bool bUseRefreshRate = false;
  DDSURFACEDATA* lpSDTable = nullptr;
  const DDSURFACEINFO* lpInfoTable = nullptr;
  int nTableCount = 0;
  DWORD dwColorKey = 0;  // the current colour-key value, a pixel in the display format

  DDPIXELFORMATINFO surfaceFormat;  // conversions into surfaces
  DDPIXELFORMATINFO backFormat;     // the Direct3D 16-bit full-screen back buffer

  // Contexts: one exists for the active path.
  std::unique_ptr<DDCON> lpDDCon;
  std::unique_ptr<DTCON> lpDTCon;

  // DirectDraw device: the primary is the window itself; the back buffer,
  // the work surface and the hardware palette are ours.
  // "BackBuffer" and the work surface ("WorkSD") exist on both paths.
  DDSURFACEDATA BackBuffer;
  DDSURFACEDATA WorkSD;
  std::array<PALETTEENTRY, 256> hardwarePalette{};
  bool bPaletteAttached = false;
  bool bClipper = false;
  std::atomic<bool> bPrimaryLost{false};
  bool bDialogMode = false;
  std::vector<DDSURFACEDATA*> ddRecords;  // every DirectDraw record with a surface

  // Direct3D device.
  bool bDeviceCreated = false;
  std::atomic<bool> bDeviceLost{false};  // presents fail until a reset
  std::unique_ptr<SoftSurface> lpDeviceBackBuffer;
  DDSURFACEDATA VirBackBuffer;
  std::list<DDSURFACEDATA*> restoreList;  // every Direct3D record owning device objects

  std::vector<cDisplayObserver*> fonts;

  // The last presented frame: 640 x 480, 0x00RRGGBB.
  std::vector<DWORD> frame;
};
DisplayState& Display();
// The rendering contexts of the active path (null on the other one).
inline DDCON* DDCon() { return Display().lpDDCon.get(); }
inline DTCON* lpDTCon() { return Display().lpDTCon.get(); }

// The logical palette (what the project loaded) and the display palette (what
// is on screen after fades). PalNumToRGB reads the logical palette.
std::array<PALETTEENTRY, 256>& LogicalPalette();
std::array<PALETTEENTRY, 256>& DisplayPalette();

void DDRegisterFont(cDisplayObserver* font);
void DDUnregisterFont(cDisplayObserver* font);
