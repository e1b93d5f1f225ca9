// What the window thread asks of an X display that SDL does not offer: a round trip, whether a
// window manager runs, the client area put back where it was asked to be after the manager
// framed it, a dialog's frame without a title bar or maximise, a title X tools can read, and the
// program's own answer to the display going away. Compiled on its own: the X
// headers' names (Drawable, Window, ...) must not meet the rest of the platform layer's. SDL
// loads Xlib by itself; the calls are taken from the library it already has open.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/os/close_signals.h"
#include "platform/ui/sdl_window.h"

namespace {

// The X window of an SDL window, when it has one.
bool X11WindowOf(SDL_Window* window, SDL_SysWMinfo& info)
{
    return window && !plat::IsHeadless() && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// The X display of the main window; null when there is none, or it is not X.
Display* MainXDisplay()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return X11WindowOf(plat::MainSdlWindow(), info) ? info.info.x11.display : nullptr;
}

template <typename Function>
Function XlibFunction(const char* name)
{
    static void* const library = SDL_LoadObject("libX11.so.6");
    return library ? reinterpret_cast<Function>(SDL_LoadFunction(library, name)) : nullptr;
}

// SDL's display of our windows once Xlib gives the program back its thread when it is lost (its
// exit handler is ours); null until then.
std::atomic<Display*> s_WatchedDisplay{nullptr};

// Xlib's answer to a lost connection (the X server ended, or the connection was killed), inside
// the call that met it. Xlib's own ends the process with exit(1), whose destructors then run
// under the game's live threads.
int OnLostConnection(Display* display)
{
    plat::NoteDisplayLost();
    // Any other connection (SDL's own for waking its wait, or ours before the first window)
    // would end the process once this returns: it ends here, with no destructor.
    if (display != s_WatchedDisplay.load()) plat::EndForLostDisplay();
    return 0;
}

// Called by Xlib after OnLostConnection instead of exit(1): the call returns, and every later
// call on the display returns at once.
void GoOnAfterLoss(Display*, void*) {}

// A request the X server refused (a window of ours destroyed by another client in the moment the
// connection is killed, say): Xlib's own handler ends the process with exit(1). Nothing the
// program asks of the display is worth its end, so the refusal is said (the first few) and the
// program goes on; a display that is gone is caught above.
int OnRefusedRequest(Display*, XErrorEvent* error)
{
    static std::atomic<int> said{0};
    if (said.fetch_add(1) >= 10) return 0;
    char line[160];
    const int length = std::snprintf(line, sizeof line,
                                     "quillbramwood: the X server refused a request (error %d, request %d.%d, resource "
                                     "0x%lx): going on\n",
                                     error->error_code, error->request_code, error->minor_code, error->resourceid);
    if (length > 0 && ::write(STDERR_FILENO, line, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 1)) < 0) {}
    return 0;
}

}  // namespace

void plat::CatchLostDisplay()
{
    static const auto setHandler = XlibFunction<XIOErrorHandler (*)(XIOErrorHandler)>("XSetIOErrorHandler");
    static const auto setErrorHandler = XlibFunction<XErrorHandler (*)(XErrorHandler)>("XSetErrorHandler");
    if (setHandler) setHandler(OnLostConnection);
    if (setErrorHandler) setErrorHandler(OnRefusedRequest);
}

void plat::WatchDisplayOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (s_WatchedDisplay.load() || !X11WindowOf(window, info)) return;
    // From libX11 1.7 on; an older one ends the process at a loss (above).
    static const auto setExitHandler =
        XlibFunction<void (*)(Display*, XIOErrorExitHandler, void*)>("XSetIOErrorExitHandler");
    if (!setExitHandler) return;
    setExitHandler(info.info.x11.display, GoOnAfterLoss, nullptr);
    s_WatchedDisplay.store(info.info.x11.display);
}

void plat::CatchUpWithDisplay()
{
    static const auto sync = XlibFunction<int (*)(Display*, Bool)>("XSync");
    if (Display* display = MainXDisplay(); display && sync) sync(display, False);
    DrainSdlEvents(0);
}

bool plat::NoWindowManagerRuns()
{
    Display* display = MainXDisplay();
    static const auto internAtom = XlibFunction<Atom (*)(Display*, const char*, Bool)>("XInternAtom");
    static const auto getProperty =
        XlibFunction<int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*, unsigned long*,
                             unsigned char**)>("XGetWindowProperty");
    static const auto xFree = XlibFunction<int (*)(void*)>("XFree");
    if (!display || !internAtom || !getProperty || !xFree) return false;
    // A window manager that follows the desktop conventions names its window on the root.
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = getProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                   &format, &items, &after, &data) == Success &&
                       data && items == 1;
    if (data) xFree(data);
    return !found;
}

void plat::KeepClientAreaAt(SDL_Window* window, int x, int y)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // A full-screen window covers the screen wherever the program placed its window.
    if (!X11WindowOf(window, info) || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return;
    static const auto internAtom = XlibFunction<Atom (*)(Display*, const char*, Bool)>("XInternAtom");
    static const auto getProperty =
        XlibFunction<int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*, unsigned long*,
                             unsigned char**)>("XGetWindowProperty");
    static const auto xFree = XlibFunction<int (*)(void*)>("XFree");
    static const auto sync = XlibFunction<int (*)(Display*, Bool)>("XSync");
    static const auto translate =
        XlibFunction<Bool (*)(Display*, Window, Window, int, int, int*, int*, Window*)>("XTranslateCoordinates");
    static const auto move = XlibFunction<int (*)(Display*, Window, int, int)>("XMoveWindow");
    static const auto flush = XlibFunction<int (*)(Display*)>("XFlush");
    if (!internAtom || !getProperty || !xFree || !sync || !translate || !move || !flush) return;
    Display* display = info.info.x11.display;
    const Window client = info.info.x11.window;
    sync(display, False);
    // The frame's left, right, top and bottom, which the manager names before it maps the window.
    const Atom extentsAtom = internAtom(display, "_NET_FRAME_EXTENTS", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long extents[4] = {0, 0, 0, 0};
    if (getProperty(display, client, extentsAtom, 0, 4, False, AnyPropertyType, &type, &format, &items, &after, &data) ==
            Success && data && format == 32 && items == 4)
        for (int i = 0; i < 4; ++i) extents[i] = reinterpret_cast<long*>(data)[i];
    if (data) xFree(data);
    // No frame (no window manager, or one that draws none): the window is where it asked to be.
    if (extents[0] == 0 && extents[1] == 0 && extents[2] == 0 && extents[3] == 0) return;
    int atX = 0, atY = 0;
    Window child = None;
    if (!translate(display, client, DefaultRootWindow(display), 0, 0, &atX, &atY, &child)) return;
    if (atX == x && atY == y) return;
    // A move asks for the frame's place, as for a window's first map.
    move(display, client, x - static_cast<int>(extents[0]), y - static_cast<int>(extents[2]));
    flush(display);
}

void plat::AskForDialogFrame(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!X11WindowOf(window, info)) return;
    static const auto internAtom = XlibFunction<Atom (*)(Display*, const char*, Bool)>("XInternAtom");
    static const auto changeProperty =
        XlibFunction<int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int)>("XChangeProperty");
    if (!internAtom || !changeProperty) return;
    Display* display = info.info.x11.display;
    const Atom hints = internAtom(display, "_MOTIF_WM_HINTS", False);
    // The Motif hints that window managers read: flags (functions and decorations given), the
    // functions (move and close: no resize, no minimise, no maximise), the decorations (a
    // border, no title bar: the dialog draws its own caption), input mode, status.
    constexpr long kFunctionsGiven = 1, kDecorationsGiven = 2, kMove = 4, kClose = 32, kBorder = 2;
    const long values[5] = {kFunctionsGiven | kDecorationsGiven, kMove | kClose, kBorder, 0, 0};
    changeProperty(display, info.info.x11.window, hints, hints, 32, PropModeReplace,
                   reinterpret_cast<const unsigned char*>(values), 5);
}

void plat::NameWindow(SDL_Window* window, const std::string& titleUtf8)
{
    if (!window) return;
    // SDL writes WM_NAME in the encoding of the program's locale, which is never set: the
    // bytes of a UTF-8 title land in a Latin-1 property, and X tools show "äº…" for 二重起動.
    SDL_SetWindowTitle(window, titleUtf8.c_str());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!X11WindowOf(window, info)) return;
    static const auto internAtom = XlibFunction<Atom (*)(Display*, const char*, Bool)>("XInternAtom");
    static const auto changeProperty =
        XlibFunction<int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int)>("XChangeProperty");
    static const auto toTextProperty =
        XlibFunction<int (*)(Display*, char**, int, XICCEncodingStyle, XTextProperty*)>("Xutf8TextListToTextProperty");
    static const auto setName = XlibFunction<void (*)(Display*, Window, XTextProperty*)>("XSetWMName");
    static const auto xFree = XlibFunction<int (*)(void*)>("XFree");
    static const auto flush = XlibFunction<int (*)(Display*)>("XFlush");
    if (!internAtom || !changeProperty || !toTextProperty || !setName || !xFree || !flush) return;
    Display* display = info.info.x11.display;
    const Window x = info.info.x11.window;
    changeProperty(display, x, internAtom(display, "_NET_WM_NAME", False), internAtom(display, "UTF8_STRING", False), 8,
                   PropModeReplace, reinterpret_cast<const unsigned char*>(titleUtf8.data()),
                   static_cast<int>(titleUtf8.size()));
    // STRING when every character is Latin-1, else COMPOUND_TEXT, as the ICCCM asks.
    std::string copy = titleUtf8;
    char* list[] = {copy.data()};
    XTextProperty name{};
    if (toTextProperty(display, list, 1, XStdICCTextStyle, &name) == Success && name.value) {
        setName(display, x, &name);
        xFree(name.value);
    }
    flush(display);
}
