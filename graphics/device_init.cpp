// DDInit and DDUninit: the Direct3D 9 and the two DirectDraw 7 set-ups and their release.
#include <algorithm>
#include <cstdio>
#include "graphics/device.h"
#include "graphics/dialog_mode.h"
#include "graphics/fill.h"
#include "graphics/palette.h"
#include "graphics/sprite_batch.h"
#include "graphics/surface.h"
#include "platform/video/gdi.h"
#include "platform/os/message_box.h"
#include "platform/ui/window.h"
#include "shell/log.h"
#include "shell/system_report.h"

namespace {

// Each table follows the PF_ order of device.h, four shifts then four maxima: in the 16-bit
// texture format red is (p >> 10) & 31 and the alpha bit is (p >> 15) & 1.
constexpr int kPixelFormat16[8] = {10, 5, 0, 15, 31, 31, 31, 1};      // A1R5G5B5
constexpr int kPixelFormat32[8] = {16, 8, 0, 24, 255, 255, 255, 255};  // A8R8G8B8
// The full-screen 16-bit back buffer has six bits of green (maximum 63 at shift 5) and no alpha;
// the software blit re-packs texture pixels into it, doubling their five-bit green.
constexpr int kBackBufferFull16[8] = {11, 5, 0, 16, 31, 63, 31, 0};    // R5G6B5

// Names the back-buffer format for the log; the back buffer is only ever one of these three, and
// any other format gives an empty name.
const char* FormatName(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_X8R8G8B8: return "X8R8G8B8";
    case D3DFMT_R5G6B5: return "R5G6B5";
    case D3DFMT_A1R5G5B5: return "A1R5G5B5";
    default: return "";
    }
}

// Both records must hold all eight entries.
void CopyFormat(int* to, const int* from) { std::copy(from, from + 8, to); }

// Needs a created device: no culling, no depth test, blending by source alpha, vertex colour as
// the diffuse source, and both samplers set to wrap with point filtering.
void SetDefaultRenderStatesOnDevice()
{
    g_lpDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    g_lpDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    g_lpDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    g_lpDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    g_lpDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    g_lpDevice->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    g_lpDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    for (DWORD sampler = 0; sampler < 2; ++sampler) {
        g_lpDevice->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        g_lpDevice->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        g_lpDevice->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        g_lpDevice->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
    // The draw colour and the colour and alpha operations return to their defaults too, so a
    // device that was reset starts from the same state as a new one.
    DDResetDrawColor();
    DDResetColorOp();
    DDResetAlphaOp();
}

// Reads the screen size, window mode, vsync and depth from the globals that DDInit sets before
// calling it. lpDTCon and g_lpD3D are created before any later failure, and a failed call leaves
// them for the next DDInit or for DDUninit to release.
bool DDInitD3D9(HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBuffers)
{
    (void)nWidth, (void)nHeight, (void)nBackBuffers;
    const int ddiVersion = GetDDIVersion();
    if (ddiVersion < 9) {
        ReportLogEcho("ビデオカードのドライバがDirectX9をサポートしていません！ %d", ddiVersion);
        return false;
    }
    g_lpD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!g_lpD3D) {
        ReportLogEcho("ビデオカードがDirectX9をサポートしていません！");
        return false;
    }
    lpDTCon = new DTCONTEXT();
    D3DPRESENT_PARAMETERS& pp = lpDTCon->d3dpp;
    pp = D3DPRESENT_PARAMETERS{};
    // In a window, zero width and height let Direct3D take the size of the window's client area,
    // and the refresh rate must be 0.
    if (g_nWindowMode == 1) {
        // The desktop keeps its own refresh rate: frames are paced by the runtime.
        pp.Windowed = TRUE;
        pp.BackBufferWidth = 0;
        pp.BackBufferHeight = 0;
        pp.FullScreen_RefreshRateInHz = 0;
    } else {
        pp.Windowed = FALSE;
        pp.BackBufferWidth = static_cast<UINT>(g_nScreenWidth);
        pp.BackBufferHeight = static_cast<UINT>(g_nScreenHeight);
        // Full screen always asks for 60 Hz; g_nRefreshRate is not consulted on this path.
        pp.FullScreen_RefreshRateInHz = 60;
    }
    // With vsync each present waits for the vertical retrace; without it frames are shown at once.
    pp.PresentationInterval = g_bVSync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    // A failed query is only logged: the caps stay zeroed, so the texture flags below read false
    // and the swap effect falls back to copy.
    if (FAILED(g_lpD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &lpDTCon->d3dCaps))) EcLog("GetDeviceCaps Err");
    const D3DCAPS9& caps = lpDTCon->d3dCaps;
    pp.SwapEffect = (caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) ? D3DSWAPEFFECT_DISCARD : D3DSWAPEFFECT_COPY;
    lpDTCon->bPow2 = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    lpDTCon->bSquareOnly = (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
    lpDTCon->bDynamicTextures = (caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) != 0;

    // At 16 bits textures are always A1R5G5B5. The back buffer matches them in a window but is
    // R5G6B5 full screen, and g_BackBufferFormat records which.
    if (nBpp == 16) {
        lpDTCon->fmtBackBuffer = g_nWindowMode == 1 ? D3DFMT_A1R5G5B5 : D3DFMT_R5G6B5;
        lpDTCon->fmtTexture = D3DFMT_A1R5G5B5;
        CopyFormat(g_PixelFormat, kPixelFormat16);
        CopyFormat(g_BackBufferFormat, g_nWindowMode == 1 ? kPixelFormat16 : kBackBufferFull16);
    } else if (nBpp == 32) {
        lpDTCon->fmtBackBuffer = D3DFMT_X8R8G8B8;
        lpDTCon->fmtTexture = D3DFMT_A8R8G8B8;
        CopyFormat(g_PixelFormat, kPixelFormat32);
    } else {
        // Any other depth fails after lpDTCon has been made.
        return false;
    }
    pp.BackBufferFormat = lpDTCon->fmtBackBuffer;
    pp.BackBufferCount = 1;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    pp.hDeviceWindow = nullptr;
    pp.EnableAutoDepthStencil = FALSE;
    // Direct3D 9 lets the back buffer be locked only with this flag, which the pixel-by-pixel
    // drawing on locked surfaces needs.
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    lpDTCon->fmtCreated = pp.BackBufferFormat;

    // Hardware vertex processing is tried first and software vertex processing second; the log
    // says which one succeeded.
    if (SUCCEEDED(g_lpD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hWnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                        &g_lpDevice))) {
        ReportLogEcho("Device HAL-HARD");
    } else if (SUCCEEDED(g_lpD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hWnd,
                                               D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &g_lpDevice))) {
        ReportLogEcho("Device HAL-SOFT");
    } else {
        EcLog("CreateDevice Err");
        return false;
    }
    ReportLogEcho("%s", FormatName(lpDTCon->fmtBackBuffer));
    SetDefaultRenderStatesOnDevice();

    // The "BackBuffer" record.
    g_BackBuffer.AllocDevicePart();
    std::snprintf(g_BackBuffer.szSurfaceType, sizeof g_BackBuffer.szSurfaceType, "%s", "BackBuffer");
    // The back buffer's record has the same size as the screen, and its texture size equals its
    // image size.
    g_BackBuffer.nWidth = g_BackBuffer.nTexWidth = g_nScreenWidth;
    g_BackBuffer.nHeight = g_BackBuffer.nTexHeight = g_nScreenHeight;
    g_BackBuffer.nMemType = 0;
    g_BackBuffer.lpDT->nMemType = 0;
    g_BackBuffer.lpDT->bTransmit = FALSE;
    g_BackBuffer.lpDT->bRenderTarget = TRUE;
    HRESULT hr = g_lpDevice->CreateVertexBuffer(112, D3DUSAGE_WRITEONLY, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1,
                                                D3DPOOL_MANAGED, &g_BackBuffer.lpDT->lpVB, nullptr);
    // Only this failure ends the set-up; the back-buffer fetch below is not checked.
    if (FAILED(hr)) {
        ReportLogEcho("Back CreateVertexBuffer Err %x", static_cast<unsigned>(hr));
        return false;
    }
    g_lpDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &g_BackBuffer.lpDT->lpSurface);
    // The description is filled only when a surface came back.
    if (g_BackBuffer.lpDT->lpSurface) g_BackBuffer.lpDT->lpSurface->GetDesc(&g_BackBuffer.lpDT->descTex);
    // Index 0 belongs to the back buffer, so numbering for the surfaces created later starts at 1.
    g_BackBuffer.lpDT->nIndex = 0;
    lpDTCon->nNextSurface = 1;
    lpDTCon->nNextFont = 0;

    // The virtual back buffer and the work surface; their results are not checked.
    DDSetVirBackBuffer(FALSE);
    lpDTCon->bCopyVirBack = FALSE;
    DDCreateSurface(&g_VirBackBuffer, g_nScreenWidth, g_nScreenHeight, FALSE, 0, 0, nullptr, FALSE);
    std::snprintf(g_VirBackBuffer.szSurfaceType, sizeof g_VirBackBuffer.szSurfaceType, "%s", "VirBackBuffer");
    DDCreateSurface(&g_WorkSD, g_nScreenWidth, g_nScreenHeight, FALSE, 0, 0, nullptr, FALSE);
    std::snprintf(g_WorkSD.szSurfaceType, sizeof g_WorkSD.szSurfaceType, "%s", "WorkSD");
    // The cursor is hidden only in full screen.
    if (g_nWindowMode == 0) DDHideCursorCompletely();
    return true;
}

// The fields are given in PALETTEENTRY order (red, green, blue, flags); each value is cut to a
// byte.
PALETTEENTRY MakeEntry(int red, int green, int blue, int flags)
{
    return PALETTEENTRY{static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue), static_cast<BYTE>(flags)};
}

// Gives the primary record its device part and stores the surface in it; it cannot fail.
bool AttachPrimary(IDirectDrawSurface7* surface)
{
    g_Primary.AllocDevicePart();
    g_Primary.lpDDraw->lpDDS = surface;
    return true;
}

// Returns a DDINIT_ code. Every record is sized before any call can fail, and objects created
// before a failure are left for DDUninit.
int DDInitFullScreen(HWND hWnd, int nBackBuffers)
{
    for (DDSURFACEDATA* record : {&g_Primary, &g_BackBuffer, &g_DDWork}) {
        record->nWidth = record->nTexWidth = g_nScreenWidth;
        record->nHeight = record->nTexHeight = g_nScreenHeight;
    }
    if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&g_lpDD), IID_IDirectDraw7, nullptr))) {
        ReportLogEcho("DirectDrawCreateEx Err");
        return CREATEEX_ERR;
    }
    if (FAILED(g_lpDD->SetCooperativeLevel(hWnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT))) {
        ReportLogEcho("SetCooperativeLevel Err");
        return SETCOOPLEVEL_ERR;
    }
    // The asked-for rate is tried first; if that fails, the mode is set again with 0, the default
    // rate. For example, an asked 75 Hz that the display refuses falls back to 0.
    const DWORD rate = g_bUseRefreshRate ? static_cast<DWORD>(g_nRefreshRate) : 0;
    HRESULT hr = g_lpDD->SetDisplayMode(g_nScreenWidth, g_nScreenHeight, g_nBpp, rate, 0);
    if (FAILED(hr) && rate != 0) hr = g_lpDD->SetDisplayMode(g_nScreenWidth, g_nScreenHeight, g_nBpp, 0, 0);
    if (FAILED(hr)) {
        ReportLogEcho("SetDisplayMode Err");
        return SETDISPLAYMODE_ERR;
    }
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    // Asking for one back buffer gives one; any other count, 0 or 3 included, gives two.
    desc.dwBackBufferCount = nBackBuffers == 1 ? 1 : 2;
    IDirectDrawSurface7* primary = nullptr;
    if (FAILED(g_lpDD->CreateSurface(&desc, &primary, nullptr))) {
        ReportLogEcho("Primary CreateSurface Err");
        return CREATESURFACE_ERR;
    }
    AttachPrimary(primary);
    DDSCAPS2 caps{};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    g_BackBuffer.AllocDevicePart();
    // The back buffer is the one attached to the primary's flip chain, so it is not created
    // separately.
    if (FAILED(primary->GetAttachedSurface(&caps, &g_BackBuffer.lpDDraw->lpDDS))) {
        ReportLogEcho("GetAttachedSurface Err");
        return GETATTACHEDSURFACE_ERR;
    }
    if (!DDCreateSurface(&g_DDWork, g_nScreenWidth, g_nScreenHeight, FALSE, 1, 0, nullptr, FALSE)) return CREATESURFACE_ERR;
    PALETTEENTRY entries[256];
    // Every entry is marked PC_RESERVED, and its colours are worked out from its index.
    for (int i = 0; i < 256; ++i) entries[i] = MakeEntry(i, i, i == 0 ? 255 : 0, PC_RESERVED);
    if (FAILED(g_lpDD->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &g_lpDDPalette, nullptr))) {
        ReportLogEcho("CreatePalette Err");
        return CREATEPALETTE_ERR;
    }
    // The palette is attached only at 8 bits; at other depths g_PixelFormat is read from the
    // primary instead.
    if (g_nBpp == 8) {
        if (FAILED(primary->SetPalette(g_lpDDPalette))) {
            ReportLogEcho("SetPalette Err");
            return SETPALETTE_ERR;
        }
    } else {
        DDAnalysePixelFormat(g_PixelFormat);
    }
    DDHideCursorCompletely();
    return DDINIT_OK;
}

// When there is no window, the client query fails or the client area is empty, the asked screen
// size stands in for it. The records take the client size rather than the asked size: a client
// area of 800 × 600 with 640 × 480 asked gives 800 × 600 records.
int DDInitWindow(HWND hWnd)
{
    RECT client{0, 0, g_nScreenWidth, g_nScreenHeight};
    if (!hWnd || !GetClientRect(hWnd, &client) || client.right <= 0 || client.bottom <= 0)
        client = RECT{0, 0, g_nScreenWidth, g_nScreenHeight};
    POINT topLeft{client.left, client.top}, bottomRight{client.right, client.bottom};
    if (hWnd) {
        ClientToScreen(hWnd, &topLeft);
        ClientToScreen(hWnd, &bottomRight);
    }
    // Stored in screen coordinates, which is where DirectDraw copies frames to.
    g_rcClient.Store(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
    const int width = client.right - client.left, height = client.bottom - client.top;
    for (DDSURFACEDATA* record : {&g_Primary, &g_BackBuffer, &g_DDWork}) {
        record->nWidth = record->nTexWidth = width;
        record->nHeight = record->nTexHeight = height;
    }
    // With no window this is the screen's device context.
    HDC hdc = GetDC(hWnd);
    g_nDesktopBpp = GetDeviceCaps(hdc, BITSPIXEL);
    ReleaseDC(hWnd, hdc);

    if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&g_lpDD), IID_IDirectDraw7, nullptr))) {
        ReportLogEcho("DirectDrawCreateEx Err");
        return CREATEEX_ERR;
    }
    if (FAILED(g_lpDD->SetCooperativeLevel(hWnd, DDSCL_NORMAL))) {
        ReportLogEcho("SetCooperativeLevel Err");
        return SETCOOPLEVEL_ERR;
    }
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface7* primary = nullptr;
    if (FAILED(g_lpDD->CreateSurface(&desc, &primary, nullptr))) {
        ReportLogEcho("Primary CreateSurface Err");
        return CREATESURFACE_ERR;
    }
    AttachPrimary(primary);
    if (!DDCreateSurface(&g_BackBuffer, width, height, FALSE, 0, 0, nullptr, FALSE)) return CREATESURFACE_ERR;
    if (!DDCreateSurface(&g_DDWork, width, height, FALSE, 1, 0, nullptr, FALSE)) return CREATESURFACE_ERR;
    PALETTEENTRY entries[256];
    // With PC_EXPLICIT an entry's low word is a hardware palette index, so entries 0–9 and 246–255
    // point at those same hardware slots.
    for (int i = 0; i < 256; ++i)
        entries[i] = (i < 10 || i >= 246) ? MakeEntry(i, 0, 0, PC_EXPLICIT) : MakeEntry(i, i, 0, PC_RESERVED);
    if (FAILED(g_lpDD->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &g_lpDDPalette, nullptr))) {
        ReportLogEcho("CreatePalette Err");
        return CREATEPALETTE_ERR;
    }
    // The depth is the desktop's, because a windowed primary is the desktop surface.
    if (g_nDesktopBpp <= 8) {
        if (FAILED(primary->SetPalette(g_lpDDPalette))) {
            ReportLogEcho("SetPalette Err");
            return SETPALETTE_ERR;
        }
    } else {
        DDAnalysePixelFormat(g_PixelFormat);
    }
    // The clipper is bound to the window, so blits to the primary are clipped to what is visible
    // of it.
    if (FAILED(g_lpDD->CreateClipper(0, &g_lpDDClipper, nullptr))) {
        ReportLogEcho("CreateClipper Err");
        return CLIPPER_ERR;
    }
    if (FAILED(g_lpDDClipper->SetHWnd(0, hWnd))) {
        ReportLogEcho("SetHWnd Err");
        return SETHWND_ERR;
    }
    if (FAILED(primary->SetClipper(g_lpDDClipper))) {
        ReportLogEcho("SetClipper Err");
        return SETCLIPPER_ERR;
    }
    DDShowCursorAgain();
    return DDINIT_OK;
}

void ReleaseStandardSurfaces()
{
    // Does nothing when the caller gave no array.
    for (int i = 0; g_lpSurfaces && i < g_nSurfaces; ++i) DDReleaseSurface(&g_lpSurfaces[i]);
}

}  // namespace

bool DDInit(BOOL bDirect3D, HWND hWnd, int nWidth, int nHeight, int nBpp, BOOL bVSync, int nWindowMode, int nBackBuffers,
            int nRefreshRate, BOOL bUseRefreshRate, DDSURFACEDATA* lpSurfaces, SURFACEINFO* lpSurfaceInfo, int nSurfaces,
            int nReserved)
{
    (void)nReserved;
    // A second DirectDraw set-up releases the first before it makes its own device record,
    // so that the record it then fills is the live one.
    if (!bDirect3D && g_lpDD && nWindowMode == 1) g_lpDD->RestoreDisplayMode();
    if (!bDirect3D && g_bDDInit) DDUninit();
    // What a failed set-up left behind goes first, so that nothing of it leaks or stays live.
    if (!g_bDDInit && (lpDTCon || lpDDCon || g_lpD3D || g_lpDD)) DDUninit();

    // The globals are set before the back-end set-up because every one of those set-ups reads them
    // rather than its own arguments.
    g_bDirect3D = bDirect3D;
    g_hWndDD = hWnd;
    g_nScreenWidth = nWidth;
    g_nScreenHeight = nHeight;
    g_nBpp = nBpp;
    // 16 bits give 2 bytes a pixel, 32 give 4 and 8 give 1.
    g_nBytesPerPixel = nBpp / 8;
    g_nWindowMode = nWindowMode;
    g_bVSync = bVSync;
    g_nRefreshRate = nRefreshRate;
    g_bUseRefreshRate = bUseRefreshRate;
    g_lpSurfaces = lpSurfaces;
    g_lpSurfaceInfo = lpSurfaceInfo;
    g_nSurfaces = nSurfaces;

    if (bDirect3D) {
        if (!DDInitD3D9(hWnd, nWidth, nHeight, nBpp, nBackBuffers)) return false;
    } else {
        // Made before the set-up, because DDAnalysePixelFormat returns without doing anything
        // while lpDDCon is null.
        lpDDCon = new DDCONTEXT();
        int code;
        if (nWindowMode == 0) {
            // Full screen turns the window into a bare popup with no caption or border.
            if (hWnd) SetWindowLongA(hWnd, GWL_STYLE, static_cast<LONG>(WS_POPUP));
            code = DDInitFullScreen(hWnd, nBackBuffers);
        } else {
            code = DDInitWindow(hWnd);
        }
        // The failure's name is logged; the objects already made stay until the next DDInit or
        // DDUninit.
        if (code != DDINIT_OK) {
            DDCheckInitResult(code);
            return false;
        }
    }
    // Set only after a full success, which is what the clean-up at the start of DDInit tests.
    g_bDDInit = TRUE;
    return true;
}

void DDSetDefaultRenderStates()
{
    // Does nothing under DirectDraw or before a device exists.
    if (g_lpDevice) SetDefaultRenderStatesOnDevice();
}

void DDUninit()
{
    // A batch left open holds records of this device: it ends with it, undrawn.
    g_SpriteBatch = SPRITEBATCH{};
    g_FillBatch = FILLBATCH{};
    // The caller's surfaces, clipper, palette and special records go before the DirectDraw object,
    // which is released last.
    if (g_lpDD) {
        ReleaseStandardSurfaces();
        plat::SafeRelease(g_lpDDClipper);
        plat::SafeRelease(g_lpDDPalette);
        DDReleasePalettePicture();
        DDReleaseSurface(&g_BackBuffer);
        DDReleaseSurface(&g_Primary);
        DDReleaseSurface(&g_DDWork);
        // Release returns the references still held; more than zero means some object still holds
        // DirectDraw.
        if (g_lpDD->Release() > 0) MessageBoxA(nullptr, "解放漏れがあります", "DirectDraw", MB_ICONERROR);
        g_lpDD = nullptr;
    }
    delete lpDDCon;
    lpDDCon = nullptr;
    // Surfaces go before the device, and the device goes before the Direct3D object.
    if (g_lpD3D) {
        ReleaseStandardSurfaces();
        DDReleaseSurface(&g_WorkSD);
        DDReleaseSurface(&g_VirBackBuffer);
        DDReleaseSurface(&g_BackBuffer);
        plat::SafeRelease(g_lpDevice);
        plat::SafeRelease(g_lpD3D);
    }
    // Records still listed belong to the device that is gone: a later device, whose serials
    // start again at 1, neither restores them nor loses its own records when they go.
    g_SurfaceList.clear();
    delete lpDTCon;
    lpDTCon = nullptr;
    // Cleared so that the next DDInit neither tears down again nor treats this device as live.
    g_bDDInit = FALSE;
}

void DDRelease() { DDUninit(); }

// Logs the name and returns false for each error code in the table. DDINIT_OK, and any code
// missing from the table such as LOADIMAGE_ERR, return true without logging: 3 logs
// SETDISPLAYMODE_ERR and returns false, while 8 returns true.
bool DDCheckInitResult(int nCode)
{
    static const struct { int code; const char* name; } names[] = {
        {CREATEEX_ERR, "CREATEEX_ERR"},         {SETCOOPLEVEL_ERR, "SETCOOPLEVEL_ERR"},
        {SETDISPLAYMODE_ERR, "SETDISPLAYMODE_ERR"}, {CREATESURFACE_ERR, "CREATESURFACE_ERR"},
        {GETATTACHEDSURFACE_ERR, "GETATTACHEDSURFACE_ERR"}, {CREATEPALETTE_ERR, "CREATEPALETTE_ERR"},
        {SETPALETTE_ERR, "SETPALETTE_ERR"},     {CLIPPER_ERR, "CLIPPER_ERR"},
        {SETHWND_ERR, "SETHWND_ERR"},           {SETCLIPPER_ERR, "SETCLIPPER_ERR"},
    };
    for (const auto& n : names)
        if (n.code == nCode) {
            EcLog(n.name);
            return false;
        }
    return true;
}

// Each component's shift is the index of the lowest set bit of its mask, and its maximum is the
// mask shifted down by that amount: a green mask of 0x07E0 gives shift 5 and maximum 63. An empty
// mask runs the shift to the bit count and gives maximum 0, and the check against 32 keeps the
// shift defined. The alpha entries are not touched.
void DDAnalysePixelFormat(int* lpFormat)
{
    if (!lpDDCon || !g_Primary.lpDDraw || !g_Primary.lpDDraw->lpDDS) return;
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof pf;
    if (FAILED(g_Primary.lpDDraw->lpDDS->GetPixelFormat(&pf))) return;
    const DWORD masks[3] = {pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask};
    for (int i = 0; i < 3; ++i) {
        int shift = 0;
        while (shift < static_cast<int>(pf.dwRGBBitCount) && !(masks[i] & (1u << shift))) ++shift;
        lpFormat[PF_SHIFT_R + i] = shift;
        lpFormat[PF_MAX_R + i] = shift < 32 ? static_cast<int>(masks[i] >> shift) : 0;
    }
}

WORD DDPalToRGB16(const BYTE* lpEntry)
{
    if (lpDTCon) {
        EcLog("DDPalToRGB16はDirect3Dでは未対応");
        return 0;
    }
    const int* f = g_PixelFormat;
    // Entry bytes 0, 1 and 2 are red, green and blue. Each is masked by its maximum and shifted
    // into place: with red at shift 11 and maximum 31, an entry red of 31 gives 0xF800.
    return static_cast<WORD>(((lpEntry[2] & f[PF_MAX_B]) << f[PF_SHIFT_B]) | ((lpEntry[1] & f[PF_MAX_G]) << f[PF_SHIFT_G]) |
                             ((lpEntry[0] & f[PF_MAX_R]) << f[PF_SHIFT_R]));
}
