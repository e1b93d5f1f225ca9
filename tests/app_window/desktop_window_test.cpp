// The game executable as a desktop meets it (under xvfb-run): a window resized while its picture
// stands still shows that picture at once at its new size, boxes name their windows so that X
// tools read the names, and Escape at the drawing-mode dialog ends the start as Cancel does.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

namespace {

using qbtest::kChildBound;
// From this frame on the demo's title is still: the frame-rate text has a full second of the
// virtual clock behind it.
constexpr int kSteadyFrame = 150;
// The dialog toolkit's caption colour, as the X server's 24-bit screen holds it.
constexpr std::uint32_t kCaption = 0x2A5599;

// The game in the test's X server; with a script when one is named.
std::vector<std::string> XEnvironment(const std::string& script = "")
{
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software"};
    if (!script.empty()) environment.push_back("QUILLBRAMWOOD_SCRIPT=" + script);
    for (const char* keep : {"DISPLAY", "XAUTHORITY", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
    return environment;
}

// A shown window of the process (the game's, or a box's or dialog's of its own); 0 while none.
Window ShownWindowOf(Display* display, pid_t pid)
{
    XSync(display, False);
    return qbtest::FindWindowOf(display, DefaultRootWindow(display), pid, true);
}

// Replaces one setting of the demo's System.ini.
void SetIni(const qbtest::cTempFolder& work, const std::string& from, const std::string& to)
{
    std::string ini = work.ReadFile("demo/System.ini");
    const std::size_t at = ini.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    work.WriteFile("demo/System.ini", ini.substr(0, at) + to + ini.substr(at + from.size()));
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        m_lpDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(m_lpDisplay, nullptr);
        XSetErrorHandler(qbtest::IgnoreXError);
        m_Folder = m_Work.Path() / "demo";
        ASSERT_TRUE(qbtest::WriteDemoGame(m_Folder));
    }
    void TearDown() override
    {
        if (m_lpDisplay) XCloseDisplay(m_lpDisplay);
    }

    qbtest::cTempFolder m_Runtime, m_Work;
    std::filesystem::path m_Folder;
    Display* m_lpDisplay = nullptr;
};

// With WindowMode=2 the window can be resized; the title does not move, so no new frame comes
// to show it at the new size. Doubled, the window shows each pixel of the title as a square of
// four, not the old picture at its old size.
TEST_F(DesktopWindow, AWindowResizedWhileThePictureStandsStillShowsItAtOnceAtTheNewSize)
{
    SetIni(m_Work, "WindowMode=1", "WindowMode=2");
    m_Work.WriteFile("dump.txt", "clock virtual\ndump " + std::to_string(kSteadyFrame) + " title.png\nclose " +
                                     std::to_string(kSteadyFrame + 1) + "\n");
    {
        qbtest::cGameProcess headless(m_Runtime, m_Folder, {"QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / "dump.txt").string()});
        ASSERT_TRUE(headless.Ends(0, "the headless run to save the title"));
    }
    const std::vector<std::uint32_t> title = qbtest::ReadStoredPng((m_Folder / "title.png").string(), 640, 480);
    ASSERT_EQ(title.size(), 640u * 480u);
    std::vector<std::uint32_t> opaque(title.size());
    for (std::size_t i = 0; i < title.size(); ++i) opaque[i] = title[i] & 0xFFFFFF;

    const qbtest::cOpenbox manager(m_lpDisplay, std::getenv("DISPLAY"), kChildBound);
    ASSERT_TRUE(manager.Ready()) << "openbox did not start managing windows";
    m_Work.WriteFile("run.txt", "clock virtual\n");
    qbtest::cGameProcess game(m_Runtime, m_Folder, XEnvironment((m_Work.Path() / "run.txt").string()));
    Window window = 0;
    ASSERT_TRUE(game.WaitFor([&] {
        window = ShownWindowOf(m_lpDisplay, game.Pid());
        return window && qbtest::ReadXWindow(m_lpDisplay, window, 640, 480) == opaque;
    }))
        << "the window did not show the still title";

    XResizeWindow(m_lpDisplay, window, 1280, 960);
    XSync(m_lpDisplay, False);
    std::vector<std::uint32_t> shown;
    auto doubled = [&] {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_lpDisplay, window, &attributes) || attributes.width != 1280 || attributes.height != 960)
            return false;
        shown = qbtest::ReadXWindow(m_lpDisplay, window, 1280, 960);
        if (shown.size() != 1280u * 960u) return false;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 1280; ++x)
                if (shown[static_cast<std::size_t>(y) * 1280 + x] != opaque[static_cast<std::size_t>(y / 2) * 640 + x / 2])
                    return false;
        return true;
    };
    EXPECT_TRUE(game.WaitFor(doubled)) << "the still title is not shown at the new size";
    if (shown.size() == 1280u * 960u) {
        std::vector<std::uint32_t> argb(shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) argb[i] = 0xFF000000u | shown[i];
        plat::WritePngFile("resized-title.png", 1280, 960, argb.data());
    }
    kill(game.Pid(), SIGTERM);
    EXPECT_TRUE(game.Ends(0, "the end of the run after SIGTERM"));
}

// A text property of a window as UTF-8, decoded by the encoding the property names (what X
// tools do); empty when the window has none.
std::string Utf8TextProperty(Display* display, Window window, Atom property)
{
    XTextProperty text{};
    if (!XGetTextProperty(display, window, &text, property) || !text.value) return "";
    char** list = nullptr;
    int count = 0;
    std::string value;
    if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list && count > 0) value = list[0];
    if (list) XFreeStringList(list);
    XFree(text.value);
    return value;
}

// The box of a second start ("running already", captioned 二重起動) is a window of its own: its
// WM_NAME reads as its caption in X tools, and its _NET_WM_NAME holds it in UTF-8.
TEST_F(DesktopWindow, ABoxWindowsNamesReadAsItsCaption)
{
    qbtest::cGameProcess first(m_Runtime, m_Folder, XEnvironment());
    ASSERT_TRUE(first.WaitFor([&] { return ShownWindowOf(m_lpDisplay, first.Pid()) != 0; }))
        << "the first game shows no window";
    qbtest::cGameProcess second(m_Runtime, m_Folder, XEnvironment());
    const Atom netName = XInternAtom(m_lpDisplay, "_NET_WM_NAME", False);
    Window box = 0;
    ASSERT_TRUE(second.WaitFor([&] {
        box = ShownWindowOf(m_lpDisplay, second.Pid());
        return box && !Utf8TextProperty(m_lpDisplay, box, XA_WM_NAME).empty();
    }))
        << "the second start shows no named box";
    const std::string caption = u8"二重起動";
    EXPECT_EQ(Utf8TextProperty(m_lpDisplay, box, XA_WM_NAME), caption);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string utf8;
    if (XGetWindowProperty(m_lpDisplay, box, netName, 0, 256, False, XInternAtom(m_lpDisplay, "UTF8_STRING", False), &type,
                           &format, &items, &after, &data) == Success && data && format == 8)
        utf8.assign(reinterpret_cast<const char*>(data), items);
    if (data) XFree(data);
    EXPECT_EQ(utf8, caption) << "_NET_WM_NAME";
    kill(second.Pid(), SIGTERM);
    EXPECT_TRUE(second.Ends(0, "the end of the second start after SIGTERM"));
    kill(first.Pid(), SIGTERM);
    EXPECT_TRUE(first.Ends(0, "the end of the first game after SIGTERM"));
}

// Escape means No or Cancel: at the drawing-mode dialog of the start it ends the start, with
// status 0 and no choice kept, as Cancel and the close box do.
TEST_F(DesktopWindow, EscapeAtTheDrawingModeDialogEndsTheStartAsCancelDoes)
{
    SetIni(m_Work, "Direct3D=1", "Direct3D=2");
    qbtest::cGameProcess game(m_Runtime, m_Folder, XEnvironment());
    Window dialog = 0;
    XWindowAttributes attributes{};
    ASSERT_TRUE(game.WaitFor([&] {
        dialog = ShownWindowOf(m_lpDisplay, game.Pid());
        if (!dialog || !XGetWindowAttributes(m_lpDisplay, dialog, &attributes)) return false;
        // Drawn: keys count once the dialog's first picture is on the screen.
        const std::vector<std::uint32_t> pixels = qbtest::ReadXWindow(m_lpDisplay, dialog, attributes.width, attributes.height);
        return std::count(pixels.begin(), pixels.end(), kCaption) > 100;
    }))
        << "no drawing-mode dialog on the screen";
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_lpDisplay, dialog, DefaultRootWindow(m_lpDisplay), attributes.width / 2, attributes.height / 2,
                          &x, &y, &child);
    // The keys go to the window under the pointer, as no window manager gives the focus.
    const std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                                " keydown Escape sleep 0.1 keyup Escape";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(game.Ends(0, "the end of the start after Escape"));
    EXPECT_FALSE(m_Work.Exists("demo/user_data/Boot.dat")) << "Escape kept a choice";
}

}  // namespace
