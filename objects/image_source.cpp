/*
 * Resolves an image kind and number into source surfaces and a source cell. Set fills a
 * cImageSource with the plain, effect and opposite-facing surfaces of a block, chara, item, shot
 * or own picture, plus the cell's top-left corner, then picks the pair used for scaled drawing.
 * StageImageSheets gathers the stage's surface table and picture data that Set checks against.
 * ImageSurface turns a surface reference into a surface, and DrawImageCell copies a cell from it,
 * stretching when the sizes differ. SetSimple instead draws a 16 x 16 icon straight to a target
 * without filling a cImageSource.
 */
#include "objects/image_source.h"

#include "data/database.h"
#include "data/stage_geometry.h"
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/standard_surfaces.h"
#include "objects/object_base.h"
#include "objects/stage_surfaces.h"
#include "shell/game_arithmetic.h"

namespace {

SURFACEREF Standard(int index)
{
    return {SURFACELIST_STANDARD, index};
}

SURFACEREF Own(int index)
{
    return {SURFACELIST_OWNPICTURE, index};
}

int Facing(const cGameObject* object)
{
    // A null object faces 0.
    return (object && object->Direction() != 0) ? 1 : 0;
}

// Whether (x, y) lies inside standard sheet `sheet`; a sheet outside the table has no pixels.
bool InsideSheet(int sheet, int x, int y, const IMAGESHEETS& sheets)
{
    // A null table or an index outside 0 to nSurfaces - 1 has no pixels.
    if (!sheets.lpSurfaces || sheet < 0 || sheet >= sheets.nSurfaces) return false;
    const DDSURFACEDATA& surface = sheets.lpSurfaces[sheet];
    return x >= 0 && x < surface.nWidth && y >= 0 && y < surface.nHeight;
}

}  // namespace

void cImageSource::Set(int user, int kind, int index, int base, const cGameObject* object, int frame,
                       const IMAGESHEETS& sheets)
{
    // The own scale is reset on every Set; only a large-cell own picture sets it again.
    m_bOwnScale = 0;
    m_nOwnScale = 1;
    // Facing-dependent sheets are used only for user 1 with an object.
    const bool chara = (user == 1 && object != nullptr);
    switch (kind) {
    case 0:
        // One picture: the number is the cell, and base and frame play no part.
        m_Surface = m_OppSurface = Standard(kBlockSheet);
        m_EffectSurface = m_OppEffectSurface = Standard(kBlockSheet + 1);
        // Blocks lie in columns of 15: index 37 is column 2, row 7, counted in cells.
        m_nSrcX = WrapMul(WrapDiv(index, 15), kCell);
        m_nSrcY = WrapMul(WrapMod(index, 15), kCell);
        break;
    case 1:
        SetCharaSheet(index, base, chara ? object : nullptr, frame, sheets);
        break;
    case 2:
        m_Surface = m_OppSurface = Standard(kItemSheet);
        m_EffectSurface = m_OppEffectSurface = Standard(kItemSheet + 1);
        m_nSrcX = WrapMul(WrapDiv(index, 15), 64);
        // For user 2 with an object, the frame moves the cell right within the item's 64-wide
        // column.
        if (user == 2 && object) m_nSrcX = WrapAdd(m_nSrcX, WrapMul(frame, kCell));
        m_nSrcY = WrapMul(WrapMod(index, 15), kCell);
        break;
    case 3:
        if (chara) {
            const int facing = Facing(object);
            // Shots have no separate effect copy: the plain and effect surfaces are the same
            // sheet, and the opposite facing uses the other sheet.
            m_Surface = m_EffectSurface = Standard(kShotSheet + facing);
            m_OppSurface = m_OppEffectSurface = Standard(kShotSheet + 1 - facing);
        } else {
            // Without a chara, the opposite surfaces are not assigned and keep whatever they held
            // before.
            m_Surface = m_EffectSurface = Standard(kShotSheet);
        }
        // Shots lie in columns of 30 rows, each column 64 wide.
        m_nSrcX = WrapMul(WrapDiv(index, 30), 64);
        m_nSrcY = WrapMul(WrapMod(index, 30), kCell);
        break;
    case 4:
        SetOwnPicture(index, base, chara ? object : nullptr, frame, sheets);
        break;
    default:
        // An image kind of no sheet: nothing to draw from.
        m_Surface = m_EffectSurface = m_OppSurface = m_OppEffectSurface = Standard(-1);
        m_ScaleSurface = m_ScaleBackSurface = Standard(-1);
        return;
    }
    // With video stretching, scaled drawing reads the plain sheets; otherwise it reads the effect
    // copies.
    if (sheets.bVideoStretch) {
        m_ScaleSurface = m_Surface;
        m_ScaleBackSurface = m_OppSurface;
    } else {
        m_ScaleSurface = m_EffectSurface;
        m_ScaleBackSurface = m_OppEffectSurface;
    }
}

void cImageSource::SetCharaSheet(int index, int base, const cGameObject* chara, int frame,
                                 const IMAGESHEETS& sheets)
{
    // Chara sheets come in pairs, one pair per 15 images: index 31 is the third pair,
    // kFirstCharaSheet + 4.
    int sheet = WrapAdd(kFirstCharaSheet, WrapMul(2, WrapDiv(index, 15)));
    if (chara) {
        const int facing = Facing(chara);
        sheet = WrapAdd(sheet, facing);
        // The opposite facing is the other sheet of the same pair.
        const int opposite = facing ? sheet - 1 : WrapAdd(sheet, 1);
        m_OppSurface = Standard(opposite);
        m_OppEffectSurface = Standard(WrapAdd(opposite, kEffectCopyOffset));
        m_nSrcX = WrapMul(WrapAdd(base, frame), kCell);
    } else {
        // Without a chara, cells above 19 are on the pair's second sheet: base 23 becomes cell 3
        // there.
        if (base > 19) {
            sheet = WrapAdd(sheet, 1);
            base -= 20;
        }
        m_nSrcX = WrapMul(base, kCell);
    }
    m_nSrcY = WrapMul(WrapMod(index, 15), kCell);
    // A cell outside its sheet, or a sheet outside the table, draws the first chara sheet's
    // first cell instead.
    if (!InsideSheet(sheet, m_nSrcX, m_nSrcY, sheets) || WrapAdd(sheet, kEffectCopyOffset) >= sheets.nSurfaces) {
        sheet = kFirstCharaSheet;
        m_nSrcX = 0;
        m_nSrcY = 0;
    }
    m_Surface = Standard(sheet);
    m_EffectSurface = Standard(sheet + kEffectCopyOffset);
}

void cImageSource::SetOwnPicture(int index, int base, const cGameObject* chara, int frame,
                                 const IMAGESHEETS& sheets)
{
    // Own pictures take four surfaces per index, from index * 4 - 4: index 1 uses plain 0 and
    // effect 2, and facing adds 1 to both.
    int surface = WrapSub(WrapMul(index, 4), 4);
    int effect = WrapSub(WrapMul(index, 4), 2);
    if (chara) {
        const int facing = Facing(chara);
        surface = WrapAdd(surface, facing);
        effect = WrapAdd(effect, facing);
        const int step = facing ? -1 : 1;
        m_OppSurface = Own(WrapAdd(surface, step));
        m_OppEffectSurface = Own(WrapAdd(effect, step));
        base = WrapAdd(base, frame);
    }
    m_Surface = Own(surface);
    m_EffectSurface = Own(effect);
    const cBmpCharaExcData* bitmap = nullptr;
    if (sheets.lpBitmaps) bitmap = &sheets.lpBitmaps->At(index);
    if (bitmap && bitmap->m_bLargeCell) {
        const int cells = bitmap->UsableCellSize();
        // Example: cells 2 gives 8 per row, so base 10 is column 2, row 1, at x = 4 * kCell and y
        // = 2 * kCell.
        const int perRow = 16 / cells;
        m_bOwnScale = 1;
        m_nOwnScale = static_cast<std::int8_t>(cells);
        m_nSrcX = WrapMul(WrapMul(WrapMod(base, perRow), cells), kCell);
        m_nSrcY = WrapMul(WrapMul(WrapDiv(base, perRow), cells), kCell);
    } else {
        // Ordinary own pictures have 16 cells per row.
        m_nSrcX = WrapMul(WrapMod(base, 16), kCell);
        m_nSrcY = WrapMul(WrapDiv(base, 16), kCell);
    }
}

void cImageSource::SetSimple(DDSURFACEDATA* target, const cStageSurfaces& surfaces, int x, int y, int kind, int index,
                             int frame)
{
    constexpr int kIcon = 16;
    constexpr int kSmallItemSheet = 42;
    DDSURFACEDATA* sheet = nullptr;
    int sx = 0;
    int sy = 0;
    // A cell is kCell square unless the kind below sets another size.
    int size = kCell;
    switch (kind) {
    case 0:
        sheet = ImageSurface(surfaces, Standard(kBlockSheet + 1));
        sx = WrapMul(WrapDiv(index, 15), kCell);
        sy = WrapMul(WrapMod(index, 15), kCell);
        break;
    case 1:
        sheet = ImageSurface(surfaces, Standard(WrapAdd(WrapAdd(kFirstCharaSheet, WrapMul(2, WrapDiv(index, 15))), kEffectCopyOffset)));
        sx = WrapMul(frame, kCell);
        sy = WrapMul(WrapMod(index, 15), kCell);
        break;
    case 2:
        sheet = ImageSurface(surfaces, Standard(kSmallItemSheet));
        sx = WrapMul(WrapDiv(index, 15), kCell);
        sy = WrapMul(WrapMod(index, 15), kIcon);
        size = kIcon;
        break;
    case 3:
        sheet = ImageSurface(surfaces, Standard(kShotSheet));
        sx = WrapMul(WrapDiv(index, 30), 64);
        sy = WrapMul(WrapMod(index, 30), kCell);
        break;
    case 4: {
        sheet = ImageSurface(surfaces, Own(WrapSub(WrapMul(index, 4), 2)));
        // Large-cell pictures set the cell size here, so the frame is counted in cells of that
        // size.
        const cBmpCharaExcData& bitmap = surfaces.CharaPictureData().At(index);
        const int cells = bitmap.m_bLargeCell ? bitmap.UsableCellSize() : 1;
        const int perRow = 16 / cells;
        size = WrapMul(cells, kCell);
        sx = WrapMul(WrapMod(frame, perRow), size);
        sy = WrapMul(WrapDiv(frame, perRow), size);
        break;
    }
    default:
        return;
    }
    // Returns without drawing when there is no target or the reference gave no surface.
    if (!target || !sheet) return;
    // A 16-pixel source is copied as it is; any other source size is stretched down to 16 x 16.
    if (size == kIcon) DDBltFast(target, x, y, kIcon, kIcon, sheet, sx, sy, DDBLTFAST_SRCCOLORKEY);
    else DDBlt(target, x, y, kIcon, kIcon, sheet, sx, sy, size, size, DDBLTFAST_SRCCOLORKEY);
}

IMAGESHEETS StageImageSheets(const cStageSurfaces& surfaces)
{
    IMAGESHEETS sheets;
    sheets.lpSurfaces = surfaces.StandardSurfaces();
    sheets.nSurfaces = kStdSurfaceCount;
    sheets.lpBitmaps = &surfaces.CharaPictureData();
    sheets.bVideoStretch = DDDevice().PictureLayout().bVideoStretch ? 1 : 0;
    return sheets;
}

DDSURFACEDATA* ImageSurface(const cStageSurfaces& surfaces, const SURFACEREF& ref)
{
    // A negative index, as Set's empty reference uses, gives no surface.
    if (ref.nIndex < 0) return nullptr;
    // A standard index past the table gives null, while own-picture references go straight to
    // CharaPicture.
    if (ref.nList == SURFACELIST_STANDARD) return ref.nIndex < kStdSurfaceCount ? surfaces.Standard(ref.nIndex) : nullptr;
    return surfaces.CharaPicture(ref.nIndex);
}

void DrawImageCell(DDSURFACEDATA* target, const cStageSurfaces& surfaces, int x, int y, int w, int h,
                   const cImageSource& source, int sw, int sh)
{
    DDSURFACEDATA* surface = ImageSurface(surfaces, source.m_Surface);
    if (!target || !surface) return;
    // A plain copy when the source and destination sizes match; otherwise a stretching blit.
    if (w == sw && h == sh) DDBltFast(target, x, y, w, h, surface, source.m_nSrcX, source.m_nSrcY, DDBLTFAST_SRCCOLORKEY);
    else DDBlt(target, x, y, w, h, surface, source.m_nSrcX, source.m_nSrcY, sw, sh, DDBLTFAST_SRCCOLORKEY);
}
