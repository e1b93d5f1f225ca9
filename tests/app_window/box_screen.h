#pragma once
// What the tests of the game's boxes and dialogs under an X server share: the X screen as a
// picture (the open box or dialog found by its caption's colour, a process's window), keys sent
// through the X server by xdotool, lines drawn by the program's own font to look for, and a
// fixture with the demo game, its headless title and waits on a game process.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/video/font_face.h"
#include "platform/video/png_writer.h"
#include "tests/app/game_process.h"
#include "tests/app_window/x_desktop.h"
#include "tests/graphics_window/x_window_pixels.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace qbtest {

// The dialog toolkit's colours, as the X server's 24-bit screen holds them.
constexpr std::uint32_t kCaption = 0x2A5599;
constexpr std::uint32_t kFace = 0xF0F0F0;
constexpr std::uint32_t kShadow = 0xA0A0A0;
constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;   // edits and lists
constexpr std::uint32_t kHighlight = 0x3370CC;   // a list's chosen row, white on it

// From this frame on the demo's title is still but for its frame-rate text.
constexpr int kSteadyFrame = 150;


struct cRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Inside(const cRect& outer) const
    {
        return left >= outer.left && top >= outer.top && right <= outer.right && bottom <= outer.bottom;
    }
};

inline std::ostream& operator<<(std::ostream& out, const cRect& r)
{
    return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

// The game in the test's X server, without a script (a script answers every box itself).
inline std::vector<std::string> XEnvironment(std::vector<std::string> extra = {})
{
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software"};
    for (const char* keep : {"DISPLAY", "XAUTHORITY", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
    environment.insert(environment.begin(), extra.begin(), extra.end());
    return environment;
}

// xdotool with its arguments; true when it ran and succeeded.
inline bool Xdotool(const std::vector<std::string>& arguments)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>("xdotool")};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp("xdotool", argv.data());
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A key held for a tenth of a second, so that the game's frame sees it down, over the window
// under the screen's centre (the game window and every box are centred there).
inline bool PressKey(const std::string& key)
{
    return Xdotool({"mousemove", "512", "384", "keydown", key, "sleep", "0.1", "keyup", key});
}

// Keys pressed one after another, each let go for a tenth of a second before the next, so that
// the game's frames see every press (two presses of one key with no frame between are one).
inline bool PressKeys(const std::vector<std::string>& keys)
{
    std::vector<std::string> arguments{"mousemove", "512", "384"};
    for (const std::string& key : keys)
        arguments.insert(arguments.end(), {"keydown", key, "sleep", "0.1", "keyup", key, "sleep", "0.1"});
    return Xdotool(arguments);
}

class cXScreen {
public:
    // The screen of the display named (DISPLAY's when none is).
    explicit cXScreen(const char* name = nullptr) : m_lpDisplay(XOpenDisplay(name))
    {
        if (!m_lpDisplay) return;
        XSetErrorHandler(qbtest::IgnoreXError);
        m_nWidth = DisplayWidth(m_lpDisplay, DefaultScreen(m_lpDisplay));
        m_nHeight = DisplayHeight(m_lpDisplay, DefaultScreen(m_lpDisplay));
    }
    ~cXScreen()
    {
        if (m_lpDisplay) XCloseDisplay(m_lpDisplay);
    }
    cXScreen(const cXScreen&) = delete;
    cXScreen& operator=(const cXScreen&) = delete;
    bool Open() const { return m_lpDisplay != nullptr; }
    Display* X() const { return m_lpDisplay; }
    cRect Whole() const { return cRect{0, 0, m_nWidth, m_nHeight}; }

    // A picture of the whole screen as the X server shows it.
    void Shoot()
    {
        XSync(m_lpDisplay, False);
        m_Pixels = qbtest::ReadXWindow(m_lpDisplay, DefaultRootWindow(m_lpDisplay), m_nWidth, m_nHeight);
    }
    // Saves the last picture beside the test, to be looked at.
    void Save(const std::string& png) const
    {
        std::vector<std::uint32_t> argb(m_Pixels.size());
        for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | m_Pixels[i];
        if (!argb.empty()) plat::WritePngFile(png.c_str(), m_nWidth, m_nHeight, argb.data());
    }
    std::uint32_t At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || m_Pixels.empty()) return 0xFFFFFFFF;
        return m_Pixels[static_cast<std::size_t>(y) * m_nWidth + x];
    }
    int Count(const cRect& r, std::uint32_t colour) const
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) count += At(x, y) == colour;
        return count;
    }

    // The open box or dialog: its caption bar's colour marks it, its shadow frame ends it.
    // Empty when none is shown.
    cRect Dialog() const
    {
        cRect caption{INT_MAX, INT_MAX, -1, -1};
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x)
                if (At(x, y) == kCaption) {
                    caption.left = std::min(caption.left, x);
                    caption.top = std::min(caption.top, y);
                    caption.right = std::max(caption.right, x + 1);
                    caption.bottom = std::max(caption.bottom, y + 1);
                }
        if (caption.right < 0) return cRect{};
        // The caption is drawn two pixels inside the frame; below it, the face down to the frame.
        cRect box{caption.left - 2, caption.top - 2, caption.right + 2, caption.bottom};
        while (box.bottom < m_nHeight && At(caption.left, box.bottom) != kShadow) ++box.bottom;
        ++box.bottom;
        return box;
    }

    // The game window of a process (found through the _NET_WM_PID that SDL sets) on the screen;
    // empty when it has none.
    cRect WindowOf(pid_t pid, const char* name = nullptr) const
    {
        cRect found;
        XShownWindowOf(pid, name, &found);
        return found;
    }

    // Asks a shown window of the process to close, as a window manager's close button does
    // (WM_DELETE_WINDOW); false when the process shows none.
    bool CloseWindowOf(pid_t pid) const
    {
        const Window window = XShownWindowOf(pid, nullptr, nullptr);
        if (!window) return false;
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(m_lpDisplay, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(m_lpDisplay, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        const bool sent = XSendEvent(m_lpDisplay, window, False, NoEventMask, &close) != 0;
        XSync(m_lpDisplay, False);
        return sent;
    }

    // Also `Window` of X's: the first viewable window of the process (of the name, if given),
    // at the top or inside a window manager's frame, with its place on the screen in `place`;
    // 0 when none.
    Window XShownWindowOf(pid_t pid, const char* name, cRect* place) const
    {
        return ShownWindowBelow(DefaultRootWindow(m_lpDisplay), pid, name, place);
    }

    Window ShownWindowBelow(Window parent, pid_t pid, const char* name, cRect* place) const
    {
        Window root = 0, parentOut = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(m_lpDisplay, parent, &root, &parentOut, &children, &count)) return found;
        const Atom pidAtom = XInternAtom(m_lpDisplay, "_NET_WM_PID", False);
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            bool ours = false;
            if (XGetWindowProperty(m_lpDisplay, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success && data) {
                ours = items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
                XFree(data);
            }
            char* title = nullptr;
            if (ours && name) {
                ours = XFetchName(m_lpDisplay, children[i], &title) && title && std::strcmp(title, name) == 0;
                if (title) XFree(title);
            }
            XWindowAttributes attributes{};
            int x = 0, y = 0;
            Window child = 0;
            if (ours && XGetWindowAttributes(m_lpDisplay, children[i], &attributes) && attributes.map_state == IsViewable &&
                XTranslateCoordinates(m_lpDisplay, children[i], root, 0, 0, &x, &y, &child)) {
                found = children[i];
                if (place) *place = cRect{x, y, x + attributes.width, y + attributes.height};
            } else if (!ours) {
                found = ShownWindowBelow(children[i], pid, name, place);
            }
        }
        if (children) XFree(children);
        return found;
    }

    // The 640×480 picture at a place of the screen.
    std::vector<std::uint32_t> Picture(const cRect& r) const
    {
        std::vector<std::uint32_t> picture;
        for (int y = r.top; y < r.top + 480; ++y)
            for (int x = r.left; x < r.left + 640; ++x) picture.push_back(At(x, y));
        return picture;
    }

private:
    Display* m_lpDisplay = nullptr;
    int m_nWidth = 0, m_nHeight = 0;
    std::vector<std::uint32_t> m_Pixels;
};

// A box or dialog as a player must see it: wholly inside `within`, its face drawn with text
// on it (ink), so not the game's frame.
inline void ExpectShownInside(const cXScreen& screen, const cRect& box, const cRect& within, int minimumInk)
{
    EXPECT_TRUE(box.Inside(within)) << "the box " << box << " sticks out of " << within;
    EXPECT_GT(box.right - box.left, 100) << box;
    EXPECT_GT(box.bottom - box.top, 60) << box;
    const cRect client{box.left + 3, box.top + 22, box.right - 3, box.bottom - 3};
    const int area = (client.right - client.left) * (client.bottom - client.top);
    EXPECT_GT(screen.Count(client, kFace) + screen.Count(client, kWhite), area / 2) << "the box's face is not drawn";
    EXPECT_GE(screen.Count(client, kInk), minimumInk) << "the box has no text on it";
}

// Pixels of a line drawn by the program's font routine: the ink of each pixel of its cells.
struct cDrawnLine {
    int width = 0, height = 0;
    std::vector<bool> ink;
};

inline cDrawnLine DrawLine(const char* cp932)
{
    cDrawnLine line;
    // The boxes' face: 9 points at 96 dots per inch.
    auto face = plat::cGlyphFace::Open("ＭＳ Ｐゴシック", -12, 0);
    if (!face) return line;
    line.width = face->TextWidth(cp932, -1);
    line.height = face->CellHeight();
    plat::cPixelStore store(line.width, line.height, D3DFMT_A8R8G8B8);
    face->Paint(store, 0, 0, cp932, static_cast<int>(std::strlen(cp932)), 0xFF000000);
    for (int y = 0; y < line.height; ++y)
        for (int x = 0; x < line.width; ++x) line.ink.push_back(store.Row(y)[x * 4 + 3] != 0);
    return line;
}

// Whether the line's exact pixels (ink on paper: black on the face unless said) are somewhere
// inside the rectangle.
inline bool HoldsLine(const cXScreen& screen, const cRect& r, const cDrawnLine& line, std::uint32_t ink = kInk,
                      std::uint32_t paper = kFace)
{
    for (int top = r.top; top + line.height <= r.bottom; ++top)
        for (int left = r.left; left + line.width <= r.right; ++left) {
            bool same = true;
            for (int y = 0; y < line.height && same; ++y)
                for (int x = 0; x < line.width && same; ++x)
                    same = screen.At(left + x, top + y) == (line.ink[static_cast<std::size_t>(y) * line.width + x] ? ink : paper);
            if (same) return true;
        }
    return false;
}

class cBoxWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        ASSERT_TRUE(m_Screen.Open());
        m_Folder = m_Work.Path() / "demo";
        ASSERT_TRUE(qbtest::WriteDemoGame(m_Folder));
    }

    // The demo's still title, saved by a headless run.
    std::vector<std::uint32_t> HeadlessTitle()
    {
        m_Work.WriteFile("dump.txt", "clock virtual\ndump " + std::to_string(kSteadyFrame) + " title.png\nclose " +
                                         std::to_string(kSteadyFrame + 1) + "\n");
        qbtest::cGameProcess game(m_Runtime, m_Folder, {"QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / "dump.txt").string()});
        EXPECT_TRUE(game.Ends(0, "the headless run to save the title"));
        return qbtest::ReadStoredPng((m_Folder / "title.png").string(), 640, 480);
    }

    // Whether two pictures of the game window are alike but for its frame-rate corner.
    static bool SameBesideTheRateCorner(const std::vector<std::uint32_t>& shown, const std::vector<std::uint32_t>& other)
    {
        if (shown.size() != other.size() || other.empty()) return false;
        for (std::size_t i = 0; i < other.size(); ++i) {
            const bool rateCorner = i % 640 >= 480 && i / 640 >= 448;
            if (!rateCorner && shown[i] != other[i]) return false;
        }
        return true;
    }

    // Waits for a box or dialog that the process raises on the screen; the picture stays in
    // m_Screen.
    cRect WaitForDialog(pid_t pid) { return WaitForDialogWhere(pid, false); }

    // Waits for a box or dialog of the process on the screen (a window of its own is there): an
    // earlier box's picture may linger on another game's window that does not repaint.
    cRect WaitForDialogOf(pid_t pid) { return WaitForDialogWhere(pid, true); }

    cRect WaitForDialogWhere(pid_t pid, bool withItsOwnWindow)
    {
        cRect box;
        qbtest::WaitOnProcess(
            pid,
            [&] {
                m_Screen.Shoot();
                box = m_Screen.Dialog();
                return box.right > 0 && (!withItsOwnWindow || m_Screen.WindowOf(pid).right > 0);
            },
            kChildBound);
        return box;
    }

    // The process id written in the single-instance lock file.
    std::string ReadLockOwner() const
    {
        std::ifstream file(m_Runtime.Path() / u8"Quillbramwood-ゲーム.lock");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Keys of the game's own frames (its menus) tapped one after another, each until the game
    // window's picture changes. A tap is held a tenth of a second, and a game the busy machine
    // runs no frame in that time never sees it: the tap is made again once the game has spent
    // a fifth of a second of CPU time, hundreds of its menu frames, without showing it. Held
    // until seen instead, a key would run into the menu's repeat.
    bool TapGameKeys(pid_t pid, const std::vector<std::string>& keys)
    {
        constexpr std::chrono::milliseconds kUnseen{200};
        for (const std::string& key : keys) {
            m_Screen.Shoot();
            const cRect window = m_Screen.WindowOf(pid, "Quillbramwood demo");
            const std::vector<std::uint32_t> before = m_Screen.Picture(window);
            if (window.right <= 0) return false;
            bool seen = false;
            for (int tap = 0; tap < 5 && !seen; ++tap) {
                if (!PressKey(key)) return false;
                seen = qbtest::WaitOnProcess(
                    pid,
                    [&] {
                        m_Screen.Shoot();
                        return !SameBesideTheRateCorner(m_Screen.Picture(window), before);
                    },
                    kUnseen);
            }
            if (!seen) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    // Keys the game's frames read (its title's), sent through xdotool with its arguments until
    // the screen shows that they were seen: a game the busy machine runs no frame in while a key
    // is held never sees it, so the keys are sent again once the game has spent a second of CPU
    // time, hundreds of its title's frames, without showing it. False when it never showed.
    template <class Seen>
    bool SendTitleKeysUntilSeen(pid_t pid, const std::vector<std::string>& xdotool, Seen seen)
    {
        constexpr std::chrono::milliseconds kUnseen{1000};
        for (int send = 0; send < 5; ++send) {
            if (!Xdotool(xdotool)) return false;
            if (qbtest::WaitOnProcess(pid, [&] {
                    m_Screen.Shoot();
                    return seen();
                }, kUnseen))
                return true;
        }
        return false;
    }

    // Waits until no box or dialog is on the screen any more (while the process runs).
    bool WaitForNoDialog(pid_t pid)
    {
        return qbtest::WaitOnProcess(
            pid,
            [&] {
                m_Screen.Shoot();
                return m_Screen.Dialog().right <= 0;
            },
            kChildBound);
    }

    // Waits for the window of the process to show the title with no box over it.
    bool WaitForTitle(pid_t pid, const std::vector<std::uint32_t>& title)
    {
        return qbtest::WaitOnProcess(
            pid,
            [&] {
                m_Screen.Shoot();
                const cRect window = m_Screen.WindowOf(pid, "Quillbramwood demo");
                return window.right > 0 && SameBesideTheRateCorner(m_Screen.Picture(window), title);
            },
            kChildBound);
    }

    // The environment of a game started on a script that chooses つづきから, then its first
    // slot, from the title: the slot's damaged save is met by the game thread, whose box then
    // waits for the player.
    std::vector<std::string> ToTheDamagedSlot(std::vector<std::string> environment)
    {
        m_Work.WriteFile("demo/user_data/story/Story01.dat", "damaged");
        m_Work.WriteFile("slot.txt", "keys 100 DOWN\nkeys 105\nkeys 110 Z\nkeys 115\nkeys 150 Z\nkeys 155\n");
        environment.push_back("QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / "slot.txt").string());
        return environment;
    }

    qbtest::cTempFolder m_Runtime, m_Work;
    std::filesystem::path m_Folder;
    cXScreen m_Screen;
};

// The white field of the dialog's name: the lowest white run of a column across the dialog.
inline cRect NameField(const cXScreen& screen, const cRect& dialog)
{
    const int x = dialog.left + (dialog.right - dialog.left) * 6 / 10;
    cRect field;
    int y = dialog.bottom - 1;
    while (y > dialog.top && screen.At(x, y) != kWhite) --y;
    field.bottom = y + 1;
    while (y > dialog.top && screen.At(x, y) == kWhite) --y;
    field.top = y + 1;
    // Along its top row, above any text.
    int left = x, right = x;
    while (left > dialog.left && screen.At(left - 1, field.top) == kWhite) --left;
    while (right < dialog.right && screen.At(right, field.top) == kWhite) ++right;
    field.left = left;
    field.right = right;
    return field;
}

// The same under openbox, as a player's desktop has a window manager.
class cManagedBoxScreenTest : public cBoxWindowTest {
protected:
    void SetUp() override
    {
        cBoxWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (std::system("command -v openbox >/dev/null") != 0) GTEST_SKIP() << "openbox is missing";
        m_Manager = std::make_unique<cOpenbox>(m_Screen.X(), std::getenv("DISPLAY"), kChildBound);
        ASSERT_TRUE(m_Manager->Ready()) << "openbox did not start managing windows";
    }

    std::unique_ptr<cOpenbox> m_Manager;
};

}  // namespace qbtest
