/*
 * Turns rectangles into pretransformed Direct3D 9 quads and draws them on the global device
 * g_lpDevice under the draw state lpDTCon. DDMakeQuad builds the four vertices, and DDMakeBlitQuad
 * derives their texture coordinates from source pixels. DDDrawBlitQuad writes them into the source
 * record's vertex buffer, begins the scene, sets the destination as render target, clears to the
 * transparent colour when a keyed picture would not cover its rectangle, sets stage 0 and draws.
 * DDDrawQuadRun makes a vertex and an index buffer for each run, and DDDrawEffectQuad reuses a
 * record's buffer with stage settings from the caller. Each draw path sets
 * lpDTCon->lpDefaultTarget back after drawing.
 */
#include "graphics/blit_quad.h"

#include <cstring>
#include "graphics/device.h"
#include "shell/log.h"

void DDMakeQuad(plat::cD3DVertex* v, int x, int y, int w, int h, float u0, float v0, float u1, float v1, DWORD dwColor)
{
    // The −0.5 lines pixel centres up with texel centres under Direct3D 9's rasterization rules,
    // so a blit at scale 1 maps each texel to one pixel.
    const float left = static_cast<float>(x) - 0.5f, top = static_cast<float>(y) - 0.5f;
    // Edges summed in double: a rectangle far outside the target must not overflow an int.
    const float right = static_cast<float>(static_cast<double>(x) + w) - 0.5f;
    const float bottom = static_cast<float>(static_cast<double>(y) + h) - 0.5f;
    // With rhw 1 the positions are screen pixels, and the corner order makes a two-triangle strip
    // that covers the rectangle.
    v[0] = {left, top, 0.0f, 1.0f, dwColor, u0, v0};
    v[1] = {left, bottom, 0.0f, 1.0f, dwColor, u0, v1};
    v[2] = {right, top, 0.0f, 1.0f, dwColor, u1, v0};
    v[3] = {right, bottom, 0.0f, 1.0f, dwColor, u1, v1};
}

void DDMakeBlitQuad(plat::cD3DVertex* v, int x, int y, int w, int h, const DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                    int sh, DWORD dwColor)
{
    // A zero or negative texture size reads as 1, so the divisions stay defined. With a texture
    // width of 128, sx 32 and sw 32 give u from 0.25 to 0.5.
    const double tw = lpSrc->nTexWidth > 0 ? lpSrc->nTexWidth : 1, th = lpSrc->nTexHeight > 0 ? lpSrc->nTexHeight : 1;
    DDMakeQuad(v, x, y, w, h, static_cast<float>(sx / tw), static_cast<float>(sy / th), static_cast<float>((static_cast<double>(sx) + sw) / tw),
               static_cast<float>((static_cast<double>(sy) + sh) / th), dwColor);
}

DWORD DDTransparentClearColor(const DDSURFACEDATA* lpTarget)
{
    if (!lpDTCon) return 0;
    // The virtual back buffer stands in for the back buffer while a screen effect runs: what
    // it shows is captured and drawn opaque, so it must hold the back buffer's colour, unless
    // the effect skips transparent pixels itself.
    const bool standsIn = lpTarget == &g_VirBackBuffer && !lpDTCon->bVirBackKeepsTransparent;
    // Any other target, and the virtual back buffer while it keeps its own transparency, gets the
    // plain transparent value.
    if (lpTarget != &g_BackBuffer && !standsIn) return lpDTCon->dwTransmit;
    // At any depth but 16, the back buffer has its own stored value.
    if (g_nBpp != 16) return lpDTCon->dwTransmitBack;
    // At 16 bits the transparent colour is held in 5-bit components: the back buffer gets
    // that colour itself, widened to 8 bits as the texture format shows it.
    const RGBTRIPLE& c = lpDTCon->rgbTransmit;
    // Each component keeps its low 5 bits, is widened, and is packed as ARGB with alpha 0xFF.
    return 0xFF000000u | plat::Widen5(c.rgbtRed & 31u) << 16 | plat::Widen5(c.rgbtGreen & 31u) << 8 |
           plat::Widen5(c.rgbtBlue & 31u);
}

void DDClearToTransparent(const DDSURFACEDATA* lpTarget, int x, int y, int w, int h)
{
    // D3DRECT takes right and bottom as exclusive edges, so x + w and y + h cover exactly w by h
    // pixels. The depth and stencil values are ignored, since only the target is cleared.
    const D3DRECT rect{x, y, x + w, y + h};
    g_lpDevice->Clear(1, &rect, D3DCLEAR_TARGET, DDTransparentClearColor(lpTarget), 1.0f, 0);
}

void DDSetBlitStages(int nColorOp, int nAlphaOp)
{
    // Arguments 1 and 2 are the texture and the vertex colour for both colour and alpha, so
    // nColorOp and nAlphaOp alone decide how they combine.
    g_lpDevice->SetTextureStageState(0, D3DTSS_COLOROP, static_cast<DWORD>(nColorOp));
    g_lpDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    g_lpDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    g_lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, static_cast<DWORD>(nAlphaOp));
    g_lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    g_lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

bool DDBlitCoversWhatLiesUnder(const DDSURFACEDATA* lpSrc, int w, int h, DWORD dwDrawColor, int nAlphaOp)
{
    const DWORD alphaOp = static_cast<DWORD>(nAlphaOp);
    // With the texture's alpha disabled every pixel takes the vertex colour's.
    if (alphaOp == D3DTOP_DISABLE) return w > 0 && h > 0 && (dwDrawColor >> 24) == 0xFF;
    // These four ops give alpha 255 when both the texture's alpha and the vertex colour's alpha
    // are 255. Any other op could lower it, so the blit is then not taken to cover.
    const bool fullAlpha = alphaOp == D3DTOP_SELECTARG1 || alphaOp == D3DTOP_SELECTARG2 ||
                           alphaOp == D3DTOP_MODULATE || alphaOp == D3DTOP_ADD;
    // An empty rectangle, a draw colour below full alpha, or a texture that TextureIsOpaque
    // rejects each mean the clear is still needed.
    return w > 0 && h > 0 && (dwDrawColor >> 24) == 0xFF && fullAlpha && lpSrc->lpDT && lpSrc->lpDT->lpTexture &&
           plat::TextureIsOpaque(*lpSrc->lpDT->lpTexture->m_lpLevel0->m_Store);
}

bool DDDrawBlitQuad(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                    int sh, DWORD dwFlags)
{
    if (!lpDTCon || !g_lpDevice || !lpDst || !lpSrc || !lpDst->lpDT || !lpSrc->lpDT || !lpSrc->lpDT->lpVB ||
        !lpSrc->lpDT->lpTexture)
        return false;
    plat::cD3DVertex quad[4];
    // The vertices go into the source record's own buffer, filled before the scene begins; each
    // blit from this source rewrites it.
    DDMakeBlitQuad(quad, x, y, w, h, lpSrc, sx, sy, sw, sh, lpDTCon->dwDrawColor);
    void* vertices = nullptr;
    if (FAILED(lpSrc->lpDT->lpVB->Lock(0, kQuadBytes, &vertices, 0))) return false;
    std::memcpy(vertices, quad, kQuadBytes);
    lpSrc->lpDT->lpVB->Unlock();
    if (!DDBeginScene() || !DDSetRenderTarget(0, lpDst)) return false;
    // The clear runs only with dwFlags 0, a keyed source and a quad that does not cover what lies
    // under it. It must come before the draw so the keyed texels leave the transparent value in
    // place.
    if (dwFlags == 0 && lpSrc->lpDT->bTransmit && !DDBlitCoversWhatLiesUnder(lpSrc, w, h, lpDTCon->dwDrawColor, lpDTCon->nAlphaOp)) DDClearToTransparent(lpDst, x, y, w, h);
    DDSetBlitStages(lpDTCon->nColorOp, lpDTCon->nAlphaOp);
    g_lpDevice->SetTexture(0, lpSrc->lpDT->lpTexture);
    g_lpDevice->SetStreamSource(0, lpSrc->lpDT->lpVB, 0, sizeof(plat::cD3DVertex));
    g_lpDevice->SetFVF(kQuadFvf);
    const bool drawn = SUCCEEDED(g_lpDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2));
    // The default target is set back whether or not the draw succeeded; the return value only
    // reports the draw.
    DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
    return drawn;
}

void DDDrawQuadRun(const plat::cD3DVertex* lpVertices, std::size_t n, DDSURFACEDATA* lpTarget,
                   const std::function<void()>& prepare)
{
    // A run above kMaxRunQuads returns without drawing: 4 × 16384 indices reach 65535, the largest
    // value a 16-bit index holds.
    if (n == 0 || n > kMaxRunQuads || !g_lpDevice) return;
    const UINT vbBytes = static_cast<UINT>(n * kQuadBytes);
    IDirect3DVertexBuffer9* madeVertices = nullptr;
    if (FAILED(g_lpDevice->CreateVertexBuffer(vbBytes, D3DUSAGE_WRITEONLY, kQuadFvf, D3DPOOL_MANAGED, &madeVertices,
                                              nullptr))) {
        ReportLogEcho("CreateVertexBuffer Err");
        return;
    }
    plat::cComPtr<IDirect3DVertexBuffer9> vb(madeVertices);
    void* bytes = nullptr;
    if (FAILED(vb->Lock(0, vbBytes, &bytes, 0))) return;
    std::memcpy(bytes, lpVertices, vbBytes);
    vb->Unlock();
    const UINT ibBytes = static_cast<UINT>(4 * n * sizeof(WORD));
    IDirect3DIndexBuffer9* madeIndices = nullptr;
    if (FAILED(g_lpDevice->CreateIndexBuffer(ibBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &madeIndices,
                                             nullptr)))
        return;
    plat::cComPtr<IDirect3DIndexBuffer9> ib(madeIndices);
    if (FAILED(ib->Lock(0, ibBytes, &bytes, 0))) return;
    WORD* indices = static_cast<WORD*>(bytes);
    // The indices simply count up, so quad k uses vertices 4k to 4k + 3.
    for (std::size_t i = 0; i < 4 * n; ++i) indices[i] = static_cast<WORD>(i);
    ib->Unlock();
    if (!DDBeginScene() || !DDSetRenderTarget(0, lpTarget)) return;
    prepare();
    g_lpDevice->SetStreamSource(0, vb.get(), 0, sizeof(plat::cD3DVertex));
    g_lpDevice->SetIndices(ib.get());
    g_lpDevice->SetFVF(kQuadFvf);
    // Drawing one strip per quad keeps the quads from joining into one strip with stray triangles
    // between them.
    for (std::size_t k = 0; k < n; ++k)
        g_lpDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, static_cast<UINT>(4 * k), 4, static_cast<UINT>(4 * k), 2);
    // The device lets go of the run's buffers before they are released.
    g_lpDevice->SetStreamSource(0, nullptr, 0, 0);
    g_lpDevice->SetIndices(nullptr);
    DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
}

EFFECTQUADRESULT DDDrawEffectQuad(DDSURFACEDATA* lpVertexOwner, DDSURFACEDATA* lpTarget, const plat::cD3DVertex* lpQuad,
                                  const std::function<void()>& stages)
{
    if (!lpDTCon || !g_lpDevice || !lpVertexOwner || !lpVertexOwner->lpDT || !lpVertexOwner->lpDT->lpVB)
        return EFFECTQUAD_NOVERTICES;
    IDirect3DVertexBuffer9* vb = lpVertexOwner->lpDT->lpVB;
    void* vertices = nullptr;
    if (FAILED(vb->Lock(0, kQuadBytes, &vertices, 0))) return EFFECTQUAD_NOVERTICES;
    std::memcpy(vertices, lpQuad, kQuadBytes);
    vb->Unlock();
    if (!DDBeginScene() || !DDSetRenderTarget(0, lpTarget)) return EFFECTQUAD_NOSCENE;
    // stages runs after the target is set, so its texture and stage settings apply to this draw.
    stages();
    g_lpDevice->SetStreamSource(0, vb, 0, sizeof(plat::cD3DVertex));
    g_lpDevice->SetFVF(kQuadFvf);
    // EFFECTQUAD_DRAWN reports that the draw was issued; the result of DrawPrimitive is not read.
    g_lpDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
    return EFFECTQUAD_DRAWN;
}
