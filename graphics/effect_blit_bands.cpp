#include <cmath>
#include <cstdint>
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/effect_blit.h"
#include "graphics/effect_blit_math.h"
#include "graphics/sprite_batch.h"
#include "graphics/surface_lock.h"

namespace {

using i64 = std::int64_t;

constexpr double kRadiansPerDegree = 0.017453292519943295;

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

// The pieces of an effect at the picture's own size (bands, quarters): collected in the sprite
// batch (grouping off), or, where the quads would copy texels as they are, copied under one
// lock of each surface, the same pixels without a quad's set-up for each piece of a chara.
class cEffectPieces {
public:
    cEffectPieces(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, DWORD dwFlags) : m_lpDst(lpDst), m_lpSrc(lpSrc), m_dwFlags(dwFlags)
    {
        m_bCopy = QuadsCopyTexels(lpDst, lpSrc, dwFlags) && m_Dst.Lock(lpDst) && m_Src.LockToRead(lpSrc);
        if (m_bCopy) return;
        m_Dst.Unlock();
        DDBeginSpriteBatch(FALSE);
    }
    ~cEffectPieces()
    {
        if (!m_bCopy) DDEndSpriteBatch();
    }
    cEffectPieces(const cEffectPieces&) = delete;
    cEffectPieces& operator=(const cEffectPieces&) = delete;

    // The source's w x h at (sx, sy) drawn at (x, y), keyed.
    void Draw(int x, int y, int w, int h, int sx, int sy)
    {
        if (!m_bCopy) {
            DDBltFast(m_lpDst, x, y, w, h, m_lpSrc, sx, sy, m_dwFlags);
            return;
        }
        // The pixels whose destination and source both lie inside their surfaces, as the
        // quad's clip leaves them.
        const DDSURFACEDATA* d = m_Dst.Locked();
        const DDSURFACEDATA* s = m_Src.Locked();
        const i64 j0 = std::max<i64>({0, -static_cast<i64>(x), -static_cast<i64>(sx)});
        const i64 j1 = std::min<i64>({w, static_cast<i64>(d->nWidth) - x, static_cast<i64>(s->nWidth) - sx});
        const i64 i0 = std::max<i64>({0, -static_cast<i64>(y), -static_cast<i64>(sy)});
        const i64 i1 = std::min<i64>({h, static_cast<i64>(d->nHeight) - y, static_cast<i64>(s->nHeight) - sy});
        for (i64 i = i0; i < i1; ++i) {
            DWORD* out = reinterpret_cast<DWORD*>(m_Dst.PixelAddress(0, static_cast<int>(y + i)));
            const DWORD* in = reinterpret_cast<const DWORD*>(m_Src.PixelAddress(0, static_cast<int>(sy + i)));
            for (i64 j = j0; j < j1; ++j)
                if (const DWORD p = in[sx + j]; (p >> 24) != 0) out[x + j] = p;
        }
    }

private:
    DDSURFACEDATA* m_lpDst;
    DDSURFACEDATA* m_lpSrc;
    DWORD m_dwFlags;
    cSurfaceLock m_Dst, m_Src;
    bool m_bCopy = false;
};

}  // namespace

int DDBltWave(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nWaves, double dAmplitude, int nPhase, int nBand,
              DDSURFACEDATA* lpSrc, int sx, int sy, DWORD dwFlags, BOOL bVertical)
{
    if (nBand <= 0 || w <= 0 || h <= 0) return 1;
    const double k = nWaves * kRadiansPerDegree;
    const int length = bVertical ? w : h;
    // In double: 360 / 480 as an int would be 0.
    const double step = 360.0 / length * nBand;
    // Bands go down (or right) from the first: past the destination's far edge nothing more shows.
    const long long visible = bVertical ? static_cast<long long>(lpDst ? lpDst->nWidth : 0) - x
                                        : static_cast<long long>(lpDst ? lpDst->nHeight : 0) - y;
    double sum = 0.0;
    cEffectPieces pieces(lpDst, lpSrc, dwFlags);
    // Neighbouring bands shifted alike (near each crest of the sine) are one blit of the same
    // pixels: a blit costs more than its rows under Direct3D.
    int runAt = 0, runSize = 0, runOffset = 0;
    auto drawRun = [&] {
        if (runSize == 0) return;
        if (bVertical) pieces.Draw(SatAdd(x, runAt), SatAdd(y, runOffset), runSize, h, SatAdd(sx, runAt), sy);
        else pieces.Draw(SatAdd(x, runOffset), SatAdd(y, runAt), w, runSize, sx, SatAdd(sy, runAt));
    };
    for (int at = 0; at < length && at < visible; at += std::min(nBand, length - at)) {
        sum += step;
        const int size = std::min(nBand, length - at);
        const int offset = TruncSat(dAmplitude * std::sin(k * (nPhase + sum)));
        if (runSize > 0 && offset == runOffset) {
            runSize += size;
            continue;
        }
        drawRun();
        runAt = at;
        runSize = size;
        runOffset = offset;
    }
    drawRun();
    return 1;
}

int DDBltStripeShift(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nBand, int nShift, DDSURFACEDATA* lpSrc,
                     int sx, int sy, DWORD dwFlags, BOOL bVertical)
{
    if (nBand == 0) return DDBltFast(lpDst, x, y, w, h, lpSrc, sx, sy, dwFlags);
    const int bands = (bVertical ? w : h) / nBand;  // a partial last band is not drawn
    const long long visible = bVertical ? static_cast<long long>(lpDst ? lpDst->nWidth : 0) - x
                                        : static_cast<long long>(lpDst ? lpDst->nHeight : 0) - y;
    cEffectPieces pieces(lpDst, lpSrc, dwFlags);
    // The odd bands first, moved back; then the even ones, moved forward.
    for (int first : {1, 0}) {
        const int shift = first == 1 ? SatSub(0, nShift) : nShift;
        for (int b = first; b < bands; b += 2) {
            const int at = b * nBand;
            if (at >= visible) break;
            if (bVertical) pieces.Draw(SatAdd(x, at), SatAdd(y, shift), nBand, h, SatAdd(sx, at), sy);
            else pieces.Draw(SatAdd(x, shift), SatAdd(y, at), w, nBand, sx, SatAdd(sy, at));
        }
    }
    return 1;
}

int DDBltTurnOver(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpFront, int fx, int fy,
                  DDSURFACEDATA* lpBack, int bx, int by, int sw, int sh, DWORD dwFlags, int nPhase, int nAxis)
{
    if (nAxis != 0 && nAxis != 1) return 1;
    const long long size = nAxis == 0 ? w : h;
    const long long half = size >> 1;
    long long inset = 0;
    bool back = false;
    // A size below 2 has no half turn and a negative phase has not started turning: the
    // front at full size.
    if (half > 0 && nPhase >= 0) {
        const long long phase = nPhase;
        inset = (phase / half) % 2 == 0 ? phase % half : half - phase % half - 1;
        back = ((half + phase) / size) % 2 == 1;
    }
    DDSURFACEDATA* source = back ? lpBack : lpFront;
    const int srcX = back ? bx : fx, srcY = back ? by : fy;
    // A picture wholly outside the destination (or without area) shows nothing: it is not
    // handed to the scaling blit, whose quad could not hold such coordinates.
    const long long left = nAxis == 0 ? x + inset : x, top = nAxis == 1 ? y + inset : y;
    const long long width = nAxis == 0 ? w - 2 * inset : w, height = nAxis == 1 ? h - 2 * inset : h;
    if (!lpDst || width <= 0 || height <= 0 || left >= lpDst->nWidth || top >= lpDst->nHeight || left + width <= 0 ||
        top + height <= 0)
        return 1;
    if (nAxis == 0) return DDBlt(lpDst, Sat(x + inset), y, Sat(w - 2 * inset), h, source, srcX, srcY, sw, sh, dwFlags);
    return DDBlt(lpDst, x, Sat(y + inset), w, Sat(h - 2 * inset), source, srcX, srcY, sw, sh, dwFlags);
}

int DDBltSplitQuarters(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int nGap,
                       DWORD dwFlags)
{
    const int hw = w >> 1, hh = h >> 1;
    const int left = SatSub(x, nGap), top = SatSub(y, nGap);
    const int right = Sat(static_cast<long long>(x) + hw + nGap), bottom = Sat(static_cast<long long>(y) + hh + nGap);
    cEffectPieces pieces(lpDst, lpSrc, dwFlags);
    pieces.Draw(left, top, hw, hh, sx, sy);
    pieces.Draw(right, top, hw, hh, SatAdd(sx, hw), sy);
    pieces.Draw(left, bottom, hw, hh, sx, SatAdd(sy, hh));
    pieces.Draw(right, bottom, hw, hh, SatAdd(sx, hw), SatAdd(sy, hh));
    return 1;
}
