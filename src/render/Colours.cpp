// The transparent colour and the conversion of palette colours into pixels.
#include "render/BmpFile.hpp"
#include "render/Display.hpp"
#include "render/DisplayInternal.hpp"
#include "render/NamedColour.hpp"
#include "core/Log.hpp"

namespace {
// Masks each channel to its field width before shifting it into place, so values must already be
// in channel range: with a 5-bit mask, 40 & 31 gives 8 rather than a scaled value.
DWORD Pack(const DDPIXELFORMATINFO& f, DWORD r, DWORD g, DWORD b) {
  return (b & f.dwBMask) << f.dwBShift | (g & f.dwGMask) << f.dwGShift | (r & f.dwRMask) << f.dwRShift;
}
}  // namespace

// A Direct3D context, when present, takes the key as an opaque ARGB colour and, at 16 bits, as a
// packed back-buffer word. Without one, the DirectDraw context stores dwColorKey in the surface
// format. Returns false only when neither context exists.
bool DDSetTransmit(BYTE cbRed, BYTE cbGreen, BYTE cbBlue) {
  DisplayState& d = Display();
  if (DTCON* con = d.lpDTCon.get()) {
    con->rgbTransmit = {cbBlue, cbGreen, cbRed};
    LogReport("SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,lpDTCon->rgbTransmit.rgbtBlue = %d",
              cbRed, cbGreen, cbBlue);
    con->dwKeyColor = 0;
    // Alpha is forced to 0xFF, so (255, 0, 255) gives 0xFFFF00FF.
    con->dwBackKeyColor = 0xFF000000 | cbRed << 16 | cbGreen << 8 | cbBlue;
    if (d.nBpp == 16) {
      // The arguments are already in the 16-bit channel ranges here.
      const DDPIXELFORMATINFO& f = d.backFormat;
      con->wTransmit_16 = 0;
      // (f.dwAMask & 1) sets the lowest alpha bit when the format has an alpha field, so the
      // packed key is opaque in A1R5G5B5.
      con->wBackTransmit_16 = static_cast<WORD>(Pack(f, cbRed, cbGreen, cbBlue) | (f.dwAMask & 1) << f.dwAShift);
    } else {
      con->wTransmit_16 = 0;
      con->wBackTransmit_16 = 0;
      d.dwColorKey = 0;
    }
    return true;
  }
  if (!d.lpDDCon) return false;
  const DDPIXELFORMATINFO& f = d.surfaceFormat;
  if (d.nBpp == 16) {
    // Here the arguments are 0..255 and are scaled to each channel's range: red 128 with a 5-bit
    // mask gives 128 * 31 / 255 = 15. The log below scales the fields back up so both forms can be
    // compared.
    d.dwColorKey = Pack(f, cbRed * f.dwRMask / 255, cbGreen * f.dwGMask / 255, cbBlue * f.dwBMask / 255) & 0xFFFF;
    LogReport("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！");
    DWORD k = d.dwColorKey;
    LogReport("Tr %d RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", static_cast<int>(k), cbRed, cbGreen, cbBlue,
              static_cast<int>(((k >> f.dwRShift) & f.dwRMask) * 255 / f.dwRMask),
              static_cast<int>(((k >> f.dwGShift) & f.dwGMask) * 255 / f.dwGMask),
              static_cast<int>(((k >> f.dwBShift) & f.dwBMask) * 255 / f.dwBMask));
  } else if (d.nBpp == 32) {
    // 32 bits uses plain 0x00RRGGBB. At 8 bits neither branch runs, and the call still returns
    // true.
    d.dwColorKey = static_cast<DWORD>(cbRed) << 16 | cbGreen << 8 | cbBlue;
    d.lpDDCon->rgbTransmit = {cbBlue, cbGreen, cbRed};
  }
  return true;
}

// Loads the picture into a temporary system-memory record at the display depth and makes its
// top-left pixel the transparent colour. The record is released on every path. Returns false when
// loading or locking fails.
bool DDSetTransmit(const std::string& file) {
  DisplayState& d = Display();
  DDSURFACEDATA tmp;
  if (DDCreateSurfaceFromFile(&tmp, file, 0, d.nBpp, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, 0) != 0) {
    LogReport("%s 作成失敗！", FileNameForLog(file).c_str());
    DDReleaseSurface(&tmp);
    return false;
  }
  bool ok = true;
  {
    // The lock is scoped so that it ends before DDReleaseSurface releases the record.
    DDSurfaceLock lock(&tmp);
    if (!lock.Locked()) {
      LogReport("Lock 失敗！");
      ok = false;
    } else if (d.bDirect3D && d.nBpp == 16) {
      const DDPIXELFORMATINFO& f = d.surfaceFormat;
      DWORD p = lock.Row<WORD>(0)[0];
      d.dwColorKey = p;
      Bitmap bmp;
      std::string why;
      if (LoadGameBitmap(file, bmp, why) && bmp.nBitCount == 8 && !bmp.colours.empty()) {
        const RGBQUAD& c = bmp.colours[0];
        d.lpDTCon->rgbTransmit16 = {c.rgbBlue, c.rgbGreen, c.rgbRed};
      }
      // Passes the raw channel fields (for example 0..31), which the byte overload packs without
      // scaling. The 8-bit picture's first palette entry, when readable, becomes the 16-bit bitmap
      // key triple.
      DDSetTransmit(static_cast<BYTE>((p >> f.dwRShift) & f.dwRMask), static_cast<BYTE>((p >> f.dwGShift) & f.dwGMask),
                    static_cast<BYTE>((p >> f.dwBShift) & f.dwBMask));
      LogReport("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", d.lpDTCon->wTransmit_16);
    } else if (d.bDirect3D) {
      DWORD p = lock.Row<DWORD>(0)[0];
      // The 32-bit pixel is split as 0x..RRGGBB into bytes for the byte overload.
      DDSetTransmit(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
    } else {
      // The raw pixel at the record's depth becomes the key unchanged; at 8 bits this is a palette
      // index.
      DWORD p = lock.m_nBpp == 8 ? lock.Row<BYTE>(0)[0] : lock.m_nBpp == 16 ? lock.Row<WORD>(0)[0] : lock.Row<DWORD>(0)[0];
      d.dwColorKey = p;
      if (lock.m_nBpp == 32) d.lpDDCon->rgbTransmit = {static_cast<BYTE>(p), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p >> 16)};
    }
  }
  DDReleaseSurface(&tmp);
  return ok;
}

// Indices above 255 are logged and give 0. On Direct3D, index 0 gives the context's key colour and
// other indices give opaque ARGB. On DirectDraw, 8 bits returns the index itself, 16 bits packs
// the entry through Pack, and 32 bits gives 0x00RRGGBB.
DWORD PalNumToRGB(DWORD dwPalNum) {
  DisplayState& d = Display();
  if (dwPalNum > 255) {
    LogReport("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", static_cast<int>(dwPalNum));
    return 0;
  }
  const PALETTEENTRY& e = LogicalPalette()[dwPalNum];
  if (d.lpDTCon) {
    if (dwPalNum == 0) return d.lpDTCon->dwKeyColor;
    return 0xFF000000 | e.peRed << 16 | e.peGreen << 8 | e.peBlue;
  }
  if (d.nBpp == 8) return dwPalNum;
  if (d.nBpp == 16) return Pack(d.surfaceFormat, e.peRed, e.peGreen, e.peBlue);
  return static_cast<DWORD>(e.peRed) << 16 | e.peGreen << 8 | e.peBlue;
}

// Differs from PalNumToRGB only for index 0 on Direct3D, where it returns palette entry 0 as
// opaque ARGB instead of the key colour.
DWORD PalNumToColour(DWORD dwPalNum) {
  if (dwPalNum != 0 || !Display().lpDTCon) return PalNumToRGB(dwPalNum);
  const PALETTEENTRY& e = LogicalPalette()[0];
  return 0xFF000000 | e.peRed << 16 | e.peGreen << 8 | e.peBlue;
}

// DirectDraw only; on Direct3D it logs and returns 0.
WORD DDPalToRGB16(const PALETTEENTRY& entry) {
  DisplayState& d = Display();
  if (d.lpDTCon) {
    LogReport("DDPalToRGB16はDirect3Dでは未対応");
    return 0;
  }
  return static_cast<WORD>(Pack(d.surfaceFormat, entry.peRed, entry.peGreen, entry.peBlue));
}

// Targets outside 0..255 are skipped while lpEntries is still read from its start. nFirst = 250
// with nCount = 10 writes 250..255. nFirst = -2 writes index 0 from lpEntries[2].
void DDSetPaletteEntries(int nFirst, int nCount, const PALETTEENTRY* lpEntries) {
  DisplayState& d = Display();
  for (int i = 0; i < nCount && nFirst + i < 256; ++i)
    if (nFirst + i >= 0) d.hardwarePalette[nFirst + i] = lpEntries[i];
}

// A palette project takes the key from the file of the first table entry when a table is present.
// Otherwise the colour becomes the 16-bit bitmap key triple on whichever contexts exist, and is
// then set as the key.
bool DDSetProjectTransmit(bool bPaletteProject, BYTE cbRed, BYTE cbGreen, BYTE cbBlue) {
  DisplayState& d = Display();
  if (bPaletteProject) return DDSetTransmit(d.lpInfoTable && d.nTableCount > 0 ? d.lpInfoTable[0].szFileName : "");
  RGBTRIPLE colour{cbBlue, cbGreen, cbRed};
  if (d.lpDTCon) d.lpDTCon->rgbTransmit16 = colour;
  if (d.lpDDCon) d.lpDDCon->rgbTransmit16 = colour;
  return DDSetTransmit(cbRed, cbGreen, cbBlue);
}
