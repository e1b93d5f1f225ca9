// Text calls around the layout: the CP932 helpers, formatting without a size limit, text
// windows, digit surfaces, fonts whose sheets cannot be made, DirectDraw surface loss and the
// 8-bit text colour.
#include <memory>
#include <iterator>
#include <string>
#include <vector>
#include "graphics/fill.h"
#include "graphics/font.h"
#include "graphics/font_digit_surfaces.h"
#include "graphics/restore.h"
#include "tests/graphics/font_test_support.h"

namespace {

using qbtest::cDisplayMode;
using qbtest::cImage;
using qbtest::CodeAt;

TEST(FontTextHelpers, CountCharactersAndLinesWithoutSteppingPastTheEnd)
{
    struct Case { const char* text; int chars; int line; BOOL pair; } cases[] = {
        {"あa\nb", 3, 3, TRUE},
        {"", 0, 0, FALSE},
        {"\x82", 1, 1, FALSE},         // a lead byte before the NUL is a byte of its own
        {"a\x82\n", 2, 2, FALSE},      // ... and so before a line break
        {"\x82\xA0" "b", 2, 3, TRUE},  // 82 A0 is a pair
        {"\n\n", 0, 0, FALSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountMbChars(c.text), c.chars) << c.text;
        EXPECT_EQ(LineLength(c.text), c.line) << c.text;
        EXPECT_EQ(IsDbcsPair(c.text), c.pair) << c.text;
    }
    EXPECT_FALSE(IsDbcsPair(nullptr));
    EXPECT_EQ(CountMbChars(nullptr), 0);
}

class FontText : public qbtest::cFontTest {
protected:
    bool Start(const cDisplayMode& mode, BOOL cache = TRUE, int pitchX = 16, int pitchY = 20)
    {
        g_dwColorKey = 0;
        if (!Init(mode)) return false;
        DDSetTransmit(255, 0, 255);
        ClearSurfaceData(&m_Dst);
        ClearSurfaceData(&m_Window);
        if (!DDCreateSurface(&m_Dst, 640, 120, FALSE, 0, 0, nullptr, FALSE)) return false;
        if (!DDCreateSurface(&m_Window, 640, 100, FALSE, 0, 0, nullptr, FALSE)) return false;
        DDFillSurfacePal(&m_Dst, kBackground);
        DDFillSurfacePal(&m_Window, 77);
        m_Background = qbtest::ReadImage(&m_Dst).At(0, 0);
        return m_Font.Create("ＭＳ ゴシック", 0, 16, pitchX, pitchY, kInk, &m_Window, 2, 240, nullptr, cache);
    }
    void TearDown() override
    {
        m_Font.Release();
        DDReleaseSurface(&m_Dst);
        DDReleaseSurface(&m_Window);
        FontText::cFontTest::TearDown();
    }
    std::optional<unsigned> Code(int x, int y) { return CodeAt(qbtest::ReadImage(&m_Dst), x, y, m_Background); }
    // The digit surface of the font, on its pitch.
    bool MakeDigits(DDSURFACEDATA& digits)
    {
        FONTINFO info{};
        info.nPitchX = 16;
        info.nPitchY = 20;
        ClearSurfaceData(&digits);
        return CreateNumberSurfaces(&digits, g_FontDigitSurfaceInfo, 1, &m_Font, &info);
    }

    DDSURFACEDATA m_Dst{}, m_Window{};
    std::uint32_t m_Background = 0;
    cFont m_Font;
};

TEST_F(FontText, PrintfFormatsTextsOfAnyLength)
{
    ASSERT_TRUE(Start({TRUE, 32, 1}));
    const std::string filler(600, 'a');
    m_Font.Printf(&m_Dst, 0, 0, "%s%s", filler.c_str(), "Ｚ");
    // The 601st character lies at 600 × 16 = 9600, far outside: measure instead of looking.
    SIZE size{};
    m_Font.GetTextBlockSize(&size, (filler + "Ｚ").c_str());
    EXPECT_EQ(size.cx, 601 * 16);
    EXPECT_EQ(Code(2, 0), unsigned('a'));
    m_Font.Printf(&m_Dst, 0, 40, "FPS%2d(%2d)", 60, 5);
    EXPECT_EQ(Code(2, 40), unsigned('F'));
    EXPECT_EQ(Code(16 * 5 + 2, 40), unsigned('('));
    EXPECT_EQ(Code(16 * 6 + 2, 40), std::nullopt);  // " 5": a space only advances
    EXPECT_EQ(Code(16 * 7 + 2, 40), unsigned('5'));
}

TEST_F(FontText, TextWindowsSizeThemselvesFromTheTextAndTheMarginAndCentreAt10000)
{
    for (const cDisplayMode& mode : {cDisplayMode{TRUE, 32, 1}, cDisplayMode{FALSE, 32, 1}}) {
        ASSERT_TRUE(Start(mode));
        const std::uint32_t window = qbtest::ReadImage(&m_Window).At(0, 0);
        m_Font.DrawTextWindow(&m_Dst, 10000, 30, 200, 40, "Ａ", 8);
        cImage image = qbtest::ReadImage(&m_Dst);
        EXPECT_EQ(image.At(220, 30), window);  // 640 / 2 - 200 / 2
        EXPECT_EQ(image.At(219, 30), image.At(218, 30)) << "frame";
        EXPECT_EQ(CodeAt(image, 228, 30, window), 0x8260u);

        DDFillSurfacePal(&m_Dst, kBackground);
        m_Font.DrawTextWindowEx(&m_Dst, 100, 10, 0, 0, "ab\nＡＢＣ", 5, 0);
        image = qbtest::ReadImage(&m_Dst);
        // 5 + 3 cells wide, 2 lines high, with a frame of 2 around it.
        EXPECT_EQ(image.At(100 + 5 + 48 - 1, 10 + 40 - 1), window);
        EXPECT_NE(image.At(100 + 5 + 48 + 2, 10 + 40 + 2), window);
        EXPECT_EQ(image.At(100 + 5 + 48 + 1, 10 + 40 + 1), image.At(98, 8)) << "frame";
        EXPECT_EQ(CodeAt(image, 105, 30, window), 0x8260u);

        DDFillSurfacePal(&m_Dst, kBackground);
        m_Font.PrintfWindow(&m_Dst, 10000, 10000, 0, 0, "%d", 42);  // no margin: at the window's own x
        EXPECT_EQ(CodeAt(qbtest::ReadImage(&m_Dst), 320 - 16 + 2, 50 - 10, window), unsigned('4'));
        m_Font.Release();
        DDReleaseSurface(&m_Dst);
        DDReleaseSurface(&m_Window);
        DDUninit();
    }
}

TEST_F(FontText, AReleasedFontDrawsNoWindowFromAPictureThatIsGone)
{
    // The window picture's record itself goes away (the sanitizer build sees any read of it).
    ASSERT_TRUE(Start({TRUE, 32, 1}));
    m_Font.Release();
    auto window = std::make_unique<DDSURFACEDATA>();
    ClearSurfaceData(window.get());
    ASSERT_TRUE(DDCreateSurface(window.get(), 64, 64, FALSE, 0, 0, nullptr, FALSE));
    ASSERT_TRUE(m_Font.Create("ＭＳ ゴシック", 0, 16, 16, 20, kInk, window.get(), 2, 240, nullptr, TRUE));
    m_Font.Release();
    DDReleaseSurface(window.get());
    window.reset();
    const cImage before = qbtest::ReadImage(&m_Dst);
    m_Font.PrintfWindow(&m_Dst, 10, 10, 100, 40, "%s", "");
    const cImage after = qbtest::ReadImage(&m_Dst);
    EXPECT_EQ(after.At(10, 10), before.At(10, 10)) << "no window drawn";
    EXPECT_EQ(after.At(60, 30), before.At(60, 30)) << "no window drawn";
}

TEST_F(FontText, DigitSurfacesHoldTheTenDigitsOnePitchApartAndComeBackAfterALoss)
{
    ASSERT_TRUE(Start({FALSE, 32, 1}));
    DDSURFACEDATA digits;
    ASSERT_TRUE(MakeDigits(digits));
    EXPECT_EQ(digits.nWidth, 160);
    EXPECT_EQ(digits.nHeight, 20);
    auto check = [&] {
        const cImage image = qbtest::ReadImage(&digits);
        const std::uint32_t clear = image.At(0, 1);
        for (int d = 0; d < 10; ++d) EXPECT_EQ(CodeAt(image, d * 16 + 2, 0, clear), unsigned('0' + d)) << d;
    };
    check();
    plat::SimulateDDrawSurfaceLoss();
    ASSERT_TRUE(DDRestore());  // the font's own surfaces come back first
    ASSERT_TRUE(digits.lpDDraw->lpDDS->Restore() == DD_OK);
    DrawDigitsToSurface(&digits, &m_Font);
    check();
    DDReleaseSurface(&digits);
}

// Under DirectDraw the glyph sheets and the digit surfaces are drawn through the work surface
// once: it holds no memory after them, and a text drawn through it later is drawn whole.
TEST_F(FontText, TheDirectDrawWorkSurfaceHoldsNoPixelsAfterTheDrawingsMadeOnce)
{
    for (BOOL cache : {TRUE, FALSE}) {
        SCOPED_TRACE(testing::Message() << "cache " << cache);
        ASSERT_TRUE(Start({FALSE, 32, 1}, cache));
        auto held = [&] { return m_Font.m_WorkSD.lpDDraw->lpDDS->m_Store->bytes.Taken(); };
        EXPECT_EQ(held(), false);
        DDSURFACEDATA digits;
        ASSERT_TRUE(MakeDigits(digits));
        EXPECT_EQ(held(), false);
        m_Font.DrawText(&m_Dst, 10, 20, "Ａ　a", FALSE);
        EXPECT_EQ(Code(10, 20), 0x8260u);
        EXPECT_EQ(Code(44, 20), unsigned('a'));
        DDReleaseSurface(&digits);
        m_Font.Release();
        DDReleaseSurface(&m_Dst);
        DDReleaseSurface(&m_Window);
        DDUninit();
    }
}

TEST_F(FontText, LostDirectDrawSheetsAreDrawnAgain)
{
    ASSERT_TRUE(Start({FALSE, 32, 1}));
    ASSERT_NE(m_Font.m_lpFastFont_FullAdd, nullptr);
    m_Font.DrawText(&m_Dst, 0, 0, "漢", FALSE);
    const cImage before = qbtest::ReadImage(&m_Font.m_lpFastFont_FullAdd->m_SD);
    plat::SimulateDDrawSurfaceLoss();
    ASSERT_TRUE(DDRestore());
    EXPECT_EQ(qbtest::ReadImage(&m_Font.m_lpFastFont_FullAdd->m_SD), before);
    ASSERT_EQ(m_Dst.lpDDraw->lpDDS->Restore(), DD_OK);
    DDFillSurfacePal(&m_Dst, kBackground);
    m_Background = qbtest::ReadImage(&m_Dst).At(0, 0);
    m_Font.DrawText(&m_Dst, 0, 0, "漢a", FALSE);
    EXPECT_EQ(Code(0, 0), 0x8ABFu);
    EXPECT_EQ(Code(18, 0), unsigned('a'));
}

TEST_F(FontText, ASheetThatCannotBeMadeFailsTheFontAndLeavesItsCacheOff)
{
    struct Case { const char* call; int skip; const char* log; } cases[] = {
        {"IDirect3DDevice9::CreateTexture", 1, "m_lpFastFont_Half Err"},     // after the work surface
        {"IDirect3DDevice9::CreateTexture", 2, "m_lpFastFont_FullAdd Err"},
        {"IDirect3DDevice9::CreateTexture", 0, "DDCreateSurface Font::Work"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Start({TRUE, 32, 1}, FALSE));
        m_Font.Release();
        plat::FailDeviceCall(c.call, 1, c.skip);
        EXPECT_FALSE(m_Font.Create("x", 0, 16, 16, 20, kInk, nullptr, 1, 240, nullptr, TRUE)) << c.log;
        plat::ClearDeviceFaults();
        EXPECT_NE(EcLogText().find(c.log), std::string::npos) << c.log;
        EXPECT_EQ(m_Font.m_lpFastFont_Half, nullptr);
        EXPECT_EQ(m_Font.m_lpFastFont_FullAdd, nullptr);
        // The font still draws, glyph by glyph, once it has a work surface.
        if (m_Font.m_WorkSD.lpDT) {
            m_Font.DrawText(&m_Dst, 0, 0, "Ａa", FALSE);
            EXPECT_EQ(Code(0, 0), 0x8260u) << c.log;
            EXPECT_EQ(Code(18, 0), unsigned('a')) << c.log;
        }
        m_Font.Release();
        DDReleaseSurface(&m_Dst);
        DDReleaseSurface(&m_Window);
        DDUninit();
    }
}

TEST_F(FontText, AFontWithoutPitchDrawsLinesByTheTypefaceAndHasNoSheets)
{
    for (const cDisplayMode& mode : {cDisplayMode{TRUE, 32, 1}, cDisplayMode{FALSE, 32, 1}}) {
        ASSERT_TRUE(Start(mode, TRUE, 0, 0));
        EXPECT_EQ(m_Font.m_lpFastFont_Half, nullptr);
        EXPECT_NE(EcLogText().find("※フォントクラスで文字間が未設定！"), std::string::npos);
        m_Font.m_nPitchY = 20;  // lines still need a pitch; the cells do not
        m_Font.DrawText(&m_Dst, 4, 6, "aＡ\nb", FALSE);
        EXPECT_EQ(Code(4, 6), unsigned('a'));
        EXPECT_EQ(Code(4, 26), unsigned('b'));
        m_Font.Release();
        DDReleaseSurface(&m_Dst);
        DDReleaseSurface(&m_Window);
        DDUninit();
    }
}

TEST_F(FontText, EightBitTextTakesTheLowestLoadedPaletteEntryOfItsColourWhateverTheFade)
{
    g_Palette[30] = g_Palette[kInk];  // an earlier entry of the same colour
    ASSERT_TRUE(Start({FALSE, 8, 0}, FALSE));
    for (auto& e : g_DisplayPalette) e = {0, 0, 0, 0};  // faded out
    m_Font.DrawText(&m_Dst, 0, 0, "A", FALSE);
    const cImage image = qbtest::ReadImage(&m_Dst);
    EXPECT_EQ(image.At(2, 0), 30u);
}

// Under DirectDraw the cached glyphs go straight to the target, and the font's work surface
// is cleared and blitted only when a character was drawn into it glyph by glyph, or when its
// clear colour is not the transparent one (its block then covers the text as before).
TEST_F(FontText, DirectDrawCachedTextUsesTheWorkSurfaceOnlyWhereItShows)
{
    struct Case {
        const char* name;
        BYTE keyGreen;  // the transparent colour (255, keyGreen, 255); palette colour 0 is (255, 0, 255)
        const char* text;
        bool block;     // the text's block comes out in palette colour 0
    } cases[] = {
        {"cached glyphs only", 0, "ＡＢa", false},
        {"a full-width space drawn glyph by glyph", 0, "Ａ　a", false},
        {"a clear colour that is not the transparent one", 255, "ＡＢa", true},
    };
    for (const Case& c : cases) {
        g_dwColorKey = 0;
        ASSERT_TRUE(Init({FALSE, 32, 1}));
        DDSetTransmit(255, c.keyGreen, 255);
        ClearSurfaceData(&m_Dst);
        ASSERT_TRUE(DDCreateSurface(&m_Dst, 640, 120, FALSE, 0, 0, nullptr, FALSE));
        ASSERT_TRUE(m_Font.Create("ＭＳ ゴシック", 0, 16, 16, 20, kInk, nullptr, 0, 0, nullptr, TRUE));
        DDFillSurfacePal(&m_Dst, kBackground);
        const cImage empty = qbtest::ReadImage(&m_Dst);
        m_Background = empty.At(0, 0);
        m_Font.DrawText(&m_Dst, 10, 20, c.text, FALSE);
        const cImage image = qbtest::ReadImage(&m_Dst);
        const std::uint32_t clear = DDPalNumColor(0);
        if (c.block) {
            for (int y = 20; y < 40; ++y)
                for (int x = 10; x < 58; ++x) ASSERT_EQ(image.At(x, y), clear) << c.name << " at " << x << "," << y;
        } else {
            EXPECT_EQ(Code(10, 20), 0x8260u) << c.name;
            EXPECT_EQ(Code(44, 20), unsigned('a')) << c.name;
            int cleared = 0;
            for (std::uint32_t px : image.px) cleared += px == clear;
            EXPECT_EQ(cleared, 0) << c.name;
        }
        EXPECT_EQ(image.At(9, 20), empty.At(9, 20)) << c.name;
        EXPECT_EQ(image.At(58, 39), empty.At(58, 39)) << c.name;
        m_Font.Release();
        DDReleaseSurface(&m_Dst);
        DDUninit();
    }
}

// Under DirectDraw the fonts draw through one work surface: a text drawn after another font's
// shows nothing of it, with the glyph cache or without, and a font let go leaves the surface
// to the others.
TEST_F(FontText, DirectDrawFontsShareOneWorkSurfaceAndShowNothingOfEachOther)
{
    ASSERT_TRUE(Start({FALSE, 32, 1}));
    DDSURFACEDATA elsewhere{};
    ClearSurfaceData(&elsewhere);
    ASSERT_TRUE(DDCreateSurface(&elsewhere, 640, 120, FALSE, 0, 0, nullptr, FALSE));
    const char* texts[] = {"Ａ　a", "漢b\nc"};
    std::vector<cImage> alone;
    for (const char* text : texts) {
        DDFillSurfacePal(&m_Dst, kBackground);
        m_Font.DrawText(&m_Dst, 10, 20, text, FALSE);
        alone.push_back(qbtest::ReadImage(&m_Dst));
    }
    for (BOOL cache : {TRUE, FALSE}) {
        cFont other;
        ASSERT_TRUE(other.Create("ＭＳ ゴシック", 0, 30, 32, 32, kInk + 1, nullptr, 0, 0, nullptr, cache));
        ASSERT_NE(other.m_WorkSD.lpDDraw, nullptr);
        EXPECT_EQ(other.m_WorkSD.lpDDraw->lpDDS, m_Font.m_WorkSD.lpDDraw->lpDDS) << cache;
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            other.DrawText(&elsewhere, 0, 0, "ＷＷＷＷＷＷ\nＷＷＷＷＷＷ\nＷ", FALSE);
            DDFillSurfacePal(&m_Dst, kBackground);
            m_Font.DrawText(&m_Dst, 10, 20, texts[i], FALSE);
            EXPECT_EQ(qbtest::ReadImage(&m_Dst), alone[i]) << cache << " " << texts[i];
        }
        if (!cache) {
            DDFillSurfacePal(&elsewhere, kBackground);
            const cImage blank = qbtest::ReadImage(&elsewhere);
            other.DrawText(&elsewhere, 0, 0, "Ｗa", FALSE);
            const cImage shared = qbtest::ReadImage(&elsewhere);
            m_Font.Release();
            DDFillSurfacePal(&elsewhere, kBackground);
            other.DrawText(&elsewhere, 0, 0, "Ｗa", FALSE);
            EXPECT_EQ(qbtest::ReadImage(&elsewhere), shared);
            EXPECT_NE(shared, blank);
        }
        other.Release();
    }
    DDReleaseSurface(&elsewhere);
}

}  // namespace
