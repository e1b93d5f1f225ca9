// What the window thread asks of an X display that SDL does not offer: a round trip, and
// whether a window manager runs. Compiled on its own: the X headers' names (Drawable, Window,
// ...) must not meet the rest of the platform layer's. SDL loads Xlib by itself; the calls are
// taken from the library it already has open.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "platform/ui/sdl_window.h"

namespace {

// The X display of the main window; null when there is none, or it is not X.
Display* MainXDisplay()
{
    SDL_Window* window = plat::MainSdlWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || plat::IsHeadless() || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

template <typename Function>
Function XlibFunction(const char* name)
{
    static void* const library = SDL_LoadObject("libX11.so.6");
    return library ? reinterpret_cast<Function>(SDL_LoadFunction(library, name)) : nullptr;
}

}  // namespace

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
