/*
 * Locks a surface's pixels for cSurfaceLock by whichever back end is live and undoes exactly that
 * lock later. A lock first releases any earlier one, then stores the address, pitch, record and
 * read-only flag. Unlock chooses its branch by the same tests that Lock used: back buffer, render
 * target, or other surface.
 */
#include "graphics/surface_lock.h"

#include "graphics/device.h"
#include "shell/error_box.h"
#include "shell/log.h"

BOOL cSurfaceLock::Lock(DDSURFACEDATA* lpSD) { return LockWith(lpSD, false); }

BOOL cSurfaceLock::LockToRead(DDSURFACEDATA* lpSD) { return LockWith(lpSD, true); }

BOOL cSurfaceLock::LockWith(DDSURFACEDATA* lpSD, bool readOnly)
{
    // Locking again first releases whatever this object held, so one cSurfaceLock never holds two
    // surfaces.
    Unlock();
    if (!lpSD) return FALSE;
    if (lpDTCon) {
        DDResolveMirror(&lpSD);
        // While the virtual back buffer is copied to the back buffer, the back buffer is meant.
        if (!lpDTCon->bCopyVirBack) DDRedirectBackBuffer(&lpSD);
    }
    m_nBpp = g_nBpp;
    m_nBytesPerPixel = g_nBpp / 8;
    if (lpDTCon) {
        DTSURFACEDATA* dt = lpSD->lpDT;
        if (!dt || !dt->lpSurface || !g_lpDevice) return FALSE;
        D3DLOCKED_RECT locked{};
        const DWORD flags = readOnly ? D3DLOCK_READONLY : 0;
        // A render target's pixels live on the device, so they are copied into its system surface
        // and that copy is locked; the back buffer and other surfaces are locked directly.
        if (dt->bRenderTarget && lpSD != &g_BackBuffer) {
            if (!dt->lpSystemSurface || FAILED(g_lpDevice->GetRenderTargetData(dt->lpSurface, dt->lpSystemSurface))) {
                EcLogF("%s", "FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
                return FALSE;
            }
            if (FAILED(dt->lpSystemSurface->LockRect(&locked, nullptr, flags))) {
                EcLogF("%s", "FAILED( lpSD->lpDT->lpSystemSurface->LockRect(&lock, NULL, 0) )");
                return FALSE;
            }
        } else if (FAILED(dt->lpSurface->LockRect(&locked, nullptr, flags))) {
            DebugErrorBoxF("%s", "FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
            return FALSE;
        }
        m_lpBits = static_cast<BYTE*>(locked.pBits);
        m_nPitch = locked.Pitch;
    } else {
        DDSURFACEDESC2 desc;
        BYTE* bits = nullptr;
        if (!DDLock(lpSD, &desc, &bits, m_nBpp)) return FALSE;
        // DDLock can succeed without giving an address. The surface is unlocked here because
        // m_lpSD is not set yet, so Unlock would skip it.
        if (!bits) {
            lpSD->lpDDraw->lpDDS->Unlock(nullptr);
            return FALSE;
        }
        m_lpBits = bits;
        m_nPitch = desc.lPitch;
    }
    // Set only on success, so a failed lock leaves the destructor nothing to undo.
    m_lpSD = lpSD;
    m_bReadOnly = readOnly;
    return TRUE;
}

void cSurfaceLock::Unlock()
{
    if (!m_lpSD) return;
    DDSURFACEDATA* lpSD = m_lpSD;
    // Cleared before unlocking, so a second Unlock or the destructor does nothing.
    m_lpSD = nullptr;
    m_lpBits = nullptr;
    if (lpDTCon) {
        DTSURFACEDATA* dt = lpSD->lpDT;
        if (!dt) return;
        if (lpSD == &g_BackBuffer) {
            if (FAILED(dt->lpSurface->UnlockRect())) EcLog("Back :: D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
        } else if (dt->bRenderTarget) {
            if (FAILED(dt->lpSystemSurface->UnlockRect())) EcLog("D3D_OK != m_lpSD->lpDT->lpSystemSurface->UnlockRect();");
            // The system copy goes back to the device only after a writable lock; a read leaves
            // the render target untouched.
            if (!m_bReadOnly && FAILED(g_lpDevice->UpdateSurface(dt->lpSystemSurface, nullptr, dt->lpSurface, nullptr)))
                DebugErrorBoxF("%s", "FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, m_lpSD->lpDT->lpSurface, NULL)");
        } else if (FAILED(dt->lpSurface->UnlockRect())) {
            EcLog("D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
        }
    } else if (lpSD->lpDDraw && lpSD->lpDDraw->lpDDS) {
        lpSD->lpDDraw->lpDDS->Unlock(nullptr);
    }
}

BOOL DDIsFullScreenBackBuffer(const DDSURFACEDATA* lpSD) { return lpSD == &g_BackBuffer && g_nWindowMode == 0; }
