// Recovery from lost surfaces (DirectDraw) and a lost device (Direct3D).
// Memory surfaces are never lost by themselves; the test switches below drop
// their content as a mode switch would, so the protocol can be exercised.
#include "render/Display.hpp"
#include "render/DisplayInternal.hpp"
#include "core/Log.hpp"

namespace {

bool HasFile(const DDSURFACEDATA* lpSD) { return !lpSD->szFileName.empty() && lpSD->szFileName != "E"; }

bool IsTableRecord(const DisplayState& d, const DDSURFACEDATA* lpSD) {
  return d.lpSDTable && lpSD >= d.lpSDTable && lpSD < d.lpSDTable + d.nTableCount;
}

// A lost DirectDraw record gets its surface back, and its picture from its
// file; without a file its owner must redraw it (bLost).
bool RestoreRecord(const DisplayState& d, DDSURFACEDATA* lpSD) {
  SoftSurface* s = lpSD->lpDD ? lpSD->lpDD->lpSurface.get() : nullptr;
  if (!s || !s->bContentLost) return true;
  s->bContentLost = false;
  if (lpSD->nDDMemoryType == DDMEMORYTYPE_SYSTEM) return true;
  if (!HasFile(lpSD)) {
    lpSD->bLost = true;
    return true;
  }
  return CopyBitmap(lpSD, lpSD->szFileName, d.nBpp, !lpSD->lpDD->indexMap.empty(), lpSD->nMirrorWidth,
                    lpSD->nMirrorHeight);
}

}  // namespace

void DDSimulateSurfacesLost() {
  DisplayState& d = Display();
  if (!d.lpDDCon) return;
  d.bPrimaryLost = true;
  for (DDSURFACEDATA* sd : d.ddRecords) {
    SoftSurface* s = sd->lpDD->lpSurface.get();
    if (!s || sd->nDDMemoryType == DDMEMORYTYPE_SYSTEM) continue;
    s->Fill(0);
    s->bContentLost = true;
  }
}

void DDSimulateDeviceLost() {
  DisplayState& d = Display();
  if (!d.lpDTCon) return;
  d.bDeviceLost = true;
  for (DDSURFACEDATA* sd : d.restoreList) {
    if (sd->lpDT->bRenderTarget && sd->lpDT->lpSurface) sd->lpDT->lpSurface->bContentLost = true;
  }
}

void DDRestore() {
  DisplayState& d = Display();
  if (d.lpDTCon) {
    LogReport("D3DではDDRestoreは未対応");
    return;
  }
  if (!d.lpDDCon || !d.bPrimaryLost) return;
  d.bPrimaryLost = false;
  if (d.BackBuffer.lpDD && d.BackBuffer.lpDD->lpSurface) d.BackBuffer.lpDD->lpSurface->bContentLost = false;
  for (int i = 0; d.lpSDTable && i < d.nTableCount; ++i) {
    if (!RestoreRecord(d, &d.lpSDTable[i])) LogReport("DDRestore: %s", FileNameForLog(d.lpSDTable[i].szFileName).c_str());
  }
  // The hardware palette is set again from what is on screen.
  if (d.nBpp == 8) DDSetPaletteEntries(0, 256, DisplayPalette().data());
  for (cDisplayObserver* font : d.fonts) font->OnRestoreSurfaces();
}

bool RestoreSurface(DDSURFACEDATA* lpSD) {
  if (!lpSD || Display().lpDTCon) return true;
  return RestoreRecord(Display(), lpSD);
}

bool RestoreLostSurfaces() {
  DisplayState& d = Display();
  if (!d.lpDDCon || !d.bPrimaryLost) return true;
  DDRestore();
  bool ok = true;
  // Every other record the program holds: pictures of scenes, stage surfaces,
  // message windows, font surfaces.
  std::vector<DDSURFACEDATA*> records = d.ddRecords;
  for (DDSURFACEDATA* sd : records) {
    if (IsTableRecord(d, sd)) continue;
    if (!RestoreSurface(sd)) ok = false;
  }
  return ok;
}

int DDRestoreSurface() {
  DisplayState& d = Display();
  if (!d.lpDTCon) {
    LogReport("DDではDDRestoreSurfaceは未対応");
    return 1;
  }
  // A device that was never lost has nothing to restore (activation after a
  // focus change comes here too).
  if (!d.bDeviceLost) return 1;
  LogReport("Restore In");
  for (DDSURFACEDATA* sd : d.restoreList) {
    if (sd->lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM) continue;
    sd->lpDT->lpTexture.reset();
    sd->lpDT->lpSurface = nullptr;
  }
  for (cDisplayObserver* font : d.fonts) {
    if (!font->OnLostDevice()) LogReport("lpFont->OnLostDevice hr = %d", -1);
  }
  if (d.BackBuffer.lpDT) d.BackBuffer.lpDT->lpSurface = nullptr;

  // Reset: the device's back buffer comes back cleared.
  d.bDeviceLost = false;
  d.lpDeviceBackBuffer->Fill(ConvertARGB(d.lpDTCon->dwBackKeyColor, d.lpDeviceBackBuffer->format));
  d.lpDeviceBackBuffer->bContentLost = false;
  if (d.BackBuffer.lpDT) d.BackBuffer.lpDT->lpSurface = d.lpDeviceBackBuffer.get();

  for (DDSURFACEDATA* sd : d.restoreList) {
    DTDATA& dt = *sd->lpDT;
    if (dt.nMemoryType == DTMEMORYTYPE_SYSTEM) continue;
    bool ok;
    if (HasFile(sd)) {
      ok = DDCreateSurfaceFromFile(sd, sd->szFileName, dt.bColorKey ? 1 : 0, d.nBpp, sd->nDDMemoryType,
                                   dt.nMemoryType, nullptr, !dt.indexMap.empty(), sd->nMirrorWidth,
                                   sd->nMirrorHeight, true) == 0;
    } else {
      ok = DDCreateSurface(sd, sd->nWidth, sd->nHeight, dt.bColorKey ? 1 : 0, sd->nDDMemoryType, dt.nMemoryType,
                           nullptr, true);
      sd->bLost = true;
    }
    if (!ok) LogReport("Err");
  }
  for (cDisplayObserver* font : d.fonts) font->OnResetDevice();
  LogReport("Restore Out");
  return 1;
}
