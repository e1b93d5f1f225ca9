// What the demo shows a player, in frames the executable dumps: the game's name on the title, the
// moving platform's own picture in the pit, and the options' window colour turning the windows'
// face at 8 bits, the one mode where that colour applies.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app/picture_in_frame.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"
#include "tools/demo-game/demo_bitmaps.h"
#include "tools/demo-game/demo_canvas.h"

namespace {

using FRAME = std::vector<std::uint32_t>;

std::uint32_t PixelOf(const FRAME& frame, int x, int y) { return frame[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFFu; }

class DemoFeatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Game = m_Work.Path() / "game";
        ASSERT_TRUE(qbtest::WriteDemoGame(m_Game));
    }
    // Runs the script (the clock virtual) with the arguments; false when the run fails.
    bool Run(const std::string& script, std::vector<std::string> arguments = {})
    {
        m_Work.WriteFile("run.txt", "clock virtual\n" + script);
        qbtest::cGameProcess game(m_Runtime, m_Game, {"QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / "run.txt").string()},
                                  std::move(arguments));
        return game.Ends(0, "the scripted close");
    }
    FRAME Dump(const std::string& file) const
    {
        const FRAME frame = qbtest::ReadStoredPng((m_Game / file).string(), 640, 480);
        EXPECT_EQ(frame.size(), 640u * 480u) << file;
        return frame;
    }

    qbtest::cTempFolder m_Runtime;
    qbtest::cTempFolder m_Work;
    std::filesystem::path m_Game;
};

// The name's thirteen letters in red along the middle of the title's panel: thirteen runs of
// the letters' colour at least, where six coloured bars made six.
TEST_F(DemoFeatures, TheTitleShowsTheGamesName)
{
    ASSERT_TRUE(Run("dump 40 title.png\nclose 41\n"));
    const FRAME title = Dump("title.png");
    ASSERT_FALSE(title.empty());
    const std::uint32_t letters = DemoPaletteColor(Cube(5, 1, 0));
    int mostRuns = 0;
    for (int y = 96; y < 156; ++y) {
        int runs = 0;
        for (int x = 120; x < 520; ++x)
            if (PixelOf(title, x, y) == letters && PixelOf(title, x - 1, y) != letters) ++runs;
        mostRuns = std::max(mostRuns, runs);
    }
    EXPECT_GE(mostRuns, 13);
}

// The platform stage's lift starts at the pit's left end (columns 4 to 7, screen x 128 to 255
// with the stage's margin scrolled away), level with the ground: its own picture, row 2 of the
// third chara sheet, shows there, and no figure of the first sheet (the hero's, which a cell
// past its sheet's edge falls back to).
TEST_F(DemoFeatures, TheLiftShowsItsOwnPictureInThePitAndNotTheHeros)
{
    ASSERT_TRUE(Run("dump 100 lift.png\nclose 101\n", {"data\\stg4\\Platforms.stg4"}));
    const FRAME frame = Dump("lift.png");
    const plat::cBmpImage sheet = qbtest::GamePicture(m_Game, "bmp\\Character3.bmp");
    const plat::cBmpImage heroSheet = qbtest::GamePicture(m_Game, "bmp\\Character1.bmp");
    ASSERT_FALSE(sheet.indices.empty() || heroSheet.indices.empty());
    constexpr int kWholeCellColumn = 8;   // the animation set's offset for whole-cell charas
    bool lift = false, hero = false;
    for (bool mirrored : {false, true}) {
        lift = lift || qbtest::CellShownWithin(frame, sheet, {kWholeCellColumn * 32, 2 * 32, 32, 32, mirrored}, 120, 400, 264, 424);
        hero = hero || qbtest::CellShownWithin(frame, heroSheet, {0, 0, 32, 32, mirrored}, 120, 380, 264, 440);
    }
    EXPECT_TRUE(lift) << "the lift's planks in the pit";
    EXPECT_FALSE(hero) << "a hero standing in the pit";
}

// At 8 bits under DirectDraw the window colour turns the palette's entries 16 to 207 by 16 a
// step, and the windows' face is one of them: colour 2, chosen in the options and kept, shows
// the face in the colour of entry face + 32 on the options screen and, after it, on the title's
// menu.
TEST_F(DemoFeatures, TheWindowColourTurnsTheWindowsFaceAt8Bits)
{
    const std::string ini = m_Work.ReadFile("game/System.ini");
    std::string eightBits = ini;
    for (auto [from, to] : {std::pair<std::string, std::string>{"Direct3D=1", "Direct3D=0"}, {"Bpp=0", "Bpp=8"},
                            {"WindowMode=1", "WindowMode=0"}}) {
        const std::size_t at = eightBits.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        eightBits.replace(at, from.size(), to);
    }
    m_Work.WriteFile("game/System.ini", eightBits);
    // The title's fifth item down is the options; Z edits the colour, up twice, Z keeps, X
    // leaves (saving).
    std::string script = "dump 40 title0.png\n";
    for (int i = 0; i < 5; ++i) script += "keys " + std::to_string(41 + 3 * i) + " DOWN\nkeys " + std::to_string(42 + 3 * i) + "\n";
    script += "keys 60 Z\nkeys 61\ndump 100 options0.png\nkeys 110 Z\nkeys 111\nkeys 115 UP\nkeys 116\nkeys 120 UP\nkeys 121\n"
              "keys 135 Z\nkeys 136\ndump 150 options2.png\nkeys 160 X\nkeys 161\ndump 280 title2.png\nclose 281\n";
    ASSERT_TRUE(Run(script));
    const std::uint32_t face0 = DemoPaletteColor(kDemoWindowFace), face2 = DemoPaletteColor(kDemoWindowFace + 32);
    ASSERT_NE(face0, face2);
    struct Case {
        const char* dump;
        int x, y;
        std::uint32_t face;
    } cases[] = {
        {"title0.png", 410, 250, face0},  // the menu window's right end, past its longest item
        {"options0.png", 600, 300, face0},
        {"options2.png", 600, 300, face2},
        {"title2.png", 410, 250, face2},
    };
    for (const Case& c : cases) {
        const FRAME frame = Dump(c.dump);
        ASSERT_FALSE(frame.empty());
        EXPECT_EQ(PixelOf(frame, c.x, c.y), c.face) << c.dump;
    }
}

}  // namespace
