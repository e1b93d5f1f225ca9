#include "graphics/effect_pieces.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include "graphics/blit.h"
#include "graphics/blit_quad.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/sprite_batch.h"

namespace {

// Whether a keyed quad at the picture's own size would draw each opaque texel of the source
// unchanged and leave the rest: Direct3D at 32 bits with the plain draw state (white, modulated,
// the texture's alpha, blended by it), onto the back buffer itself, from a picture that is no
// render target and no mirror record, with no batch waiting to be drawn first.
bool QuadsCopyTexels(DDSURFACEDATA* lpDst, const DDSURFACEDATA* lpSrc, DWORD dwFlags)
{
    return lpDTCon && g_nBpp == 32 && dwFlags == DDBLTFAST_SRCCOLORKEY && lpDst == &g_BackBuffer && !DDVirBackBufferOn() &&
           !lpDTCon->bCopyVirBack && lpSrc && !lpSrc->lpMirrorSD && lpSrc->lpDT && !lpSrc->lpDT->bRenderTarget &&
           lpDTCon->dwDrawColor == 0xFFFFFFFFu && lpDTCon->nColorOp == D3DTOP_MODULATE && lpDTCon->nAlphaOp == D3DTOP_SELECTARG1 &&
           !g_SpriteBatch.bActive;
}

// Under Direct3D, with no batch waiting to be drawn first, the records that the blits of the
// pieces would draw on and from, when each blit would be one quad of a texture at its own size
// (no mirror, a render target drawn on, a texture whose allocated size is its pixels' size).
bool PlainRecords(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, DDSURFACEDATA*& lpTarget, DDSURFACEDATA*& lpTexture)
{
    if (!lpDTCon || !g_lpDevice || !lpDst || !lpSrc || lpSrc->lpMirrorSD || lpDTCon->bCopyVirBack || g_SpriteBatch.bActive)
        return false;
    lpTarget = lpDst;
    lpTexture = lpSrc;
    DDResolveMirror(&lpTarget);
    DDRedirectBackBuffer(&lpTarget);
    DDRedirectBackBuffer(&lpTexture);
    const DTSURFACEDATA* dst = lpTarget->lpDT;
    const DTSURFACEDATA* src = lpTexture->lpDT;
    if (!dst || !src || !dst->bRenderTarget || src->nMemType == DTMEMORYTYPE_SYSTEM || !src->lpTexture || lpTarget == lpTexture)
        return false;
    const plat::cPixelStore& texels = *src->lpTexture->m_lpLevel0->m_Store;
    return lpTexture->nTexWidth == texels.nWidth && lpTexture->nTexHeight == texels.nHeight;
}

}  // namespace

cEffectPieces::cEffectPieces(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, DWORD dwFlags)
    : m_lpDst(lpDst), m_lpSrc(lpSrc), m_dwFlags(dwFlags)
{
    if (QuadsCopyTexels(lpDst, lpSrc, dwFlags) && m_Dst.Lock(lpDst) && m_Src.LockToRead(lpSrc)) {
        m_eWay = eWay::kCopy;
        return;
    }
    m_Dst.Unlock();
    if (PlainRecords(lpDst, lpSrc, m_lpTarget, m_lpTexture)) {
        m_eWay = eWay::kPlain;
        return;
    }
    DDBeginSpriteBatch(FALSE);
}

cEffectPieces::~cEffectPieces()
{
    if (m_eWay == eWay::kCopy) return;
    if (m_eWay == eWay::kPlain) {
        if (DrawPlain()) return;
        // The device draws these states another way: the blits after all.
        DDBeginSpriteBatch(FALSE);
        for (const plat::cPlainRectangle& p : m_Pieces) DDBltFast(m_lpDst, p.x, p.y, p.w, p.h, m_lpSrc, p.sx, p.sy, m_dwFlags);
    }
    DDEndSpriteBatch();
}

void cEffectPieces::Draw(int x, int y, int w, int h, int sx, int sy)
{
    switch (m_eWay) {
    case eWay::kBlits: DDBltFast(m_lpDst, x, y, w, h, m_lpSrc, sx, sy, m_dwFlags); break;
    case eWay::kCopy: CopyPiece(x, y, w, h, sx, sy); break;
    case eWay::kPlain: m_Pieces.push_back({x, y, w, h, sx, sy}); break;
    }
}

bool cEffectPieces::DrawPlain()
{
    std::vector<plat::cPlainRectangle> rects;
    rects.reserve(m_Pieces.size());
    const DTSURFACEDATA* src = m_lpTexture->lpDT;
    for (plat::cPlainRectangle p : m_Pieces) {
        int sw = p.w, sh = p.h;
        if (!DDClipRect(m_lpTarget, &p.x, &p.y, &p.w, &p.h, m_lpTexture, &p.sx, &p.sy, &sw, &sh)) continue;
        // A keyed picture drawn opaque clears its rectangle first (DDDrawQuadRun's runs): left
        // to the blits.
        if (m_dwFlags == 0 && src->bTransmit && !DDBlitCoversWhatLiesUnder(m_lpTexture, p.w, p.h, lpDTCon->dwDrawColor, lpDTCon->nAlphaOp))
            return false;
        rects.push_back(p);
    }
    if (rects.empty()) return true;
    if (!DDBeginScene() || !DDSetRenderTarget(0, m_lpTarget)) return false;
    DDSetBlitStages(lpDTCon->nColorOp, lpDTCon->nAlphaOp);
    g_lpDevice->SetTexture(0, src->lpTexture);
    const bool drawn = SUCCEEDED(g_lpDevice->DrawPlainRectangles(rects.data(), static_cast<UINT>(rects.size()), lpDTCon->dwDrawColor));
    DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
    return drawn;
}

// The pixels whose destination and source both lie inside their surfaces, as the quad's clip
// leaves them.
void cEffectPieces::CopyPiece(int x, int y, int w, int h, int sx, int sy)
{
    ForEachPixel(m_Dst, m_Src, x, y, w, h, sx, sy, [](BYTE* out, const BYTE* in) {
        if (in[3] != 0) std::memcpy(out, in, 4);
    });
}
