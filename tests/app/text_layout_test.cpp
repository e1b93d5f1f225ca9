// Text and windows stay inside their boxes where the game's own layout put them outside, in
// frames the executable dumps on the demo: the story's run to its clear (the story menu, the
// clear's hint, the ranking display, the result window) and the challenge list with its
// ranking. Each case names what a player saw before its mend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app/whole_game_script.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"
#include "tools/demo-game/demo_bitmaps.h"

namespace text_layout_test {

using FRAME = std::vector<std::uint32_t>;

// Text of the menus' font (colour 241) and the windows' frame (colour 240).
const std::uint32_t kInk = DemoPaletteColor(241);
const std::uint32_t kFrame = DemoPaletteColor(240);

// The story's frames: the story menu, the clear's F3 hint, the ranking display after the name,
// the result window under the CLEAR caption. The FPS window stands from x 494 at the bottom.
constexpr int kStoryMenu = 200, kClearHint = 1180, kRankingShown = 1210, kResults = 1240;
constexpr int kStoryClose = 1245;
// The challenge list from the title (the third item), its ranking shown with C.
const char* const kChallengeScript =
    "keys 40 DOWN\nkeys 41\nkeys 43 DOWN\nkeys 44\nkeys 50 Z\nkeys 51\nkeys 120 C\nkeys 121\n"
    "dump 140 challenge.png\nclose 141\n";

std::uint32_t PixelOf(const FRAME& frame, int x, int y) { return frame[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFFu; }

int Count(const FRAME& frame, int x0, int y0, int x1, int y1, std::uint32_t colour)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += PixelOf(frame, x, y) == colour ? 1 : 0;
    return count;
}

// The columns [first, last] that hold ink in the rows [y0, y1) of [x0, x1); {-1, -1} for none.
std::pair<int, int> InkColumns(const FRAME& frame, int x0, int y0, int x1, int y1)
{
    std::pair<int, int> span{-1, -1};
    for (int x = x0; x < x1; ++x)
        if (Count(frame, x, y0, x + 1, y1, kInk) > 0) {
            if (span.first < 0) span.first = x;
            span.second = x;
        }
    return span;
}

class TextLayout : public ::testing::Test {
protected:
    // Both runs once for every case.
    static void SetUpTestSuite()
    {
        s_Work = std::make_unique<qbtest::cTempFolder>();
        s_Runtime = std::make_unique<qbtest::cTempFolder>();
        const std::vector<std::pair<int, std::string>> dumps = {
            {kStoryMenu, "story-menu.png"}, {kClearHint, "clear-hint.png"}, {kRankingShown, "ranking.png"}, {kResults, "results.png"}};
        Run("story", qbtest::WholeGameScript(dumps, kStoryClose));
        Run("challenge", std::string("clock virtual\n") + kChallengeScript);
    }
    static void TearDownTestSuite()
    {
        s_Runtime.reset();
        s_Work.reset();
    }
    static void Run(const std::string& name, const std::string& script)
    {
        const std::filesystem::path game = s_Work->Path() / name;
        if (!qbtest::WriteDemoGame(game)) return;
        s_Work->WriteFile(name + ".txt", script);
        qbtest::cGameProcess process(*s_Runtime, game, {"QUILLBRAMWOOD_SCRIPT=" + (s_Work->Path() / (name + ".txt")).string()});
        EXPECT_TRUE(process.Ends(0, "the " + name + " run's close"));
    }
    static FRAME Dump(const std::string& run, const std::string& file)
    {
        return qbtest::ReadStoredPng((s_Work->Path() / run / file).string(), 640, 480);
    }

    static std::unique_ptr<qbtest::cTempFolder> s_Work, s_Runtime;
};

std::unique_ptr<qbtest::cTempFolder> TextLayout::s_Work, TextLayout::s_Runtime;

struct LAYOUTCASE {
    const char* before;   // what a player saw
    const char* run;
    const char* dump;
    std::function<::testing::AssertionResult(const FRAME&)> check;
};

::testing::AssertionResult Centred(std::pair<int, int> ink, int centre, int slack)
{
    if (ink.first < 0) return ::testing::AssertionFailure() << "no text";
    const int middle = (ink.first + ink.second) / 2;
    if (std::abs(middle - centre) > slack)
        return ::testing::AssertionFailure() << "text from " << ink.first << " to " << ink.second << ", centred on " << middle;
    return ::testing::AssertionSuccess();
}

const LAYOUTCASE kCases[] = {
    // The challenge list's ranking window stands at (292, 108), 270 wide; its kind hint, 13
    // characters of 16 pixels, is centred on x + 136 under the 20 places (y + 336), above the
    // list's last value. The list's last name ends at x 245.
    {"the ranking's kind hint began 64 pixels left of its window, over the list", "challenge", "challenge.png",
     [](const FRAME& f) {
         const std::pair<int, int> outside = InkColumns(f, 246, 444, 293, 455);
         if (outside.first >= 0) return ::testing::AssertionFailure() << "the hint starts at " << outside.first;
         return Centred(InkColumns(f, 293, 444, 562, 455), 292 + 136, 8);
     }},
    // The same hint in the stage's ranking display (its window at 184, 64).
    {"the ranking display's kind hint began left of its window", "story", "ranking.png",
     [](const FRAME& f) {
         const std::pair<int, int> ink = InkColumns(f, 100, 400, 640, 416);
         if (ink.first < 185) return ::testing::AssertionFailure() << "the hint starts at " << ink.first;
         return Centred(ink, 184 + 136, 8);
     }},
    // "F3キーでランキングへ登録", 13 characters, centred on the screen at y 456.
    {"the clear's F3 hint stood left of the screen's middle", "story", "clear-hint.png",
     [](const FRAME& f) { return Centred(InkColumns(f, 0, 456, 490, 472), 320, 8); }},
    // The CLEAR caption covers (256, 192) to (383, 223); the result window's frame ran along its
    // last row.
    {"the result window's frame crossed the CLEAR caption", "story", "results.png",
     [](const FRAME& f) {
         const int onCaption = Count(f, 256, 192, 384, 224, kFrame);
         if (onCaption > 0) return ::testing::AssertionFailure() << onCaption << " frame pixels on the caption";
         if (Count(f, 336, 224, 640, 260, kFrame) == 0) return ::testing::AssertionFailure() << "no result window";
         return ::testing::AssertionSuccess();
     }},
    // The story menu's items on a 16-pixel pitch from x 280: "タイトルへ" (row 4, y 240) and
    // "オートセーブ" (row 2, y 208). ト is narrow in the proportional face: drawn at its cell's
    // left it left a wide gap after it. Each character's ink now stands in the middle of its cell.
    {"a gap after ト in \"タイト ルへ\" and \"オート セーブ\"", "story", "story-menu.png",
     [](const FRAME& f) {
         for (int y : {208, 240})
             for (int cell = 0; cell < 5; ++cell) {
                 const int left = 280 + 16 * cell;
                 const std::pair<int, int> ink = InkColumns(f, left, y, left + 16, y + 16);
                 if (ink.first < 0) continue;
                 const int leftGap = ink.first - left, rightGap = left + 15 - ink.second;
                 if (std::abs(leftGap - rightGap) > 4)
                     return ::testing::AssertionFailure() << "row " << y << " cell " << cell << ": " << leftGap
                                                          << " pixels before its ink, " << rightGap << " after";
             }
         return ::testing::AssertionSuccess();
     }},
};

TEST_F(TextLayout, TextStaysInsideItsBoxAndCentredWhereItsLayoutSays)
{
    for (const LAYOUTCASE& c : kCases) {
        const FRAME frame = Dump(c.run, c.dump);
        ASSERT_EQ(frame.size(), 640u * 480u) << c.dump;
        EXPECT_TRUE(c.check(frame)) << c.before;
    }
}

}  // namespace text_layout_test
