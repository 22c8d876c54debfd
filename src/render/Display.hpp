#pragma once
// The drawing interface: device start and end, surfaces, the transparent
// colour, locks, render targets, presenting and recovery. Both paths draw into
// our own memory (see render/Surface.hpp); presenting converts the back buffer
// into a 640 x 480 0x00RRGGBB frame that the window shows.
#include <cstdint>
#include <functional>
#include <string>

#include "render/DisplayState.hpp"
#include "render/Surface.hpp"

// Error codes of the device start (0 = success).
enum DDINIT_ERR {
  CREATEEX_ERR = 1,
  SETCOOPLEVEL_ERR = 2,
  SETDISPLAYMODE_ERR = 3,
  CREATESURFACE_ERR = 4,
  GETATTACHEDSURFACE_ERR = 5,
  CREATEPALETTE_ERR = 6,
  SETPALETTE_ERR = 7,
  CLIPPER_ERR = 10,
  SETHWND_ERR = 11,
  SETCLIPPER_ERR = 12,
};
// The words the error report uses for a start or surface error code.
const char* DDErrorName(int code);

// Results of DDCreateSurfaceFromFile besides 0 (success).
constexpr int DDCSFF_MIRROR_ERR = 1;
constexpr int DDCSFF_CREATESURFACE_ERR = 4;
constexpr int DDCSFF_LOADIMAGE_ERR = 8;
constexpr int DDCSFF_SETCOLORKEY_ERR = 9;

// ---- Device --------------------------------------------------------------
bool DDInit(int nDirect3D, platform::Window* hWnd, int nWidth, int nHeight, int nBpp, int bVSync, int bWindowed,
            int nBackBufferCount, int nRefreshRate, int bUseRefreshRate, DDSURFACEDATA* lpSDTable,
            const DDSURFACEINFO* lpInfoTable, int nCount);
void DDEnd();
// The report's display section.
void ReportDisplayInfo(bool bDetail);

// ---- Surfaces --------------------------------------------------------------
bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int nColorKey, int nDDMemoryType,
                     int nDTMemoryType, DDSURFACEDATA* lpAlias, bool bRestoring = false);
int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const std::string& file, int nColorKey, int nBpp,
                            int nDDMemoryType, int nDTMemoryType, DDSURFACEDATA* lpAlias, int bIndexMap,
                            int nMirrorWidth, int nMirrorHeight, bool bRestoring = false);
void DDReleaseSurface(DDSURFACEDATA* lpSD);
bool DDLoadSurfaces(DDSURFACEDATA* lpSDTable, const int* lpEntries, int nCount);
// DirectDraw: loads a bitmap file into an existing surface of its size.
bool CopyBitmap(DDSURFACEDATA* lpSD, const std::string& file, int nBpp, int bIndexMap, int nMirrorWidth,
                int nMirrorHeight);
bool DDCheckTextureSize(int nWidth, int nHeight);
void DDAdjustTextureSize(int& nWidth, int& nHeight);
// Builds the index map of a high-colour record from the logical palette
// (palettes and fades fill this in; until then the map is cleared).
void DDBuildIndexMap(DDSURFACEDATA* lpSD);

// ---- Colours -----------------------------------------------------------------
bool DDSetTransmit(BYTE cbRed, BYTE cbGreen, BYTE cbBlue);
bool DDSetTransmit(const std::string& file);
DWORD PalNumToRGB(DWORD dwPalNum);
WORD DDPalToRGB16(const PALETTEENTRY& entry);
// DirectDraw above 8 bits: the surface-format descriptor from the primary.
void DDGetPixelFormat();
// The hardware palette of 8-bit DirectDraw.
void DDSetPaletteEntries(int nFirst, int nCount, const PALETTEENTRY* lpEntries);

// ---- Locks --------------------------------------------------------------------
bool DDLock(DDSURFACEDATA* lpSD, SurfacePixels& out);
void DDUnlock(DDSURFACEDATA* lpSD);

// Locks any record on either path for CPU work, and unlocks it when it goes.
// Direct3D render targets are read back into their mirror and uploaded again.
class DDSurfaceLock {
 public:
  explicit DDSurfaceLock(DDSURFACEDATA* lpSD);
  ~DDSurfaceLock();
  DDSurfaceLock(const DDSurfaceLock&) = delete;
  DDSurfaceLock& operator=(const DDSurfaceLock&) = delete;

  bool Locked() const { return m_lpPixels != nullptr; }
  template <class T>
  T* Row(int y) const {
    return reinterpret_cast<T*>(static_cast<BYTE*>(m_lpPixels) +
                                static_cast<std::size_t>(y) * m_nPitch * m_nBytesPerPixel);
  }

  DDSURFACEDATA* m_lpSD = nullptr;  // the record actually locked (alias and redirection followed)
  void* m_lpPixels = nullptr;
  int m_nPitch = 0;  // in pixels
  int m_nBpp = 0;
  int m_nBytesPerPixel = 0;
  int m_nWidth = 0, m_nHeight = 0;

 private:
  SoftSurface* m_lpLocked = nullptr;
  bool m_bUpload = false;
};

// ---- Direct3D render targets and quad state -----------------------------------
void DDSetVirtualBackBuffer(bool bOn);
bool DDSetRenderTarget(DDSURFACEDATA* lpSD);
bool DDBeginScene();
void DDEndScene();
void DDSetDiffuse(DWORD dwColor);
void DDResetDiffuse();
void DDSetColorOp(int nOp);
void DDResetColorOp();
void DDSetAlphaOp(int nOp);
void DDResetAlphaOp();
// The record a drawing call should use for `lpSD`: follows the alias and
// sends "BackBuffer" to "VirBackBuffer" while the virtual back buffer is on.
DDSURFACEDATA* DDResolveTarget(DDSURFACEDATA* lpSD);
// The colour that a render target is cleared to where it shows nothing.
DWORD DDTargetKeyColor(const DDSURFACEDATA* lpSD);

// ---- Frames ------------------------------------------------------------------
// Presents the back buffer. 0 when the Direct3D device is lost.
int DDPresent();
// The frame presented last: 640 x 480 pixels 0x00RRGGBB.
const DWORD* DDPresentedFrame();
// Clears the back buffer to palette colour 0 (the scene exit protocol).
void DDClearBackBuffer();
// Converts a back buffer of any layout into 0x00RRGGBB pixels (the window's
// format). `out` holds width x height pixels.
void ConvertToFrame(const SoftSurface& src, const std::array<PALETTEENTRY, 256>& palette, DWORD* out);

// ---- Recovery -------------------------------------------------------------------
void DDRestore();
bool RestoreSurface(DDSURFACEDATA* lpSD);
int DDRestoreSurface();
// The frame loop's restore step (DirectDraw): false when the game must end.
bool RestoreLostSurfaces();
// Test switches: drop the content of every video-memory surface (DirectDraw)
// or lose the device (Direct3D), as a mode switch or a locked screen would.
void DDSimulateSurfacesLost();
void DDSimulateDeviceLost();

// ---- Message boxes ---------------------------------------------------------------
int DDMesBox(const std::string& text, const std::string& caption, int nStyle);
bool DDSetDialogMode(bool bOn);
// Error boxes through DDMesBox while the display is up (on), or the plain
// system box (off).
void DDRouteErrorBoxes(bool bOn);
// Style bits of DDMesBox.
constexpr int MB_OK = 0;
constexpr int MB_YESNO = 4;
constexpr int MB_ICONERROR = 0x10;

// ---- Start-up helpers of the application -----------------------------------
// DDInit on the chosen path; when the Direct3D start fails, the device is
// released, `onFallback` runs (the window is shown) and DirectDraw is tried
// once at the same depth. `bDirect3D` tells the path that runs.
bool DDInitWithFallback(bool& bDirect3D, platform::Window* hWnd, int nBpp, bool bVSync, bool bWindowed,
                        DDSURFACEDATA* lpSDTable, const DDSURFACEINFO* lpInfoTable, int nCount,
                        const std::function<void()>& onFallback);
// The project's transparent colour: a palette project takes it from the
// palette picture (entry 0 of the surface table), a full-colour project from
// its configured colour, which also becomes the 16-bit bitmap key triple.
bool DDSetProjectTransmit(bool bPaletteProject, BYTE cbRed, BYTE cbGreen, BYTE cbBlue);
