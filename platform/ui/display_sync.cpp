// The round trip to the display that SDL does not offer. Compiled on its own: the X headers'
// names (Drawable, Window, ...) must not meet the rest of the platform layer's.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "platform/ui/sdl_window.h"

void plat::CatchUpWithDisplay()
{
    SDL_Window* window = MainSdlWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && !IsHeadless() && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        // SDL loads Xlib by itself: XSync is taken from the library it already has open.
        using XSyncFunction = int (*)(Display*, Bool);
        static void* const library = SDL_LoadObject("libX11.so.6");
        static const auto sync = library ? reinterpret_cast<XSyncFunction>(SDL_LoadFunction(library, "XSync")) : nullptr;
        if (sync) sync(info.info.x11.display, False);
    }
    DrainSdlEvents(0);
}
