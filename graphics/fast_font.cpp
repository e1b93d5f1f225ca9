/*
 * Builds glyph cache sheets. cFastFont owns one surface cut into a grid of equal cells and records
 * each added two-byte character with its cell position; for kind 1 it also keeps a 65536-entry
 * table from the byte pair to the first matching index. cFont fills a sheet by drawing text
 * through its own DrawText, with the cache and letter images off and the text laid out so each
 * character lands in its cell. Half-width sheets hold byte codes 16 to 255; full-width sheets hold
 * a default set plus whatever was added. Ink caches each cell's inked box until the texels'
 * generation changes.
 */
#include <algorithm>
#include <string>
#include "graphics/device.h"
#include "graphics/blit.h"
#include "graphics/fill.h"
#include "graphics/font.h"
#include "graphics/surface.h"

namespace {

// The full-width characters drawn onto every new sheet, in cell order.
const char kDefaultFullWidthSet[] =
    "０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺａｂｃｄ"
    "ｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれ"
    "ろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオカキクケコサシスセソタチツテトナニヌネノハ"
    "ヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデトバビブベボヴパピプペポァィゥェォッャュョ□■☆★％＆＜＞：";

// Packs the lead and trail bytes into a 16-bit key, so bytes 0x82 and 0xA0 give 0x82A0. Each byte
// is cast to BYTE first so that a signed char does not sign-extend.
unsigned PairCode(const char* pair) { return static_cast<BYTE>(pair[0]) << 8 | static_cast<BYTE>(pair[1]); }

}  // namespace

cFastFont::cFastFont(int nKind, int nCellW, int nCellH, int nColumns, int nRows)
    : m_nKind(nKind), m_nCellW(nCellW), m_nCellH(nCellH), m_nColumns(nColumns), m_nRows(nRows),
      m_nCapacity(nColumns * nRows), m_Lookup(nKind == 1 ? 0x10000 : 0, -1)
{
    // With any non-positive dimension no surface is made; HasSurface then reports false and both
    // builders return at once.
    if (nCellW > 0 && nCellH > 0 && nColumns > 0 && nRows > 0)
        DDCreateSurface(&m_SD, nCellW * nColumns, nCellH * nRows, TRUE, 0, 0, nullptr, FALSE);
}

cFastFont::~cFastFont() { DDReleaseSurface(&m_SD); }

bool cFastFont::HasSurface() const { return HasDeviceSurface(&m_SD); }

bool HasDeviceSurface(const DDSURFACEDATA* lpSD)
{
    return lpSD && ((lpSD->lpDT && lpSD->lpDT->lpTexture) || (lpSD->lpDDraw && lpSD->lpDDraw->lpDDS));
}

int cFastFont::AddChar(const char* pair)
{
    // A full sheet, or a font without a lookup table (any kind but 1), refuses the character with
    // 0; that 0 ends BuildFullGlyphs' default fill.
    if (m_nCount >= m_nCapacity || m_Lookup.empty()) return 0;
    // With 16 columns of 24-pixel cells, index 35 sits at x = (35 mod 16) × 24 = 72 and y = (35
    // div 16) × 24 = 48.
    const FASTFONTCHAR cell{static_cast<BYTE>(pair[0]), static_cast<BYTE>(pair[1]), m_nCount,
                            (m_nCount % m_nColumns) * m_nCellW, (m_nCount / m_nColumns) * m_nCellH};
    m_Chars.push_back(cell);
    // A character added twice keeps its first cell for drawing.
    if (m_Lookup[PairCode(pair)] < 0) m_Lookup[PairCode(pair)] = static_cast<short>(m_nCount);
    ++m_nCount;
    return 1;
}

void cFastFont::DrawHalf(DDSURFACEDATA* lpDst, int x, int y, char c, DWORD dwFlags)
{
    DDBltFast(lpDst, x, y, m_nCellW, m_nCellH, &m_SD, HalfCellX(c), HalfCellY(c), dwFlags);
}

const FASTFONTCHAR* cFastFont::Find(const char* pair) const
{
    if (m_Lookup.empty()) return nullptr;
    const int index = m_Lookup[PairCode(pair)];
    return index < 0 ? nullptr : &m_Chars[static_cast<std::size_t>(index)];
}

int cFastFont::DrawFull(DDSURFACEDATA* lpDst, int x, int y, const char* pair, DWORD dwFlags)
{
    const FASTFONTCHAR* cell = Find(pair);
    if (!cell) return 0;
    DDBltFast(lpDst, x, y, m_nCellW, m_nCellH, &m_SD, cell->x, cell->y, dwFlags);
    return 1;
}

const GLYPHINK& cFastFont::Ink(int nCell, int sx, int sy, const plat::cPixelStore& texels)
{
    // The per-cell cache grows to the capacity on first use; a cell out of range gets one shared
    // empty record.
    if (m_Ink.size() < static_cast<std::size_t>(m_nCapacity)) m_Ink.resize(static_cast<std::size_t>(m_nCapacity));
    static const GLYPHINK none;
    if (nCell < 0 || nCell >= m_nCapacity) return none;
    GLYPHINK& ink = m_Ink[static_cast<std::size_t>(nCell)];
    // A cached record is reused until the texel store's generation changes.
    if (ink.nGeneration == texels.nGeneration) return ink;
    ink = GLYPHINK{};
    ink.nGeneration = texels.nGeneration;
    // A cell reaching outside the texels keeps the default box and copy flag.
    if (sx < 0 || sy < 0 || sx + m_nCellW > texels.nWidth || sy + m_nCellH > texels.nHeight) return ink;
    // The bounds start inverted, so a cell with no inked texel fails left < right and keeps
    // GLYPHINK's default box.
    int left = m_nCellW, top = m_nCellH, right = 0, bottom = 0;
    bool copyable = true;
    for (int y = 0; y < m_nCellH; ++y) {
        const DWORD* row = reinterpret_cast<const DWORD*>(texels.Row(sy + y)) + sx;
        for (int x = 0; x < m_nCellW; ++x) {
            // Alpha is the top byte of each 32-bit texel; a cell is copyable only if every alpha
            // is 0 or 255.
            const DWORD alpha = row[x] >> 24;
            copyable = copyable && (alpha == 0 || alpha == 255);
            if (alpha == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    ink.bCopyable = copyable;
    if (left < right) {
        ink.left = left;
        ink.top = top;
        ink.right = right;
        ink.bottom = bottom;
    }
    return ink;
}

void cFont::BuildHalfGlyphs()
{
    if (!m_lpFastFont_Half || !m_lpFastFont_Half->HasSurface()) return;
    // Line j holds the codes 16j .. 16j + 15, line 0 stays empty; every byte is drawn as a
    // character of its own, so each code lands in cell (code mod 16, code div 16) even where
    // a lead byte is followed by a trail byte.
    std::string text;
    for (int code = 16; code < 256; ++code) {
        if (code % 16 == 0) text += '\n';
        text += static_cast<char>(code);
    }
    DDFillSurfacePal(&m_lpFastFont_Half->m_SD, 0);
    // Set only for this drawing, so DrawText takes each byte on its own; it is cleared straight
    // after.
    m_bSingleBytes = true;
    DrawTextSheet(*m_lpFastFont_Half, text.c_str());
    m_bSingleBytes = false;
}

void cFont::BuildFullGlyphs(BOOL bRebuild)
{
    cFastFont* sheet = m_lpFastFont_FullAdd.get();
    if (!sheet || !sheet->HasSurface()) return;
    // A rebuild redraws only the characters already added; a first build adds the default set
    // until AddChar refuses.
    if (!bRebuild)
        for (const char* p = kDefaultFullWidthSet; IsDbcsPair(p); p += 2)
            if (!sheet->AddChar(p)) break;
    std::string text;
    for (const FASTFONTCHAR& cell : sheet->m_Chars) {
        // A newline before every m_nColumns-th character moves the text down to the next row of
        // cells.
        if (cell.nIndex > 0 && cell.nIndex % sheet->m_nColumns == 0) text += '\n';
        text += static_cast<char>(cell.cLead);
        text += static_cast<char>(cell.cTrail);
    }
    // The sheet is cleared to palette index 0 so earlier glyphs do not show through.
    DDFillSurfacePal(&sheet->m_SD, 0);
    DrawTextSheet(*sheet, text.c_str());
}

// Draws a sheet's text at its top-left with the cache and the letter images off.
void cFont::DrawTextSheet(cFastFont& sheet, const char* text)
{
    // Saved and restored around the drawing, so building a sheet never reads from the caches it
    // fills.
    const BOOL fastFont = m_bFastFont, letterImages = m_bLetterImages;
    m_bFastFont = FALSE;
    m_bLetterImages = FALSE;
    DrawText(&sheet.m_SD, 0, 0, text, FALSE);
    m_bFastFont = fastFont;
    m_bLetterImages = letterImages;
}
