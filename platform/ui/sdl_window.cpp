#include "platform/ui/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/input/joystick.h"
#include "platform/input/keyboard.h"
#include "platform/os/close_signals.h"
#include "platform/os/message_box.h"
#include "platform/os/messages.h"
#include "platform/os/text.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/ime.h"
#include "platform/ui/window.h"
#include "platform/video/gdi.h"

namespace {

std::atomic<SDL_Window*> s_Window{nullptr};
std::atomic<HWND> s_hMain{nullptr};
std::atomic<bool> s_bHeadless{true};
std::atomic<bool> s_bDisplayLost{false};
std::atomic<Uint32> s_WakeEvent{static_cast<Uint32>(-1)};
std::atomic<LONG> s_nMouseX{0};
std::atomic<LONG> s_nMouseY{0};

// Before the main window exists (a box of the start-up in a window of its own), events go to
// the window thread's own queue, where the box's loop takes them.
void Post(UINT msg, WPARAM wParam, LPARAM lParam)
{
    PostMessageA(s_hMain.load(), msg, wParam, lParam);
}

// Without a display SDL can only wait for events by polling every millisecond: the window
// thread then sleeps on a condition of its own, woken by posts and sends, and looks at SDL's
// queue at this interval: a few wake-ups a second. (The close signals do not come this way:
// close_signals.h posts their WM_CLOSE, which wakes the wait at once.)
constexpr int kHeadlessEventLookMs = 250;

// With a display, SDL's wait is bounded too: once the display is gone SDL finds its connection
// ready and empty and waits again at once, until its time runs out. Every post wakes it before.
constexpr int kDisplayEventLookMs = 250;

std::mutex s_WakeLock;
std::condition_variable s_WakeChanged;
bool s_bWakePending = false;

void WaitHeadless(DWORD waitMs)
{
    const int bound = waitMs == INFINITE ? kHeadlessEventLookMs : std::min<int>(static_cast<int>(waitMs), kHeadlessEventLookMs);
    std::unique_lock lock(s_WakeLock);
    s_WakeChanged.wait_for(lock, std::chrono::milliseconds(bound), [] { return s_bWakePending; });
    s_bWakePending = false;
}

// Posts and sends to the window thread wake its wait: headless its own condition, else an SDL
// event of our own.
void WakeWindowThread()
{
    {
        std::lock_guard lock(s_WakeLock);
        s_bWakePending = true;
    }
    s_WakeChanged.notify_all();
    // SDL would wake its wait through the display, which may be gone.
    if (s_bHeadless.load() || s_bDisplayLost.load()) return;
    const Uint32 type = s_WakeEvent.load();
    if (type == static_cast<Uint32>(-1)) return;
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    SDL_PushEvent(&event);
}

// The next event already queued, without looking at the display again.
bool TakeQueuedEvent(SDL_Event& event)
{
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

WPARAM MouseKeys()
{
    WPARAM keys = 0;
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) keys |= 0x0001;
    if (GetAsyncKeyState(VK_RBUTTON) & 0x8000) keys |= 0x0002;
    return keys;
}

void OnWindowEvent(const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Post(WM_ACTIVATEAPP, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        plat::ClearKeyStates();
        Post(WM_ACTIVATEAPP, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (plat::NoteClientMoved(e.data1, e.data2)) Post(WM_MOVE, 0, plat::PackPoint(e.data1, e.data2));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (plat::NoteClientResized(e.data1, e.data2)) Post(WM_SIZE, SIZE_RESTORED, plat::PackPoint(e.data1, e.data2));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        plat::NoteShowState(true, false);
        Post(WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
        const bool zoomed = e.event == SDL_WINDOWEVENT_MAXIMIZED;
        plat::NoteShowState(false, zoomed);
        RECT client{};
        GetClientRect(s_hMain.load(), &client);
        Post(WM_SIZE, zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED, plat::PackPoint(client.right, client.bottom));
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        Post(WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE: {
        // A window of a dialog shown while the game window is hidden: its close asks the
        // program to close, as the game window's would (that one comes as SDL_QUIT).
        SDL_Window* main = s_Window.load();
        if (!main || SDL_GetWindowID(main) != e.windowID) Post(WM_CLOSE, 0, 0);
        break;
    }
    default:
        break;
    }
}

void OnMouseButton(const SDL_MouseButtonEvent& e)
{
    plat::OnSdlMouseButton(e.button, e.state == SDL_PRESSED);
    s_nMouseX.store(e.x);
    s_nMouseY.store(e.y);
    UINT msg = 0;
    if (e.button == SDL_BUTTON_LEFT) msg = e.state == SDL_PRESSED ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    if (e.button == SDL_BUTTON_RIGHT) msg = e.state == SDL_PRESSED ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    if (msg) Post(msg, MouseKeys(), plat::PackPoint(e.x, e.y));
}

// The desktop as SDL sees it, asked on the window thread while SDL's video runs.
bool SdlDesktopSize(int& width, int& height)
{
    SDL_DisplayMode mode{};
    bool known = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) plat::RunOnWindowThread([&] { known = SDL_GetDesktopDisplayMode(0, &mode) == 0; });
    if (!known) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

bool SdlWorkArea(RECT& area)
{
    SDL_Rect bounds{};
    bool known = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) plat::RunOnWindowThread([&] { known = SDL_GetDisplayUsableBounds(0, &bounds) == 0; });
    if (!known) return false;
    area = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    return true;
}

// Why no display could be opened, when no video driver was chosen on purpose; empty else.
// Window thread only.
std::string s_MissingDisplay;

// The driver named in SDL_VIDEODRIVER (the tests name the dummy one) or in SDL's hint; null
// when none is.
const char* ChosenVideoDriver()
{
    const char* variable = std::getenv("SDL_VIDEODRIVER");
    if (variable && *variable) return variable;
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return hint && *hint ? hint : nullptr;
}

bool IsHeadlessDriver(const char* driver)
{
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

// Whether no Wayland compositor can be reached: no socket handed over, and a display name that
// the Wayland library would look for in an XDG_RUNTIME_DIR that is unset or not absolute.
// Probed then, the library only writes "error: XDG_RUNTIME_DIR is invalid or not set" on
// standard error, before the game's own word about the missing display.
bool WaylandUnreachable()
{
    const char* socket = std::getenv("WAYLAND_SOCKET");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return (!socket || !*socket) && !(display && display[0] == '/') && !(runtime && runtime[0] == '/');
}

// Every video driver of SDL's but Wayland's, in SDL's order, as a list for its driver hint.
std::string DriversButWayland()
{
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!driver || SDL_strcasecmp(driver, "wayland") == 0) continue;
        drivers += (drivers.empty() ? "" : ",") + std::string(driver);
    }
    return drivers;
}

// Starts SDL's video: when no driver is chosen, SDL tries each of its own, and Wayland's only
// where a compositor could answer.
int InitSdlVideo(bool chosen)
{
    const bool skipWayland = !chosen && WaylandUnreachable();
    // Over an empty SDL_VIDEODRIVER too, which would otherwise win over the hint.
    if (skipWayland) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, DriversButWayland().c_str(), SDL_HINT_OVERRIDE);
    const int result = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (skipWayland) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return result;
}

std::string DescribeMissingDisplay(const char* sdlError)
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string what;
    if ((!x || !*x) && (!wayland || !*wayland)) what = "DISPLAY is not set";
    else if (x && *x) what = std::string("the display DISPLAY=") + x + " cannot be opened";
    else what = std::string("the display WAYLAND_DISPLAY=") + wayland + " cannot be opened";
    if (sdlError && *sdlError) what += std::string(": ") + sdlError;
    if (const char* driver = ChosenVideoDriver()) what = std::string("the video driver ") + driver + " cannot start, " + what;
    return "no display to show the game on (" + what + ")";
}

}  // namespace

namespace plat {

const std::string& MissingDisplay() { return s_MissingDisplay; }

SDL_Window* MainSdlWindow() { return s_bDisplayLost.load() ? nullptr : s_Window.load(); }

bool IsHeadless() { return s_bHeadless.load(); }

bool StartSdlVideo()
{
    SetDesktopQueries(SdlDesktopSize, SdlWorkArea);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        const bool chosen = ChosenVideoDriver() != nullptr;
        if (InitSdlVideo(chosen) != 0) {
            // A driver chosen on purpose that cannot start leaves the game as unseen as no
            // display at all does.
            s_MissingDisplay = DescribeMissingDisplay(SDL_GetError());
            // No display could be opened: go on without one.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
            SetBoxesShown(false);
        } else if (!chosen && IsHeadlessDriver(SDL_GetCurrentVideoDriver())) {
            // SDL falls back to its off-screen driver by itself when it finds no display.
            s_MissingDisplay = DescribeMissingDisplay(nullptr);
        }
    }
    s_bHeadless.store(IsHeadlessDriver(SDL_GetCurrentVideoDriver()));
    // The desktop's depth decides the window-mode depth rules; headless keeps the 32 bits.
    SDL_DisplayMode desktop{};
    if (!s_bHeadless.load() && SDL_GetDesktopDisplayMode(0, &desktop) == 0)
        SetDesktopBitsPerPixel(ReportedDesktopDepth(static_cast<int>(SDL_BITSPERPIXEL(desktop.format))));
    if (s_WakeEvent.load() == static_cast<Uint32>(-1)) s_WakeEvent.store(SDL_RegisterEvents(1));
    // SDL starts with text input on; it runs only while a dialog's edit has the focus.
    SDL_StopTextInput();
    // With a display, boxes are dialogs of our own in the game window: they serve sent
    // messages while they wait and stay in front in full screen.
    if (!s_bHeadless.load()) {
        SetBoxPresenter(ShowBoxAsDialog);
        CatchLostDisplay();
    }
    SetThreadEventPump(DrainSdlEvents, WakeWindowThread);
    return true;
}

bool CreateMainSdlWindow(HWND hWnd, int clientX, int clientY, int clientWidth, int clientHeight,
                         const char* titleCp932)
{
    if (s_Window.load()) return false;
    SDL_Window* window = SDL_CreateWindow(Cp932ToUtf8(titleCp932 ? titleCp932 : "").c_str(), clientX, clientY,
                                          clientWidth, clientHeight, SDL_WINDOW_HIDDEN);
    if (!window) return false;
    // The renderer is made while the window is hidden: SDL may make the window again for it,
    // and a window unmapped and mapped again moves by the window manager's frame. The
    // presenter takes this one.
    if (!s_bHeadless.load()) SDL_CreateRenderer(window, -1, 0);
    NameWindow(window, Cp932ToUtf8(titleCp932 ? titleCp932 : ""));
    WatchDisplayOf(window);
    s_hMain.store(hWnd);
    s_Window.store(window);
    return true;
}

void DestroyMainSdlWindow()
{
    SDL_Window* window = s_Window.exchange(nullptr);
    s_hMain.store(nullptr);
    // A window of a display that went away is gone with it, and nothing is asked of it again.
    if (window && !s_bDisplayLost.load()) SDL_DestroyWindow(window);
}

void NoteDisplayLost()
{
    if (s_bDisplayLost.exchange(true)) return;
    NoteDisplayWentAway();
}

bool DisplayLost() { return s_bDisplayLost.load(); }

namespace {

// Once the display went away the window thread goes on headless, out of every call to it: the
// program closes.
bool TakeDisplayLoss()
{
    if (!s_bDisplayLost.load()) return false;
    if (!s_bHeadless.exchange(true)) CloseForLostDisplay();
    return true;
}

}  // namespace

void DrainSdlEvents(DWORD waitMs)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    if (TakeDisplayLoss()) {
        if (waitMs > 0) WaitHeadless(waitMs);
        UpdateJoystickSnapshot();
        return;
    }
    bool mouseMoved = false;
    SDL_Event event;
    // Each look at the display costs system calls (and under X a trip to the server), so a drain
    // looks once and then takes what is queued: SDL's wait looks by itself before it sleeps.
    bool have;
    if (waitMs > 0 && !s_bHeadless.load()) {
        const int bound = waitMs == INFINITE ? kDisplayEventLookMs : std::min<int>(static_cast<int>(waitMs), kDisplayEventLookMs);
        have = SDL_WaitEventTimeout(&event, bound) != 0;
    } else {
        SDL_PumpEvents();
        have = TakeQueuedEvent(event);
        if (!have && waitMs > 0) {
            WaitHeadless(waitMs);
            SDL_PumpEvents();
            have = TakeQueuedEvent(event);
        }
    }
    for (; have; have = TakeQueuedEvent(event)) {
        switch (event.type) {
        case SDL_QUIT:
            // The desktop's close button ends the game through WM_CLOSE, as the close signals do.
            Post(WM_CLOSE, 0, 0);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            OnSdlKey(event.key.keysym.scancode, down);
            const int vk = VirtualKeyFromScancode(event.key.keysym.scancode);
            if (vk)
                Post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk),
                     KeyMessageLParam(vk, down, !down || event.key.repeat != 0));
            break;
        }
        case SDL_TEXTEDITING:
        case SDL_TEXTINPUT: {
            const bool commit = event.type == SDL_TEXTINPUT;
            if (QueueSdlTextEvent(commit, commit ? event.text.text : event.edit.text)) Post(WM_IME_COMPOSITION, 0, 0);
            break;
        }
        case SDL_MOUSEMOTION:
            s_nMouseX.store(event.motion.x);
            s_nMouseY.store(event.motion.y);
            mouseMoved = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouseButton(event.button);
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(event.window);
            break;
        default:
            break;
        }
    }
    if (mouseMoved) Post(WM_MOUSEMOVE, MouseKeys(), plat::PackPoint(s_nMouseX.load(), s_nMouseY.load()));
    UpdateJoystickSnapshot();
    TakeDisplayLoss();
}

POINT LastMousePosition() { return POINT{s_nMouseX.load(), s_nMouseY.load()}; }

}  // namespace plat
