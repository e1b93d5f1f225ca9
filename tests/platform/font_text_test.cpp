// Text of our GDI and D3DX fonts, compared pixel by pixel with FreeType called here directly.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "platform/video/d3d9.h"
#include "platform/video/d3dx9_font.h"
#include "platform/video/ddraw.h"
#include "platform/video/font_face.h"
#include "platform/video/gdi_font.h"
#include "platform/os/text.h"

namespace {

// The reference font file for the fixed face; the proportional face maps to another file, as
// ProportionalFacesOfTheFaceTableTakeIpaPGothic checks.
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// The picture FreeType gives for a line of Unicode characters in IPAGothic at the em of a face
// of ours, one-bit hinted glyphs, the cell top at (x, y) and the baseline the face's ascent
// below it; a glyph never starts left of its pen.
std::vector<std::uint32_t> FreeTypeLine(int width, int height, const plat::cGlyphFace& sized, int x, int y,
                                        const std::vector<unsigned>& chars, std::uint32_t ink)
{
    // Every pixel starts at 0, so a pixel that no glyph bit reaches must also be 0 on the drawn
    // surface.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
    FT_Library library;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    EXPECT_EQ(FT_New_Face(library, kIpaGothic, 0, &face), 0);
    // A width of 0 makes FreeType take the width from the height, so the em is EmPixels square.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(sized.EmPixels()));
    // The ascent of our face, not FreeType's metrics, places the baseline, so both drawings share
    // one baseline.
    const int baseline = y + sized.Ascent();
    int pen = x;
    for (unsigned c : chars) {
        // The mono target hints for one-bit output, matching the mono render that follows.
        FT_Load_Char(face, c, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col) {
                // Each byte holds eight pixels, most significant bit first, with pitch bytes per
                // row; for example col 10 is bit 7 - 2 = 5 of byte 1.
                if (!((bitmap.buffer[row * bitmap.pitch + col / 8] >> (7 - col % 8)) & 1)) continue;
                // A negative bitmap_left is clamped to 0: with pen 10 and bitmap_left -1, column 0
                // still lands at x 10.
                const int px = pen + std::max(face->glyph->bitmap_left, 0) + static_cast<int>(col);
                // bitmap_top counts rows above the baseline: with a baseline of 14 and a
                // bitmap_top of 12, row 0 lands at y 2.
                const int py = baseline - face->glyph->bitmap_top + static_cast<int>(row);
                // Clipping is needed for the case drawn at (-4, -3), whose glyphs start outside
                // the picture.
                if (px >= 0 && px < width && py >= 0 && py < height) pixels[static_cast<std::size_t>(py) * width + px] = ink;
            }
        // The advance is 26.6 fixed point, and adding 32 before the shift rounds to the nearest
        // pixel: 544 (8.5) gives 576 >> 6 = 9.
        pen += static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return pixels;
}

// Reads a 32-bit store row by row; the 0xFFFFFF mask drops the top byte, which X8R8G8B8 leaves
// unused.
std::vector<std::uint32_t> StorePixels(const plat::cPixelStore& store)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < store.nHeight; ++y)
        for (int x = 0; x < store.nWidth; ++x) pixels.push_back(plat::ReadPixel(store.Row(y) + x * 4, 4) & 0xFFFFFF);
    return pixels;
}

// A GDI device context drawing into a pixel store, with a font selected, for the text tests.
struct cSurfaceText {
    std::shared_ptr<plat::cPixelStore> store;
    HDC hdc;
    HFONT font;
    // The cell argument goes to CreateFontA as its height: a positive value is the cell height and
    // a negative one the em, as GlyphFaceCell checks.
    cSurfaceText(int w, int h, int cell, const char* face, D3DFORMAT format = D3DFMT_X8R8G8B8,
                 const PALETTEENTRY* palette = nullptr)
        : store(std::make_shared<plat::cPixelStore>(w, h, format)), hdc(plat::CreateSurfaceDC(store, palette)),
          font(CreateFontA(cell, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face))
    {
        SelectObject(hdc, font);
        // In transparent mode only glyph bits are written, so untouched pixels stay 0, as
        // FreeTypeLine assumes.
        SetBkMode(hdc, TRANSPARENT);
    }
    ~cSurfaceText()
    {
        // The context is deleted before the font, so the font is no longer selected into a live
        // context when it is deleted.
        plat::DeleteSurfaceDC(hdc);
        DeleteObject(font);
    }
};

TEST(GdiText, TextOutDrawsTheGlyphsFreeTypeGivesWithTheCellTopAtY)
{
    struct Case { int cell; int x, y; const char* text; std::vector<unsigned> chars; } cases[] = {
        {16, 3, 2, "Aあg", {'A', 0x3042, 'g'}},
        {10, 0, 0, "FPS60(12)", {'F', 'P', 'S', '6', '0', '(', '1', '2', ')'}},
        {30, -4, -3, "漢ｱ字", {0x6F22, 0xFF71, 0x5B57}},  // cut at the left and top edges
    };
    for (const auto& c : cases) {
        cSurfaceText text(96, 40, c.cell, "ＭＳ ゴシック");
        ASSERT_NE(text.font, nullptr);
        // In an X8R8G8B8 store this colour reads back as 0x123456 once masked, the ink passed to
        // FreeTypeLine below.
        SetTextColor(text.hdc, RGB(0x12, 0x34, 0x56));
        ASSERT_TRUE(TextOutA(text.hdc, c.x, c.y, c.text, static_cast<int>(std::strlen(c.text))));
        // The face our font resolved to, so FreeType draws at the same em and ascent.
        const plat::cGlyphFace& face = *plat::FontFace(text.font);
        EXPECT_EQ(StorePixels(*text.store), FreeTypeLine(96, 40, face, c.x, c.y, c.chars, 0x123456)) << c.text;
    }
}

// Every code a face can be asked to draw: each single byte and each lead-trail pair.
std::vector<unsigned> EveryCp932Code()
{
    // 256 single bytes, then 60 lead bytes times 188 trail bytes gives 11280 pairs, 11536 codes in
    // all.
    std::vector<unsigned> codes;
    for (unsigned c = 0; c < 0x100; ++c) codes.push_back(c);
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        // The bytes 0xA0 to 0xDF are not lead bytes in CP932, so they appear only as single bytes.
        if (lead > 0x9F && lead < 0xE0) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F) codes.push_back(lead << 8 | trail);
    }
    return codes;
}

// The program's three cell heights, and two em sizes of dialogs (a negative height), on the
// fixed and the proportional face.
TEST(GlyphFaceCell, EveryGlyphOfTheFaceLiesInsideItsCell)
{
    const std::vector<unsigned> codes = EveryCp932Code();
    for (const char* name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック"})
        for (int height : {9, 16, 30, -12, -16}) {
            const auto face = plat::cGlyphFace::Open(name, height, 0);
            ASSERT_NE(face, nullptr);
            const int cell = face->CellHeight();
            // A negative height asks for an em, so only its em is known in advance, not its cell.
            if (height > 0) EXPECT_EQ(cell, height);
            else EXPECT_EQ(face->EmPixels(), -height);
            std::string outside;
            for (unsigned code : codes) {
                const plat::cGlyph& glyph = face->Glyph(code);
                // A glyph with no rows, such as a space, has no ink that could fall outside.
                if (glyph.nHeight == 0) continue;
                if (glyph.nTop < 0 || glyph.nTop + glyph.nHeight > cell || glyph.nLeft < 0) {
                    char line[64];
                    // Each offending code is appended rather than asserted, so one failure lists
                    // every glyph outside the cell.
                    std::snprintf(line, sizeof line, " %X(rows %d..%d, x %d)", code, glyph.nTop, glyph.nTop + glyph.nHeight,
                                  glyph.nLeft);
                    outside += line;
                }
            }
            EXPECT_EQ(outside, "") << plat::FontFileForFace(name) << " at " << height;
        }
}

// The first character of a UTF-8 text (one to three bytes: CP932 has nothing beyond).
unsigned FirstCharacter(const std::string& utf8)
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    // An empty text counts as U+FFFD, the same character used below for codes the font lacks.
    if (utf8.empty()) return 0xFFFD;
    if (s[0] < 0x80) return s[0];
    // Two bytes: C2 A5 gives (0x02 << 6) | 0x25 = 0xA5.
    if (s[0] < 0xE0) return (s[0] & 0x1Fu) << 6 | (s[1] & 0x3Fu);
    // Three bytes: E3 81 82 gives 0x3000 | 0x40 | 0x02 = 0x3042.
    return (s[0] & 0x0Fu) << 12 | (s[1] & 0x3Fu) << 6 | (s[2] & 0x3Fu);
}

// Rows that FreeType's hinted one-bit glyphs of every code reach above and below the baseline
// at an em size.
std::pair<int, int> ReachOfEveryGlyph(const std::string& file, int em)
{
    FT_Library library;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    EXPECT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
    int above = 0, below = 0;
    for (unsigned code : EveryCp932Code()) {
        // High byte first; a single-byte code uses only bytes + 1.
        const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const std::string utf8 = plat::Cp932ToUtf8(code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1));
        FT_UInt index = FT_Get_Char_Index(face, FirstCharacter(utf8));
        // When the font has no glyph for the character, the replacement character's glyph is
        // measured instead.
        if (index == 0) index = FT_Get_Char_Index(face, 0xFFFD);
        FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
        const int rows = static_cast<int>(face->glyph->bitmap.rows);
        if (rows == 0) continue;
        above = std::max(above, face->glyph->bitmap_top);
        // For example 14 rows with a bitmap_top of 12 reach 2 rows below the baseline.
        below = std::max(below, rows - face->glyph->bitmap_top);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return {above, below};
}

TEST(GlyphFaceCell, TheEmIsTheLargestAtWhichEveryGlyphFitsAndTheSpareRowsLieAbove)
{
    for (const char* name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック"})
        for (int cell : {9, 16, 30}) {
            const auto face = plat::cGlyphFace::Open(name, cell, 0);
            ASSERT_NE(face, nullptr);
            const std::string file = plat::FontFileForFace(name);
            const auto [above, below] = ReachOfEveryGlyph(file, face->EmPixels());
            // The whole reach must fit the cell: at a cell of 16, 13 rows above and 2 below fit.
            EXPECT_LE(above + below, cell) << file << " at " << cell;
            // The ascent leaves exactly the lowest reach below the baseline, so spare rows lie
            // above: 16 - 2 = 14, one row above the 13.
            EXPECT_EQ(face->Ascent(), cell - below) << file << " at " << cell;
            const auto [largerAbove, largerBelow] = ReachOfEveryGlyph(file, face->EmPixels() + 1);
            // One em larger must overflow the cell, so the em is the largest that fits.
            EXPECT_GT(largerAbove + largerBelow, cell) << file << " at " << cell;
        }
}

// The program's fonts take their sizes from a table for the font files and FreeType they were
// measured with; properties set through the environment make a face measure itself instead.
TEST(GlyphFaceCell, TheSizesKnownForTheProgramsFontsAreThoseMeasured)
{
    for (const char* name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック"})
        for (int cell : {9, 16, 30}) {
            const auto known = plat::cGlyphFace::Open(name, cell, 0);
            ::setenv("FREETYPE_PROPERTIES", "truetype:interpreter-version=40", 1);
            const auto measured = plat::cGlyphFace::Open(name, cell, 0);
            ::unsetenv("FREETYPE_PROPERTIES");
            // The assertions come after unsetenv, so a failing one cannot return with the variable
            // still set.
            ASSERT_NE(known, nullptr);
            ASSERT_NE(measured, nullptr);
            EXPECT_EQ(known->EmPixels(), measured->EmPixels()) << plat::Cp932ToUtf8(name) << " at " << cell;
            EXPECT_EQ(known->CellHeight(), measured->CellHeight()) << plat::Cp932ToUtf8(name) << " at " << cell;
            EXPECT_EQ(known->Ascent(), measured->Ascent()) << plat::Cp932ToUtf8(name) << " at " << cell;
            EXPECT_EQ(known->TextWidth("Ａa ト", -1), measured->TextWidth("Ａa ト", -1)) << plat::Cp932ToUtf8(name) << " at " << cell;
        }
}

// Faces of one font file share FreeType's face, each with a size of its own: open together,
// used in turns and from two threads at once, each draws the glyphs it draws alone.
TEST(GlyphFaceShare, FacesOfOneFileDrawWhatEachDrawsAloneInTurnsAndFromTwoThreads)
{
    const std::vector<unsigned> codes = {'A', 'g', 'W', '1', 0x82A0 /* あ */, 0x8367 /* ト */, 0x8EC4 /* 漢 */, 0x8140};
    const int cells[] = {9, 16, 30};
    auto glyphsOf = [&codes](plat::cGlyphFace& face) {
        std::vector<plat::cGlyph> glyphs;
        for (unsigned code : codes) glyphs.push_back(face.Glyph(code));
        return glyphs;
    };
    auto same = [](const std::vector<plat::cGlyph>& a, const std::vector<plat::cGlyph>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].nLeft != b[i].nLeft || a[i].nTop != b[i].nTop || a[i].nWidth != b[i].nWidth ||
                a[i].nHeight != b[i].nHeight || a[i].nAdvance != b[i].nAdvance || a[i].bits != b[i].bits)
                return false;
        return true;
    };
    for (const char* name : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック"}) {
        // Each face here is opened, used and destroyed before the next one, giving the reference
        // glyphs.
        std::vector<std::vector<plat::cGlyph>> alone;
        for (int cell : cells) {
            const auto face = plat::cGlyphFace::Open(name, cell, 0);
            ASSERT_NE(face, nullptr);
            alone.push_back(glyphsOf(*face));
        }
        // In turns: each code asked of every face before the next code.
        std::vector<std::unique_ptr<plat::cGlyphFace>> faces;
        for (int cell : cells) faces.push_back(plat::cGlyphFace::Open(name, cell, 0));
        std::vector<std::vector<plat::cGlyph>> turns(faces.size());
        // The code loop is outer, so the three faces of one file are asked in alternation.
        for (unsigned code : codes)
            for (std::size_t f = 0; f < faces.size(); ++f) turns[f].push_back(faces[f]->Glyph(code));
        for (std::size_t f = 0; f < faces.size(); ++f)
            EXPECT_TRUE(same(turns[f], alone[f])) << plat::Cp932ToUtf8(name) << " at " << cells[f] << ", in turns";
        // Two fresh faces drawn from two threads at once.
        auto first = plat::cGlyphFace::Open(name, cells[0], 0), last = plat::cGlyphFace::Open(name, cells[2], 0);
        std::vector<plat::cGlyph> fromThread;
        // The 9-row face draws on another thread while this thread draws the 30-row face; join
        // comes before comparing.
        std::thread other([&] { fromThread = glyphsOf(*first); });
        const std::vector<plat::cGlyph> fromHere = glyphsOf(*last);
        other.join();
        EXPECT_TRUE(same(fromThread, alone[0])) << plat::Cp932ToUtf8(name) << ", from another thread";
        EXPECT_TRUE(same(fromHere, alone[2])) << plat::Cp932ToUtf8(name) << ", beside another thread";
    }
}

TEST(GdiText, ExtentsAdvanceHalfAndFullWidthCellsAndOneBadByteIsOneReplacementGlyph)
{
    // Only extents are measured, so an 8 by 8 store is enough.
    cSurfaceText text(8, 8, -16, "ＭＳ ゴシック");  // an em of 16: half-width glyphs advance 8
    // "ABあ" is 8 + 8 + 16 = 32; a bad byte plus "A" is 16 + 8 = 24.
    struct Case { const char* text; int count; long cx; } cases[] = {
        {"ABあ", -1, 32},
        // A byte without a CP932 character is one replacement glyph (U+FFFD, full width).
        {"\xA0" "A", -1, 24},
        {"A\x82", 2, 24},       // a lead byte at the end is a character of its own
        {"A\x82 ", 3, 32},      // 82 20 is not a pair: three characters
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SIZE size{};
        // A count of -1 stands for the whole text; the other counts are passed as written.
        const int count = c.count < 0 ? static_cast<int>(std::strlen(c.text)) : c.count;
        ASSERT_TRUE(GetTextExtentPoint32A(text.hdc, c.text, count, &size)) << c.text;
        EXPECT_EQ(size.cx, c.cx) << c.text;
        // The height is the cell height even for empty text.
        EXPECT_EQ(size.cy, plat::FontFace(text.font)->CellHeight());
    }
}

TEST(GdiText, EightBitTextTakesTheNearestDisplayPaletteEntryAndTheLowestOnTies)
{
    // Every entry is grey except 7 and 9, so the red ink has two equally near choices.
    PALETTEENTRY palette[256] = {};
    for (auto& e : palette) e = {200, 200, 200, 0};
    palette[7] = {250, 10, 10, 0};
    palette[9] = {250, 10, 10, 0};  // the same colour again: 7 wins
    cSurfaceText text(32, 20, 16, "ＭＳ ゴシック", D3DFMT_P8, palette);
    SetTextColor(text.hdc, RGB(255, 0, 0));
    // The character takes two bytes, so the count 2 covers it exactly.
    TextOutA(text.hdc, 0, 0, "■", 2);
    std::vector<int> inks;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 32; ++x)
            if (const int v = text.store->Row(y)[x]) inks.push_back(v);
    ASSERT_FALSE(inks.empty());
    // Entry 7 is the nearest to pure red and ties with 9, so each inked pixel must be 7.
    for (int v : inks) EXPECT_EQ(v, 7);
}

TEST(GdiText, ProportionalFacesOfTheFaceTableTakeIpaPGothic)
{
    // Unknown names and the empty name fall back to the fixed file.
    struct Case { const char* face; const char* file; } cases[] = {
        {"ＭＳ Ｐゴシック", "ipagp.ttf"}, {"HGPｺﾞｼｯｸE", "ipagp.ttf"}, {"MS UI Gothic", "ipagp.ttf"},
        {"ＭＳ ゴシック", "ipag.ttf"},     {"Arial", "ipag.ttf"},      {"", "ipag.ttf"},
    };
    for (const auto& c : cases) {
        const std::string file = plat::FontFileForFace(c.face);
        // Only the part after the last '/' is compared, so the folder the fonts come from does not
        // matter.
        EXPECT_EQ(file.substr(file.rfind('/') + 1), c.file) << c.face;
    }
}

TEST(D3DXFontText, DrawTextWritesTheColourIntoTheRenderTargetAndCalcRectMeasures)
{
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = 96;
    params.BackBufferHeight = 40;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.Windowed = TRUE;
    plat::cComPtr<IDirect3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
    IDirect3DDevice9* rawDevice = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &rawDevice), D3D_OK);
    plat::cComPtr<IDirect3DDevice9> device(rawDevice);
    IDirect3DTexture9* rawTexture = nullptr;
    // An A8R8G8B8 target keeps alpha, so the expected ink 0xFF00FF00 is compared with all 32 bits.
    ASSERT_EQ(device->CreateTexture(96, 40, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &rawTexture, nullptr),
              D3D_OK);
    plat::cComPtr<IDirect3DTexture9> texture(rawTexture);
    IDirect3DSurface9* rawLevel = nullptr;
    texture->GetSurfaceLevel(0, &rawLevel);
    plat::cComPtr<IDirect3DSurface9> level(rawLevel);
    ASSERT_EQ(device->SetRenderTarget(0, level.get()), D3D_OK);

    D3DXFONT_DESCA desc{};
    desc.Height = -16;  // an em of 16: half-width glyphs advance 8
    desc.Weight = 400;
    desc.CharSet = 128;
    std::strcpy(desc.FaceName, "ＭＳ ゴシック");
    ID3DXFont* rawFont = nullptr;
    // CharSet 128 is SHIFTJIS_CHARSET, matching the CreateFontA calls above.
    ASSERT_EQ(D3DXCreateFontIndirectA(device.get(), &desc, &rawFont), D3D_OK);
    plat::cComPtr<ID3DXFont> font(rawFont);

    // Opened separately to learn the cell and ascent the D3DX font should use.
    const auto sized = plat::cGlyphFace::Open("ＭＳ ゴシック", -16, 0);
    const int cell = sized->CellHeight();
    // Right and bottom start at 0; DT_CALCRECT fills them without drawing.
    RECT rect{5, 4, 0, 0};
    EXPECT_EQ(font->DrawTextA(nullptr, "Aあ", -1, &rect, DT_CALCRECT, 0xFF00FF00), cell);
    // 5 + 8 for "A" + 16 for the full-width character = 29.
    EXPECT_EQ(rect.right, 5 + 8 + 16);
    EXPECT_EQ(rect.bottom, 4 + cell);
    // Draws into the rectangle just measured, so the pen starts at (5, 4), as in FreeTypeLine.
    EXPECT_EQ(font->DrawTextA(nullptr, "Aあ", -1, &rect, DT_NOCLIP, 0xFF00FF00), cell);
    const std::vector<std::uint32_t> expected = FreeTypeLine(96, 40, *sized, 5, 4, {'A', 0x3042}, 0xFF00FF00);
    // Reads the surface's own pixel store directly, without any lock call.
    const plat::cPixelStore& store = *level->m_Store;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(plat::ReadPixel(store.Row(y) + x * 4, 4), expected[static_cast<std::size_t>(y) * 96 + x])
                << x << "," << y;
}

}  // namespace
