// The demo's title, world map and story menu in a real X window (under xvfb-run), in a 32-bit
// window and full screen at 16 bits: the frames show the menus' cursors, the walker and the
// lives box where the menus put them, in the colours of the depth.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app/story_script.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"

namespace {

using qbtest::ShownColour;
using WINDOWFRAME = std::vector<std::uint32_t>;

std::uint32_t WindowPixel(const WINDOWFRAME& frame, int x, int y)
{
    return frame[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFFu;
}

// The game in the X display of the test, run by this script.
std::vector<std::string> WindowEnvironment(const std::filesystem::path& script)
{
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                                            "QUILLBRAMWOOD_SCRIPT=" + script.string()};
    for (const char* keep : {"DISPLAY", "XAUTHORITY", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
    return environment;
}

TEST(FrontEndWindow, TheTitleMapAndStoryMenuShowTheirPicturesAt32And16Bits)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    struct Case { const char* name; const char* screen; int bpp; } cases[] = {
        {"window32", "WindowMode=1\nBpp=32\n", 32},
        {"full16", "WindowMode=0\nBpp=16\n", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::cTempFolder runtime, work;
        const std::filesystem::path game = work.Path() / "demo";
        ASSERT_TRUE(qbtest::WriteDemoGame(game));
        work.WriteFile("demo/System.ini", std::string("Direct3D=1\n") + c.screen + "ShowFps=0\nExit\n");
        // The title on its first item, the map after the new story, the story menu after cancel.
        work.WriteFile("run.txt", qbtest::StoryScript({{40, "title.png"}, {120, "map.png"}, {230, "menu.png"}}, 240));
        {
            qbtest::cGameProcess process(runtime, game, WindowEnvironment(work.Path() / "run.txt"));
            ASSERT_TRUE(process.Ends(0, "the title, the map and the story menu in the X window"));
        }
        const WINDOWFRAME title = qbtest::ReadStoredPng((game / "title.png").string(), 640, 480);
        const WINDOWFRAME map = qbtest::ReadStoredPng((game / "map.png").string(), 640, 480);
        const WINDOWFRAME menu = qbtest::ReadStoredPng((game / "menu.png").string(), 640, 480);
        ASSERT_EQ(title.size(), 640u * 480u);
        ASSERT_EQ(map.size(), 640u * 480u);
        ASSERT_EQ(menu.size(), 640u * 480u);
        const std::uint32_t yellow = ShownColour(qbtest::kCursorColour, c.bpp);
        EXPECT_EQ(WindowPixel(title, 192 + 8, 240 + 16), yellow) << "the title's cursor on its first item";
        EXPECT_EQ(WindowPixel(map, 288 + 16, 224 + 13), ShownColour(qbtest::kWalkerColour, c.bpp)) << "the walker";
        EXPECT_EQ(WindowPixel(map, 589 + 8, 19 + 8), ShownColour(qbtest::kLifeColour, c.bpp)) << "the life icon";
        EXPECT_EQ(WindowPixel(menu, 264 + 4, 192 + 8), yellow) << "the story menu's cursor on its first item";
    }
}

// A game whose System data asks for the picture menu (as a new one does) without
// bmp\GameMode.bmp, which may be missing: the title writes its items in its menu's window.
TEST(FrontEndWindow, ATitleMenuWithoutItsPictureShowsItsTexts)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    qbtest::cTempFolder runtime, work;
    const std::filesystem::path game = work.Path() / "demo";
    ASSERT_TRUE(qbtest::WriteDemoGame(game));
    // The menu-picture switch is the ninth 4-byte value after the version and the value count.
    std::string system = work.ReadFile("demo/data/System.dat");
    ASSERT_GT(system.size(), 44u);
    system.replace(8 + 8 * 4, 4, std::string("\x01\0\0\0", 4));
    work.WriteFile("demo/data/System.dat", system);
    std::filesystem::remove(game / "bmp" / "GameMode.bmp");
    work.WriteFile("demo/System.ini", "Direct3D=1\nWindowMode=1\nBpp=32\nShowFps=0\nExit\n");
    work.WriteFile("run.txt", "clock virtual\ndump 40 title.png\nclose 45\n");
    {
        qbtest::cGameProcess process(runtime, game, WindowEnvironment(work.Path() / "run.txt"));
        ASSERT_TRUE(process.Ends(0, "the title in the X window"));
    }
    const WINDOWFRAME title = qbtest::ReadStoredPng((game / "title.png").string(), 640, 480);
    ASSERT_EQ(title.size(), 640u * 480u);
    // The window of seven rows of 32 pixels, as wide as the longest text (six characters of 32
    // pixels) with the cursor's column, framed in palette colour 240.
    const std::uint32_t frame = ShownColour(240, 32);
    for (const auto& [x, y] : {std::pair{192, 240}, {192 + 225, 240}, {192, 240 + 225}, {192 + 225, 240 + 225}})
        EXPECT_EQ(WindowPixel(title, x, y), frame) << x << "," << y;
    // Each row holds its text in the fonts' ink, and the cursor stands on the first.
    const std::uint32_t ink = ShownColour(qbtest::kTextColour, 32);
    for (int row = 0; row < 7; ++row) {
        int inked = 0;
        for (int y = 240 + 32 * row; y < 240 + 32 * row + 32; ++y)
            for (int x = 192 + 32; x < 192 + 225; ++x) inked += WindowPixel(title, x, y) == ink ? 1 : 0;
        EXPECT_GT(inked, 40) << "row " << row;
    }
    EXPECT_EQ(WindowPixel(title, 192 + 8, 240 + 16), ShownColour(qbtest::kCursorColour, 32));
}

}  // namespace
