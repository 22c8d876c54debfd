// Palettes: loading, fades and rotations of palette entries, colour sets and
// the 8-bit blend table.
#include "render/Palette.hpp"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/FileRead.hpp"
#include "data/GamePath.hpp"
#include "render/BmpFile.hpp"
#include "render/Display.hpp"
#include "render/DisplayInternal.hpp"
#include "core/Log.hpp"

namespace {

// The first colour group and the end of the twelve groups that colour sets
// rearrange.
constexpr int kGroupFirst = 16;
// 208 = 16 + 12 groups × 16 entries.
constexpr int kGroupEnd = 208;
constexpr int kGroupSize = 16;

// table is indexed source + 256 × destination. A loaded table takes precedence over a computed
// one.
struct BlendState {
  std::array<BYTE, 65536> table{};
  bool bLoaded = false;      // the table came from a file
  bool bComputed = false;    // the computed table matches `computedFrom`
  PALETTE computedFrom{};
};

BlendState& Blend() {
  static BlendState state;
  return state;
}

}  // namespace

// Level 256 gives the source colour and level 0 the given colour. For example, level 128 with
// colour 0 and source 200 gives (0 + 200 * 128) >> 8 = 100. A range with nFirst above nLast
// changes nothing.
void DDPaletteFade(PALETTEENTRY* lpOut, int nFirst, int nLast, int nLevel, BYTE cbRed, BYTE cbGreen, BYTE cbBlue,
                   const PALETTEENTRY* lpSrc) {
  if (nFirst < 0) nFirst = 0;
  if (nLast > 255) nLast = 255;
  for (int i = nFirst; i <= nLast; ++i) {
    const PALETTEENTRY& s = lpSrc[i];
    auto mix = [nLevel](int colour, int source) {
      return static_cast<BYTE>((colour * (256 - nLevel) + source * nLevel) >> 8);
    };
    lpOut[i] = {mix(cbRed, s.peRed), mix(cbGreen, s.peGreen), mix(cbBlue, s.peBlue), 1};
  }
}

void DDPaletteRotate(PALETTEENTRY* lpOut, int nFirst, int nLast, int nShift, int nDirection,
                     const PALETTEENTRY* lpSrc) {
  int bpp = Display().nBpp;
  if (bpp != 8 && bpp != 16 && bpp != 32) return;
  // Working from a copy lets lpOut and lpSrc be the same array, as they are in ApplyColorSet.
  PALETTE copy;
  std::copy(lpSrc, lpSrc + 256, copy.begin());
  // The whole palette is copied before the range checks, so a bad range or direction yields an
  // unrotated copy.
  std::copy(copy.begin(), copy.end(), lpOut);
  if (nFirst < 0 || nLast > 255 || nFirst > nLast) return;
  int n = nLast - nFirst + 1;
  // Brings any shift, including a negative one, into 0..n-1. For example, n = 192 and nShift = -16
  // give 176.
  int shift = ((nShift % n) + n) % n;
  if (nDirection != 0 && nDirection != 1) return;
  for (int i = 0; i < n; ++i) {
    // In direction 1, output i takes input i + shift, so a shift of 16 moves entry 32 to entry 16.
    int from = nDirection == 1 ? (i + shift) % n : (i - shift + n) % n;
    lpOut[nFirst + i] = copy[nFirst + from];
  }
}

void DDSetPalette_UnPal(PALETTE& lpPal, DDSURFACEDATA* lpSD) {
  DisplayState& d = Display();
  DDSurfaceLock lock(lpSD);
  if (!lock.Locked()) {
    LogReport("DDSetPalette_UnPal Lock Err");
    return;
  }
  const DDPIXELFORMATINFO& f = d.surfaceFormat;
  for (int i = 0; i < 256; ++i) {
    // Entry i is read from the pixel at column i % 16, row 8 + i / 16.
    int x = i % 16, y = 8 + i / 16;
    // A picture smaller than the block leaves the missing entries alone.
    if (x >= lock.m_nWidth || y >= lock.m_nHeight) continue;
    PALETTEENTRY& e = lpPal[i];
    if (lock.m_nBpp == 16) {
      DWORD p = lock.Row<WORD>(y)[x];
      DWORD r = (p >> f.dwRShift) & f.dwRMask, g = (p >> f.dwGShift) & f.dwGMask, b = (p >> f.dwBShift) & f.dwBMask;
      if (d.bDirect3D) {
        // Under Direct3D a pixel with zero alpha leaves its entry unchanged, and channels are
        // scaled to 0..255: 31 with mask 31 gives 255.
        if (((p >> f.dwAShift) & f.dwAMask) == 0) continue;
        e = {static_cast<BYTE>(r * 255 / f.dwRMask), static_cast<BYTE>(g * 255 / f.dwGMask),
             static_cast<BYTE>(b * 255 / f.dwBMask), 255};
      } else {
        // DirectDraw keeps the raw, unscaled channel values with a flag of 0.
        e = {static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b), 0};
      }
    } else if (lock.m_nBpp == 32) {
      DWORD p = lock.Row<DWORD>(y)[x];
      if (d.bDirect3D && (p >> 24) == 0) continue;
      // At 32 bits the entry's flag byte takes the pixel's alpha.
      e = {static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p), static_cast<BYTE>(p >> 24)};
    }
  }
}

bool DDLoadPaletteFromFile(PALETTE& lpPal, const std::string& file, bool bWindowed) {
  DisplayState& d = Display();
  Bitmap bmp;
  std::string why;
  if (!LoadGameBitmap(file, bmp, why)) return false;
  bool bHardware = !d.bDirect3D && d.nBpp == 8;
  if (bmp.nBitCount == 8) {
    for (int i = 0; i < 256; ++i) {
      RGBQUAD c = i < static_cast<int>(bmp.colours.size()) ? bmp.colours[i] : RGBQUAD{};
      BYTE flag = 255;
      // On an 8-bit DirectDraw display in a window, entries 0 to 9 and 246 to 255 get flag 2 and
      // the rest 1. Other modes use 255.
      if (bHardware) flag = bWindowed && (i < 10 || i > 245) ? 2 : 1;
      lpPal[i] = {c.rgbRed, c.rgbGreen, c.rgbBlue, flag};
    }
  } else if (bHardware) {
    // An 8-bit display takes its colours from the picture's colour table.
    LogReport("%s: the palette picture has no colour table", FileNameForLog(file).c_str());
    return false;
  }
  // An 8-bit DirectDraw display sets its entries straight from the colour table without reading
  // any pixels.
  if (bHardware) {
    DDSetPaletteEntries(0, 256, lpPal.data());
    return true;
  }
  DDSURFACEDATA tmp;
  // Otherwise the picture is loaded as a surface at the display's depth and the entries are read
  // from its pixel block. The result is whether that load returned 0.
  int code = DDCreateSurfaceFromFile(&tmp, file, 0, d.nBpp, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, 0);
  if (code == 0) DDSetPalette_UnPal(lpPal, &tmp);
  DDReleaseSurface(&tmp);
  return code == 0;
}

std::string BlendTableFile(int nNumber) {
  char name[64];
  // For example, set 3 gives "bmp\hbt\hbt03.dat".
  std::snprintf(name, sizeof name, "bmp\\hbt\\hbt%02d.dat", nNumber);
  return name;
}

bool LoadBlendTable(const std::string& file, std::array<BYTE, 65536>& table, std::string& why) {
  auto path = ResolveGamePath(file);
  if (!path) {
    why = "file not found";
    return false;
  }
  std::string bytes;
  if (!ReadWholeFile(*path, FileKind::Picture, bytes)) {
    why = "cannot open";
    return false;
  }
  std::size_t got = bytes.size();
  // Needs at least 65536 bytes; any bytes beyond that are ignored.
  if (got < table.size()) {
    why = "short file (" + std::to_string(got) + " bytes)";
    return false;
  }
  std::copy_n(bytes.begin(), table.size(), table.begin());
  return true;
}

void ComputeBlendTable(const PALETTE& pal, std::array<BYTE, 65536>& table) {
  for (int s = 0; s < 256; ++s) {
    // Only pairs with s ≤ d are searched, and each result is stored at both indices, so the table
    // is symmetric.
    for (int dIdx = s; dIdx < 256; ++dIdx) {
      int r = (pal[s].peRed + pal[dIdx].peRed) / 2, g = (pal[s].peGreen + pal[dIdx].peGreen) / 2,
          b = (pal[s].peBlue + pal[dIdx].peBlue) / 2;
      int best = s, bestDist = 1 << 30;
      // Finds the nearest entry to the average colour by squared distance. Ties keep the lower
      // index, and the search stops at an exact match.
      for (int i = 0; i < 256 && bestDist > 0; ++i) {
        int dr = pal[i].peRed - r, dg = pal[i].peGreen - g, db = pal[i].peBlue - b;
        int dist = dr * dr + dg * dg + db * db;
        if (dist < bestDist) best = i, bestDist = dist;
      }
      table[s + 256 * dIdx] = table[dIdx + 256 * s] = static_cast<BYTE>(best);
    }
  }
}

const std::array<BYTE, 65536>& DDBlendTable() {
  BlendState& st = Blend();
  if (st.bLoaded) return st.table;
  const PALETTE& pal = DisplayPalette();
  // A computed table is rebuilt only when the display palette differs from the one it was built
  // from.
  if (!st.bComputed || std::memcmp(st.computedFrom.data(), pal.data(), sizeof pal) != 0) {
    ComputeBlendTable(pal, st.table);
    st.computedFrom = pal;
    st.bComputed = true;
  }
  return st.table;
}

void ApplyColorSet(PALETTE& pal, int nNumber) {
  if (nNumber <= 11) {
    // Sets 0 to 11 rotate entries 16..207 by 16 per set. Set 1 moves entries 32..47 to 16..31, and
    // set 0 changes nothing.
    DDPaletteRotate(pal.data(), kGroupFirst, kGroupEnd - 1, kGroupSize * nNumber, 1, pal.data());
    return;
  }
  // Group k is entries 16k..16k+15, so sets 12 to 23 pick each of the twelve
  // groups 1..12 (entries 16..207) in turn.
  const int from = kGroupSize * (nNumber - 11);
  // Set 12 gives from = 16 and set 23 gives 192. Set 24 would reach 224 past kGroupEnd, so it
  // leaves the palette alone.
  if (from < kGroupFirst || from + kGroupSize > kGroupEnd) return;
  for (int i = kGroupFirst; i < kGroupEnd; ++i) pal[i] = pal[from + i % kGroupSize];
}

bool DDSetColorSet(int nNumber) {
  DisplayState& d = Display();
  // Only 8-bit DirectDraw uses colour sets. Every other mode succeeds without changes.
  if (d.bDirect3D || d.nBpp != 8) return true;
  BlendState& st = Blend();
  std::string file = BlendTableFile(nNumber);
  std::string why;
  if (!LoadBlendTable(file, st.table, why)) {
    // Semi-transparent copies compute their blend from now on.
    st.bLoaded = false;
    st.bComputed = false;
    LogReport("%s: %s", FileNameForLog(file).c_str(), why.c_str());
    ErrorBox("%s の読み込みに失敗！", FileNameForLog(file).c_str());
    return false;
  }
  st.bLoaded = true;
  PALETTE& logical = LogicalPalette();
  // The logical palette is reloaded from the first table entry's picture before the set is
  // applied, so sets never stack on one another.
  if (!DDLoadPaletteFromFile(logical, d.lpInfoTable && d.nTableCount > 0 ? d.lpInfoTable[0].szFileName : "",
                             d.bWindowed)) {
    LogReportEC("DDLoadPaletteFromFile失敗");
    return false;
  }
  ApplyColorSet(logical, nNumber);
  DisplayPalette() = logical;
  DDSetPaletteEntries(0, 255, DisplayPalette().data());
  return true;
}
