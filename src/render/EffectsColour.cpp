// Colour effects: semi-transparency, the tint toward a palette colour, and the
// Direct3D colour overlay.
#include "render/Blit.hpp"
#include "render/BlitPixels.hpp"
#include "render/Quad.hpp"
#include "core/Log.hpp"

namespace {

// Field-by-field (a + b) >> 1 of two pixels of a 16-bit layout.
inline WORD Average16(WORD a, WORD b, const Fields16& f) {
  // Each field is shifted down and masked before the sum. Halving the sum keeps it inside the
  // field, so the result needs no masking. For example, 5-bit fields 31 and 30 give 61 >> 1 = 30.
  DWORD r = (((a >> f.rShift) & f.rMask) + ((b >> f.rShift) & f.rMask)) >> 1;
  DWORD g = (((a >> f.gShift) & f.gMask) + ((b >> f.gShift) & f.gMask)) >> 1;
  DWORD bl = (((a >> f.bShift) & f.bMask) + ((b >> f.bShift) & f.bMask)) >> 1;
  return static_cast<WORD>(r << f.rShift | g << f.gShift | bl << f.bShift);
}

// (a + b) >> 1 on the three low bytes.
inline DWORD Average24(DWORD a, DWORD b) { return ((a & 0xFEFEFE) >> 1) + ((b & 0xFEFEFE) >> 1) + (a & b & 0x010101); }

// True when the Direct3D routine takes the quad form for these records.
bool QuadFormFor(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc) {
  // Only true with a Direct3D context and when FormFor picks the quad form for both resolved
  // records. On the DirectDraw path it is always false.
  return lpDTCon() && FormFor(DDResolveTarget(lpDst), DDResolveTarget(lpSrc)) == BlitForm::Quad;
}

int AlphaD3DCpu(const PixelView& D, const PixelView& S, int x, int y, int w, int h, int sx, int sy, bool bKeyed) {
  const KeyTest transparent = CpuKeyTest(bKeyed, D.Bpp());
  if (D.Bpp() == 32) {
    ForEachMapped<DWORD>(D, S, x, y, w, h, sx, sy, w, h, [&](DWORD& d, DWORD s) {
      // At 32 bits the alpha byte is forced opaque and the RGB bytes are averaged. For example,
      // source 0x00FF0000 over 0x000000FF gives 0xFF7F007F.
      if (!transparent(s)) d = 0xFF000000 | Average24(s, d);
    });
  } else if (D.format == PixelFormat::R5G6B5) {
    // The source's green is doubled before it meets the 6-bit green.
    const Fields16 f = FieldsOf(PixelFormat::R5G6B5);
    ForEachMapped<WORD>(D, S, x, y, w, h, sx, sy, w, h, [&](WORD& d, WORD s) {
      // A source in another 16-bit layout goes through To565 before averaging. A source already in
      // R5G6B5 is used as it stands.
      if (!transparent(s)) d = Average16(S.format == PixelFormat::R5G6B5 ? s : To565(s), d, f);
    });
  } else {
    const Fields16 f = FieldsOf(PixelFormat::A1R5G5B5);
    ForEachMapped<WORD>(D, S, x, y, w, h, sx, sy, w, h, [&](WORD& d, WORD s) {
      // Any other 16-bit destination is averaged with the A1R5G5B5 fields, and the top bit is set
      // on the result. The source is not converted here.
      if (!transparent(s)) d = 0x8000 | Average16(s, d, f);
    });
  }
  // Returns 1 once the loops run, even when every source pixel was keyed out.
  return 1;
}

int AlphaDirectDraw(const PixelView& D, const PixelView& S, int x, int y, int w, int h, int sx, int sy, bool bKeyed,
                    const BYTE* table) {
  // The DirectDraw path compares against the display's current colour-key value, not a key stored
  // per record.
  const DWORD key = Display().dwColorKey;
  if (D.Bpp() == 8) {
    ForEachMapped<BYTE>(D, S, x, y, w, h, sx, sy, w, h, [&](BYTE& d, BYTE s) {
      // At 8 bits the keyed index is 0. A destination index of 0 takes the source as it is, and
      // without a table the source is copied. Otherwise the table is read at source + 256 *
      // destination.
      if (bKeyed && s == 0) return;
      d = d == 0 || !table ? s : table[s + 256 * d];
    });
  } else if (D.Bpp() == 16) {
    const Fields16 f = FieldsOf(D.format);
    // Channels go through 0..255 and back.
    auto mix = [](DWORD a, DWORD b, DWORD mask) { return (((a * 255 / mask) + (b * 255 / mask)) >> 1) * mask / 255; };
    ForEachMapped<WORD>(D, S, x, y, w, h, sx, sy, w, h, [&](WORD& d, WORD s) {
      if (bKeyed && s == key) return;
      // A destination pixel holding the key takes the source unblended, so keyed holes are filled
      // rather than mixed with the key colour.
      if (d == key) {
        d = s;
        return;
      }
      DWORD r = mix((s >> f.rShift) & f.rMask, (d >> f.rShift) & f.rMask, f.rMask);
      DWORD g = mix((s >> f.gShift) & f.gMask, (d >> f.gShift) & f.gMask, f.gMask);
      DWORD b = mix((s >> f.bShift) & f.bMask, (d >> f.bShift) & f.bMask, f.bMask);
      d = static_cast<WORD>(r << f.rShift | g << f.gShift | b << f.bShift);
    });
  } else {
    ForEachMapped<DWORD>(D, S, x, y, w, h, sx, sy, w, h, [&](DWORD& d, DWORD s) {
      if (bKeyed && s == key) return;
      // The fourth byte is not written.
      d = (d & 0xFF000000) | (d == key ? s & 0xFFFFFF : Average24(s, d));
    });
  }
  return 1;
}

// 8-bit tint: L -> table[p + 256 L], applied n times (composed by squaring).
std::array<BYTE, 256> TintMap8(const BYTE* table, int p, int n) {
  std::array<BYTE, 256> result, step;
  // result starts as the identity. step maps a level L to table[p + 256 L], or to p itself when
  // there is no table.
  for (int i = 0; i < 256; ++i) result[i] = static_cast<BYTE>(i), step[i] = table ? table[p + 256 * i] : static_cast<BYTE>(p);
  // The map is raised to the power n by repeated squaring. For n = 5 (binary 101), result takes
  // step once, then step^4, which gives step applied 5 times. Powers of one map commute, so the
  // order of application does not matter.
  for (; n > 0; n >>= 1) {
    if (n & 1)
      for (int i = 0; i < 256; ++i) result[i] = step[result[i]];
    std::array<BYTE, 256> twice;
    for (int i = 0; i < 256; ++i) twice[i] = step[step[i]];
    step = twice;
  }
  return result;
}

// c -> (c + t) >> 1 applied n times; after 9 steps an 8-bit value no longer
// changes.
inline DWORD Tint(DWORD c, DWORD t, int n) {
  // For example, c = 0 and t = 255 run 127, 191, 223, 239, 247, 251, 253, 254, 254. By the ninth
  // step nothing changes, so larger n is capped at 9.
  for (int k = 0; k < std::min(n, 9); ++k) c = (c + t) >> 1;
  return c;
}

int ColorChangeDirectDraw(const PixelView& D, const PixelView& S, int x, int y, int w, int h, int sx, int sy,
                          bool bKeyed, const PALETTEENTRY& e, const BYTE* table, int p, int n) {
  const DWORD key = Display().dwColorKey;
  if (D.Bpp() == 8) {
    // When n is zero or below, the map is the identity, and the source indices are copied
    // unchanged.
    const auto map = n > 0 ? TintMap8(table, p, n) : TintMap8(nullptr, 0, 0);
    ForEachMapped<BYTE>(D, S, x, y, w, h, sx, sy, w, h, [&](BYTE& d, BYTE s) {
      if (!bKeyed || s != key) d = map[s];
    });
  } else if (D.Bpp() == 16) {
    const Fields16 f = FieldsOf(D.format);
    // Per field value: to 0..255, n halvings toward the target, and back. The
    // palette holds channel values in field range at this depth.
    DWORD lut[3][64];
    // 64 entries per field cover fields of up to 6 bits, the widest mask of a 16-bit layout.
    const DWORD masks[3] = {f.rMask, f.gMask, f.bMask}, targets[3] = {e.peRed, e.peGreen, e.peBlue};
    for (int c = 0; c < 3; ++c)
      for (DWORD v = 0; v <= masks[c]; ++v)
        lut[c][v] = n < 0 ? v : Tint(v * 255 / masks[c], targets[c] * 255 / masks[c], n) * masks[c] / 255;
    ForEachMapped<WORD>(D, S, x, y, w, h, sx, sy, w, h, [&](WORD& d, WORD s) {
      if (bKeyed && s == key) return;
      // The pixel is rebuilt from the three fields alone, so any bit outside them, such as
      // A1R5G5B5's top bit, ends up zero.
      d = static_cast<WORD>(lut[0][(s >> f.rShift) & f.rMask] << f.rShift | lut[1][(s >> f.gShift) & f.gMask] << f.gShift |
                            lut[2][(s >> f.bShift) & f.bMask] << f.bShift);
    });
  } else {
    DWORD lut[3][256];
    const DWORD targets[3] = {e.peRed, e.peGreen, e.peBlue};
    for (int c = 0; c < 3; ++c)
      for (DWORD v = 0; v < 256; ++v) lut[c][v] = n < 0 ? v : Tint(v, targets[c], n);
    ForEachMapped<DWORD>(D, S, x, y, w, h, sx, sy, w, h, [&](DWORD& d, DWORD s) {
      if (bKeyed && s == key) return;
      // The destination's top byte is kept, and only the RGB bytes come from the tinted source.
      d = (d & 0xFF000000) | lut[0][(s >> 16) & 255] << 16 | lut[1][(s >> 8) & 255] << 8 | lut[2][s & 255];
    });
  }
  return 1;
}

int ColorChangeD3DCpu(const PixelView& D, const PixelView& S, int x, int y, int w, int h, int sx, int sy, bool bKeyed,
                      const PALETTEENTRY& e, int level) {
  const KeyTest transparent = CpuKeyTest(bKeyed, D.Bpp());
  // Level 1 averages; the others keep k of the pixel's own colour.
  const double k = level == 2 ? 64 / 255.0 : level == 3 ? 32 / 255.0 : level == 4 ? 16 / 255.0 : 0.0;
  auto mixField = [&](DWORD f, DWORD t) {
    // For example, at level 2 a field of 200 with target 0 gives 200 * 64 / 255 = 50.2, truncated
    // to 50.
    return level == 1 ? (f + t) >> 1 : static_cast<DWORD>(f * k + t * (1 - k));
  };
  if (D.Bpp() == 32) {
    const DWORD t[3] = {e.peRed, e.peGreen, e.peBlue};
    ForEachMapped<DWORD>(D, S, x, y, w, h, sx, sy, w, h, [&](DWORD& d, DWORD s) {
      if (transparent(s)) return;
      d = 0xFF000000 | mixField((s >> 16) & 255, t[0]) << 16 | mixField((s >> 8) & 255, t[1]) << 8 |
          mixField(s & 255, t[2]);
    });
    return 1;
  }
  const Fields16 f = FieldsOf(S.format);
  // The palette's 0..255 targets are scaled to the source layout's fields. Mixing happens in the
  // source layout, and D3DComputed then converts each result to the destination layout.
  const DWORD t[3] = {e.peRed * f.rMask / 255, e.peGreen * f.gMask / 255, e.peBlue * f.bMask / 255};
  ForEachMapped<WORD>(D, S, x, y, w, h, sx, sy, w, h, [&](WORD& d, WORD s) {
    if (transparent(s)) return;
    DWORD v = mixField((s >> f.rShift) & f.rMask, t[0]) << f.rShift | mixField((s >> f.gShift) & f.gMask, t[1]) << f.gShift |
              mixField((s >> f.bShift) & f.bMask, t[2]) << f.bShift;
    d = static_cast<WORD>(D3DComputed(v, S.format, D.format));
  });
  return 1;
}

}  // namespace

int DDBltAlpha(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int bKeyed,
               const BYTE* lpBlendTable, int nTransparency) {
  if (!lpDst || !lpSrc) return 0;
  if (QuadFormFor(lpDst, lpSrc)) {
    // Texture colour x diffuse white, texture alpha x (255 - transparency).
    const DWORD a = static_cast<DWORD>(255 - std::clamp(nTransparency, 0, 255));
    DDSetDiffuse(a << 24 | 0xFFFFFF);
    DDSetColorOp(D3DTOP_MODULATE);
    DDSetAlphaOp(D3DTOP_MODULATE);
    // Source and destination sizes are equal, so the stretch is a plain copy. Diffuse and both ops
    // are reset whatever the copy returns.
    int done = DDBltStretch(lpDst, x, y, w, h, lpSrc, sx, sy, w, h, bKeyed);
    DDResetDiffuse();
    DDResetColorOp();
    DDResetAlphaOp();
    return done;
  }
  DDSurfaceLock srcLock(lpSrc), dstLock(lpDst);
  PixelView S = ViewOf(srcLock), D = ViewOf(dstLock);
  // Both records must lock and share a depth. Otherwise nothing is drawn and 0 is returned.
  if (!S || !D || S.Bpp() != D.Bpp()) return 0;
  if (lpDTCon()) return AlphaD3DCpu(D, S, x, y, w, h, sx, sy, bKeyed != 0);
  return AlphaDirectDraw(D, S, x, y, w, h, sx, sy, bKeyed != 0, lpBlendTable);
}

int DDBltColorChange(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                     int bKeyed, const std::array<PALETTEENTRY, 256>& palette, const BYTE* lpBlendTable,
                     int nPalNum, int nLevel) {
  if (!lpDst || !lpSrc) return 0;
  // The palette index is clamped, so for example 300 reads entry 255.
  const int p = std::clamp(nPalNum, 0, 255);
  const PALETTEENTRY& e = palette[p];
  if (lpDTCon()) {
    // Under Direct3D a level of zero or below draws nothing. On DirectDraw only zero returns
    // early, and a negative level reaches the identity tables.
    if (nLevel <= 0) return 0;
    if (QuadFormFor(lpDst, lpSrc)) {
      // texture x A + palette colour x (1 - A), A from the level.
      static const DWORD kFactorAlpha[4] = {128, 80, 48, 16};
      const DWORD a = nLevel <= 4 ? kFactorAlpha[nLevel - 1] : 0;
      QuadState st = ContextQuadState();
      // The blend alpha rides in the factor's top byte, and the palette colour in its RGB bytes.
      st.dwFactor = a << 24 | static_cast<DWORD>(e.peRed) << 16 | e.peGreen << 8 | e.peBlue;
      st.bArg2Factor = true;
      st.nColorOp = D3DTOP_BLENDFACTORALPHA;
      st.nAlphaOp = D3DTOP_SELECTARG1;
      return StretchD3D(lpDst, x, y, w, h, lpSrc, sx, sy, w, h, bKeyed, st);
    }
  } else if (nLevel == 0) {
    return 0;
  }
  DDSurfaceLock srcLock(lpSrc), dstLock(lpDst);
  PixelView S = ViewOf(srcLock), D = ViewOf(dstLock);
  if (!S || !D || S.Bpp() != D.Bpp()) return 0;
  if (lpDTCon()) return ColorChangeD3DCpu(D, S, x, y, w, h, sx, sy, bKeyed != 0, e, nLevel);
  return ColorChangeDirectDraw(D, S, x, y, w, h, sx, sy, bKeyed != 0, e, lpBlendTable, p, nLevel);
}

int DDChangeColor(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed, BYTE bGreen,
                  BYTE bBlue) {
  DTCON* con = lpDTCon();
  if (!con) {
    // Without a Direct3D context the call only logs and still returns 1.
    LogReport("DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,int nAlpha,BYTE bRed,BYTE bGreen,BYTE bBlue) は未対応");
    return 1;
  }
  if (!lpDst) return 0;
  lpDst = DDResolveTarget(lpDst);
  // Only Direct3D render-target records that have a surface can take the overlay.
  if (!lpDst->lpDT || !lpDst->lpDT->bRenderTarget || !lpDst->lpDT->lpSurface) return 0;
  DDBeginScene();
  DDSURFACEDATA* previous = con->lpRenderTarget;
  if (!DDSetRenderTarget(lpDst)) return 0;
  // A flat overlay of the colour over the whole record, whatever it holds.
  const DWORD a = static_cast<DWORD>(255 - std::clamp(nAlpha, 0, 255));
  RasterSolidRect(ViewOf(lpDst->lpDT->lpSurface, lpDst), 0, 0, lpDst->nWidth, lpDst->nHeight,
                  a << 24 | static_cast<DWORD>(bRed) << 16 | bGreen << 8 | bBlue);
  // The earlier render target is written straight back into the context rather than through
  // DDSetRenderTarget.
  con->lpRenderTarget = previous;
  return 1;
}
