// How a block draws itself, apart from the block's record, so that the programs that only read
// and write data files link no drawing.
#include "data/block_data.h"

#include "data/stage_geometry.h"
#include "graphics/blit.h"
#include "graphics/standard_surfaces.h"

namespace {

BLOCKPICTURE s_pBlockPicture = nullptr;

}  // namespace

BLOCKPICTURE SetBlockPicture(BLOCKPICTURE draw)
{
    const BLOCKPICTURE previous = s_pBlockPicture;
    s_pBlockPicture = draw;
    return previous;
}

void cBlockData::Draw(DDSURFACEDATA* target, int x, int y)
{
    // The picture comes from the stage's image sources, which a program without stages
    // (a tool) does not register: its blocks show only their marks.
    if (s_pBlockPicture) s_pBlockPicture(*this, target, x, y);
    if (m_bMark != 1) return;
    int sx = 0;
    int sy = 0;
    MarkTileSource(m_nMarkTile, sx, sy);
    DDBltFast(target, x, y, kCell, kCell, &g_StdSurface[kMarkSheet], sx, sy, DDBLTFAST_SRCCOLORKEY);
}
