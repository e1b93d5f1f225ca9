// Full screen (WindowMode=0) on an X screen of another shape than the game's, read back
// through Xlib: with a window manager (openbox) and without one, the whole picture shows,
// scaled to fit, with black bars at the sides.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/video/png_writer.h"
#include "tests/app/game_process.h"
#include "tests/app_window/window_manager.h"
#include "tests/graphics_window/x_window_pixels.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace {

using qbtest::kChildBound;
constexpr int kSteadyFrame = 150;

std::vector<std::string> FullScreenEnvironment()
{
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software"};
    for (const char* keep : {"DISPLAY", "XAUTHORITY", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
    return environment;
}

// Whether the screen shows the picture scaled to its height and centred, black at both sides:
// checked where the picture is the same colour all round (so that rounding of the scale cannot
// matter) and away from the frame-rate corner.
bool ShowsWholePicture(const std::vector<std::uint32_t>& screen, int width, int height,
                       const std::vector<std::uint32_t>& picture, std::string& why)
{
    const double scale = std::min(width / 640.0, height / 480.0);
    const int left = static_cast<int>((width - 640 * scale) / 2), top = static_cast<int>((height - 480 * scale) / 2);
    auto at = [&](int x, int y) { return screen[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; };
    auto source = [&](int x, int y) { return picture[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool bar = x < left || x >= width - left || y < top || y >= height - top;
            if (bar && at(x, y) != 0) {
                why = "the bar is not black at (" + std::to_string(x) + "," + std::to_string(y) + ")";
                return false;
            }
        }
    int checked = 0;
    for (int y = 4; y < 476; y += 8)
        for (int x = 4; x < 636; x += 8) {
            if (x >= 470 && y >= 440) continue;
            bool uniform = true;
            for (int dy = -2; dy <= 2 && uniform; ++dy)
                for (int dx = -2; dx <= 2 && uniform; ++dx) uniform = source(x + dx, y + dy) == source(x, y);
            if (!uniform) continue;
            const int sx = left + static_cast<int>((x + 0.5) * scale), sy = top + static_cast<int>((y + 0.5) * scale);
            if (at(sx, sy) != source(x, y)) {
                why = "the picture's (" + std::to_string(x) + "," + std::to_string(y) + ") is not at (" +
                      std::to_string(sx) + "," + std::to_string(sy) + ")";
                return false;
            }
            ++checked;
        }
    if (checked < 1000) {
        why = "too few places checked";
        return false;
    }
    return true;
}

TEST(FullScreenWindow, TheWholePictureShowsScaledWithBlackBarsWithAndWithoutAWindowManager)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    qbtest::cTempFolder runtime, work;
    const std::filesystem::path folder = work.Path() / "demo";
    ASSERT_TRUE(qbtest::WriteDemoGame(folder));
    work.WriteFile("dump.txt", "clock virtual\ndump " + std::to_string(kSteadyFrame) + " title.png\nclose " +
                                   std::to_string(kSteadyFrame + 1) + "\n");
    {
        qbtest::cGameProcess game(runtime, folder, {"QUILLBRAMWOOD_SCRIPT=" + (work.Path() / "dump.txt").string()});
        ASSERT_TRUE(game.Ends(0, "the headless run to save the title"));
    }
    const std::vector<std::uint32_t> title = qbtest::ReadStoredPng((folder / "title.png").string(), 640, 480);
    ASSERT_EQ(title.size(), 640u * 480u);
    // Full screen from now on.
    std::string ini = work.ReadFile("demo/System.ini");
    const std::size_t mode = ini.find("WindowMode=1");
    ASSERT_NE(mode, std::string::npos);
    ini.replace(mode, 12, "WindowMode=0");
    work.WriteFile("demo/System.ini", ini);

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(qbtest::IgnoreXError);
    const int width = DisplayWidth(display, DefaultScreen(display)), height = DisplayHeight(display, DefaultScreen(display));
    ASSERT_NE(width * 3, height * 4) << "the test needs a screen of another shape than 4:3";
    for (const bool withManager : {false, true}) {
        SCOPED_TRACE(withManager ? "openbox" : "no window manager");
        std::unique_ptr<qbtest::cOpenbox> manager;
        if (withManager) {
            manager = std::make_unique<qbtest::cOpenbox>();
            ASSERT_TRUE(qbtest::WaitUntil([&] { return qbtest::WindowManagerRuns(display); }, kChildBound)) << "openbox did not start";
        }
        qbtest::cGameProcess game(runtime, folder, FullScreenEnvironment());
        std::vector<std::uint32_t> screen;
        std::string why;
        const bool shown = qbtest::WaitUntil(
            [&] {
                XSync(display, False);
                screen = qbtest::ReadXWindow(display, DefaultRootWindow(display), width, height);
                return ShowsWholePicture(screen, width, height, title, why);
            },
            kChildBound);
        std::vector<std::uint32_t> argb(screen.size());
        for (std::size_t i = 0; i < screen.size(); ++i) argb[i] = 0xFF000000u | screen[i];
        plat::WritePngFile(withManager ? "full-screen-openbox.png" : "full-screen-no-manager.png", width, height,
                           argb.data());
        EXPECT_TRUE(shown) << why;
        kill(game.Pid(), SIGTERM);
        EXPECT_TRUE(game.Ends(0, "the end of the run after SIGTERM"));
    }
    XCloseDisplay(display);
}

}  // namespace
