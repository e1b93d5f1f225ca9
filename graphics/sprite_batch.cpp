/*
 * Collects sprite blits between DDBeginSpriteBatch and DDEndSpriteBatch in the global
 * g_SpriteBatch, then draws them as runs of textured quads. DDCollectSprite stores each blit with
 * the draw colour and blend ops current in lpDTCon at that moment. When grouping is on,
 * DDAddBatchSurface gives each registered source a key base, so one surface's sprites sort
 * together and keep their call order. DDEndSpriteBatch sorts if grouping, cuts the records into
 * runs of matching state, and hands each run to DrawRun.
 */
#include "graphics/sprite_batch.h"

#include <algorithm>
#include "graphics/blit_quad.h"
#include "graphics/device.h"

SPRITEBATCH g_SpriteBatch;

namespace {

// Records equal in source, destination, flags, colour and both ops can share one draw call, while
// position and source rectangle may differ.
bool SameRun(const SPRITEBATCHRECORD& a, const SPRITEBATCHRECORD& b)
{
    return a.lpSrc == b.lpSrc && a.lpDst == b.lpDst && a.dwFlags == b.dwFlags && a.dwDrawColor == b.dwDrawColor &&
           a.nColorOp == b.nColorOp && a.nAlphaOp == b.nAlphaOp;
}

// A linear search where 0 means not registered, which is why real bases start at 100000.
int KeyBase(const DDSURFACEDATA* lpSD)
{
    for (const SPRITEBATCHSURFACE& s : g_SpriteBatch.surfaces)
        if (s.lpSD == lpSD) return s.nKeyBase;
    return 0;
}

void DrawRun(const SPRITEBATCHRECORD* run, std::size_t n)
{
    const SPRITEBATCHRECORD& first = run[0];
    DDSURFACEDATA* src = first.lpSrc;
    // A run whose source has no texture is skipped without a report, and its records are still
    // cleared by DDEndSpriteBatch.
    if (!src->lpDT || !src->lpDT->lpTexture) return;
    std::vector<plat::cD3DVertex> vertices(4 * n);
    for (std::size_t k = 0; k < n; ++k) {
        const SPRITEBATCHRECORD& r = run[k];
        DDMakeBlitQuad(&vertices[4 * k], r.x, r.y, r.w, r.h, src, r.sx, r.sy, r.sw, r.sh, r.dwDrawColor);
    }
    // Sets state for the whole run: for unflagged transparent sources, each area a blit would not
    // fully cover is first cleared to transparent, then the blend stages and texture are set.
    DDDrawQuadRun(vertices.data(), n, first.lpDst, [&] {
        if (first.dwFlags == 0 && src->lpDT->bTransmit)
            for (std::size_t k = 0; k < n; ++k)
                if (!DDBlitCoversWhatLiesUnder(src, run[k].w, run[k].h, run[k].dwDrawColor, first.nAlphaOp))
                    DDClearToTransparent(first.lpDst, run[k].x, run[k].y, run[k].w, run[k].h);
        DDSetBlitStages(first.nColorOp, first.nAlphaOp);
        g_lpDevice->SetTexture(0, src->lpDT->lpTexture);
    });
}

}  // namespace

void DDBeginSpriteBatch(BOOL bSortBySurface)
{
    if (!lpDTCon) return;
    g_SpriteBatch.bActive = TRUE;
    g_SpriteBatch.bGroup = bSortBySurface;
    g_SpriteBatch.records.clear();
    g_SpriteBatch.surfaces.clear();
    g_SpriteBatch.nSequence = 0;
}

int DDAddBatchSurface(DDSURFACEDATA* lpSD)
{
    if (!lpDTCon || !g_SpriteBatch.bActive || !g_SpriteBatch.bGroup || !lpSD) return 0;
    if (KeyBase(lpSD) != 0) return 1;
    // Bases are 100000, 200000 and so on. Example: the second surface registered gets 200000, and
    // a sprite from it collected when nSequence is 4 gets key 200004, after every key of the first
    // surface while fewer than 100000 sprites are collected.
    const int base = 100000 * (static_cast<int>(g_SpriteBatch.surfaces.size()) + 1);
    g_SpriteBatch.surfaces.push_back({lpSD, base});
    return 1;
}

bool DDCollectSprite(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, DDSURFACEDATA* lpRegistered,
                     int sx, int sy, int sw, int sh, DWORD dwFlags)
{
    SPRITEBATCH& b = g_SpriteBatch;
    if (!lpDTCon || !b.bActive) return false;
    int base = 0;
    if (b.bGroup) {
        base = KeyBase(lpSrc);
        // A source that is not registered falls back to the registered record passed with it, and
        // otherwise gets base 0 and sorts first.
        if (base == 0 && lpRegistered) base = KeyBase(lpRegistered);
    }
    // Colour and ops are copied now, so changing them later leaves sprites already collected
    // unchanged.
    b.records.push_back({base + b.nSequence, lpDst, lpSrc, x, y, w, h, sx, sy, sw, sh, dwFlags, lpDTCon->dwDrawColor,
                         lpDTCon->nColorOp, lpDTCon->nAlphaOp, 0});
    ++b.nSequence;
    return true;
}

int DDEndSpriteBatch()
{
    SPRITEBATCH& b = g_SpriteBatch;
    if (!lpDTCon) return 0;
    if (b.bActive && !b.records.empty() && g_lpDevice) {
        if (b.bGroup)
            std::stable_sort(b.records.begin(), b.records.end(),
                             [](const SPRITEBATCHRECORD& l, const SPRITEBATCHRECORD& r) { return l.nKey < r.nKey; });
        for (std::size_t i = 0; i < b.records.size();) {
            std::size_t end = i + 1;
            while (end < b.records.size() && end - i < kMaxRunQuads && SameRun(b.records[i], b.records[end])) ++end;
            DrawRun(&b.records[i], end - i);
            i = end;
        }
    }
    // The batch ends even when nothing was drawn or there is no device, so every later collect
    // needs a new DDBeginSpriteBatch.
    b.records.clear();
    b.surfaces.clear();
    b.nSequence = 0;
    b.bActive = FALSE;
    return 1;
}
