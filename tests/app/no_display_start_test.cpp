// The game started by hand where it has no display to show on (a terminal outside the desktop,
// a service): it says so on standard error and ends with 1 at once, before it takes the
// single-instance lock, so that it neither runs unseen nor blocks the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/support/demo_game.h"
#include "tests/support/temp_folder.h"

namespace {

// Far more than the start needs before it opens a window; a game that went on would run until
// the test's end (it never ends by itself).
constexpr std::chrono::milliseconds kEndBound{10000 * qbtest::kSlowness};

struct cNoDisplayCase {
    const char* name;
    std::vector<std::string> environment;  // before the process helper's own: these win
    const char* named;                     // what the line says of the display
};

TEST(NoDisplayStart, WithoutADisplayOrAChosenDriverTheGameSaysSoAndEndsWithOneHoldingNoLock)
{
    // "SDL_VIDEODRIVER=" in front of the helper's dummy driver: no driver chosen.
    const std::vector<cNoDisplayCase> cases = {
        {"no DISPLAY at all", {"SDL_VIDEODRIVER="}, "DISPLAY is not set"},
        {"a DISPLAY no server answers", {"SDL_VIDEODRIVER=", "DISPLAY=:987"}, "DISPLAY=:987 cannot be opened"},
        {"an empty DISPLAY and WAYLAND_DISPLAY", {"SDL_VIDEODRIVER=", "DISPLAY=", "WAYLAND_DISPLAY="}, "DISPLAY is not set"},
        // No runtime folder, as over ssh or from a service: no Wayland compositor can be
        // reached, and nothing but the game says so.
        {"no XDG_RUNTIME_DIR", {"SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR="}, "DISPLAY is not set"},
        {"a relative XDG_RUNTIME_DIR", {"SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR=run"}, "DISPLAY is not set"},
        // SDL's own start fails here, where it cannot fall back to a driver without a window.
        {"the X driver chosen, a DISPLAY no server answers", {"SDL_VIDEODRIVER=x11", "DISPLAY=:987"},
         "the video driver x11 cannot start, the display DISPLAY=:987 cannot be opened: "},
    };
    for (const cNoDisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::cTempFolder runtime, work;
        const std::filesystem::path folder = work.Path() / "demo";
        ASSERT_TRUE(qbtest::WriteDemoGame(folder));
        qbtest::cGameProcess game(runtime, folder, c.environment);
        ASSERT_TRUE(game.Ends(1, "the refusal of a start without a display", kEndBound));
        const std::string errors = work.ReadFile("demo/stderr.txt");
        EXPECT_EQ(errors.find("quillbramwood: no display to show the game on"), 0u) << "not the first line:\n" << errors;
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
        EXPECT_NE(errors.find("SDL_VIDEODRIVER=dummy"), std::string::npos) << errors;
        // Ended before the lock: neither the lock file nor the report was made.
        EXPECT_TRUE(std::filesystem::is_empty(runtime.Path())) << "the start left something in the runtime folder";
        EXPECT_FALSE(work.Exists("demo/Report_Game.txt"));
    }

    // The dummy driver chosen on purpose still runs the game without a window, as the tests do.
    qbtest::cTempFolder runtime, work;
    const std::filesystem::path folder = work.Path() / "demo";
    ASSERT_TRUE(qbtest::WriteDemoGame(folder));
    work.WriteFile("close.txt", "close 30\n");
    qbtest::cGameProcess game(runtime, folder, {"QUILLBRAMWOOD_SCRIPT=" + (work.Path() / "close.txt").string()});
    EXPECT_TRUE(game.Ends(0, "a scripted headless run of 30 frames"));
    EXPECT_EQ(work.ReadFile("demo/stderr.txt").find("no display"), std::string::npos);
}

}  // namespace
