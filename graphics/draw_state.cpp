// The per-draw state, the virtual back buffer, scenes and render targets, and DDLock.
#include <cstring>
#include "graphics/blit.h"
#include "graphics/device.h"
#include "shell/log.h"

void DDSetDrawColor(DWORD dwARGB)
{
    // Each of these setters does nothing without a Direct3D record, so calling them under
    // DirectDraw or no device is harmless.
    if (lpDTCon) lpDTCon->dwDrawColor = dwARGB;
}
// Opaque white: under the modulate colour op it leaves texels unchanged.
void DDResetDrawColor() { DDSetDrawColor(0xFFFFFFFF); }
void DDSetColorOp(int nOp)
{
    if (lpDTCon) lpDTCon->nColorOp = nOp;
}
void DDResetColorOp() { DDSetColorOp(D3DTOP_MODULATE); }
void DDSetAlphaOp(int nOp)
{
    if (lpDTCon) lpDTCon->nAlphaOp = nOp;
}
void DDResetAlphaOp() { DDSetAlphaOp(D3DTOP_SELECTARG1); }

void DDSetVirBackBuffer(BOOL bOn)
{
    if (!lpDTCon) return;
    // Turning the virtual back buffer off while it is on first copies its frame onto the real back
    // buffer, so what was drawn so far is kept; this needs a surface on the virtual buffer.
    if (lpDTCon->bVirBackBuffer && !bOn && g_VirBackBuffer.lpDT && g_VirBackBuffer.lpDT->lpSurface)
        DDCopyVirBackBuffer(&g_BackBuffer, &g_VirBackBuffer);
    lpDTCon->bVirBackBuffer = bOn;
    if (!bOn) lpDTCon->bVirBackKeepsTransparent = FALSE;
    lpDTCon->lpDefaultTarget = bOn ? &g_BackBuffer : &g_VirBackBuffer;
    DDSURFACEDATA* target = lpDTCon->lpDefaultTarget;
    // The device's render target follows the new default target at once, when that target has a
    // surface.
    if (g_lpDevice && target->lpDT && target->lpDT->lpSurface) g_lpDevice->SetRenderTarget(0, target->lpDT->lpSurface);
}

void DDKeepVirBackBufferTransparent(BOOL bKeep)
{
    if (lpDTCon) lpDTCon->bVirBackKeepsTransparent = bKeep;
}

int DDRedirectBackBuffer(DDSURFACEDATA** lplpSD)
{
    // Only a pointer to g_BackBuffer is rewritten, and only while the virtual back buffer is on;
    // it returns 1 when it redirected and 0 otherwise.
    if (!lpDTCon || !lplpSD || !lpDTCon->bVirBackBuffer || *lplpSD != &g_BackBuffer) return 0;
    *lplpSD = &g_VirBackBuffer;
    return 1;
}

void DDCopyVirBackBuffer(DDSURFACEDATA* lpBack, DDSURFACEDATA* lpVir)
{
    if (!lpDTCon || !lpBack || !lpVir) return;
    // While bCopyVirBack is set, the effect pieces refuse their copy and plain ways. With alpha
    // disabled, the copy overwrites the back buffer instead of blending into it.
    lpDTCon->bCopyVirBack = TRUE;
    DDSetAlphaOp(D3DTOP_DISABLE);
    DDBltFast(lpBack, 0, 0, lpVir->nWidth, lpVir->nHeight, lpVir, 0, 0, 0);
    DDResetAlphaOp();
    lpDTCon->bCopyVirBack = FALSE;
}

void DDResolveMirror(DDSURFACEDATA** lplpSD)
{
    if (lpDTCon && lplpSD && *lplpSD && (*lplpSD)->lpMirrorSD) *lplpSD = (*lplpSD)->lpMirrorSD;
}

int DDBeginScene()
{
    if (!lpDTCon || !g_lpDevice) return 0;
    // A scene already begun counts as success, with no second BeginScene.
    if (lpDTCon->bInScene) return 1;
    HRESULT hr = g_lpDevice->BeginScene();
    if (FAILED(hr)) {
        ReportLogEcho("BeginScene Err %x", static_cast<unsigned>(hr));
        return 0;
    }
    lpDTCon->bInScene = TRUE;
    return 1;
}

void DDEndScene()
{
    // EndScene runs only when a scene is open, which keeps Begin and End paired.
    if (!lpDTCon || !g_lpDevice || !lpDTCon->bInScene) return;
    g_lpDevice->EndScene();
    lpDTCon->bInScene = FALSE;
}

int DDSetRenderTarget(int, DDSURFACEDATA* lpSD)
{
    // Only surfaces made as render targets are accepted; the slot argument is ignored and slot 0
    // is always set.
    if (!g_lpDevice || !lpSD || !lpSD->lpDT || !lpSD->lpDT->bRenderTarget) return 0;
    HRESULT hr = g_lpDevice->SetRenderTarget(0, lpSD->lpDT->lpSurface);
    if (FAILED(hr)) {
        ReportLogEcho("SetRenderTarget Err %x (%s)", static_cast<unsigned>(hr), lpSD->szFileName);
        return 0;
    }
    return 1;
}

bool DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2* lpDesc, BYTE** lplpBits, int nBpp)
{
    // DDLock works only on the DirectDraw path.
    if (lpDTCon) {
        // Nothing is locked under Direct3D: say so instead of reporting success.
        EcLog("D3DではDDLockは未対応");
        return false;
    }
    if (!lpSD || !lpSD->lpDDraw || !lpSD->lpDDraw->lpDDS || !lpDesc) return false;
    std::memset(lpDesc, 0, sizeof *lpDesc);
    lpDesc->dwSize = 124;
    if (FAILED(lpSD->lpDDraw->lpDDS->Lock(nullptr, lpDesc, DDLOCK_WAIT, nullptr))) return false;
    // A bits pointer is returned only for 8, 16, 24 or 32 bits; the surface stays locked and true
    // is returned in any case.
    if (lplpBits && (nBpp == 8 || nBpp == 16 || nBpp == 24 || nBpp == 32)) *lplpBits = static_cast<BYTE*>(lpDesc->lpSurface);
    return true;
}
