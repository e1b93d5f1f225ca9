#include "graphics/glyph_run.h"

#include <algorithm>
#include <cstring>
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/font.h"

namespace {

// The pixels of a Direct3D record's picture: the texture level the device samples, or the
// surface it draws into (the back buffer has no texture).
plat::cPixelStore* StoreOf(const DDSURFACEDATA* lpSD)
{
    if (!lpSD || !lpSD->lpDT) return nullptr;
    if (lpSD->lpDT->lpTexture) return lpSD->lpDT->lpTexture->m_lpLevel0->m_Store.get();
    return lpSD->lpDT->lpSurface ? lpSD->lpDT->lpSurface->m_Store.get() : nullptr;
}

bool Is32Bit(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8; }

// Whether a blit now draws each texel as it is: texture stage 0 gives the texel unchanged
// under the white draw colour, and the set-up's source-alpha blending then puts a texel of
// alpha 255 in place and leaves the target under a texel of alpha 0.
bool DrawStateCopies()
{
    const int colorOp = lpDTCon->nColorOp, alphaOp = lpDTCon->nAlphaOp;
    return lpDTCon->dwDrawColor == 0xFFFFFFFF && (colorOp == D3DTOP_MODULATE || colorOp == D3DTOP_SELECTARG1) &&
           (alphaOp == D3DTOP_MODULATE || alphaOp == D3DTOP_SELECTARG1);
}

// The target's pixels when the run can be copied into it by hand, else null.
plat::cPixelStore* CopyTarget(DDSURFACEDATA* lpDst)
{
    if (!lpDTCon || !g_lpDevice || lpDTCon->bCopyVirBack || !lpDst || !lpDst->lpDT || !lpDst->lpDT->bRenderTarget) return nullptr;
    if (!DrawStateCopies() || g_lpDevice->TestCooperativeLevel() != D3D_OK) return nullptr;
    plat::cPixelStore* store = lpDst->lpDT->lpSurface ? lpDst->lpDT->lpSurface->m_Store.get() : nullptr;
    return store && Is32Bit(store->format) ? store : nullptr;
}

}  // namespace

cGlyphRun::cGlyphRun(DDSURFACEDATA* lpDst)
    : m_lpDst(lpDst), m_Cells([]() -> std::vector<CELL>& {
          // The drawing thread's list, kept between texts so that a frame takes no memory.
          thread_local std::vector<CELL> cells;
          cells.clear();
          return cells;
      }())
{
}

void cGlyphRun::Add(cFastFont& sheet, int nCell, int sx, int sy, int x, int y) { m_Cells.push_back({&sheet, nCell, sx, sy, x, y}); }

void cGlyphRun::Draw()
{
    if (m_Cells.empty()) return;
    // Nothing is drawn without a scene and the target set, as for the device's own blits.
    plat::cPixelStore* target = CopyTarget(m_lpDst);
    bool copying = target && DDBeginScene() && DDSetRenderTarget(0, m_lpDst);
    if (target && !copying) {
        m_Cells.clear();
        return;
    }
    for (const CELL& cell : m_Cells)
        if (!copying || !CopyCell(cell))
            DDBltFast(m_lpDst, cell.x, cell.y, cell.sheet->m_nCellW, cell.sheet->m_nCellH, &cell.sheet->m_SD, cell.sx, cell.sy, 1);
    if (copying) DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
    m_Cells.clear();
}

bool cGlyphRun::CopyCell(const CELL& cell)
{
    cFastFont& sheet = *cell.sheet;
    const DTSURFACEDATA* dt = sheet.m_SD.lpDT;
    const plat::cPixelStore* texels = StoreOf(&sheet.m_SD);
    plat::cPixelStore* target = m_lpDst->lpDT->lpSurface->m_Store.get();
    if (!dt || dt->nMemType == DTMEMORYTYPE_SYSTEM || !texels || texels == target || texels->format != D3DFMT_A8R8G8B8)
        return false;
    const GLYPHINK& ink = sheet.Ink(cell.nCell, cell.sx, cell.sy, *texels);
    if (!ink.bCopyable) return false;
    // The blit's clipping: to the destination record and to its pixels.
    const int limitX = std::min(m_lpDst->nWidth, target->nWidth), limitY = std::min(m_lpDst->nHeight, target->nHeight);
    const int x0 = std::max(cell.x + ink.left, 0), x1 = std::min(cell.x + ink.right, limitX);
    const int y0 = std::max(cell.y + ink.top, 0), y1 = std::min(cell.y + ink.bottom, limitY);
    if (x0 >= x1 || y0 >= y1) return true;
    // An X8R8G8B8 target keeps no alpha, as the device writes it.
    const DWORD keep = target->format == D3DFMT_X8R8G8B8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    const int n = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        const DWORD* __restrict src = reinterpret_cast<const DWORD*>(texels->Row(cell.sy + (y - cell.y))) + cell.sx + (x0 - cell.x);
        DWORD* __restrict dst = reinterpret_cast<DWORD*>(target->Row(y)) + x0;
        for (int i = 0; i < n; ++i) {
            const DWORD mask = static_cast<DWORD>(static_cast<std::int32_t>(src[i]) >> 31);
            dst[i] = ((src[i] & mask) | (dst[i] & ~mask)) & keep;
        }
    }
    return true;
}
