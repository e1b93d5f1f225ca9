/*
 * Ends a Direct3D frame: the virtual back buffer is copied in when one is used, the shell's pacing
 * is waited on until the frame is due, and then the scene is closed and presented, with a lost
 * device answered by 0.
 */
#include "graphics/present.h"

#include <algorithm>

#include "graphics/debug_text.h"
#include "graphics/device.h"
#include "platform/os/timer.h"
#include "platform/ui/window.h"
#include "shell/timing.h"

void DDDrawPaceOverlay(DDSURFACEDATA* glyphs, const char* text)
{
    DDPrintDebugText(&g_BackBuffer, 0, 16, 8, 16, glyphs, "%s", text);
}

bool DDIsFullScreen() { return g_bDDInit && g_nWindowMode == 0; }

int DDPresent(int nFps, int a, DDSURFACEDATA* b)
{
    // In DirectDraw mode, or with no device, nothing is presented and the answer is 1.
    if (!lpDTCon || !g_lpDevice) return 1;
    if (lpDTCon->bVirBackBuffer) DDCopyVirBackBuffer(&g_BackBuffer, &g_VirBackBuffer);
    // Sleeps until the frame is due rather than polling.
    const unsigned fps = nFps > 0 ? static_cast<unsigned>(nFps) : 0u;
    while (!PaceFrame(fps, a != 0, b)) Sleep(std::max<DWORD>(1, PaceFrameDueIn(fps)));
    DDEndScene();
    const HRESULT hr = g_lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
    if (hr == D3DERR_DEVICELOST) {
        // Minimised without being activated; the restore shows it again.
        if (g_nWindowMode == 0) ShowWindow(g_hWndDD, SW_SHOWMINNOACTIVE);
        return 0;
    }
    return 1;
}
