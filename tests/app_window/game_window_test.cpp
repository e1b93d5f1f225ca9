// The game executable in a real X window (under xvfb-run): the window carries the program's
// icon, it shows the demo game's frames pixel for pixel as the same frame saved headless, and
// with or without a window manager it reopens where it was closed.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app_window/x_desktop.h"
#include "tests/graphics_window/x_window_pixels.h"
#include "tests/support/byte_builder.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace {

using qbtest::FindWindowOf;
using qbtest::kChildBound;
// From this frame on every frame of the demo's first screen is the same: the frame-rate text
// has a full second of the virtual clock behind it.
constexpr int kSteadyFrame = 150;

// The environment of a run in the X server of the test.
std::vector<std::string> XEnvironment(const std::string& script)
{
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                                            "QUILLBRAMWOOD_SCRIPT=" + script};
    for (const char* keep : {"DISPLAY", "XAUTHORITY", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
    return environment;
}

// The _NET_WM_ICON of a window: width, height, then ARGB pixels; empty when it has none.
std::vector<unsigned long> WindowIcon(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> icon;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, LONG_MAX / 4, False,
                           XA_CARDINAL, &type, &format, &items, &after, &data) == Success && data) {
        const unsigned long* values = reinterpret_cast<unsigned long*>(data);
        icon.assign(values, values + items);
        XFree(data);
    }
    return icon;
}

// The steady first screen of the demo in `folder`, saved by a headless run.
std::vector<std::uint32_t> HeadlessFirstScreen(const qbtest::cTempFolder& work, const std::filesystem::path& folder)
{
    qbtest::cTempFolder runtime;
    work.WriteFile("dump.txt", "clock virtual\ndump " + std::to_string(kSteadyFrame) + " first.png\nclose " +
                                   std::to_string(kSteadyFrame + 1) + "\n");
    qbtest::cGameProcess game(runtime, folder, {"QUILLBRAMWOOD_SCRIPT=" + (work.Path() / "dump.txt").string()});
    EXPECT_TRUE(game.Ends(0, "the headless run to save frame " + std::to_string(kSteadyFrame) + " and close"));
    return qbtest::ReadStoredPng((folder / "first.png").string(), 640, 480);
}

// Waits until the game's window shows the expected picture; its window then (0 when it did not).
Window WaitForScreen(Display* display, pid_t pid, const std::vector<std::uint32_t>& expected,
                     std::vector<std::uint32_t>& shown)
{
    // The window is mapped and drawn in its own time, and the renderer may make it again: it
    // is looked for on each attempt.
    Window window = 0;
    const bool same = qbtest::WaitOnProcess(
        pid,
        [&] {
            XSync(display, False);
            window = FindWindowOf(display, DefaultRootWindow(display), pid);
            shown = window ? qbtest::ReadXWindow(display, window, 640, 480) : std::vector<std::uint32_t>();
            return shown == expected;
        },
        kChildBound);
    return same ? window : 0;
}

}  // namespace

TEST(GameWindow, CarriesTheProgramIconAndShowsTheDemosFirstScreen)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    qbtest::cTempFolder runtime, work;
    const std::filesystem::path folder = work.Path() / "demo";
    ASSERT_TRUE(qbtest::WriteDemoGame(folder));

    // Headless first: the steady first screen saved as PNG.
    const std::vector<std::uint32_t> expected = HeadlessFirstScreen(work, folder);
    ASSERT_EQ(expected.size(), 640u * 480u);

    // The same game in a real window, running on until it is closed.
    work.WriteFile("run.txt", "clock virtual\n");
    // The x11 driver comes before the headless default in the child's environment, so it wins.
    qbtest::cGameProcess game(runtime, folder, XEnvironment((work.Path() / "run.txt").string()));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(qbtest::IgnoreXError);
    std::vector<std::uint32_t> shown;
    Window window = WaitForScreen(display, game.Pid(), expected, shown);
    if (!window) window = FindWindowOf(display, DefaultRootWindow(display), game.Pid());
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    ASSERT_EQ(shown.size(), expected.size())
        << "waited while the game spent " << kChildBound.count() / 1000
        << " s of CPU time for the window to show the steady first screen; window "
        << window << " map state " << attributes.map_state << " size " << attributes.width << "x" << attributes.height;
    SCOPED_TRACE("the window's frame after the wait for the steady first screen");
    qbtest::ExpectSameFrame(shown, expected);

    // A 32 x 32 icon: clear at the corner, the dark blue ground inside the "Q", its gold ring.
    const std::vector<unsigned long> icon = WindowIcon(display, window);
    ASSERT_GE(icon.size(), 2u + 32 * 32) << "the window has no icon";
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[1], 32u);
    auto iconPixel = [&](int x, int y) { return static_cast<std::uint32_t>(icon[2 + static_cast<std::size_t>(y * 32 + x)]); };
    EXPECT_EQ(iconPixel(0, 0) >> 24, 0u);
    EXPECT_EQ(iconPixel(16, 16), 0xFF1A2A5Au);
    EXPECT_EQ(iconPixel(8, 4), 0xFFF2C230u);
    XCloseDisplay(display);
    // Closed as a desktop would close it.
    kill(game.Pid(), SIGTERM);
    EXPECT_TRUE(game.Ends(0, "the end of the run in the window after SIGTERM"));
}

// Started and closed four times, with and without a window manager: the window reopens where
// it was closed (what openbox adds for its frame is not the game's position), and Window.dat
// keeps the place the first run left.
TEST(WindowPlace, FourStartsAndClosesLeaveTheWindowAndWindowDatWhereTheFirstLeftThem)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    qbtest::cTempFolder runtime, work;
    const std::filesystem::path folder = work.Path() / "demo";
    ASSERT_TRUE(qbtest::WriteDemoGame(folder));
    const std::vector<std::uint32_t> expected = HeadlessFirstScreen(work, folder);
    ASSERT_EQ(expected.size(), 640u * 480u);
    work.WriteFile("run.txt", "clock virtual\n");
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(qbtest::IgnoreXError);
    for (const bool withManager : {false, true}) {
        SCOPED_TRACE(withManager ? "openbox" : "no window manager");
        const auto manager = qbtest::OpenboxIf(withManager, display, std::getenv("DISPLAY"), kChildBound);
        ASSERT_TRUE(!manager || manager->Ready()) << "openbox did not start managing windows";
        std::filesystem::remove(folder / "user_data" / "Window.dat");
        std::vector<std::pair<int, int>> places;
        std::vector<std::string> saved;
        for (int start = 0; start < 4; ++start) {
            SCOPED_TRACE("start " + std::to_string(start + 1));
            qbtest::cGameProcess game(runtime, folder, XEnvironment((work.Path() / "run.txt").string()));
            std::vector<std::uint32_t> shown;
            const Window window = WaitForScreen(display, game.Pid(), expected, shown);
            ASSERT_NE(window, 0u) << "the window did not show the first screen";
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
            places.emplace_back(x, y);
            // Closed as a desktop would close it, through the close sequence that saves the place.
            kill(game.Pid(), SIGTERM);
            ASSERT_TRUE(game.Ends(0, "the end of the run after SIGTERM"));
            ASSERT_TRUE(work.Exists("demo/user_data/Window.dat"));
            saved.push_back(work.ReadFile("demo/user_data/Window.dat"));
        }
        for (std::size_t i = 1; i < places.size(); ++i) {
            EXPECT_EQ(places[i], places[0]) << "start " << i + 1 << " opened elsewhere than the first";
            EXPECT_EQ(saved[i], saved[0]) << "close " << i + 1 << " saved another place than the first";
        }
    }
    XCloseDisplay(display);
}

// A place saved on a larger or a second monitor, beyond the screen's right or bottom edge, is
// pulled onto the 1280 x 720 screen, with and without a window manager, and saved back there:
// the window and the place it saves are wholly on the screen.
TEST(WindowPlace, APlaceBeyondTheScreensRightOrBottomEdgeIsPulledOntoTheScreen)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    qbtest::cTempFolder runtime, work;
    const std::filesystem::path folder = work.Path() / "demo";
    ASSERT_TRUE(qbtest::WriteDemoGame(folder));
    const std::vector<std::uint32_t> expected = HeadlessFirstScreen(work, folder);
    ASSERT_EQ(expected.size(), 640u * 480u);
    work.WriteFile("run.txt", "clock virtual\n");
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(qbtest::IgnoreXError);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    struct Case { bool withManager; int x, y; } cases[] = {
        {false, 3000, 100},   // right of the screen
        {false, 100, 2000},   // below it
        {false, 1000, 500},   // partly off both edges
        {true, 3000, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.withManager ? "openbox, " : "no window manager, ") + std::to_string(c.x) + "," + std::to_string(c.y));
        const auto manager = qbtest::OpenboxIf(c.withManager, display, std::getenv("DISPLAY"), kChildBound);
        ASSERT_TRUE(!manager || manager->Ready()) << "openbox did not start managing windows";
        // Window.dat: version, count, x, y, client width and height, maximised, tail.
        work.WriteFile("demo/user_data/Window.dat",
                       qbtest::cByteBuilder().U32(692).U32(5).I32(c.x).I32(c.y).I32(640).I32(480).I32(0).U32(0).Str());
        qbtest::cGameProcess game(runtime, folder, XEnvironment((work.Path() / "run.txt").string()));
        std::vector<std::uint32_t> shown;
        const Window window = WaitForScreen(display, game.Pid(), expected, shown);
        EXPECT_NE(window, 0u) << "the window did not show the first screen";
        if (window) {
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
            EXPECT_TRUE(x >= 0 && y >= 0 && x + 640 <= screenWidth && y + 480 <= screenHeight)
                << "the picture stands at " << x << "," << y;
        }
        kill(game.Pid(), SIGTERM);
        ASSERT_TRUE(game.Ends(0, "the end of the run after SIGTERM"));
        const std::string saved = work.ReadFile("demo/user_data/Window.dat");
        ASSERT_GE(saved.size(), 16u);
        auto word = [&](std::size_t at) {
            std::uint32_t v = 0;
            for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(saved[at + i]);
            return static_cast<std::int32_t>(v);
        };
        const int savedX = word(8), savedY = word(12);
        EXPECT_TRUE(savedX >= 0 && savedY >= 0 && savedX + 640 <= screenWidth && savedY + 480 <= screenHeight)
            << "saved at " << savedX << "," << savedY;
    }
    XCloseDisplay(display);
}
