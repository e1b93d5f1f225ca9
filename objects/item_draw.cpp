// An item's picture of the frame: its animation cell through the image source, and its mark.
#include "data/block_data.h"
#include "data/stage_geometry.h"
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/standard_surfaces.h"
#include "objects/image_source.h"
#include "objects/item.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

void cItem::Draw(DDSURFACEDATA* target, int paused)
{
    // A hidden item skips its mark too, and its animation does not advance while it is hidden.
    if (m_Def.m_bHidden) return;
    // While paused the shown frame stays; otherwise Tick steps the animation and returns the new
    // frame.
    const int frame = paused ? m_Animator.CurrentFrame() : m_Animator.Tick();
    const cStageSurfaces& surfaces = World().Surfaces();
    const IMAGESHEETS sheets = StageImageSheets(surfaces);
    cImageSource source;
    source.Set(2, static_cast<std::int8_t>(m_Def.m_nImageKind), m_nImage, m_Def.m_nImageFrame, this, frame, sheets);
    const int scale = Scale();
    const int own = source.m_bOwnScale ? source.m_nOwnScale : 1;
    // An own picture with own scale n is stored n cells big, so it is stretched only when the
    // item's scale differs from n; any other picture stretches at every scale above 1. Own scale 2
    // at item scale 3 stretches a 2-cell source; at item scale 2 it is copied.
    const bool stretch = source.m_bOwnScale ? scale != own : scale > 1;
    const int left = m_ScreenRect.left;
    const int top = m_ScreenRect.top;
    if (stretch) {
        DrawImageCell(target, surfaces, left, top, m_nDrawWidth, m_nDrawHeight, source, WrapMul(m_nBaseDrawWidth, own),
                      WrapMul(m_nBaseDrawHeight, own));
    } else {
        DrawImageCell(target, surfaces, left, top, m_nDrawWidth, m_nDrawHeight, source, m_nDrawWidth, m_nDrawHeight);
    }
    if (m_Def.m_bMark != 1) return;
    int sx = 0;
    int sy = 0;
    MarkTileSource(m_Def.m_nMarkTile, sx, sy);
    // Unscaled, the mark tile is copied at cell size; scaled, it is stretched over the whole drawn
    // rectangle.
    if (scale <= 1) {
        DDBltFast(target, left, top, kCell, kCell, surfaces.Standard(kMarkSheet), sx, sy, DDBLTFAST_SRCCOLORKEY);
    } else {
        DDBlt(target, left, top, m_nDrawWidth, m_nDrawHeight, surfaces.Standard(DDDevice().PictureLayout().nMarkSheet), sx,
              sy, kCell, kCell, DDBLTFAST_SRCCOLORKEY);
    }
}
