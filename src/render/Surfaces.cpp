// Creating, loading and releasing surface records on either path.
#include <algorithm>
#include <bit>
#include <unordered_map>

#include "render/BmpFile.hpp"
#include "render/Display.hpp"
#include "render/DisplayInternal.hpp"
#include "core/Log.hpp"
#include "core/Text.hpp"

namespace {

// A one-character file name that marks a record as a blank surface rather than a picture;
// DDLoadSurfaces compares descriptor names with it, and CreateSurfaceD3D stores it as the record's
// file name.
constexpr const char* kEmptyFile = "E";

// Both sides must be at least 1 and at most kMaxBitmapSide; when this is false, the creators log
// and fail instead of building a surface.
bool ValidSize(int w, int h) { return w > 0 && h > 0 && w <= kMaxBitmapSide && h <= kMaxBitmapSide; }

// Column (or row) i of a picture whose frames of width w are each flipped in
// place; -1 where the mirrored position falls outside the picture.
std::vector<int> MirrorMap(int size, int frame) {
  std::vector<int> map(size);
  for (int i = 0; i < size; ++i) {
    // For frame 2 and size 5 the map is 1,0,3,2,-1: the lone last column would mirror to 5, past
    // the end, so it gets -1 and callers skip it. A frame of 0 or less gives the identity map.
    int m = frame > 0 ? frame * (i / frame + 1) - i % frame - 1 : i;
    map[i] = m < size ? m : -1;
  }
  return map;
}

// Picks the palette entry with the smallest squared RGB distance to the colour. Ties go to the
// lowest index, because only a strictly smaller distance replaces the best, and an exact match
// ends the search.
int NearestPaletteIndex(const std::array<PALETTEENTRY, 256>& pal, DWORD rgb) {
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  int best = 0, bestDist = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    int dr = pal[i].peRed - r, dg = pal[i].peGreen - g, db = pal[i].peBlue - b;
    int dist = dr * dr + dg * dg + db * db;
    if (dist < bestDist) best = i, bestDist = dist;
    if (dist == 0) break;
  }
  return best;
}

// The bitmap drawn into a texture level as the texture loader does it: keyed
// pixels become 0 (transparent black), the others opaque; the part of the
// level beyond the picture stays transparent.
void LoadTexturePixels(SoftSurface& tex, const Bitmap& bmp, bool keyed, DWORD key) {
  tex.Fill(0);
  // Only the overlap of level and picture is copied, so a level smaller than the bitmap crops it
  // instead of running past its rows.
  int w = std::min(tex.width, bmp.nWidth), h = std::min(tex.height, bmp.nHeight);
  for (int y = 0; y < h; ++y) {
    const DWORD* src = &bmp.pixels[static_cast<std::size_t>(y) * bmp.nWidth];
    if (tex.format == PixelFormat::A8R8G8B8) {
      DWORD* dst = tex.Row<DWORD>(y);
      for (int x = 0; x < w; ++x) {
        // Alpha is forced to full before the comparison, matching the full alpha that TextureKey
        // puts into the key.
        DWORD argb = 0xFF000000 | src[x];
        dst[x] = keyed && argb == key ? 0 : argb;
      }
    } else {
      WORD* dst = tex.Row<WORD>(y);
      for (int x = 0; x < w; ++x) {
        DWORD argb = 0xFF000000 | src[x];
        // Levels not in A8R8G8B8 are written as 16-bit values converted by ConvertARGB.
        dst[x] = keyed && argb == key ? 0 : static_cast<WORD>(ConvertARGB(argb, tex.format));
      }
    }
  }
}

// Flips every whole frame of width w of the level's picture area in place; a
// last frame that the width does not hold stays as loaded.
void MirrorTextureFrames(SoftSurface& tex, int pictureWidth, int pictureHeight, int w) {
  // Pixels are swapped as runs of BytesPerPixel bytes, so the same loop serves 16- and 32-bit
  // levels.
  int bpp = tex.BytesPerPixel();
  for (int y = 0; y < pictureHeight; ++y) {
    BYTE* row = tex.RowBytes(y);
    // For picture width 100 and frame 32, frames start at 0, 32 and 64; columns 96..99 stay as
    // loaded.
    for (int x0 = 0; x0 + w <= pictureWidth; x0 += w) {
      // Only w/2 swaps are made per frame, so in an odd frame the middle column is its own mirror
      // and stays.
      for (int i = 0; i < w / 2; ++i) {
        std::swap_ranges(row + (x0 + i) * bpp, row + (x0 + i + 1) * bpp, row + (x0 + w - 1 - i) * bpp);
      }
    }
  }
}

// Gives the transparent colour as a full-alpha ARGB value, taken from the 16-bit triple on a
// 16-bit display and from the other triple otherwise, so it can equal pixels built by
// LoadTexturePixels.
DWORD TextureKey(const DisplayState& d) {
  const DTCON& con = *d.lpDTCon;
  const RGBTRIPLE& t = d.nBpp == 16 ? con.rgbTransmit16 : con.rgbTransmit;
  return 0xFF000000 | t.rgbtRed << 16 | t.rgbtGreen << 8 | t.rgbtBlue;
}

// Makes a software surface in the display format, filled with palette colour 0 and tracked in
// ddRecords. The DDDATA holder is made before the size check, so a failed call still leaves one.
// Width and texture width are always equal here because no rounding is applied.
bool CreateSurfaceDD(DisplayState& d, DDSURFACEDATA* lpSD, int w, int h, int nColorKey, int nDDMemoryType) {
  if (!lpSD->lpDD) lpSD->lpDD = std::make_unique<DDDATA>();
  if (!ValidSize(w, h)) {
    LogReport(nDDMemoryType == DDMEMORYTYPE_SYSTEM ? "CreateSurface System Err" : "CreateSurface Video -> System Err");
    return false;
  }
  auto surface = std::make_unique<SoftSurface>(w, h, DDDisplayFormat(d.nBpp));
  if (nColorKey == 1) {
    surface->bColorKey = true;
    // The key copied is the display-wide d.dwColorKey; any nColorKey other than 1 leaves the
    // surface unkeyed.
    surface->dwColorKey = d.dwColorKey;
  }
  surface->Fill(PalNumToRGB(0));
  lpSD->lpDD->lpSurface = std::move(surface);
  lpSD->nWidth = lpSD->nTexWidth = w;
  lpSD->nHeight = lpSD->nTexHeight = h;
  lpSD->nDDMemoryType = nDDMemoryType;
  DDTrackRecord(lpSD);
  return true;
}

// When bRestoring is set, the name, memory type, serial, vertex buffer and key flag are kept and
// only the texture is rebuilt as needed. Otherwise they are reset, and a non-alias takes a fresh
// serial from the counter.
bool CreateSurfaceD3D(DisplayState& d, DDSURFACEDATA* lpSD, int w, int h, int nColorKey, int nDDMemoryType,
                      int nDTMemoryType, DDSURFACEDATA* lpAlias, bool bRestoring) {
  DTCON& con = *d.lpDTCon;
  if (!lpSD->lpDT) lpSD->lpDT = std::make_unique<DTDATA>();
  DTDATA& dt = *lpSD->lpDT;
  if (!bRestoring) {
    lpSD->szName = "OffScreen";
    lpSD->szFileName.assign(1, kEmptyFile[0]);
    dt.nMemoryType = nDTMemoryType;
    dt.lpSurface = nullptr;
    dt.lpTexture.reset();
    dt.lpSystemSurface.reset();
    dt.lpVertexBuffer.reset();
    dt.bColorKey = nColorKey == 1;
    if (!lpAlias) {
      dt.dwSerial = con.dwTextureSerial++;
      dt.lpVertexBuffer = std::make_unique<DTVERTEXBUFFER>();
    }
  }
  lpSD->lpAlias = lpAlias;
  // An alias makes no texture of its own. It reports its own size but the alias's texture size,
  // and it is never queued in restoreList.
  if (lpAlias) {
    lpSD->nWidth = w;
    lpSD->nHeight = h;
    lpSD->nTexWidth = lpAlias->nTexWidth;
    lpSD->nTexHeight = lpAlias->nTexHeight;
    lpSD->nDDMemoryType = nDDMemoryType;
    return true;
  }
  if (!ValidSize(w, h)) {
    LogReport("D3DXCreateTexture Err hr = %x", 0x8876086Cu);
    DTFatalPath();
    return false;
  }
  int tw = w, th = h;
  // After rounding, the texture may be larger than w x h: nWidth/nHeight keep the requested size
  // and nTexWidth/nTexHeight the rounded one. An oversized result is only logged, and creation
  // goes on.
  DDAdjustTextureSize(tw, th);
  if (!DDCheckTextureSize(tw, th)) LogReport("上記の理由でテクスチャの描画が失敗する可能性があります。(空)");
  int type = dt.nMemoryType;
  // Video memory without a render target is turned into a render target. The warning is logged
  // only on first creation, not on each restore.
  if (type == DTMEMORYTYPE_VIDEO_NORT) {
    if (!bRestoring)
      LogReport("DDCreateSurface DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。");
    type = DTMEMORYTYPE_VIDEO_RT;
  }
  // A render-target texture is rebuilt on every call, restores included. Other types keep an
  // existing texture across a restore and are made only when it is absent.
  if (type == DTMEMORYTYPE_VIDEO_RT) {
    dt.bRenderTarget = true;
    dt.lpTexture = std::make_unique<SoftSurface>(tw, th, con.textureFormat);
    dt.desc.Usage = 1;
    dt.desc.Pool = 0;
  } else if (!bRestoring || !dt.lpTexture) {
    dt.bRenderTarget = false;
    dt.lpTexture = std::make_unique<SoftSurface>(tw, th, con.textureFormat);
    dt.desc.Usage = 0x200;
    dt.desc.Pool = 2;
  }
  dt.lpSurface = dt.lpTexture.get();
  dt.desc.Format = con.textureFormat;
  dt.desc.Width = tw;
  dt.desc.Height = th;
  // Only render targets get a system-memory copy of the same size, and one made earlier is reused.
  if (dt.bRenderTarget && !dt.lpSystemSurface) dt.lpSystemSurface = std::make_unique<SoftSurface>(tw, th, con.textureFormat);
  lpSD->nWidth = w;
  lpSD->nHeight = h;
  lpSD->nTexWidth = tw;
  lpSD->nTexHeight = th;
  lpSD->nDDMemoryType = nDDMemoryType;
  // A render target starts filled with the back key colour converted to the texture format; other
  // textures are left as created.
  if (dt.bRenderTarget) dt.lpSurface->Fill(ConvertARGB(con.dwBackKeyColor, con.textureFormat));
  // Records are queued for restoring only on first creation, so restore calls, which pass
  // bRestoring, add no duplicates.
  if (!bRestoring) d.restoreList.push_back(lpSD);
  return true;
}

// The surface is sized from the bitmap, so the size check in CopyBitmapPixels passes, and both
// mirror directions are applied. The file name is stored only when every step succeeds.
int CreateFromFileDD(DisplayState& d, DDSURFACEDATA* lpSD, const std::string& file, int nColorKey, int nDDMemoryType,
                     int nMirrorWidth, int nMirrorHeight) {
  Bitmap bmp;
  std::string why;
  if (!LoadGameBitmap(file, bmp, why)) {
    LogReport("%s (%s)", FileNameForLog(file).c_str(), why.c_str());
    return DDCSFF_LOADIMAGE_ERR;
  }
  if (!CreateSurfaceDD(d, lpSD, bmp.nWidth, bmp.nHeight, nColorKey, nDDMemoryType)) return DDCSFF_CREATESURFACE_ERR;
  if (!CopyBitmapPixels(lpSD, bmp, file, nMirrorWidth, nMirrorHeight)) return DDCSFF_LOADIMAGE_ERR;
  lpSD->szFileName = file;
  return 0;
}

// Only horizontal mirroring is applied to the texture here; no vertical mirror size is taken. An
// empty file name fails without a log line.
int CreateFromFileD3D(DisplayState& d, DDSURFACEDATA* lpSD, const std::string& file, int nColorKey,
                      int nDDMemoryType, int nDTMemoryType, DDSURFACEDATA* lpAlias, int nMirrorWidth,
                      bool bRestoring) {
  DTCON& con = *d.lpDTCon;
  if (!lpSD->lpDT) lpSD->lpDT = std::make_unique<DTDATA>();
  DTDATA& dt = *lpSD->lpDT;
  if (!bRestoring) {
    lpSD->szName = "OffScreenFromFile";
    lpSD->szFileName = file;
    dt.nMemoryType = nDTMemoryType;
    dt.lpSurface = nullptr;
    dt.lpTexture.reset();
    dt.lpSystemSurface.reset();
    dt.lpVertexBuffer.reset();
    dt.bColorKey = nColorKey == 1;
    dt.bRenderTarget = false;
    if (!lpAlias) {
      dt.dwSerial = con.dwTextureSerial++;
      dt.lpVertexBuffer = std::make_unique<DTVERTEXBUFFER>();
    }
  }
  lpSD->lpAlias = lpAlias;
  Bitmap bmp;
  std::string why;
  if (!LoadGameBitmap(file, bmp, why)) {
    if (!file.empty()) LogReport("LoadImage Err %s (%s)", FileNameForLog(file).c_str(), why.c_str());
    return DDCSFF_LOADIMAGE_ERR;
  }
  // An alias still needs its picture to load, for its own width and height, but it keeps the
  // texture size of the record it points at and makes no texture.
  if (lpAlias) {
    lpSD->nWidth = bmp.nWidth;
    lpSD->nHeight = bmp.nHeight;
    lpSD->nTexWidth = lpAlias->nTexWidth;
    lpSD->nTexHeight = lpAlias->nTexHeight;
    return 0;
  }
  int tw = bmp.nWidth, th = bmp.nHeight;
  DDAdjustTextureSize(tw, th);
  if (!DDCheckTextureSize(tw, th))
    LogReport("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)", FileNameForLog(file).c_str());
  int type = dt.nMemoryType;
  if (type == DTMEMORYTYPE_VIDEO_NORT) {
    if (!bRestoring)
      LogReport("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。");
    type = DTMEMORYTYPE_VIDEO_RT;
  }
  // File textures are never render targets: type 0 is the managed pool,
  // type 1 a dynamic texture in system memory (kept through a reset).
  if (type != DTMEMORYTYPE_SYSTEM || !bRestoring || !dt.lpTexture) {
    // This runs for every case except a system-memory texture that already exists during a
    // restore. That texture keeps its pixels; all other cases rebuild the texture and reload the
    // picture into it.
    dt.lpTexture = std::make_unique<SoftSurface>(tw, th, con.textureFormat);
    LoadTexturePixels(*dt.lpTexture, bmp, dt.bColorKey, TextureKey(d));
    // Mirroring uses the bitmap's size, not the rounded texture size, so padding is never swapped
    // into the picture.
    if (nMirrorWidth > 0) MirrorTextureFrames(*dt.lpTexture, bmp.nWidth, bmp.nHeight, nMirrorWidth);
  }
  dt.lpSurface = dt.lpTexture.get();
  dt.desc.Format = con.textureFormat;
  // VIDEO_NORT, already turned into VIDEO_RT above, gets the same values as any other non-system
  // type.
  dt.desc.Usage = type == DTMEMORYTYPE_SYSTEM ? 0x200 : 0;
  dt.desc.Pool = type == DTMEMORYTYPE_SYSTEM ? 2 : 1;
  dt.desc.Width = tw;
  dt.desc.Height = th;
  lpSD->nWidth = bmp.nWidth;
  lpSD->nHeight = bmp.nHeight;
  lpSD->nTexWidth = tw;
  lpSD->nTexHeight = th;
  if (!bRestoring) d.restoreList.push_back(lpSD);
  return 0;
}

// A surface loaded from a picture keeps a colour index map (built from the
// palette) when asked for one, and none otherwise.
void UpdateIndexMap(DDSURFACEDATA* lpSD, bool build) {
  // Clearing picks the Direct3D map when lpDT exists and the DirectDraw one otherwise, matching
  // the map DDBuildIndexMap fills.
  if (build)
    DDBuildIndexMap(lpSD);
  else if (lpSD->lpDT)
    lpSD->lpDT->indexMap.clear();
  else if (lpSD->lpDD)
    lpSD->lpDD->indexMap.clear();
}

}  // namespace

// Packs an ARGB value into the format by keeping the top bits of each channel: 0xFFFF8040 becomes
// 0xFC08 in R5G6B5 (31, 32, 8). A1R5G5B5 sets its alpha bit for any nonzero alpha, and Index8
// gives 0.
DWORD ConvertARGB(DWORD argb, PixelFormat f) {
  DWORD a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  switch (f) {
    case PixelFormat::A1R5G5B5: return (a ? 0x8000 : 0) | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    case PixelFormat::R5G6B5: return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    case PixelFormat::X8R8G8B8: return argb & 0xFFFFFF;
    case PixelFormat::A8R8G8B8: return argb;
    case PixelFormat::Index8: return 0;
  }
  return 0;
}

// File names are kept in Shift_JIS; this converts one to UTF-8 for log and error messages.
std::string FileNameForLog(const std::string& file) { return SjisToUtf8(file); }

// Adds a record to ddRecords at most once, so creating a surface again in place does not list it
// twice; DDReleaseSurface erases it.
void DDTrackRecord(DDSURFACEDATA* lpSD) {
  auto& list = Display().ddRecords;
  if (std::find(list.begin(), list.end(), lpSD) == list.end()) list.push_back(lpSD);
}

// Shows the configured texture failure message when there is one, then asks the program to close
// in either case.
void DTFatalPath() {
  const DTCON* con = lpDTCon();
  if (con && !con->strTextureFailMessage.empty()) ErrorBox("%s", con->strTextureFailMessage.c_str());
  RequestClose();
}

// Returns true when there is no Direct3D context. Both limits are checked and each one exceeded is
// logged, so a picture too wide and too tall gives two lines.
bool DDCheckTextureSize(int nWidth, int nHeight) {
  const DTCON* con = lpDTCon();
  if (!con) return true;
  bool fits = true;
  if (nWidth > con->caps.MaxTextureWidth) {
    LogReport("このビデオカードでは横幅%dを超える画像はサポートされていません！", con->caps.MaxTextureWidth);
    fits = false;
  }
  if (nHeight > con->caps.MaxTextureHeight) {
    LogReport("このビデオカードでは縦幅%dを超える画像はサポートされていません！", con->caps.MaxTextureHeight);
    fits = false;
  }
  return fits;
}

// Rounds up to powers of two when the device needs them, then squares to the larger side: 100 x
// 300 becomes 128 x 512, then 512 x 512. Sizes below 1 count as 1, and with no context the size is
// left alone.
void DDAdjustTextureSize(int& nWidth, int& nHeight) {
  const DTCON* con = lpDTCon();
  if (!con) return;
  if (con->bPow2) {
    nWidth = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(nWidth, 1))));
    nHeight = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(nHeight, 1))));
  }
  if (con->bSquareOnly) nWidth = nHeight = std::max(nWidth, nHeight);
}

bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int nColorKey, int nDDMemoryType,
                     int nDTMemoryType, DDSURFACEDATA* lpAlias, bool bRestoring) {
  DisplayState& d = Display();
  // Fails when there is neither a DirectDraw nor a Direct3D context. bDirect3D then chooses the
  // path, and only the Direct3D path uses nDTMemoryType, lpAlias and bRestoring.
  if (!lpSD || (!d.lpDDCon && !d.lpDTCon)) return false;
  if (d.bDirect3D) return CreateSurfaceD3D(d, lpSD, nWidth, nHeight, nColorKey, nDDMemoryType, nDTMemoryType, lpAlias, bRestoring);
  return CreateSurfaceDD(d, lpSD, nWidth, nHeight, nColorKey, nDDMemoryType);
}

int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const std::string& file, int nColorKey, int nBpp, int nDDMemoryType,
                            int nDTMemoryType, DDSURFACEDATA* lpAlias, int bIndexMap, int nMirrorWidth,
                            int nMirrorHeight, bool bRestoring) {
  DisplayState& d = Display();
  if (!lpSD || (!d.lpDDCon && !d.lpDTCon)) return DDCSFF_CREATESURFACE_ERR;
  int code = d.bDirect3D ? CreateFromFileD3D(d, lpSD, file, nColorKey, nDDMemoryType, nDTMemoryType, lpAlias,
                                             nMirrorWidth, bRestoring)
                         : CreateFromFileDD(d, lpSD, file, nColorKey, nDDMemoryType, nMirrorWidth, nMirrorHeight);
  if (code != 0) return code;
  // Mirror sizes and memory type are recorded only after a successful load. An index map is built
  // only when asked for and nBpp is not 8; otherwise any old map is cleared.
  lpSD->nMirrorWidth = nMirrorWidth;
  lpSD->nMirrorHeight = nMirrorHeight;
  lpSD->nDDMemoryType = nDDMemoryType;
  UpdateIndexMap(lpSD, bIndexMap && nBpp != 8);
  return 0;
}

// Writes a loaded bitmap into a locked surface of exactly the same size, converting to the
// surface's pixel depth; a size mismatch unlocks and fails with nothing written. Rows and columns
// whose mirror falls outside the picture are skipped and keep their old pixels.
bool CopyBitmapPixels(DDSURFACEDATA* lpSD, const Bitmap& bmp, const std::string& file, int nMirrorWidth,
                      int nMirrorHeight) {
  DisplayState& d = Display();
  SurfacePixels px;
  if (!DDLock(lpSD, px)) return false;
  if (px.nWidth != bmp.nWidth || px.nHeight != bmp.nHeight) {
    LogReport("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", FileNameForLog(file).c_str(), px.nWidth, px.nHeight,
              bmp.nWidth, bmp.nHeight);
    DDUnlock(lpSD);
    return false;
  }
  const std::vector<int> cols = MirrorMap(bmp.nWidth, nMirrorWidth);
  const std::vector<int> rows = MirrorMap(bmp.nHeight, nMirrorHeight);
  const DDPIXELFORMATINFO& f = d.surfaceFormat;
  const RGBTRIPLE t = d.lpDDCon ? d.lpDDCon->rgbTransmit16 : RGBTRIPLE{};
  const DWORD key = d.dwColorKey;
  // Caches the nearest palette index per source colour, so each distinct colour is searched only
  // once per call.
  std::unordered_map<DWORD, BYTE> nearest;
  for (int y = 0; y < bmp.nHeight; ++y) {
    int sy = rows[y];
    if (sy < 0) continue;
    const DWORD* src = &bmp.pixels[static_cast<std::size_t>(sy) * bmp.nWidth];
    if (px.nBpp == 8) {
      BYTE* dst = px.Row<BYTE>(y);
      // A paletted bitmap copies its own indices straight through, with no matching against the
      // hardware palette.
      const BYTE* idx = bmp.Paletted() ? &bmp.indices[static_cast<std::size_t>(sy) * bmp.nWidth] : nullptr;
      for (int x = 0; x < bmp.nWidth; ++x) {
        int sx = cols[x];
        if (sx < 0) continue;
        if (idx) {
          dst[x] = idx[sx];
        } else {
          auto [it, fresh] = nearest.try_emplace(src[sx], 0);
          if (fresh) it->second = static_cast<BYTE>(NearestPaletteIndex(d.hardwarePalette, src[sx]));
          dst[x] = it->second;
        }
      }
    } else if (px.nBpp == 16) {
      WORD* dst = px.Row<WORD>(y);
      // Bitmaps below 24 bits per pixel use top-bit scaling; 24- and 32-bit ones use exact scaling
      // with the transparent-colour handling below.
      bool exact = bmp.nBitCount >= 24;
      for (int x = 0; x < bmp.nWidth; ++x) {
        int sx = cols[x];
        if (sx < 0) continue;
        DWORD p = src[sx];
        DWORD r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        DWORD v;
        // With a 5-bit mask of 31, top-bit scaling turns red 200 into 200*32>>8 = 25, while exact
        // scaling gives 200*31/255 = 24.
        if (!exact) {
          // The system's own copy keeps the top bits of each channel.
          v = (r * (f.dwRMask + 1) >> 8) << f.dwRShift | (g * (f.dwGMask + 1) >> 8) << f.dwGShift |
              (b * (f.dwBMask + 1) >> 8) << f.dwBShift;
        } else if (b == t.rgbtBlue && g == t.rgbtGreen && r == t.rgbtRed) {
          // The transparent triple maps straight to the surface's key value.
          v = key;
        } else {
          // If the scaled value equals the key, it is moved by one, down when the blue field is
          // full and up otherwise, so it no longer matches.
          v = (r * f.dwRMask / 255) << f.dwRShift | (g * f.dwGMask / 255) << f.dwGShift |
              (b * f.dwBMask / 255) << f.dwBShift;
          // A visible colour must never turn transparent.
          if (v == key) v = ((v >> f.dwBShift) & f.dwBMask) == f.dwBMask ? v - 1 : v + 1;
        }
        dst[x] = static_cast<WORD>(v);
      }
    } else {
      // Other depths are written as 32-bit values by shifting each 8-bit channel into place; no
      // key handling is done here.
      DWORD* dst = px.Row<DWORD>(y);
      for (int x = 0; x < bmp.nWidth; ++x) {
        int sx = cols[x];
        if (sx < 0) continue;
        DWORD p = src[sx];
        dst[x] = ((p >> 16) & 0xFF) << f.dwRShift | ((p >> 8) & 0xFF) << f.dwGShift | (p & 0xFF) << f.dwBShift;
      }
    }
  }
  DDUnlock(lpSD);
  return true;
}

// Reloads a picture into an existing surface without creating it again, so the surface must
// already have the bitmap's size. Sizes, mirror settings and file name are updated only after the
// copy succeeds.
bool CopyBitmap(DDSURFACEDATA* lpSD, const std::string& file, int nBpp, int bIndexMap, int nMirrorWidth,
                int nMirrorHeight) {
  Bitmap bmp;
  std::string why;
  if (!LoadGameBitmap(file, bmp, why)) {
    LogReport("%s (%s)", FileNameForLog(file).c_str(), why.c_str());
    return false;
  }
  if (!CopyBitmapPixels(lpSD, bmp, file, nMirrorWidth, nMirrorHeight)) return false;
  lpSD->nWidth = lpSD->nTexWidth = bmp.nWidth;
  lpSD->nHeight = lpSD->nTexHeight = bmp.nHeight;
  lpSD->nMirrorWidth = nMirrorWidth;
  lpSD->nMirrorHeight = nMirrorHeight;
  lpSD->szFileName = file;
  UpdateIndexMap(lpSD, bIndexMap && nBpp != 8);
  return true;
}

// Frees whichever halves the record holds, both when present. Only non-alias records were queued
// for restore, so only they are removed; a record that is the current render target hands that
// role to the back buffer before its texture goes.
void DDReleaseSurface(DDSURFACEDATA* lpSD) {
  if (!lpSD) return;
  DisplayState& d = Display();
  if (lpSD->lpDT) {
    if (!lpSD->lpAlias) d.restoreList.remove(lpSD);
    if (d.lpDTCon && d.lpDTCon->lpRenderTarget == lpSD) d.lpDTCon->lpRenderTarget = &d.BackBuffer;
    lpSD->lpDT.reset();
  }
  if (lpSD->lpDD) {
    std::erase(d.ddRecords, lpSD);
    lpSD->lpDD.reset();
  }
}

// Rebuilds the listed table entries from d.lpInfoTable, releasing each one first so a reload
// replaces it. Bad indices are logged and skipped; the result is false if any required entry
// failed, while the rest still load.
bool DDLoadSurfaces(DDSURFACEDATA* lpSDTable, const int* lpEntries, int nCount) {
  DisplayState& d = Display();
  if (!lpSDTable || !d.lpInfoTable) return false;
  bool ok = true;
  for (int k = 0; k < nCount; ++k) {
    int n = lpEntries[k];
    if (n < 0 || n >= d.nTableCount) {
      LogReport("DDLoadSurfaces: no table entry %d", n);
      ok = false;
      continue;
    }
    DDSURFACEDATA* sd = &lpSDTable[n];
    const DDSURFACEINFO& info = d.lpInfoTable[n];
    // An alias index outside the table means no alias, not an error.
    DDSURFACEDATA* alias = info.nAlias >= 0 && info.nAlias < d.nTableCount ? &lpSDTable[info.nAlias] : nullptr;
    DDReleaseSurface(sd);
    // Descriptors naming kEmptyFile get a blank surface of the descriptor's size; all others are
    // loaded from their file.
    if (info.szFileName != kEmptyFile) {
      int code = DDCreateSurfaceFromFile(sd, info.szFileName, info.nColorKey, d.nBpp, info.nDDMemoryType,
                                         info.nDTMemoryType, alias, info.bIndexMap, info.nMirrorWidth,
                                         info.nMirrorHeight);
      // Optional entries may fail silently; a required picture shows an error box, but loading
      // continues.
      if (code != 0 && !info.bOptional) {
        ErrorBox("%s の読み込みに失敗！", FileNameForLog(info.szFileName).c_str());
        ok = false;
      }
    } else if (!DDCreateSurface(sd, info.nWidth, info.nHeight, info.nColorKey, info.nDDMemoryType,
                                info.nDTMemoryType, alias) &&
               !info.bOptional) {
      // A required blank surface that cannot be made is fatal: besides the box, the program is
      // asked to close.
      LogReport("DDLoadSurfaces: surface %d (%d x %d) cannot be made", n, info.nWidth, info.nHeight);
      ErrorBox("%s", "テクスチャの作成に失敗しました！");
      RequestClose();
      ok = false;
    }
  }
  return ok;
}

// Maps each pixel of the surface back to a logical palette index; if the lock fails, the map is
// left untouched.
void DDBuildIndexMap(DDSURFACEDATA* lpSD) {
  DisplayState& d = Display();
  DDSurfaceLock lock(lpSD);
  if (!lock.Locked()) return;
  std::vector<BYTE>& map = lpSD->lpDT ? lpSD->lpDT->indexMap : lpSD->lpDD->indexMap;
  // The map is sized by pitch, not width, and indexed by y * pitch + x; pixels whose colour
  // matches no palette entry keep index 0.
  map.assign(static_cast<std::size_t>(lock.m_nPitch) * lock.m_nHeight, 0);
  const auto& pal = LogicalPalette();
  const DDPIXELFORMATINFO& f = d.surfaceFormat;
  // The first palette entry whose colour equals the pixel, per pixel value.
  std::unordered_map<DWORD, BYTE> first;
  // Walking from 255 down lets lower indices overwrite higher ones, so a colour shared by entries
  // 3 and 9 maps to 3.
  for (int i = 255; i >= 0; --i) {
    const PALETTEENTRY& e = pal[i];
    DWORD v;
    // On the DirectDraw 16-bit path, palette colours are packed by DDPalToRGB16 so raw pixel
    // values compare directly; elsewhere 24-bit RGB is the key.
    if (lock.m_nBpp == 16 && !d.bDirect3D) {
      v = DDPalToRGB16(e);
    } else {
      v = static_cast<DWORD>(e.peRed) << 16 | e.peGreen << 8 | e.peBlue;
    }
    first[v] = static_cast<BYTE>(i);
  }
  for (int y = 0; y < lock.m_nHeight; ++y) {
    for (int x = 0; x < lock.m_nWidth; ++x) {
      DWORD p, v;
      if (lock.m_nBpp == 16) {
        p = lock.Row<WORD>(y)[x];
        if (d.bDirect3D) {
          // Direct3D 16-bit pixels are expanded back to 8 bits per channel: in a 5-bit field, 31
          // becomes 255 and 16 becomes 131.
          DWORD r = ((p >> f.dwRShift) & f.dwRMask) * 255 / f.dwRMask;
          DWORD g = ((p >> f.dwGShift) & f.dwGMask) * 255 / f.dwGMask;
          DWORD b = ((p >> f.dwBShift) & f.dwBMask) * 255 / f.dwBMask;
          v = r << 16 | g << 8 | b;
        } else {
          v = p;
        }
      } else {
        p = lock.Row<DWORD>(y)[x];
        v = p & 0xFFFFFF;
      }
      // On keyed Direct3D surfaces, LoadTexturePixels writes 0 for transparent pixels, so those
      // are skipped and keep index 0.
      if (d.bDirect3D && p == 0 && lpSD->lpDT && lpSD->lpDT->bColorKey) continue;
      auto it = first.find(v);
      if (it != first.end()) map[static_cast<std::size_t>(y) * lock.m_nPitch + x] = it->second;
    }
  }
}
