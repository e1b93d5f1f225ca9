#pragma once
// The pieces of an effect at the picture's own size (bands, spans, quarters): unscaled blits of
// one source onto one destination with one flag, drawn with the pixels that those blits give,
// with less set-up for each piece where the device allows it.
#include <vector>
#include "graphics/surface_data.h"
#include "graphics/surface_lock.h"
#include "platform/video/d3d9_raster.h"

class cEffectPieces {
public:
    cEffectPieces(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, DWORD dwFlags);
    ~cEffectPieces();
    cEffectPieces(const cEffectPieces&) = delete;
    cEffectPieces& operator=(const cEffectPieces&) = delete;

    // The source's w × h at (sx, sy) drawn at (x, y), as DDBltFast draws it.
    void Draw(int x, int y, int w, int h, int sx, int sy);

private:
    enum class eWay {
        kBlits,  // blits (collected in the sprite batch under Direct3D)
        kCopy,   // texels copied under one lock of each surface, where the quads would copy them
        kPlain,  // rectangles clipped as the blits clip them, drawn by the device at the end
    };
    bool DrawPlain();
    void CopyPiece(int x, int y, int w, int h, int sx, int sy);

    DDSURFACEDATA* m_lpDst;
    DDSURFACEDATA* m_lpSrc;
    DWORD m_dwFlags;
    eWay m_eWay = eWay::kBlits;
    cSurfaceLock m_Dst, m_Src;
    // The plain way: the records the blits would draw on, and the pieces as asked.
    DDSURFACEDATA* m_lpTarget = nullptr;
    DDSURFACEDATA* m_lpTexture = nullptr;
    std::vector<plat::cPlainRectangle> m_Pieces;
};
