// Direct3D render targets, the virtual back buffer and the quad state.
#include "render/Display.hpp"
#include "render/DisplayInternal.hpp"
#include "core/Log.hpp"

// Routes drawing to the right target record and holds the Direct3D quad state. DDResolveTarget
// follows an alias and, while the virtual back buffer is on, swaps the back buffer for it;
// DTVirtualCopy pushes that picture into the real back buffer when the mode is switched off. The
// setters write the diffuse colour and stage operations into the Direct3D context and do nothing
// without one.
DDSURFACEDATA* DDResolveTarget(DDSURFACEDATA* lpSD) {
  DisplayState& d = Display();
  if (lpSD && lpSD->lpAlias) lpSD = lpSD->lpAlias;
  if (lpSD == &d.BackBuffer && d.lpDTCon && d.lpDTCon->bVirtualBackBuffer && d.VirBackBuffer.lpDT)
    return &d.VirBackBuffer;
  return lpSD;
}

DWORD DDTargetKeyColor(const DDSURFACEDATA* lpSD) {
  const DTCON* con = lpDTCon();
  // Without a Direct3D context there is one display key; with one, the back buffer has its own
  // key, separate from every other target's.
  if (!con) return Display().dwColorKey;
  return lpSD == &Display().BackBuffer ? con->dwBackKeyColor : con->dwKeyColor;
}

void DTVirtualCopy() {
  DisplayState& d = Display();
  DTCON* con = d.lpDTCon.get();
  if (!con || !d.VirBackBuffer.lpDT || !d.VirBackBuffer.lpDT->lpSurface || !d.BackBuffer.lpDT ||
      !d.BackBuffer.lpDT->lpSurface)
    return;
  // bCopying is raised and the alpha op set to 1 only for the span of the copy; both are put back
  // at the end.
  con->bCopying = true;
  DDSetAlphaOp(1);
  // An opaque copy: the texture's alpha plays no part, and a 16-bit
  // full-screen back buffer takes the green field widened to 6 bits.
  const SoftSurface& src = *d.VirBackBuffer.lpDT->lpSurface;
  SoftSurface& dst = *d.BackBuffer.lpDT->lpSurface;
  // Only the overlap of the two sizes is copied; the rest of a larger destination keeps its
  // pixels.
  int w = std::min(src.width, dst.width), h = std::min(src.height, dst.height);
  for (int y = 0; y < h; ++y) {
    if (dst.format == PixelFormat::X8R8G8B8) {
      const DWORD* s = src.Row<DWORD>(y);
      DWORD* o = dst.Row<DWORD>(y);
      // Alpha is forced to 255 so every copied pixel is opaque.
      for (int x = 0; x < w; ++x) o[x] = s[x] | 0xFF000000;
    } else if (dst.format == PixelFormat::R5G6B5) {
      const WORD* s = src.Row<WORD>(y);
      WORD* o = dst.Row<WORD>(y);
      for (int x = 0; x < w; ++x) {
        WORD p = s[x];
        // A 1-5-5-5 pixel becomes 5-6-5: red moves up one bit, blue stays, and the 5-bit green g
        // widens to (g << 1 | g >> 4), so 31 gives 63 and 16 gives 33.
        WORD g5 = (p >> 5) & 31;
        o[x] = static_cast<WORD>((p & 0x7C00) << 1 | (g5 << 1 | g5 >> 4) << 5 | (p & 31));
      }
    } else {
      const WORD* s = src.Row<WORD>(y);
      WORD* o = dst.Row<WORD>(y);
      // The layout is kept; only the top bit, the alpha bit of a 1-5-5-5 pixel, is set.
      for (int x = 0; x < w; ++x) o[x] = s[x] | 0x8000;
    }
  }
  DDResetAlphaOp();
  con->bCopying = false;
}

void DDSetVirtualBackBuffer(bool bOn) {
  DisplayState& d = Display();
  DTCON* con = d.lpDTCon.get();
  if (!con) return;
  // Switching off first flushes the virtual picture, so the last frame drawn there reaches the
  // real back buffer.
  if (!bOn && con->bVirtualBackBuffer && d.VirBackBuffer.lpDT) DTVirtualCopy();
  con->bVirtualBackBuffer = bOn;
  con->lpRenderTarget = bOn ? &d.BackBuffer : &d.VirBackBuffer;
}

bool DDSetRenderTarget(DDSURFACEDATA* lpSD) {
  DTCON* con = lpDTCon();
  // A record that is not a render target is ignored with success; only a render target with no
  // pixels fails, after logging.
  if (!con || !lpSD || !lpSD->lpDT || !lpSD->lpDT->bRenderTarget) return true;
  if (!lpSD->lpDT->lpSurface) {
    LogReport("SetRenderTarget Err %x (%s)", 0x8876086Cu, FileNameForLog(lpSD->szFileName).c_str());
    return false;
  }
  con->lpRenderTarget = lpSD;
  return true;
}

bool DDBeginScene() {
  DTCON* con = lpDTCon();
  if (!con) return true;
  con->bSceneOpen = true;
  return true;
}

void DDEndScene() {
  if (DTCON* con = lpDTCon()) con->bSceneOpen = false;
}

void DDSetDiffuse(DWORD dwColor) {
  if (DTCON* con = lpDTCon()) con->dwDiffuse = dwColor;
}
// These defaults match QuadState's: white diffuse, colour op 4, alpha op 2.
void DDResetDiffuse() { DDSetDiffuse(0xFFFFFFFF); }
void DDSetColorOp(int nOp) {
  if (DTCON* con = lpDTCon()) con->nColorOp = nOp;
}
void DDResetColorOp() { DDSetColorOp(4); }
void DDSetAlphaOp(int nOp) {
  if (DTCON* con = lpDTCon()) con->nAlphaOp = nOp;
}
void DDResetAlphaOp() { DDSetAlphaOp(2); }
