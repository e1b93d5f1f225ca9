#include "graphics/screen_color.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include "graphics/blit.h"
#include "graphics/blit_quad.h"
#include "graphics/device.h"
#include "graphics/effect_pixels.h"
#include "graphics/palette.h"
#include "graphics/surface_lock.h"
#include "platform/video/field_lookup16.h"
#include "platform/video/pull_row32.h"
#include "shell/log.h"

namespace {

constexpr double kFadeRadians = 0.017453292519943295;

// The fade angles in degrees, one per direction and back end, for the whole run.
double s_dFadeOutAngleD3D = 90.0;
double s_dFadeOutAngleDD = 90.0;
double s_dFadeInAngleD3D = 0.0;
double s_dFadeInAngleDD = 0.0;

// The DirectDraw fade's saved picture and the back buffer while only the fade has written them
// since the picture was saved: each step keeps the target's fourth bytes, which are the saved
// picture's, so that a step at 32 bits takes them from the picture and never reads the target.
// Noted as the two pixel stores and their generations after the save or the last step; any
// other write to either changes a generation, and a store let go ends the note.
struct cSameFourthBytes {
    std::weak_ptr<const plat::cPixelStore> target, saved;
    std::uint64_t nTargetGeneration = 0, nSavedGeneration = 0;
};
cSameFourthBytes s_SameFourthBytes;

// The pixel store of a DirectDraw record, if it has one.
std::shared_ptr<const plat::cPixelStore> StoreOf(const DDSURFACEDATA* lpSD)
{
    if (!lpSD || !lpSD->lpDDraw || !lpSD->lpDDraw->lpDDS) return nullptr;
    return lpSD->lpDDraw->lpDDS->m_Store;
}

// The note of two records as they are now (none where they are not two stores of one format).
cSameFourthBytes NoteNow(const DDSURFACEDATA* lpTarget, const DDSURFACEDATA* lpSaved)
{
    const auto target = StoreOf(lpTarget), saved = StoreOf(lpSaved);
    if (!target || !saved || target == saved || target->format != saved->format) return {};
    return {target, saved, target->nGeneration, saved->nGeneration};
}

// Whether the note holds for these records: the same stores, unchanged since.
bool NoteHolds(const DDSURFACEDATA* lpTarget, const DDSURFACEDATA* lpSaved)
{
    const auto target = s_SameFourthBytes.target.lock(), saved = s_SameFourthBytes.saved.lock();
    return target && saved && target == StoreOf(lpTarget) && saved == StoreOf(lpSaved) &&
           target->nGeneration == s_SameFourthBytes.nTargetGeneration && saved->nGeneration == s_SameFourthBytes.nSavedGeneration;
}

// The 16-bit fade on R5G6B5 pixels, what the per-channel tables give: each component widened
// to 0..255 (v × 255 / max), pulled toward the colour ((colour × (256 − w) + v × w) >> 8;
// `keep` holds colour × (256 − w)) and narrowed back (× max / 255). No value exceeds
// 255 × 256, so that it runs in 16-bit lanes.
[[gnu::always_inline]] inline WORD Pull565(WORD v, WORD max, WORD w, WORD keep)
{
    const WORD wide = static_cast<WORD>(v * 255u / max);
    const WORD pulled = static_cast<WORD>(static_cast<WORD>(keep + static_cast<WORD>(wide * w)) >> 8);
    return static_cast<WORD>(pulled * max / 255u);
}

// Computed for each pixel, in a loop the compiler vectorises.
[[gnu::always_inline]] inline void FadeRow565Body(const WORD* __restrict work, WORD* __restrict out, int n, WORD w,
                                                  WORD keepR, WORD keepG, WORD keepB)
{
    for (int i = 0; i < n; ++i) {
        const WORD p = work[i];
        out[i] = static_cast<WORD>(Pull565(static_cast<WORD>(p >> 11), 31, w, keepR) << 11 |
                                   Pull565(static_cast<WORD>((p >> 5) & 63), 63, w, keepG) << 5 |
                                   Pull565(static_cast<WORD>(p & 31), 31, w, keepB));
    }
}

// One row of them, compiled once for any width: inlined into the 64 pixels that make a step's
// tables, the compiler divided each component with a division instruction.
[[gnu::noinline]] void FadeRow565(const WORD* __restrict work, WORD* __restrict out, int n, WORD w, WORD keepR, WORD keepG,
                                  WORD keepB)
{
    FadeRow565Body(work, out, n, w, keepR, keepG, keepB);
}

// The rows of R5G6B5 pixels of a fade step.
void FadeRows565(const cSurfaceLock& work, const cSurfaceLock& dst, int width, int height, WORD w, WORD keepR, WORD keepG,
                 WORD keepB)
{
    // Each component's result depends on that component alone: where the processor looks up
    // a table a vector at a time, a step's 128 results are worked out once by the per-pixel row;
    // elsewhere each pixel is worked out.
    if (plat::LooksUpFieldsByVector()) {
        const auto tables = plat::cFieldTables16::Of(D3DFMT_R5G6B5, [=](const WORD* in, WORD* out, int n) {
            FadeRow565(in, out, n, w, keepR, keepG, keepB);
        });
        const plat::cFieldLookUp16 rows(tables);
        for (int y = 0; y < height; ++y)
            rows.Row(effect::Row<WORD>(work.m_lpBits, work.Pitch(), y), effect::Row<WORD>(dst.m_lpBits, dst.Pitch(), y), width);
        return;
    }
    for (int y = 0; y < height; ++y)
        FadeRow565(effect::Row<WORD>(work.m_lpBits, work.Pitch(), y), effect::Row<WORD>(dst.m_lpBits, dst.Pitch(), y), width,
                   w, keepR, keepG, keepB);
}

// Direct3D: the back buffer (or the virtual one) covered by black of alpha 255 − s.
bool FadeDirect3D(double angle)
{
    const int s = static_cast<int>(std::sin(angle * kFadeRadians) * 255);
    DDSURFACEDATA* target = &g_BackBuffer;
    DDRedirectBackBuffer(&target);
    plat::cD3DVertex quad[4];
    DDMakeQuad(quad, 0, 0, target->nWidth, target->nHeight, 0.0f, 0.0f, 0.0f, 0.0f, static_cast<DWORD>(255 - s) << 24);
    const EFFECTQUADRESULT result = DDDrawEffectQuad(target, target, quad, [] {
        g_lpDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        g_lpDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        g_lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        g_lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    });
    return result != EFFECTQUAD_NOSCENE;
}

int DirectDrawFadeWeight(double angle) { return static_cast<int>(std::sin(angle * kFadeRadians) * 256); }

// DirectDraw: the palette range (8 bits) or the picture saved in g_DDWork pulled toward the
// colour by sin(angle).
void FadeDirectDraw(double angle, PALETTEENTRY* lpWorkPal, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue,
                    const PALETTEENTRY* lpSrcPal)
{
    const int s = DirectDrawFadeWeight(angle);
    if (g_nBpp == 8) {
        DDBlendPalette(lpWorkPal, nFirst, nLast, s, bRed, bGreen, bBlue, lpSrcPal);
        nFirst = std::max(nFirst, 0);
        nLast = std::min(nLast, 255);
        if (g_lpDDPalette && lpWorkPal && nFirst <= nLast)
            g_lpDDPalette->SetEntries(0, static_cast<DWORD>(nFirst), static_cast<DWORD>(nLast - nFirst + 1), lpWorkPal + nFirst);
    } else {
        DDFade_UnPal(&g_BackBuffer, s, bRed, bGreen, bBlue, &g_DDWork);
    }
}

void SaveBackBufferForFade()
{
    if (g_nBpp == 8) return;
    // DirectDraw's copy answers DD_OK (0) when it copied.
    const bool saved = DDBltFast(&g_DDWork, 0, 0, g_DDWork.nWidth, g_DDWork.nHeight, &g_BackBuffer, 0, 0, 0) == DD_OK;
    s_SameFourthBytes = saved && g_nBpp == 32 ? NoteNow(&g_BackBuffer, &g_DDWork) : cSameFourthBytes{};
}

// One call of a fade: angles run from `from` to `to` (90 → 0 out, 0 → 90 in).
BYTE Fade(double& angleD3D, double& angleDD, double from, double to, PALETTEENTRY* lpWorkPal, int nFirst, int nLast,
          BYTE bRed, BYTE bGreen, BYTE bBlue, double dStep, const PALETTEENTRY* lpSrcPal, BYTE bReset)
{
    double* angle = nullptr;
    if (lpDTCon) {
        if (bReset) angleD3D = to;
        if (!FadeDirect3D(angleD3D)) return 0;
        angle = &angleD3D;
    } else if (lpDDCon) {
        const bool saved = angleDD == from;
        if (saved) SaveBackBufferForFade();
        if (bReset) angleDD = to;
        // A 32-bit step at full weight gives back the picture just saved from the back buffer,
        // which holds it already. (At 16 bits full weight still rounds components through 8 bits.)
        if (!(saved && g_nBpp == 32 && DirectDrawFadeWeight(angleDD) == 256))
            FadeDirectDraw(angleDD, lpWorkPal, nFirst, nLast, bRed, bGreen, bBlue, lpSrcPal);
        angle = &angleDD;
    } else {
        return 0;
    }
    if (*angle == to) {
        *angle = from;
        // No fade under way: the saved picture is not read again before the next fade saves
        // the back buffer over it whole, so its memory goes back meanwhile.
        if (lpDDCon && s_dFadeInAngleDD == 0.0 && s_dFadeOutAngleDD == 90.0 && g_DDWork.lpDDraw)
            plat::ReleaseDDrawSurfacePixels(g_DDWork.lpDDraw->lpDDS);
        return 1;
    }
    *angle = to < from ? std::max(*angle - dStep, to) : std::min(*angle + dStep, to);
    return 0;
}

}  // namespace

namespace {

int FadeStep(DDSURFACEDATA* lpSD, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpWork, bool sameFourthBytes)
{
    cSurfaceLock dst, work;
    if (!dst.Lock(lpSD) || !work.Lock(lpWork)) return 0;
    const int w = std::clamp(nWeight, 0, 256);
    // Only pixels that both records have.
    const int width = std::min(dst.Locked()->nWidth, work.Locked()->nWidth);
    const int height = std::min(dst.Locked()->nHeight, work.Locked()->nHeight);
    if (width <= 0 || height <= 0) return 1;
    if (g_nBpp == 32) {
        const DWORD colour = static_cast<DWORD>(bRed) << 16 | static_cast<DWORD>(bGreen) << 8 | bBlue;
        const auto pull = sameFourthBytes ? plat::PullRow32Over : plat::PullRow32;
        // The two pictures together pass the second-level cache: rows taken in the order
        // opposite to the last step's begin with those the cache still holds from it.
        static bool s_bUpward = false;
        s_bUpward = !s_bUpward;
        for (int k = 0; k < height; ++k) {
            const int y = s_bUpward ? height - 1 - k : k;
            pull(effect::Row<DWORD>(work.m_lpBits, work.Pitch(), y), effect::Row<DWORD>(dst.m_lpBits, dst.Pitch(), y), width,
                 static_cast<DWORD>(w), colour);
        }
    } else if (g_nBpp == 16 && g_PixelFormat[PF_SHIFT_R] == 11 && g_PixelFormat[PF_SHIFT_G] == 5 &&
               g_PixelFormat[PF_SHIFT_B] == 0 && g_PixelFormat[PF_MAX_R] == 31 && g_PixelFormat[PF_MAX_G] == 63 &&
               g_PixelFormat[PF_MAX_B] == 31) {
        const WORD keep = static_cast<WORD>(256 - w);
        FadeRows565(work, dst, width, height, static_cast<WORD>(w), static_cast<WORD>(bRed * keep),
                    static_cast<WORD>(bGreen * keep), static_cast<WORD>(bBlue * keep));
    } else if (g_nBpp == 16) {
        // Each component's result depends on that component alone: one table per channel.
        const BYTE colour[3] = {bRed, bGreen, bBlue};
        WORD table[3][256] = {};
        for (int c = 0; c < 3; ++c) {
            const int max = effect::Maximum(c);
            if (max <= 0) continue;
            for (int v = 0; v <= std::min(max, 255); ++v) {
                const int out8 = (colour[c] * (256 - w) + w * (v * 255 / max)) >> 8;
                table[c][v] = static_cast<WORD>((out8 * max / 255) << g_PixelFormat[PF_SHIFT_R + c]);
            }
        }
        for (int y = 0; y < height; ++y) {
            const WORD* in = effect::Row<WORD>(work.m_lpBits, work.Pitch(), y);
            WORD* out = effect::Row<WORD>(dst.m_lpBits, dst.Pitch(), y);
            for (int x = 0; x < width; ++x) {
                const DWORD p = in[x];
                out[x] = static_cast<WORD>(table[0][effect::Component(p, 0) & 255] | table[1][effect::Component(p, 1) & 255] |
                                           table[2][effect::Component(p, 2) & 255]);
            }
        }
    }
    return 1;
}

}  // namespace

int DDFade_UnPal(DDSURFACEDATA* lpSD, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpWork)
{
    if (lpDTCon) {
        EcLog("D3DではDDFade_UnPalは未対応");
        return 1;
    }
    const bool same = g_nBpp == 32 && NoteHolds(lpSD, lpWork);
    s_SameFourthBytes = {};
    const int result = FadeStep(lpSD, nWeight, bRed, bGreen, bBlue, lpWork, same);
    // The step kept the target's fourth bytes: the same as the picture's where they were.
    if (same && result) s_SameFourthBytes = NoteNow(lpSD, lpWork);
    return result;
}

BYTE DDFadeOut(PALETTEENTRY* lpWorkPal, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dStep,
               const PALETTEENTRY* lpSrcPal, BYTE bReset)
{
    return Fade(s_dFadeOutAngleD3D, s_dFadeOutAngleDD, 90.0, 0.0, lpWorkPal, nFirst, nLast, bRed, bGreen, bBlue, dStep,
                lpSrcPal, bReset);
}

BYTE DDFadeIn(PALETTEENTRY* lpWorkPal, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dStep,
              const PALETTEENTRY* lpSrcPal, BYTE bReset)
{
    return Fade(s_dFadeInAngleD3D, s_dFadeInAngleDD, 0.0, 90.0, lpWorkPal, nFirst, nLast, bRed, bGreen, bBlue, dStep,
                lpSrcPal, bReset);
}

bool DDFadeInCoversTheScreen()
{
    // FadeDirect3D's opacity at the angle the next step draws.
    return lpDTCon && static_cast<int>(std::sin(s_dFadeInAngleD3D * kFadeRadians) * 255) == 0;
}

namespace {

// One component v (0..max) multiplied by the colour component c and laid over itself with
// opacity a, rounded as the device's modulate and blend stages round.
inline DWORD MultiplyComponent(DWORD v, DWORD c, DWORD a)
{
    const DWORD shaded = (v * c + 127) / 255;
    return (shaded * a + v * (255 - a) + 127) / 255;
}

// The screen colour on a record that is no texture (the back buffer while the stage draws
// straight into it): the device cannot sample it, so its pixels are multiplied in place. The
// bits outside red, green and blue are kept.
void MultiplyInPlace(DDSURFACEDATA* lpSD, BYTE bAlpha, BYTE bRed, BYTE bGreen, BYTE bBlue)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD) || lock.m_nBytesPerPixel < 2) return;
    const int* format = DDIsFullScreenBackBuffer(lock.Locked()) ? g_BackBufferFormat : g_PixelFormat;
    const DWORD colour[3] = {bRed, bGreen, bBlue};
    const DWORD opacity = 255u - bAlpha;
    DWORD keep = 0xFFFFFFFFu;
    for (int c = 0; c < 3; ++c) keep &= ~(static_cast<DWORD>(format[PF_MAX_R + c]) << format[PF_SHIFT_R + c]);
    const int width = lock.Locked()->nWidth;
    const int height = lock.Locked()->nHeight;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* at = lock.PixelAddress(x, y);
            const DWORD p = effect::Read(at, lock.m_nBytesPerPixel);
            DWORD out = p & keep;
            for (int c = 0; c < 3; ++c) {
                const DWORD max = static_cast<DWORD>(format[PF_MAX_R + c]);
                const int shift = format[PF_SHIFT_R + c];
                // A colour component of 0..255 is a fraction of the full channel at any depth.
                const DWORD v = (p >> shift) & max;
                out |= (MultiplyComponent(v, colour[c], opacity) & max) << shift;
            }
            if (lock.m_nBytesPerPixel == 2) *reinterpret_cast<WORD*>(at) = static_cast<WORD>(out);
            else *reinterpret_cast<DWORD*>(at) = out;
        }
    }
}

}  // namespace

int DDChangeColorFrom(DDSURFACEDATA* lpDst, int, int, int, int, DDSURFACEDATA* lpSrc, BYTE bAlpha, BYTE bRed,
                      BYTE bGreen, BYTE bBlue)
{
    if (!lpDTCon) {
        EcLog("DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,int nAlpha,BYTE bRed,BYTE bGreen,BYTE bBlue) は未対応");
        return 1;
    }
    if (!lpDst || !lpSrc) return 1;
    DDResolveMirror(&lpDst);
    DDResolveMirror(&lpSrc);
    DDRedirectBackBuffer(&lpDst);
    DDRedirectBackBuffer(&lpSrc);
    if (!lpSrc->lpDT || !lpSrc->lpDT->lpTexture) {
        if (lpSrc == lpDst) MultiplyInPlace(lpDst, bAlpha, bRed, bGreen, bBlue);
        return 1;
    }
    const double tw = lpSrc->nTexWidth > 0 ? lpSrc->nTexWidth : 1, th = lpSrc->nTexHeight > 0 ? lpSrc->nTexHeight : 1;
    const DWORD color = static_cast<DWORD>(255 - bAlpha) << 24 | static_cast<DWORD>(bRed) << 16 |
                        static_cast<DWORD>(bGreen) << 8 | bBlue;
    plat::cD3DVertex quad[4];
    DDMakeQuad(quad, 0, 0, lpDst->nWidth, lpDst->nHeight, 0.0f, 0.0f, static_cast<float>(lpDst->nWidth / tw),
               static_cast<float>(lpDst->nHeight / th), color);
    IDirect3DTexture9* texture = lpSrc->lpDT->lpTexture;
    DDDrawEffectQuad(lpSrc, lpDst, quad, [texture] {
        DDSetBlitStages(D3DTOP_MODULATE, D3DTOP_MODULATE);
        g_lpDevice->SetTexture(0, texture);
    });
    return 1;
}

int DDChangeColor(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, BYTE bAlpha, BYTE bRed, BYTE bGreen,
                  BYTE bBlue)
{
    return DDChangeColorFrom(lpDst, x, y, nWidth, nHeight, lpDst, bAlpha, bRed, bGreen, bBlue);
}
