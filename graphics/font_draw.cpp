/*
 * Lays out and draws text for cFont. DrawText picks the route: under Direct3D it draws straight
 * into a video-memory render target, or into the work surface and then blits; under DirectDraw it
 * draws with GDI on the work surface's DC and then blits. RenderText walks pitched text, taking
 * glyphs from the sheets (a full-width character is added on first use) and otherwise drawing
 * through RenderChar. Letter images are drawn over the text afterwards. m_WorkClearPending links
 * DrawText and RenderChar, delaying the work surface's clear until a glyph is actually drawn into
 * it.
 */
#include <algorithm>
#include <cstdarg>
#include <optional>
#include <string>
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/fill.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "graphics/sprite_batch.h"
#include "shell/format.h"

namespace {

// The CP932 lead-byte ranges; IsTrailByte gives the trail-byte ranges. NUL is in neither, so a
// pair test never reads past the terminator.
bool IsLeadByte(BYTE c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrailByte(BYTE c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// The full-width space is never cached: it is blank in every face.
bool IsFullWidthSpace(const char* p) { return static_cast<BYTE>(p[0]) == 0x81 && static_cast<BYTE>(p[1]) == 0x40; }

// A Direct3D destination that text can be drawn into directly: a render target in video memory.
bool DrawsStraightInto(const DDSURFACEDATA* lpSD)
{
    // System-memory textures and records that are not render targets go through the work surface
    // instead.
    return lpSD->lpDT && lpSD->lpDT->bRenderTarget && lpSD->lpDT->nMemType != DTMEMORYTYPE_SYSTEM;
}

// At 8 bits GDI text takes its colour from the hardware palette: the loaded palette while the
// text is drawn, so that fades of the display palette do not change the text's index.
class cTextPalette {
public:
    // Swaps only under DirectDraw at 8 bits with a palette. Because this is a scoped object, the
    // display palette comes back on every return path.
    cTextPalette() : m_bSwapped(lpDDCon && g_nBpp == 8 && g_lpDDPalette)
    {
        if (m_bSwapped) g_lpDDPalette->SetEntries(0, 0, 256, g_Palette);
    }
    ~cTextPalette()
    {
        if (m_bSwapped) g_lpDDPalette->SetEntries(0, 0, 256, g_DisplayPalette);
    }
    cTextPalette(const cTextPalette&) = delete;
    cTextPalette& operator=(const cTextPalette&) = delete;

private:
    bool m_bSwapped;
};

// A GDI context of a DirectDraw record with the font selected, transparent, in the text colour.
class cTextDC {
public:
    cTextDC(DDSURFACEDATA* lpSD, HFONT font, COLORREF color)
        : m_lpSurface(lpSD->lpDDraw ? lpSD->lpDDraw->lpDDS : nullptr)
    {
        // On failure Get() returns null and the destructor does nothing.
        if (!m_lpSurface || !font || FAILED(m_lpSurface->GetDC(&m_hdc))) {
            m_hdc = nullptr;
            return;
        }
        SelectObject(m_hdc, font);
        SetBkMode(m_hdc, TRANSPARENT);
        SetTextColor(m_hdc, color);
    }
    ~cTextDC()
    {
        if (m_hdc) m_lpSurface->ReleaseDC(m_hdc);
    }
    cTextDC(const cTextDC&) = delete;
    cTextDC& operator=(const cTextDC&) = delete;
    HDC Get() const { return m_hdc; }

private:
    IDirectDrawSurface7* m_lpSurface;
    HDC m_hdc = nullptr;
};

// Walks a text on the pitch: visit(p, nBytes, ox, oy) for every character but the line
// breaks, with its cell's offset from the text's corner.
template <class Visit>
void WalkPitched(const char* text, int pitchX, int pitchY, bool singleBytes, Visit visit)
{
    int ox = 0, oy = 0;
    for (const char* p = text; *p;) {
        if (*p == '\n') {
            oy += pitchY;
            ox = 0;
            ++p;
            continue;
        }
        // A lead byte followed by NUL is not a pair, so it advances one byte. Example: "あ\nA"
        // visits the pair at (0, 0) and 'A' at (0, pitchY).
        const int bytes = !singleBytes && IsLeadByte(static_cast<BYTE>(p[0])) && IsTrailByte(static_cast<BYTE>(p[1])) ? 2 : 1;
        visit(p, bytes, ox, oy);
        ox += pitchX;
        p += bytes;
    }
}

}  // namespace

BOOL IsDbcsPair(const char* p)
{
    return p && IsLeadByte(static_cast<BYTE>(p[0])) && IsTrailByte(static_cast<BYTE>(p[1]));
}

int CountMbChars(const char* s)
{
    int count = 0;
    // A null string counts 0.
    for (const char* p = s; p && *p;) {
        if (IsDbcsPair(p)) {
            ++count;
            p += 2;
            continue;
        }
        if (*p != '\n') ++count;
        ++p;
    }
    return count;
}

int LineLength(const char* s)
{
    int length = 0;
    while (s && s[length] && s[length] != '\n') ++length;
    return length;
}

void cFont::GetTextBlockSize(SIZE* lpSize, const char* text)
{
    if (!lpSize) return;
    long widest = 0, lines = 0;
    // After each line, `line` points at its '\n' or NUL, and ++line steps past the break. Example:
    // "ab\nあ" gives 2 cells over 2 lines, so cx = 2 × pitchX and cy = 2 × pitchY. An empty text
    // gives one line of width 0.
    for (const char* line = text ? text : "";; ++line) {
        const int length = LineLength(line);
        long cells = 0;
        for (int i = 0; i < length;) {
            // A pair counts only when both bytes lie inside the line.
            const int step = !m_bSingleBytes && i + 1 < length && IsDbcsPair(line + i) ? 2 : 1;
            ++cells;
            i += step;
        }
        widest = std::max(widest, cells);
        ++lines;
        line += length;
        if (*line != '\n') break;
    }
    lpSize->cx = widest * m_nPitchX;
    lpSize->cy = lines * m_nPitchY;
}

void cFont::MeasureText(SIZE* lpSize, HDC hdc, const char* text)
{
    if (!lpSize) return;
    // Widths come from the typeface, while height is still the line count times the pitch.
    long widest = 0, lines = 0;
    for (const char* line = text ? text : "";; ++line) {
        const int length = LineLength(line);
        long width = 0;
        if (hdc) {
            SIZE extent{};
            if (GetTextExtentPoint32A(hdc, line, length, &extent)) width = extent.cx;
        } else if (m_lpD3DXFont) {
            RECT rect{0, 0, 0, 0};
            // DT_CALCRECT only measures the line and draws nothing.
            m_lpD3DXFont->DrawTextA(m_lpSprite, line, length, &rect, DT_CALCRECT, m_dwColor);
            width = rect.right;
        }
        widest = std::max(widest, width);
        ++lines;
        line += length;
        if (*line != '\n') break;
    }
    lpSize->cx = widest;
    lpSize->cy = lines * m_nPitchY;
}

bool cFont::CacheOn() const
{
    return m_bFastFont && m_lpFastFont_Half && m_lpFastFont_Half->HasSurface() && m_lpFastFont_FullAdd &&
           m_lpFastFont_FullAdd->HasSurface();
}

int cFont::DrawText(DDSURFACEDATA* lpDst, int x, int y, const char* text, BOOL bPlainLowercase)
{
    if (!lpDst || !text) return 0;
    // bPlainLowercase turns the skip off, so the typeface draws a-z even when a letter sheet
    // exists.
    const BOOL skipLetters = bPlainLowercase ? FALSE : m_bLetterImages;
    const bool pitched = m_nPitchX > 0 && m_nPitchY > 0;
    SIZE block{};
    if (lpDTCon) {
        if (!m_lpD3DXFont || !m_lpSprite) return 0;
        // The back buffer and mirror are redirected first, so the route is chosen for the real
        // target.
        DDRedirectBackBuffer(&lpDst);
        DDResolveMirror(&lpDst);
        if (pitched) GetTextBlockSize(&block, text);
        else MeasureText(&block, nullptr, text);
        const bool straight = DrawsStraightInto(lpDst);
        DDSURFACEDATA* canvas = straight ? lpDst : &m_WorkSD;
        const int cx = straight ? x : 0, cy = straight ? y : 0;
        // Only the text's block of the work surface is cleared to palette colour 0 before drawing.
        if (!straight) DDFillRectPal(&m_WorkSD, 0, 0, block.cx, block.cy, 0);
        const bool cache = CacheOn();
        // Without the cache, one sprite Begin/End on the canvas wraps the whole text. With the
        // cache, glyph runs and DrawWithTarget set their own target.
        if (!cache) {
            DDBeginScene();
            DDSetRenderTarget(0, canvas);
            m_lpSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
        }
        RenderText(canvas, nullptr, cx, cy, lpDst, x, y, text, skipLetters);
        if (!cache) m_lpSprite->End();
        DrawLetterImages(canvas, cx, cy, text);
        if (!cache) DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
        // The work surface's block is copied to the destination at (x, y).
        if (!straight) DDBltFast(lpDst, x, y, block.cx, block.cy, &m_WorkSD, 0, 0, 1);
        return 1;
    }
    // The DirectDraw route needs the GDI font.
    if (!lpDDCon || !m_hFont) return 0;
    bool workDrawn = true;
    {
        const cTextPalette palette;
        const cTextDC dc(&m_WorkSD, m_hFont, m_dwColor);
        if (!dc.Get()) return 0;
        if (pitched) GetTextBlockSize(&block, text);
        else MeasureText(&block, dc.Get(), text);
        // With pitch and cache the clear is deferred, since cached glyphs go straight to the
        // destination and may leave the work block untouched.
        if (pitched && CacheOn()) m_WorkClearPending = block;
        else DDFillRectPal(&m_WorkSD, 0, 0, block.cx, block.cy, 0);
        RenderText(&m_WorkSD, dc.Get(), 0, 0, lpDst, x, y, text, skipLetters);
        // A block left uncleared holds nothing of this text: its blit changes nothing when
        // the clear colour is the surface's transparent one, and is drawn as before when not.
        if (m_WorkClearPending.cx > 0 && m_WorkClearPending.cy > 0) {
            workDrawn = !WorkClearIsKey();
            if (workDrawn) DDFillRectPal(&m_WorkSD, 0, 0, block.cx, block.cy, 0);
        }
        // Reset so the next text starts with no clear pending.
        m_WorkClearPending = {};
    }
    if (workDrawn) DDBltFast(lpDst, x, y, block.cx, block.cy, &m_WorkSD, 0, 0, 1);
    // Letter images go onto the destination after the text's blit, so they sit on top of it.
    DrawLetterImages(lpDst, x, y, text);
    return 1;
}

void cFont::Printf(DDSURFACEDATA* lpDst, int x, int y, const char* fmt, ...)
{
    std::string text;
    va_list args;
    va_start(args, fmt);
    // A null format prints as an empty string.
    VFormatString(text, fmt ? fmt : "", args);
    va_end(args);
    DrawText(lpDst, x, y, text.c_str(), FALSE);
}

void cFont::RenderText(DDSURFACEDATA* lpCanvas, HDC hdc, int cx, int cy, DDSURFACEDATA* lpDst, int dx, int dy,
                       const char* text, BOOL bSkipLetters)
{
    if (!text) return;
    // Without a pitch, each line is drawn whole and the next one starts m_nPitchY lower.
    if (m_nPitchX <= 0 || m_nPitchY <= 0) {
        for (const char* line = text;; ++line) {
            const int length = LineLength(line);
            if (lpDTCon && m_lpD3DXFont) {
                RECT rect{cx, cy, cx, cy};
                m_lpD3DXFont->DrawTextA(m_lpSprite, line, length, &rect, DT_NOCLIP, m_dwColor);
            } else if (hdc) {
                TextOutA(hdc, cx, cy, line, length);
            }
            cy += m_nPitchY;
            line += length;
            if (*line != '\n') break;
        }
        return;
    }
    // The sheets are used only while the cache is on; otherwise every character goes through
    // RenderChar.
    cFastFont* half = CacheOn() ? m_lpFastFont_Half.get() : nullptr;
    cFastFont* full = CacheOn() ? m_lpFastFont_FullAdd.get() : nullptr;
    // Lowercase letters are skipped only when the letter sheet has a surface to draw them from.
    const bool letterSheet = HasDeviceSurface(m_lpLetterSD);
    DDBeginSpriteBatch(TRUE);
    // Under Direct3D the cached glyphs go as one batch at the end, as the sprite batch did.
    std::optional<cGlyphRun> run;
    // The glyph run is used only under Direct3D with the cache on and a destination.
    if (lpDTCon && half && lpDst) run.emplace(lpDst);
    // Returns 0 when the pair is not on the sheet, so the caller can add it.
    auto drawFull = [&](const char* pair, int x, int y) {
        if (!run) return full->DrawFull(lpDst, x, y, pair, 1);
        const FASTFONTCHAR* cell = full->Find(pair);
        if (!cell) return 0;
        run->Add(*full, cell->nIndex, cell->x, cell->y, x, y);
        return 1;
    };
    WalkPitched(text, m_nPitchX, m_nPitchY, m_bSingleBytes, [&](const char* p, int bytes, int ox, int oy) {
        if (bytes == 2) {
            // With no sheet, and for the full-width space, the character is drawn glyph by glyph.
            if (!full || IsFullWidthSpace(p)) {
                RenderChar(lpCanvas, hdc, cx + ox, cy + oy, p, 2);
            } else if (!drawFull(p, dx + ox, dy + oy)) {
                // A new pair takes a cell, is drawn into the sheet, and is then drawn from it.
                // When the sheet is full the character is drawn glyph by glyph.
                if (full->AddChar(p)) {
                    DrawIntoSheet(full->m_Chars.back());
                    drawFull(p, dx + ox, dy + oy);
                } else {
                    RenderChar(lpCanvas, hdc, cx + ox, cy + oy, p, 2);
                }
            }
            return;
        }
        const char c = *p;
        // Spaces draw nothing, and skipped lowercase letters come from DrawLetterImages.
        if (c == ' ' || (bSkipLetters && c >= 'a' && c <= 'z' && letterSheet)) return;
        if (run) run->Add(*half, static_cast<BYTE>(c), half->HalfCellX(c), half->HalfCellY(c), dx + ox, dy + oy);
        else if (half && lpDst) half->DrawHalf(lpDst, dx + ox, dy + oy, c, 1);
        else RenderChar(lpCanvas, hdc, cx + ox, cy + oy, p, 1);
    });
    // The whole text's cached glyphs are drawn in one run once every character has been visited.
    if (run) run->Draw();
    DDEndSpriteBatch();
}

SIZE cFont::CharExtent(HDC hdc, const char* p, int nBytes)
{
    SIZE size{};
    if (lpDTCon && m_lpD3DXFont) {
        RECT rect{0, 0, 0, 0};
        m_lpD3DXFont->DrawTextA(m_lpSprite, p, nBytes, &rect, DT_CALCRECT, m_dwColor);
        size = {rect.right, rect.bottom};
    } else if (hdc) {
        GetTextExtentPoint32A(hdc, p, nBytes, &size);
    }
    return size;
}

int cFont::ProportionalOffset(HDC hdc, const char* p, int nBytes)
{
    // A proportional face's narrower double-byte characters (ト, ー) stand in the middle of their
    // cell of the pitch: at its left they left a gap after them ("タイト ルへ").
    if (!m_bProportional || m_bCenterChar || nBytes != 2 || m_nPitchX <= 0) return 0;
    // Example: pitch 24 and a character 14 wide give an offset of (24 - 14) / 2 = 5. A character
    // at least as wide as the pitch gets 0.
    return std::max(0, (m_nPitchX - static_cast<int>(CharExtent(hdc, p, nBytes).cx)) / 2);
}

void cFont::RenderChar(DDSURFACEDATA* lpCanvas, HDC hdc, int x, int y, const char* p, int nBytes)
{
    int px = x + ProportionalOffset(hdc, p, nBytes), py = y;
    // Centred example: a 24 × 24 cell and a 14 × 20 character give +5, +2. Otherwise single-byte
    // characters are nudged by pitchX/8 and pitchY/16 - 1; a 16 pitch gives +2, +0.
    if (m_bCenterChar) {
        const SIZE size = CharExtent(hdc, p, nBytes);
        px = x + (m_nPitchX - size.cx) / 2;
        py = y + (m_nPitchY - size.cy) / 2;
    } else if (nBytes == 1) {
        px = x + m_nPitchX / 8;
        py = y + m_nPitchY / 16 - 1;
    }
    if (lpDTCon) {
        // With the cache on, no sprite Begin is open here, so the character sets its own target.
        if (CacheOn()) DrawWithTarget(lpCanvas, px, py, p, nBytes);
        else if (m_lpD3DXFont) {
            RECT rect{px, py, px, py};
            m_lpD3DXFont->DrawTextA(m_lpSprite, p, nBytes, &rect, DT_NOCLIP, m_dwColor);
        }
        return;
    }
    if (!hdc) return;
    // The deferred clear happens just before the first GDI glyph lands on the work surface. Glyphs
    // drawn into a sheet never trigger it.
    if (lpCanvas == &m_WorkSD && m_WorkClearPending.cx > 0 && m_WorkClearPending.cy > 0) {
        DDFillRectPal(&m_WorkSD, 0, 0, m_WorkClearPending.cx, m_WorkClearPending.cy, 0);
        m_WorkClearPending = {};
    }
    TextOutA(hdc, px, py, p, nBytes);
}

bool cFont::WorkClearIsKey() const
{
    const IDirectDrawSurface7* work = m_WorkSD.lpDDraw ? m_WorkSD.lpDDraw->lpDDS : nullptr;
    if (!work || !work->m_bKeyed) return false;
    // The clear colour as the surface stores it, against its colour key.
    const int bytes = g_nBpp / 8;
    // The colour is masked to the surface's pixel size: 16 bits gives 0xFFFF, and 32 bits keeps
    // all bits.
    const DWORD mask = bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
    return (DDPalNumColor(0) & mask) == work->m_dwColorKey;
}

// Direct3D: draws a character into a record made the render target for it alone.
void cFont::DrawWithTarget(DDSURFACEDATA* lpTarget, int x, int y, const char* p, int nBytes)
{
    if (!m_lpD3DXFont || !m_lpSprite) return;
    // The default target is set back afterwards, so later drawing is unaffected.
    DDBeginScene();
    DDSetRenderTarget(0, lpTarget);
    m_lpSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
    RECT rect{x, y, x, y};
    m_lpD3DXFont->DrawTextA(m_lpSprite, p, nBytes, &rect, DT_NOCLIP, m_dwColor);
    m_lpSprite->End();
    DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
}

// Draws a newly added full-width character into its cell of the sheet.
void cFont::DrawIntoSheet(const FASTFONTCHAR& cell)
{
    cFastFont& sheet = *m_lpFastFont_FullAdd;
    const char pair[3] = {static_cast<char>(cell.cLead), static_cast<char>(cell.cTrail), 0};
    if (lpDTCon) {
        // The proportional offset is measured through the D3DX font, since there is no DC under
        // Direct3D.
        DrawWithTarget(&sheet.m_SD, cell.x + ProportionalOffset(nullptr, pair, 2), cell.y, pair, 2);
        return;
    }
    const cTextPalette palette;
    const cTextDC dc(&sheet.m_SD, m_hFont, m_dwColor);
    // The canvas is the sheet, so RenderChar applies its offsets and triggers no pending
    // work-surface clear.
    if (dc.Get()) RenderChar(&sheet.m_SD, dc.Get(), cell.x, cell.y, pair, 2);
}

void cFont::DrawLetterImages(DDSURFACEDATA* lpDst, int x, int y, const char* text)
{
    if (!m_bLetterImages || !HasDeviceSurface(m_lpLetterSD) || m_nPitchX <= 0 || m_nPitchY <= 0 || !text) return;
    DDBeginSpriteBatch(FALSE);
    // Pairs are walked as pairs, so a trail byte in a-z is never taken as a letter. Letter i comes
    // from x = pitchX × i in the sheet's first row.
    WalkPitched(text, m_nPitchX, m_nPitchY, false, [&](const char* p, int bytes, int ox, int oy) {
        if (bytes == 1 && *p >= 'a' && *p <= 'z')
            DDBltFast(lpDst, x + ox, y + oy, m_nPitchX, m_nPitchY, m_lpLetterSD, m_nPitchX * (*p - 'a'), 0, 1);
    });
    DDEndSpriteBatch();
}
