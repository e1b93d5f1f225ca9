/*
 * Checks how cImageSource::Set turns a user, image kind, index, base cell, frame and optional
 * facing object into the surfaces to draw from, the source pixel position and the own-picture
 * scale. The sheets are 71 standard 640 x 480 surfaces plus a bitmap list whose entries 1 to 3 ask
 * for large cells. Each case gets a fresh source and one Set call. The second test sets the last
 * IMAGESHEETS field and expects the scale surfaces to follow the drawing sheets instead of the
 * effect sheets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/image_source.h"
#include "objects/object_base.h"

namespace {

// The 71 standard surfaces with every chara sheet 640 x 480 (20 cells by 15).
std::vector<DDSURFACEDATA> StandardSheets()
{
    // Only each sheet's size is filled in: 640 / 32 gives the 20 cells per row and 480 / 32 the 15
    // rows that the expected srcX and srcY values assume.
    std::vector<DDSURFACEDATA> surfaces(71);
    for (int i = 0; i < 71; ++i) {
        surfaces[i].nWidth = 640;
        surfaces[i].nHeight = 480;
    }
    return surfaces;
}

// Entries 2 and 3 hold cell sizes outside 1..16 and are expected to draw as plain 32-pixel cells
// with scale 1. Entry 1's size 2 doubles the step to 64 and sets own scale 2. Entries 0 and 4 keep
// their defaults.
cSafeVector<cBmpCharaExcData> Bitmaps()
{
    cSafeVector<cBmpCharaExcData> bitmaps(5);
    bitmaps[1].m_bLargeCell = 1;
    bitmaps[1].m_nCellSize = 2;
    bitmaps[2].m_bLargeCell = 1;
    bitmaps[2].m_nCellSize = 0;    // outside 1..16: one cell
    bitmaps[3].m_bLargeCell = 1;
    bitmaps[3].m_nCellSize = 17;
    return bitmaps;
}

SURFACEREF S(int index) { return {SURFACELIST_STANDARD, index}; }
SURFACEREF O(int index) { return {SURFACELIST_OWNPICTURE, index}; }

}  // namespace

TEST(ImageSource, EachKindPicksItsSheetCellAndFacing)
{
    const std::vector<DDSURFACEDATA> surfaces = StandardSheets();
    const cSafeVector<cBmpCharaExcData> bitmaps = Bitmaps();
    const IMAGESHEETS sheets{surfaces.data(), 71, &bitmaps, 0};
    cGameObject left;
    left.Face(0);
    cGameObject right;
    right.Face(1);
    // Worked case: "chara facing right" with base 3, frame 2 and index 14 reads column 3 + 2 = 5
    // and row 14, so srcX 160 and srcY 448. Chara index 15 moves to the next sheet pair (S(6)/S(7)
    // instead of S(4)/S(5)) and back to row 0, while block index 15 moves to the next column. Own
    // pictures take four surfaces per bitmap: bitmap n starts at O(4 * (n - 1)), the effect pair
    // two further on, with facing choosing between the first two.
    struct Case {
        const char* name;
        int user, kind, index, base, frame;
        const cGameObject* object;
        SURFACEREF surface, effect, opposite, oppositeEffect;
        int srcX, srcY, ownScaleFlag, ownScale;
    } cases[] = {
        {"block, last row", 1, 0, 14, 0, 0, &right, S(2), S(3), S(2), S(3), 0, 448, 0, 1},
        {"block, next column", 1, 0, 15, 0, 0, &right, S(2), S(3), S(2), S(3), 32, 0, 0, 1},
        {"chara facing right", 1, 1, 14, 3, 2, &right, S(5), S(23), S(4), S(22), 160, 448, 0, 1},
        {"chara facing left, second sheet", 1, 1, 15, 0, 0, &left, S(6), S(24), S(7), S(25), 0, 0, 0, 1},
        {"chara, last cell of the row", 1, 1, 0, 19, 0, &left, S(4), S(22), S(5), S(23), 608, 0, 0, 1},
        {"chara, past the sheet's width", 1, 1, 16, 20, 0, &left, S(4), S(22), S(7), S(25), 0, 0, 0, 1},
        {"chara, last sheet in the table", 1, 1, 15 * 17, 0, 0, &right, S(39), S(57), S(38), S(56), 0, 0, 0, 1},
        {"chara, sheet past the table", 1, 1, 15 * 34, 0, 0, &left, S(4), S(22), S(73), S(91), 0, 0, 0, 1},
        {"chara, negative image", 1, 1, -1, 0, 0, &left, S(4), S(22), S(5), S(23), 0, 0, 0, 1},
        {"chara without an object, right-facing base", 1, 1, 1, 25, 0, nullptr, S(5), S(23), SURFACEREF{}, SURFACEREF{}, 160, 32, 0, 1},
        {"item object", 2, 2, 16, 0, 1, &left, S(40), S(41), S(40), S(41), 96, 32, 0, 1},
        {"item, no object", 2, 2, 16, 0, 1, nullptr, S(40), S(41), S(40), S(41), 64, 32, 0, 1},
        {"shot of a chara facing right", 1, 3, 31, 0, 0, &right, S(64), S(64), S(63), S(63), 64, 32, 0, 1},
        {"shot without a chara", 2, 3, 29, 0, 0, &right, S(63), S(63), SURFACEREF{}, SURFACEREF{}, 0, 928, 0, 1},
        {"own picture, 2-cell grid", 1, 4, 1, 9, 0, &left, O(0), O(2), O(1), O(3), 64, 64, 1, 2},
        {"own picture facing right", 1, 4, 1, 9, 0, &right, O(1), O(3), O(0), O(2), 64, 64, 1, 2},
        {"own picture, cell size 0", 1, 4, 2, 17, 0, nullptr, O(4), O(6), SURFACEREF{}, SURFACEREF{}, 32, 32, 1, 1},
        {"own picture, cell size 17", 1, 4, 3, 16, 1, &left, O(8), O(10), O(9), O(11), 32, 32, 1, 1},
        {"own picture, plain cells", 1, 4, 4, 17, 0, nullptr, O(12), O(14), SURFACEREF{}, SURFACEREF{}, 32, 32, 0, 1},
    };
    // Base 25 with no object lands on column 25 - 20 = 5 (x 160) of the right-facing sheet, and
    // without an object the opposite references stay empty.
    for (const auto& c : cases) {
        cImageSource source;
        source.Set(c.user, c.kind, c.index, c.base, c.object, c.frame, sheets);
        EXPECT_EQ(source.m_Surface, c.surface) << c.name;
        EXPECT_EQ(source.m_EffectSurface, c.effect) << c.name;
        EXPECT_EQ(source.m_OppSurface, c.opposite) << c.name;
        EXPECT_EQ(source.m_OppEffectSurface, c.oppositeEffect) << c.name;
        EXPECT_EQ(source.m_nSrcX, c.srcX) << c.name;
        EXPECT_EQ(source.m_nSrcY, c.srcY) << c.name;
        EXPECT_EQ(source.m_bOwnScale, c.ownScaleFlag) << c.name;
        EXPECT_EQ(source.m_nOwnScale, c.ownScale) << c.name;
        // With the last IMAGESHEETS field at 0, every case expects the scale surface to be the
        // effect surface.
        EXPECT_EQ(source.m_ScaleSurface, source.m_EffectSurface) << c.name;
    }
}

TEST(ImageSource, VideoStretchScalesFromTheSheetsThemselves)
{
    const std::vector<DDSURFACEDATA> surfaces = StandardSheets();
    // Bitmap list null, last field 1: a right-facing chara at index 0 draws from S(5) with
    // opposite S(4), and the scale surfaces must follow those rather than the effect sheets S(23)
    // and S(22).
    const IMAGESHEETS sheets{surfaces.data(), 71, nullptr, 1};
    cGameObject right;
    right.Face(1);
    cImageSource source;
    source.Set(1, 1, 0, 0, &right, 0, sheets);
    EXPECT_EQ(source.m_ScaleSurface, S(5));
    EXPECT_EQ(source.m_ScaleBackSurface, S(4));
}
