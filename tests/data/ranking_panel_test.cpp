// The ranking window and the stage-result window drawn on a small surface with fonts whose
// glyphs say which character they are: each character, digit and sign at its place.
#include <cstring>
#include <optional>
#include <string>

#include "data/ranking_data.h"
#include "data/save_data.h"
#include "data/system_data.h"
#include "graphics/fill.h"
#include "graphics/standard_surfaces.h"
#include "shell/system_ini.h"
#include "tests/data/record_test_support.h"
#include "tests/graphics/font_test_support.h"

namespace {

using qbtest::cImage;

// Palette index of the marker cell on the icon sheet. The status picture is filled with the next
// index, so a marker copied from the wrong sheet reads as another colour.
constexpr int kMarkerColor = 200;

class RankingPanel : public qbtest::cFontTest {
protected:
    void SetUp() override
    {
        qbtest::cFontTest::SetUp();
        // The system data and the English flag are globals. They are copied here and put back in
        // TearDown, so one test's changes never reach the next.
        m_SavedSystem = std::make_unique<cSystemData>(g_SystemData);
        m_nSavedEnglish = g_SystemIni.English;
        g_SystemIni.English = 0;
        ASSERT_TRUE(Init({TRUE, 32, 1}));
        DDSetTransmit(255, 0, 255);
        for (DDSURFACEDATA* sd : {&m_Dst, &m_Window, &g_StdSurface[kStatusPicture], &g_StdSurface[kAccessoryPicture]})
            ClearSurfaceData(sd);
        // A 400×400 target for the panels, and a 640×480 window sheet later filled with index 77.
        // Its colour, m_Window0, tells how far a drawn window reaches.
        ASSERT_TRUE(DDCreateSurface(&m_Dst, 400, 400, FALSE, 0, 0, nullptr, FALSE));
        ASSERT_TRUE(DDCreateSurface(&m_Window, 640, 480, FALSE, 0, 0, nullptr, FALSE));
        // The icon sheet: the marker cell (16, 48) in one colour, the rest in others; the
        // status bar's picture holds another colour there.
        ASSERT_TRUE(DDCreateSurface(&g_StdSurface[kAccessoryPicture], 64, 64, FALSE, 0, 0, nullptr, FALSE));
        DDFillSurfacePal(&g_StdSurface[kAccessoryPicture], 3);
        // Only the 16×16 cell at (16, 48) has the marker index. MarkerAt needs a full 16-pixel
        // block, so a marker drawn from any other cell fails.
        DDFillRectPal(&g_StdSurface[kAccessoryPicture], 16, 48, 16, 16, kMarkerColor);
        ASSERT_TRUE(DDCreateSurface(&g_StdSurface[kStatusPicture], 64, 64, FALSE, 0, 0, nullptr, FALSE));
        DDFillSurfacePal(&g_StdSurface[kStatusPicture], kMarkerColor + 1);
        DDFillSurfacePal(&m_Window, 77);
        ASSERT_TRUE(g_Font[1].Create("ＭＳ ゴシック", 0, 16, 16, 16, kInk, &m_Window, 2, 240, nullptr, TRUE));
        // Texts 5 to 9 are the kind labels, in SCORE, LEFT, TIME, HP, SP order. Text 24 is the
        // hint drawn under the places. The vector is grown to 30 so index 24 exists.
        g_SystemData.m_Texts.resize(30);
        const char* const labels[] = {"SCORE", "LEFT", "TIME", "HP", "SP"};
        for (int kind = 0; kind < 5; ++kind) g_SystemData.m_Texts[static_cast<std::size_t>(5 + kind)] = labels[kind];
        g_SystemData.m_Texts[24] = "<>";
        g_SystemData.m_bUseLetterImages = 0;
        // Clear runs last, so the colours it learns come from the surfaces as set up here.
        Clear();
    }
    void TearDown() override
    {
        g_Font[1].Release();
        for (DDSURFACEDATA* sd : {&m_Dst, &m_Window, &g_StdSurface[kStatusPicture], &g_StdSurface[kAccessoryPicture]})
            DDReleaseSurface(sd);
        g_SystemData = *m_SavedSystem;
        g_SystemIni.English = m_nSavedEnglish;
        qbtest::cFontTest::TearDown();
    }
    void Clear()
    {
        // Each palette index is drawn into pixel (0, 0) and read back to learn its pixel value on
        // this surface. The background fill comes after, so the probe pixel is wiped before any
        // test draws.
        DDFillRectPal(&m_Dst, 0, 0, 1, 1, kInk);
        m_Ink = qbtest::ReadImage(&m_Dst).At(0, 0);
        DDFillRectPal(&m_Dst, 0, 0, 1, 1, kMarkerColor);
        m_Marker = qbtest::ReadImage(&m_Dst).At(0, 0);
        DDFillSurfacePal(&m_Dst, kBackground);
        m_Background = qbtest::ReadImage(&m_Dst).At(0, 0);
        // The window sheet's fill colour. Each pixel inside the window's area shows it, and the
        // width checks rely on that.
        m_Window0 = qbtest::ReadImage(&m_Window).At(0, 0);
    }
    // The code of a glyph whose bar starts at (x, y), told by the ink colour alone, so that
    // glyphs over the window's frame read too.
    std::optional<unsigned> InkCodeAt(const cImage& image, int x, int y) const
    {
        // The bar and the two code rows take 8×3 pixels. A block that would run past the image
        // reads as no glyph.
        if (x < 0 || y < 0 || x + 8 > image.w || y + 3 > image.h) return std::nullopt;
        auto ink = [&](int px, int py) { return image.At(px, py) == m_Ink; };
        for (int i = 0; i < 8; ++i)
            if (!ink(x + i, y)) return std::nullopt;
        // Ink just left of the bar means this column lies inside a longer run rather than at the
        // bar's start, so the search moves on.
        if (x > 0 && ink(x - 1, y)) return std::nullopt;
        unsigned code = 0;
        // Row y+1 gives the high eight bits and row y+2 the low eight, left pixel first. A
        // one-byte character has an empty first row and its code in the second.
        for (int i = 0; i < 8; ++i) code = code << 1 | (ink(x + i, y + 1) ? 1u : 0u);
        for (int i = 0; i < 8; ++i) code = code << 1 | (ink(x + i, y + 2) ? 1u : 0u);
        return code;
    }
    // The characters of a text drawn from (x, y) on a 16-pixel pitch: each cell's code.
    std::string TextAt(const cImage& image, int x, int y, int cells) const
    {
        std::string text;
        for (int cell = 0; cell < cells; ++cell) {
            std::optional<unsigned> code;
            // Each of the cell's 16 columns is tried as the bar's start, so a glyph drawn with an
            // offset in its cell still reads, and an empty cell reads as a space. Codes above 0xFF
            // are double-byte characters and give two bytes, lead byte first. So a katakana takes
            // one cell but two bytes of the string.
            for (int dx = 0; dx < 16 && !code; ++dx) code = InkCodeAt(image, x + 16 * cell + dx, y);
            if (!code) text += ' ';
            else if (*code > 0xFF) text += {static_cast<char>(*code >> 8), static_cast<char>(*code & 0xFF)};
            else text += static_cast<char>(*code);
        }
        return text;
    }
    bool MarkerAt(const cImage& image, int x, int y) const
    {
        // The centre and two opposite corners of the 16×16 cell must have the marker colour, and
        // the pixel just right of the cell must not. A marker-coloured area wider than one cell
        // therefore does not count.
        const std::uint32_t marker = image.At(x + 8, y + 8);
        return marker == m_Marker && marker == image.At(x, y) && marker == image.At(x + 15, y + 15) &&
               image.At(x + 16, y + 8) != marker;
    }

    std::unique_ptr<cSystemData> m_SavedSystem;
    int m_nSavedEnglish = 0;
    DDSURFACEDATA m_Dst{}, m_Window{};
    // Pixel values learned by Clear; they depend on the surface format, so they are read back from
    // the surfaces.
    std::uint32_t m_Background = 0, m_Window0 = 0, m_Ink = 0, m_Marker = 0;
};

cRankingTable TableWith(int largerWins)
{
    // Places 0, 2 and 3 are used and place 1 is free. 12550 reads as 02:05.50 on a clock, and
    // -12550 exercises the sign.
    cRankingTable table;
    table.m_bLargerWins = largerWins;
    auto put = [&table](std::size_t place, const char* name, int value) {
        table.m_Entries[place].m_bUsed = 1;
        table.m_Entries[place].m_strName = name;
        table.m_Entries[place].m_nValue = value;
    };
    put(0, "abc", 12550);
    put(2, "x", 7);
    put(3, "yz", -12550);
    return table;
}

}  // namespace

TEST_F(RankingPanel, TheRankingWindowPlacesNumbersNamesAndRightAlignedValuesOnTheirRows)
{
    // Only mode 0 is enabled, with one kind flagged, so no hint is drawn under the places.
    g_SystemData.m_ModeResults.At(0).m_bEnabled = 1;
    g_SystemData.m_ModeResults.At(0).m_ValueFlags.assign(5, 0);
    g_SystemData.m_ModeResults.At(0).m_ValueFlags[0] = 1;
    cRankingTable table = TableWith(1);
    // The fifth argument is the place index to mark: 2 marks the row of place 3, at y 48. The last
    // argument matches the mode whose flags are set above.
    table.Draw(&m_Dst, 0, 0, RANKING_SCORE, 2, 0);
    const cImage image = qbtest::ReadImage(&m_Dst);
    // The title and the kind label share the first row at one 16-pixel cell per character, so
    // "ランキング" takes five of the fourteen cells.
    EXPECT_EQ(TextAt(image, 0, 0, 14), "ランキング    SCORE");
    // Place 1 at row 16; the values end at one column: 12550 has the width D of place 1.
    EXPECT_EQ(TextAt(image, 16, 16, 1), "1");
    EXPECT_EQ(TextAt(image, 64, 16, 3), "abc");
    EXPECT_EQ(TextAt(image, 144, 16, 6), "12550 ");
    EXPECT_EQ(TextAt(image, 0, 32, 16), std::string(16, ' ')) << "a free place keeps its row empty";
    EXPECT_EQ(TextAt(image, 16, 48, 1), "3");
    EXPECT_EQ(TextAt(image, 64, 48, 2), "x ");
    // 7 sits in the fifth of the six cells, the same last digit column as 12550, so values are
    // right-aligned.
    EXPECT_EQ(TextAt(image, 144, 48, 6), "    7 ");
    EXPECT_EQ(TextAt(image, 144, 64, 6), "-12550") << "the sign stands before the digits' columns";
    EXPECT_TRUE(MarkerAt(image, 0, 48));
    EXPECT_FALSE(MarkerAt(image, 0, 16));
    // The hint row is y + 16 + 16 × 20, the row after all twenty places.
    EXPECT_EQ(TextAt(image, 120, 16 + 16 * 20, 2), "  ") << "no hint while the mode ranks one kind";
}

TEST_F(RankingPanel, ClearTimesAreClockTextsAndTheKindHintIsCentredWhenKindsCanChange)
{
    // Mode 1 flags kinds 0 and 2, more than one kind, and that is what brings the hint up.
    g_SystemData.m_ModeResults.At(1).m_bEnabled = 1;
    g_SystemData.m_ModeResults.At(1).m_ValueFlags.assign(5, 0);
    g_SystemData.m_ModeResults.At(1).m_ValueFlags[0] = 1;
    g_SystemData.m_ModeResults.At(1).m_ValueFlags[2] = 1;
    // With the English flag set, the title is drawn in English.
    g_SystemIni.English = 1;
    cRankingTable table = TableWith(0);
    table.Draw(&m_Dst, 8, 4, RANKING_CLEAR_TIME, -1, 1);
    const cImage image = qbtest::ReadImage(&m_Dst);
    EXPECT_EQ(TextAt(image, 8, 4, 16), "Ranking     TIME");
    // Under RANKING_CLEAR_TIME each value is drawn as FormatTime's clock text instead of plain
    // digits.
    EXPECT_EQ(TextAt(image, 8 + 144, 4 + 16, 8), "02:05.50");
    EXPECT_EQ(TextAt(image, 8 + 144, 4 + 48, 8), "00:00.07");
    EXPECT_EQ(TextAt(image, 8 + 144, 4 + 64, 11), "-02:-05.-50");
    // Text 24 ("<>", 2 bytes) centred on x + 136, under the 20 places.
    EXPECT_EQ(TextAt(image, 8 + 136 - 16, 4 + 16 + 16 * 20, 2), "<>");
    // -1 as the marked place gives no marker on any row, title row included.
    for (int row = 0; row < 21; ++row) EXPECT_FALSE(MarkerAt(image, 8, 4 + 16 * row)) << row;
}

TEST_F(RankingPanel, TheResultWindowShowsTheChosenValuesAndMarksThoseThatRanked)
{
    const int values[5] = {1234, 99, 12550, 5, 6};
    // -1 marks a kind that did not rank. Any other place means it ranked, and its row, if shown,
    // gets a marker.
    const int places[5] = {-1, 0, 3, -1, 0};
    const bool shown[5] = {true, false, true, false, true};
    // Only shown kinds get rows, stacked 16 pixels apart from y. SCORE, TIME and SP take rows 30,
    // 46 and 62, while the hidden LEFT and HP take none, even though LEFT ranked.
    DrawResultPanel(&m_Dst, 20, 30, places, values, shown);
    const cImage image = qbtest::ReadImage(&m_Dst);
    // Labels 5 bytes wide at most (W), numbers 8 wide with the clear time (N): the window is
    // (8 + 5 + 3) x 16 = 256 wide and three rows high; values start at x + 16 W + 32.
    EXPECT_EQ(image.At(20 + 255, 30 + 47), m_Window0);
    // Two pixels past the right edge, and below the bottom, the target still holds the background,
    // so the window is no larger than computed.
    EXPECT_EQ(image.At(20 + 256 + 2, 30), m_Background);
    EXPECT_EQ(image.At(20, 30 + 48 + 2), m_Background);
    EXPECT_EQ(TextAt(image, 36, 30, 5), "SCORE");
    // 112 is 16 × 5 + 32, the value column from the comment above.
    EXPECT_EQ(TextAt(image, 20 + 112, 30, 5), "1234 ");
    EXPECT_EQ(TextAt(image, 36, 46, 5), "TIME ");
    EXPECT_EQ(TextAt(image, 20 + 112, 46, 8), "02:05.50");
    EXPECT_EQ(TextAt(image, 36, 62, 5), "SP   ");
    EXPECT_EQ(TextAt(image, 20 + 112, 62, 2), "6 ");
    EXPECT_FALSE(MarkerAt(image, 20, 30)) << "the score did not rank";
    EXPECT_TRUE(MarkerAt(image, 20, 46));
    // SP ranked at place 0 and is shown, so its row is marked.
    EXPECT_TRUE(MarkerAt(image, 20, 62));
}

TEST_F(RankingPanel, TheResultWindowMeasuresLabelsAndClockTextsInCellsSoItFitsBesideTheClear)
{
    // The game's own labels take one cell a double-byte character: the widest, "クリア時間", is
    // 5 cells (W), not its 10 bytes, so the window beside the clear (x 336) ends inside the
    // 640-pixel screen. A clear time of 100 minutes takes 9 cells (N).
    const char* const labels[] = {"スコア", "残り時間", "クリア時間", "残りHP", "残りSP"};
    for (int kind = 0; kind < 5; ++kind) g_SystemData.m_Texts[static_cast<std::size_t>(5 + kind)] = labels[kind];
    // Five-cell labels and an eight-cell clock give (8 + 5 + 3) × 16 = 256 pixels. A nine-cell
    // clock gives 272, which still ends inside the screen from x 336.
    struct Case { int clearTime; const char* clock; int width; } cases[] = {
        {12550, "02:05.50", (8 + 5 + 3) * 16},
        {600000, "100:00.00", (9 + 5 + 3) * 16},
    };
    for (const Case& c : cases) {
        // Clear repaints the target between cases, so the second case's edge checks cannot see the
        // first window.
        Clear();
        const int values[5] = {1234, 99, c.clearTime, 5, 6};
        const int places[5] = {-1, -1, -1, -1, -1};
        const bool shown[5] = {true, true, true, true, true};
        DrawResultPanel(&m_Dst, 20, 30, places, values, shown);
        const cImage image = qbtest::ReadImage(&m_Dst);
        // Five rows are shown, so the window is 80 pixels high and its last row is y + 79.
        EXPECT_EQ(image.At(20 + c.width - 1, 30 + 79), m_Window0) << c.clock;
        EXPECT_EQ(image.At(20 + c.width + 2, 30), m_Background) << c.clock;
        EXPECT_EQ(TextAt(image, 36, 62, 5), "クリア時間");
        const int valueX = 20 + 16 * 5 + 32;
        // The expected clock is padded with spaces to nine cells, so the eight-cell case also
        // checks that the cell after it stays empty.
        EXPECT_EQ(TextAt(image, valueX, 62, 9), std::string(c.clock) + std::string(9 - std::strlen(c.clock), ' '));
        EXPECT_EQ(TextAt(image, valueX, 30, 5), "1234 ");
    }
}

TEST_F(RankingPanel, AResultWindowWithNothingShownDrawsNothing)
{
    const int values[5] = {1, 2, 3, 4, 5};
    const int places[5] = {0, 0, 0, 0, 0};
    const bool shown[5] = {};
    const cImage before = qbtest::ReadImage(&m_Dst);
    DrawResultPanel(&m_Dst, 20, 30, places, values, shown);
    // With every kind hidden, nothing is drawn at all, not even the window, although every kind
    // ranked at place 0.
    EXPECT_TRUE(qbtest::ReadImage(&m_Dst) == before);
}

namespace {

using SaveSlotPanel = RankingPanel;

TEST_F(SaveSlotPanel, TheSlotListNumbersItsRowsDatesUsedSlotsAndSeparatesRows)
{
    // Three slots; slot 0 stays unused.
    cSafeVector<cSaveSlotInfo> slots(3);
    auto savedAt = [](cSaveSlotInfo& slot, WORD year, WORD month, WORD day, WORD hour, WORD minute) {
        slot.m_bUsed = 1;
        slot.m_SaveTime.wYear = year;
        slot.m_SaveTime.wMonth = month;
        slot.m_SaveTime.wDay = day;
        slot.m_SaveTime.wHour = hour;
        slot.m_SaveTime.wMinute = minute;
    };
    savedAt(slots[1], 2026, 3, 9, 7, 5);
    savedAt(slots[2], 1999, 12, 31, 23, 59);
    // Rows from slot 2 (index 1): two slots, then a row past the end of the list.
    DrawSaveSlotList(&m_Dst, 0, 0, slots, 1, 3);
    const cImage image = qbtest::ReadImage(&m_Dst);
    // Row numbers are the slot index plus one, at x + 16. Dates start at x + 64 as year/month/day
    // hour:minute, each field but the year zero-padded to two digits.
    EXPECT_EQ(TextAt(image, 16, 0, 1), "2");
    EXPECT_EQ(TextAt(image, 64, 0, 16), "2026/03/09 07:05");
    EXPECT_EQ(TextAt(image, 16, 16, 1), "3");
    EXPECT_EQ(TextAt(image, 64, 16, 16), "1999/12/31 23:59");
    EXPECT_EQ(TextAt(image, 16, 32, 1), " ") << "a row past the list stays empty";

    Clear();
    // Drawing from index 0 with two rows, so the first row is the unused slot.
    DrawSaveSlotList(&m_Dst, 0, 0, slots, 0, 2);
    const cImage empty = qbtest::ReadImage(&m_Dst);
    EXPECT_EQ(TextAt(empty, 16, 0, 1), "1");
    EXPECT_EQ(TextAt(empty, 64, 0, 16), std::string(16, ' ')) << "an empty slot shows no date";
    // Index 240 is probed after `empty` was read, so overwriting pixel (0, 0) does not touch the
    // image checked below.
    DDFillRectPal(&m_Dst, 0, 0, 1, 1, 240);
    const std::uint32_t separator = qbtest::ReadImage(&m_Dst).At(0, 0);
    // Row 0 covers y 0 to 15, so the separator is its last line. The second row, the last one
    // drawn, ends at y 31 with none.
    EXPECT_EQ(empty.At(300, 15), separator) << "a line ends the first row";
    EXPECT_NE(empty.At(300, 31), separator) << "no line after the last row";
}

}  // namespace
