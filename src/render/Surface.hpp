#pragma once
// The surface model of the drawing interface.
//
// Both drawing paths keep every image in our own memory: a `SoftSurface` is a
// block of pixels, rows of `pitch` bytes from the top row down, in one of the
// pixel layouts below. Pixel loops take a row pointer once per row
// (`Row<std::uint16_t>(y)`) and walk it; no per-pixel calls are involved.
//
// `DDSURFACEDATA` is the record through which all drawing names an image. It
// holds, for the active path, either a `DDDATA` (DirectDraw: one surface in the
// display format, 8, 16 or 32 bits) or a `DTDATA` (Direct3D: a texture in
// A1R5G5B5 or A8R8G8B8, a render target with a system-memory mirror, or the
// device back buffer).
//
// Transparency, for drawing code:
// - DirectDraw: a surface made with the colour-key flag carries its source key
//   in `SoftSurface::bColorKey`/`dwColorKey` (the display's key value when it
//   was made); a source pixel equal to it is transparent. At 8 bits the pixels
//   are palette indices.
// - Direct3D: textures hold the key as alpha: a keyed texel is 0 (alpha 0),
//   every other texel is opaque (alpha bit or 255). Render targets are cleared
//   to the key colour of DDTargetKeyColor.
// Drawing code finds the pixels of a record with DDResolveTarget (alias and
// virtual back buffer) and Pixels(), or locks it with DDSurfaceLock when the
// path's lock protocol matters (render targets read back and uploaded).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/PixelFormat.hpp"

// A block of pixel memory standing in for a DirectDraw surface, a texture
// level or a device back buffer.
struct SoftSurface {
  int width = 0;
  int height = 0;
  int pitch = 0;  // bytes per row, a multiple of 4
  PixelFormat format = PixelFormat::X8R8G8B8;
  std::vector<BYTE> bits;
  // Source colour key of a DirectDraw surface (pixel value in its format).
  bool bColorKey = false;
  DWORD dwColorKey = 0;
  // The content was dropped (a lost surface or device); restoring clears it.
  bool bContentLost = false;
  int nLocks = 0;

  SoftSurface() = default;
  SoftSurface(int w, int h, PixelFormat f) { Allocate(w, h, f); }
  void Allocate(int w, int h, PixelFormat f);
  int BytesPerPixel() const { return ::BytesPerPixel(format); }

  BYTE* RowBytes(int y) { return bits.data() + static_cast<std::size_t>(y) * pitch; }
  const BYTE* RowBytes(int y) const { return bits.data() + static_cast<std::size_t>(y) * pitch; }
  template <class T>
  T* Row(int y) {
    return reinterpret_cast<T*>(RowBytes(y));
  }
  template <class T>
  const T* Row(int y) const {
    return reinterpret_cast<const T*>(RowBytes(y));
  }
  // Sets every pixel to `value` (in this surface's format).
  void Fill(DWORD value);
  // Copies pixels of the same format and size; false otherwise.
  bool CopyFrom(const SoftSurface& src);
};

// A colour triple in the byte order of the Windows structure.
struct RGBTRIPLE {
  BYTE rgbtBlue = 0, rgbtGreen = 0, rgbtRed = 0;
};

// A palette entry: red, green, blue and flags.
struct PALETTEENTRY {
  BYTE peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
};

// Direct3D memory types of a record.
enum DTMEMORYTYPE { DTMEMORYTYPE_VIDEO_RT = 0, DTMEMORYTYPE_SYSTEM = 1, DTMEMORYTYPE_VIDEO_NORT = 2 };
// DirectDraw memory types.
enum DDMEMORYTYPE { DDMEMORYTYPE_VIDEO = 0, DDMEMORYTYPE_SYSTEM = 1 };

// One vertex of a textured quad: 28 bytes.
struct DTVERTEX {
  float x = 0, y = 0, z = 0, rhw = 1;
  DWORD diffuse = 0xFFFFFFFF;
  float tu = 0, tv = 0;
};
static_assert(sizeof(DTVERTEX) == 28);
using DTVERTEXBUFFER = std::array<DTVERTEX, 4>;

// Level description of a texture.
struct DTSURFACEDESC {
  PixelFormat Format = PixelFormat::A8R8G8B8;
  int Type = 1;    // a surface level
  int Usage = 0;   // 1 = render target, 0x200 = dynamic
  int Pool = 0;    // 0 default, 1 managed, 2 system memory
  int MultiSampleType = 0;
  int MultiSampleQuality = 0;
  int Width = 0, Height = 0;
};

struct DDSURFACEDATA;

// Direct3D per-surface record.
struct DTDATA {
  DWORD dwSerial = 0;
  SoftSurface* lpSurface = nullptr;               // level 0 of the texture, or the device back buffer
  std::unique_ptr<SoftSurface> lpSystemSurface;   // system-memory mirror of a render target
  std::unique_ptr<DTVERTEXBUFFER> lpVertexBuffer;
  void* lpReserved = nullptr;
  std::unique_ptr<SoftSurface> lpTexture;         // the texture (its single level)
  DTSURFACEDESC desc;
  int nMemoryType = DTMEMORYTYPE_VIDEO_RT;
  bool bColorKey = false;
  bool bRenderTarget = false;
  std::vector<BYTE> indexMap;                     // palette index per pixel, or empty
};

// DirectDraw per-surface record.
struct DDDATA {
  std::unique_ptr<SoftSurface> lpSurface;
  std::vector<BYTE> indexMap;  // palette index per pixel, or empty
};

// The surface record.
struct DDSURFACEDATA {
  std::unique_ptr<DTDATA> lpDT;
  std::unique_ptr<DDDATA> lpDD;
  std::string szName;      // "OffScreen", "OffScreenFromFile", "BackBuffer", ... (diagnostics)
  int nWidth = 0, nHeight = 0;        // as asked
  int nTexWidth = 0, nTexHeight = 0;  // as made (powers of two or squares when the device needs them)
  std::string szFileName;  // "E" = created empty (Direct3D); else the file lost content is reloaded from
  int nDDMemoryType = DDMEMORYTYPE_VIDEO;
  int nMirrorWidth = 0, nMirrorHeight = 0;
  DDSURFACEDATA* lpAlias = nullptr;  // the record whose texture this one shares
  bool bLost = false;      // content lost and not reloaded: the owner must redraw it

  DDSURFACEDATA() = default;
  DDSURFACEDATA(const DDSURFACEDATA&) = delete;
  DDSURFACEDATA& operator=(const DDSURFACEDATA&) = delete;
  ~DDSURFACEDATA();

  // The pixels of the record on the active path (after following an alias),
  // or null when it holds none. Direct drawing code locks instead.
  SoftSurface* Pixels();
};

// A descriptor of the application's surface table.
struct DDSURFACEINFO {
  std::string szFileName;  // "E": created empty with nWidth x nHeight
  int nColorKey = 0;
  int nDDMemoryType = DDMEMORYTYPE_VIDEO;
  int nDTMemoryType = DTMEMORYTYPE_SYSTEM;
  int nAlias = -1;         // table entry whose texture this one shares, or -1
  int bIndexMap = 0;
  int bOptional = 0;       // a failure to create is not fatal
  int nMirrorWidth = 0;
  int nMirrorHeight = 0;
  int nWidth = 0, nHeight = 0;
};

// Locked pixels of a record.
struct SurfacePixels {
  BYTE* lpBits = nullptr;
  int nPitch = 0;  // bytes per row
  int nWidth = 0, nHeight = 0;
  int nBpp = 0;    // bits per pixel
  template <class T>
  T* Row(int y) const {
    return reinterpret_cast<T*>(lpBits + static_cast<std::size_t>(y) * nPitch);
  }
};
