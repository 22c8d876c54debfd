// Locking records for CPU work.
#include "render/Display.hpp"
#include "render/DisplayInternal.hpp"
#include "core/Log.hpp"

// Works only on the DirectDraw path (no lpDTCon). It adds one to the soft surface's lock count and
// reports the pitch in bytes, with bpp taken from the bytes per pixel.
bool DDLock(DDSURFACEDATA* lpSD, SurfacePixels& out) {
  if (Display().lpDTCon) {
    LogReport("D3DではDDLockは未対応");
    return false;
  }
  if (!lpSD || !lpSD->lpDD || !lpSD->lpDD->lpSurface) return false;
  SoftSurface& s = *lpSD->lpDD->lpSurface;
  ++s.nLocks;
  out.lpBits = s.bits.data();
  out.nPitch = s.pitch;
  out.nWidth = s.width;
  out.nHeight = s.height;
  out.nBpp = s.BytesPerPixel() * 8;
  return true;
}

void DDUnlock(DDSURFACEDATA* lpSD) {
  // Never lowers the count below zero, and a null record or surface is ignored.
  if (lpSD && lpSD->lpDD && lpSD->lpDD->lpSurface && lpSD->lpDD->lpSurface->nLocks > 0)
    --lpSD->lpDD->lpSurface->nLocks;
}

DDSurfaceLock::DDSurfaceLock(DDSURFACEDATA* lpSD) {
  DisplayState& d = Display();
  // On any failure below, m_lpLocked stays null, so the destructor does nothing.
  if (!lpSD) return;
  if (!d.lpDTCon) {
    SurfacePixels px;
    if (!DDLock(lpSD, px)) return;
    m_lpSD = lpSD;
    m_lpLocked = lpSD->lpDD->lpSurface.get();
  } else {
    lpSD = DDResolveTarget(lpSD);
    m_lpSD = lpSD;
    DTDATA* dt = lpSD->lpDT.get();
    if (!dt) return;
    // A render target other than the back buffer is first copied to its system surface, and that
    // copy is locked. m_bUpload makes the destructor copy it back.
    if (dt->bRenderTarget && lpSD != &d.BackBuffer) {
      if (!dt->lpSurface || !dt->lpSystemSurface || !dt->lpSystemSurface->CopyFrom(*dt->lpSurface)) {
        LogReport("FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
        return;
      }
      m_lpLocked = dt->lpSystemSurface.get();
      m_bUpload = true;
    } else {
      if (!dt->lpSurface) {
        LogReport("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
        return;
      }
      m_lpLocked = dt->lpSurface;
    }
    // The lock count is raised on whichever surface was chosen, and the destructor lowers it
    // again.
    ++m_lpLocked->nLocks;
  }
  m_lpPixels = m_lpLocked->bits.data();
  m_nBytesPerPixel = m_lpLocked->BytesPerPixel();
  m_nBpp = m_nBytesPerPixel * 8;
  // m_nPitch is in pixels, not bytes: 2560 bytes at 4 bytes per pixel gives 640.
  m_nPitch = m_lpLocked->pitch / m_nBytesPerPixel;
  m_nWidth = m_lpLocked->width;
  m_nHeight = m_lpLocked->height;
}

DDSurfaceLock::~DDSurfaceLock() {
  if (!m_lpLocked) return;
  --m_lpLocked->nLocks;
  if (m_bUpload) {
    DTDATA* dt = m_lpSD->lpDT.get();
    if (!dt || !dt->lpSurface || !dt->lpSurface->CopyFrom(*m_lpLocked))
      LogReport("FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, m_lpSD->lpDT->lpSurface, NULL)");
  }
}
