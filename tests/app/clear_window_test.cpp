// A clear of the demo in a real X window (under xvfb-run): before the clear's frames reach 200
// the stage shows alone; from then on the result window stands at (336, 240) with the ranking
// marker, from the icon sheet, on each of its five rows, since the first clear takes the
// first place of every table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/video/bmp_reader.h"
#include "tests/app/challenge_clear_script.h"
#include "tests/app/clear_marker.h"
#include "tests/app/game_process.h"
#include "tests/app/trace_lines.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"

namespace {

using CLEARFRAME = std::vector<std::uint32_t>;

// Ten frames into the cleared state: the trace line checked at kBefore - 1 must already read state
// 4, yet the result window must not stand yet.
constexpr int kBefore = qbtest::kChallengeClearFrame + 10;
// Five frames after the results appear; the script closes at kResults + 1 so that the dump at
// kResults is written.
constexpr int kResults = qbtest::kChallengeResultsFrame + 5;
using qbtest::ClearMarkerPixelsAt;
using qbtest::kClearPanelX;
using qbtest::kClearPanelY;
// The height of one result row in pixels. Row r of the marker stands at y = 240 + 16 * r, so row 2
// is at y = 272.
constexpr int kRow = qbtest::kClearPanelRow;

}  // namespace

TEST(ClearWindow, TheResultWindowShowsAMarkerOnEveryRowTheClearRanks)
{
    // The run needs a real X window, so without one the test is skipped rather than failed.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    qbtest::cTempFolder runtime, work;
    const std::filesystem::path game = work.Path() / "demo";
    ASSERT_TRUE(qbtest::WriteDemoGame(game));
    work.WriteFile("run.txt", "clock virtual\ntrace trace.txt\n" + qbtest::ChallengeClearKeys() + "dump " +
                                  std::to_string(kBefore) + " before.png\ndump " + std::to_string(kResults) +
                                  " results.png\nclose " + std::to_string(kResults + 1) + "\n");
    // The child gets only this environment, so DISPLAY, XAUTHORITY and LSAN_OPTIONS are copied in
    // from the test's own when they are set.
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                                            "QUILLBRAMWOOD_SCRIPT=" + (work.Path() / "run.txt").string()};
    for (const char* keep : {"DISPLAY", "XAUTHORITY", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
    {
        // The process object lives in its own scope, so it is gone before the trace and the dumps
        // are read.
        qbtest::cGameProcess process(runtime, game, environment);
        ASSERT_TRUE(process.Ends(0, "the challenge clear in the X window to its close at frame " +
                                        std::to_string(kResults + 1)));
    }
    const std::vector<qbtest::TRACELINE> trace = qbtest::ParseTrace(work.ReadFile("demo/trace.txt"));
    ASSERT_GE(trace.size(), static_cast<std::size_t>(kResults));
    // Both dumps fall in the cleared state, so a marker missing from before.png cannot come from a
    // run that never cleared.
    ASSERT_EQ(trace[kBefore - 1].at("state"), "4") << "cleared";
    ASSERT_EQ(trace[kResults - 1].at("state"), "4");
    const CLEARFRAME before = qbtest::ReadStoredPng((game / "before.png").string(), 640, 480);
    const CLEARFRAME results = qbtest::ReadStoredPng((game / "results.png").string(), 640, 480);
    ASSERT_EQ(before.size(), 640u * 480u);
    ASSERT_EQ(results.size(), 640u * 480u);

    // The picture path is game-relative with a backslash, so the working folder moves into the
    // game and back. The result is kept so the folder is restored before the ASSERT can return.
    const std::filesystem::path folder = std::filesystem::current_path();
    std::filesystem::current_path(game);
    plat::cBmpImage icons;
    const bool read = plat::ReadBmpFile("bmp\\Accessory.bmp", icons);
    std::filesystem::current_path(folder);
    ASSERT_TRUE(read);

    // One row per ranking kind. Every opaque marker pixel must match in results.png, and fewer
    // than all of them in before.png.
    for (int row = 0; row < 5; ++row) {
        int opaque = 0;
        const int shown = ClearMarkerPixelsAt(results, icons, kClearPanelX, kClearPanelY + kRow * row, opaque);
        ASSERT_GT(opaque, 0) << "the marker has pixels to show";
        EXPECT_EQ(shown, opaque) << "the marker on row " << row;
        EXPECT_LT(ClearMarkerPixelsAt(before, icons, kClearPanelX, kClearPanelY + kRow * row, opaque), opaque)
            << "no marker on row " << row << " before the results";
    }
    int opaque = 0;
    // Row 5, at y = 320, must not show the whole marker.
    EXPECT_LT(ClearMarkerPixelsAt(results, icons, kClearPanelX, kClearPanelY + kRow * 5, opaque), opaque) << "no sixth row";
}
