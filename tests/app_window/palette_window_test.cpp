// 8-bit DirectDraw full screen on a 24-bit X screen under a window manager (openbox), read
// back through Xlib, on the path a player took where a script does not: the options' window
// colour chosen, then the journey, with the replay-save dialog opened over it and cancelled and
// the game minimised and brought back. At every step the screen shows the picture in the
// palette the game set: the demo's colours with the entries 16 to 207 turned by the window
// colour, three rows of 16 for colour 3 (the teal sky, dark red hills and olive ground a player
// took for wrong colours).
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/video/png_writer.h"
#include "tests/app/game_process.h"
#include "tests/app_window/x_desktop.h"
#include "tests/graphics_window/x_window_pixels.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"
#include "tools/demo-game/demo_bitmaps.h"

namespace {

using qbtest::kChildBound;
using PICTURE = std::vector<std::uint32_t>;

constexpr int kWindowColour = 3;
// The journey's greeting waits for a key from the first play frame on: the stage stands still.
constexpr int kStillFrame = 120;
constexpr std::uint32_t kDialogCaption = 0x2A5599;

// The title's fifth item is the options; Z edits the window colour, up raises it, Z keeps it
// and X leaves, saving.
std::string WindowColourScript()
{
    std::string script = "clock virtual\n";
    auto tap = [&](int frame, const char* key) {
        script += "keys " + std::to_string(frame) + " " + key + "\nkeys " + std::to_string(frame + 1) + "\n";
    };
    for (int i = 0; i < 5; ++i) tap(41 + 3 * i, "DOWN");
    tap(60, "Z");
    tap(110, "Z");
    for (int i = 0; i < kWindowColour; ++i) tap(115 + 5 * i, "UP");
    tap(135, "Z");
    tap(160, "X");
    return script + "close 280\n";
}

// The entry a colour of the demo's palette stands in, when it is one of the entries the window
// colour turns (16 to 207, all of them colours of the demo's 6 x 6 x 6 cube); -1 otherwise.
int TurnedEntry(std::uint32_t rgb)
{
    const std::uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    if (r % 51 || g % 51 || b % 51) return -1;
    const int entry = static_cast<int>(1 + r / 51 * 36 + g / 51 * 6 + b / 51);
    return entry >= 16 && entry <= 207 ? entry : -1;
}

// What the entry shows once the twelve rows from entry 16 are turned by `rows` rows: the
// colour of the entry that many rows further on, the last rows taking the first ones'.
std::uint32_t TurnedColour(int entry, int rows) { return DemoPaletteColor(16 + (entry - 16 + 16 * rows) % 192); }

// Whether the screen shows the still stage scaled to its height and centred, each colour of
// the turned entries in the colour the turned palette gives it. Checked where the picture is
// one colour all round (so that rounding of the scale cannot matter), away from the frame-rate
// corner; `why` names the first place that differs.
bool ShowsTurnedStage(const PICTURE& screen, int width, int height, const PICTURE& still, std::string& why)
{
    const double scale = std::min(width / 640.0, height / 480.0);
    const int left = static_cast<int>((width - 640 * scale) / 2), top = static_cast<int>((height - 480 * scale) / 2);
    auto source = [&](int x, int y) { return still[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFF; };
    int checked = 0;
    for (int y = 4; y < 476; y += 6)
        for (int x = 4; x < 636; x += 6) {
            if (x >= 470 && y >= 440) continue;
            const int entry = TurnedEntry(source(x, y));
            if (entry < 0) continue;
            bool uniform = true;
            for (int dy = -2; dy <= 2 && uniform; ++dy)
                for (int dx = -2; dx <= 2 && uniform; ++dx) uniform = source(x + dx, y + dy) == source(x, y);
            if (!uniform) continue;
            const int sx = left + static_cast<int>((x + 0.5) * scale), sy = top + static_cast<int>((y + 0.5) * scale);
            const std::uint32_t shown = screen[static_cast<std::size_t>(sy) * width + sx] & 0xFFFFFF;
            if (shown != TurnedColour(entry, kWindowColour)) {
                why = "the picture's (" + std::to_string(x) + "," + std::to_string(y) + ") of entry " + std::to_string(entry) +
                      " shows " + std::to_string(shown) + " at (" + std::to_string(sx) + "," + std::to_string(sy) + ")";
                return false;
            }
            ++checked;
        }
    if (checked < 1000) {
        why = "too few places checked: " + std::to_string(checked);
        return false;
    }
    return true;
}

// A command of the X tools (xdotool) on the test's display; true when it succeeded.
bool XTool(const std::string& command) { return std::system(command.c_str()) == 0; }

class cScreen {
public:
    cScreen() : m_lpDisplay(XOpenDisplay(nullptr))
    {
        if (!m_lpDisplay) return;
        XSetErrorHandler(qbtest::IgnoreXError);
        m_nWidth = DisplayWidth(m_lpDisplay, DefaultScreen(m_lpDisplay));
        m_nHeight = DisplayHeight(m_lpDisplay, DefaultScreen(m_lpDisplay));
    }
    ~cScreen()
    {
        if (m_lpDisplay) XCloseDisplay(m_lpDisplay);
    }
    cScreen(const cScreen&) = delete;
    cScreen& operator=(const cScreen&) = delete;
    Display* Get() const { return m_lpDisplay; }
    const PICTURE& Shoot()
    {
        XSync(m_lpDisplay, False);
        m_Pixels = qbtest::ReadXWindow(m_lpDisplay, DefaultRootWindow(m_lpDisplay), m_nWidth, m_nHeight);
        return m_Pixels;
    }
    bool ShowsStage(const PICTURE& still, std::string& why)
    {
        return Shoot().size() == static_cast<std::size_t>(m_nWidth) * m_nHeight &&
               ShowsTurnedStage(m_Pixels, m_nWidth, m_nHeight, still, why);
    }
    bool ShowsDialog()
    {
        const PICTURE& shot = Shoot();
        return std::count(shot.begin(), shot.end(), kDialogCaption) > 100;
    }
    // Saves the last picture beside the test, to be looked at.
    void Save(const char* png) const
    {
        PICTURE argb(m_Pixels.size());
        for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | m_Pixels[i];
        if (!argb.empty()) plat::WritePngFile(png, m_nWidth, m_nHeight, argb.data());
    }

private:
    Display* m_lpDisplay;
    int m_nWidth = 0, m_nHeight = 0;
    PICTURE m_Pixels;
};

TEST(PaletteWindow, TheScreenShowsThePaletteTheGameSetAfterTheWindowColourADialogAndAFocusChange)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    cScreen screen;
    ASSERT_NE(screen.Get(), nullptr);
    qbtest::cTempFolder runtime, work;
    const std::filesystem::path folder = work.Path() / "demo";
    ASSERT_TRUE(qbtest::WriteDemoGame(folder));
    const std::string journey = "data\\stg4\\Journey.stg4";

    // The still stage in the demo's own colours, as Direct3D at 32 bits draws it.
    work.WriteFile("still.txt", "clock virtual\ndump " + std::to_string(kStillFrame) + " still.png\nclose " +
                                    std::to_string(kStillFrame + 1) + "\n");
    {
        qbtest::cGameProcess game(runtime, folder, {"QUILLBRAMWOOD_SCRIPT=" + (work.Path() / "still.txt").string()}, {journey});
        ASSERT_TRUE(game.Ends(0, "the headless run to save the still stage"));
    }
    const PICTURE still = qbtest::ReadStoredPng((folder / "still.png").string(), 640, 480);
    ASSERT_EQ(still.size(), 640u * 480u);

    // From now on 8 bits under DirectDraw, full screen; the window colour chosen and kept.
    std::string ini = work.ReadFile("demo/System.ini");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"Direct3D=1", "Direct3D=0"}, {"Bpp=0", "Bpp=8"},
                                   {"WindowMode=1", "WindowMode=0"}}) {
        const std::size_t at = ini.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        ini.replace(at, from.size(), to);
    }
    work.WriteFile("demo/System.ini", ini);
    work.WriteFile("options.txt", WindowColourScript());
    {
        qbtest::cGameProcess game(runtime, folder, {"QUILLBRAMWOOD_SCRIPT=" + (work.Path() / "options.txt").string()});
        ASSERT_TRUE(game.Ends(0, "the options left with the window colour kept"));
    }
    ASSERT_TRUE(work.Exists("demo/user_data/Option.dat"));

    const qbtest::cOpenbox manager(screen.Get(), std::getenv("DISPLAY"), kChildBound);
    ASSERT_TRUE(manager.Ready()) << "openbox did not start managing windows";
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software"};
    for (const char* keep : {"DISPLAY", "XAUTHORITY", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
    qbtest::cGameProcess game(runtime, folder, environment, {journey});
    std::string why;
    EXPECT_TRUE(game.WaitFor([&] { return screen.ShowsStage(still, why); }, kChildBound)) << why;
    screen.Save("palette-window-colour.png");

    // The replay-save dialog over the full-screen game (F1 counts once the stage plays), then
    // cancelled.
    EXPECT_TRUE(game.WaitFor([&] { return screen.ShowsDialog(); },
                             [&] { XTool("xdotool keydown F1 sleep 0.1 keyup F1"); }, kChildBound))
        << "no dialog on the screen";
    screen.Save("palette-window-dialog.png");
    EXPECT_TRUE(XTool("xdotool keydown Escape sleep 0.1 keyup Escape"));
    EXPECT_TRUE(game.WaitFor([&] { return !screen.ShowsDialog() && screen.ShowsStage(still, why); }, kChildBound))
        << why;
    screen.Save("palette-window-after-dialog.png");

    // Minimised, which takes the focus away, then brought back (the game's is the one window of
    // its title on the test's X server).
    const std::string window = " $(xdotool search --name '^Quillbramwood demo$' | head -n 1)";
    EXPECT_TRUE(game.WaitFor([&] { return !screen.ShowsStage(still, why); },
                             [&] { XTool("xdotool windowminimize" + window); }, kChildBound))
        << "not minimised";
    EXPECT_TRUE(game.WaitFor([&] { return screen.ShowsStage(still, why); },
                             [&] { XTool("xdotool windowactivate" + window); }, kChildBound))
        << why;
    screen.Save("palette-window-after-focus.png");

    EXPECT_TRUE(game.Alive());
    kill(game.Pid(), SIGTERM);
    EXPECT_TRUE(game.Ends(0, "the end of the run after SIGTERM"));
}

}  // namespace
