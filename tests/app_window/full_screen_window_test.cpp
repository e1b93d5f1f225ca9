// Full screen (WindowMode=0) on an X screen of another shape than the game's, read back
// through Xlib: with a window manager (openbox) and without one, the whole picture shows,
// scaled to fit, with black bars at the sides; and so it does for several games started at
// once, each on an X server and under an openbox of its own.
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
#include "tests/app_window/x_desktop.h"
#include "tests/graphics_window/x_window_pixels.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace {

using qbtest::kChildBound;
constexpr int kSteadyFrame = 150;

// The game on the display named (the test's own X server), or on the one the test runs on.
std::vector<std::string> FullScreenEnvironment(const std::string& display = "")
{
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software"};
    if (!display.empty()) environment.push_back("DISPLAY=" + display);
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

// The demo's still title, saved by a headless run in `folder`, which is then switched to full
// screen; empty (with a failure) when that cannot be done.
std::vector<std::uint32_t> TitleThenFullScreen(const qbtest::cTempFolder& work, const std::string& name)
{
    const std::filesystem::path folder = work.Path() / name;
    if (!qbtest::WriteDemoGame(folder)) return {};
    work.WriteFile("dump.txt", "clock virtual\ndump " + std::to_string(kSteadyFrame) + " title.png\nclose " +
                                   std::to_string(kSteadyFrame + 1) + "\n");
    {
        qbtest::cTempFolder runtime;
        qbtest::cGameProcess game(runtime, folder, {"QUILLBRAMWOOD_SCRIPT=" + (work.Path() / "dump.txt").string()});
        if (!game.Ends(0, "the headless run to save the title")) {
            ADD_FAILURE() << "the headless run failed";
            return {};
        }
    }
    std::string ini = work.ReadFile(name + "/System.ini");
    const std::size_t mode = ini.find("WindowMode=1");
    if (mode == std::string::npos) {
        ADD_FAILURE() << "no WindowMode=1 in the demo's System.ini";
        return {};
    }
    ini.replace(mode, 12, "WindowMode=0");
    work.WriteFile(name + "/System.ini", ini);
    std::vector<std::uint32_t> title = qbtest::ReadStoredPng((folder / "title.png").string(), 640, 480);
    EXPECT_EQ(title.size(), 640u * 480u);
    return title;
}

// A look at the whole screen of a display.
struct cScreenShot {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;

    void Take(Display* display)
    {
        width = DisplayWidth(display, DefaultScreen(display));
        height = DisplayHeight(display, DefaultScreen(display));
        XSync(display, False);
        pixels = qbtest::ReadXWindow(display, DefaultRootWindow(display), width, height);
    }
    bool ShowsWhole(const std::vector<std::uint32_t>& title, std::string& why) const
    {
        if (pixels.size() != static_cast<std::size_t>(width) * height) {
            why = "the screen cannot be read";
            return false;
        }
        return ShowsWholePicture(pixels, width, height, title, why);
    }
    void Save(const std::string& png) const
    {
        std::vector<std::uint32_t> argb(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) argb[i] = 0xFF000000u | pixels[i];
        if (!argb.empty()) plat::WritePngFile(png.c_str(), width, height, argb.data());
    }
};

TEST(FullScreenWindow, TheWholePictureShowsScaledWithBlackBarsWithAndWithoutAWindowManager)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    qbtest::cTempFolder runtime, work;
    const std::vector<std::uint32_t> title = TitleThenFullScreen(work, "demo");
    ASSERT_FALSE(title.empty());
    const std::filesystem::path folder = work.Path() / "demo";

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(qbtest::IgnoreXError);
    const int width = DisplayWidth(display, DefaultScreen(display)), height = DisplayHeight(display, DefaultScreen(display));
    ASSERT_NE(width * 3, height * 4) << "the test needs a screen of another shape than 4:3";
    for (const bool withManager : {false, true}) {
        SCOPED_TRACE(withManager ? "openbox" : "no window manager");
        const auto manager = qbtest::OpenboxIf(withManager, display, std::getenv("DISPLAY"), kChildBound);
        ASSERT_TRUE(!manager || manager->Ready()) << "openbox did not start managing windows";
        qbtest::cGameProcess game(runtime, folder, FullScreenEnvironment());
        cScreenShot screen;
        std::string why;
        const bool shown = game.WaitFor([&] {
            screen.Take(display);
            return screen.ShowsWhole(title, why);
        });
        screen.Save(withManager ? "full-screen-openbox.png" : "full-screen-no-manager.png");
        EXPECT_TRUE(shown) << why;
        kill(game.Pid(), SIGTERM);
        EXPECT_TRUE(game.Ends(0, "the end of the run after SIGTERM"));
    }
    XCloseDisplay(display);
}

// Several full-screen starts at once, each on an X server and under an openbox of its own (and
// so on a busy machine): each shows the whole picture.
TEST(FullScreenWindow, SeveralStartsAtOnceUnderOpenboxEachShowTheWholePicture)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    constexpr int kStarts = 4;
    qbtest::cTempFolder work;
    std::vector<std::uint32_t> title;
    for (int i = 0; i < kStarts; ++i) {
        title = TitleThenFullScreen(work, "demo" + std::to_string(i));
        ASSERT_FALSE(title.empty());
    }
    XSetErrorHandler(qbtest::IgnoreXError);
    struct cDesktop {
        qbtest::cXServer server{"1280x720x24", kChildBound};
        std::unique_ptr<qbtest::cOpenbox> manager;
        qbtest::cTempFolder runtime;
        std::unique_ptr<qbtest::cGameProcess> game;
        bool bShown = false;
    };
    std::vector<std::unique_ptr<cDesktop>> desktops;
    for (int i = 0; i < kStarts; ++i) {
        desktops.push_back(std::make_unique<cDesktop>());
        ASSERT_NE(desktops.back()->server.Open(), nullptr) << "Xvfb did not start";
    }
    for (auto& d : desktops) {
        d->manager = std::make_unique<qbtest::cOpenbox>(d->server.Open(), d->server.Name(), kChildBound);
        ASSERT_TRUE(d->manager->Ready()) << "openbox did not start managing windows on " << d->server.Name();
    }
    for (int i = 0; i < kStarts; ++i) {
        cDesktop& d = *desktops[static_cast<std::size_t>(i)];
        d.game = std::make_unique<qbtest::cGameProcess>(d.runtime, work.Path() / ("demo" + std::to_string(i)),
                                                        FullScreenEnvironment(d.server.Name()));
    }
    // Each game's bound is on its own CPU time: while one is waited on, the others go on.
    std::string why;
    for (auto& d : desktops) {
        d->bShown = d->game->WaitFor([&] {
            cScreenShot screen;
            screen.Take(d->server.Open());
            return screen.ShowsWhole(title, why);
        });
    }
    for (int i = 0; i < kStarts; ++i) {
        cDesktop& d = *desktops[static_cast<std::size_t>(i)];
        SCOPED_TRACE("start " + std::to_string(i) + " on " + d.server.Name());
        if (!d.bShown) {
            cScreenShot screen;
            screen.Take(d.server.Open());
            screen.Save("full-screen-at-once-" + std::to_string(i) + ".png");
            EXPECT_TRUE(screen.ShowsWhole(title, why)) << why;
        }
        kill(d.game->Pid(), SIGTERM);
        EXPECT_TRUE(d.game->Ends(0, "the end of the run after SIGTERM"));
    }
}

}  // namespace
