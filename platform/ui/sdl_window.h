#pragma once
// The SDL window behind the main window, and the window thread's drain of SDL events into
// window messages. Only the window thread calls these, except MainSdlWindow's reader.
#include <string>

#include "platform/os/windows_types.h"

struct SDL_Window;

namespace plat {

// A point packed into a mouse message's lParam: x in the low word, y in the high word.
inline LPARAM PackPoint(int x, int y)
{
    return static_cast<LPARAM>((static_cast<DWORD>(y & 0xFFFF) << 16) | static_cast<DWORD>(x & 0xFFFF));
}

// The SDL window of the main window; null before it is made, after it is gone, when SDL video
// could not be started at all, and once the display went away.
SDL_Window* MainSdlWindow();

// True when SDL runs without a display (the dummy driver) or without video: the main window
// then counts as active from its creation.
bool IsHeadless();

// Starts SDL video and events on the window thread (falling back to the dummy driver when no
// display can be opened) and installs the event drain as the window thread's event pump.
// SIGINT, SIGTERM and SIGHUP never reach SDL: close_signals.h turns them into WM_CLOSE. False
// when SDL cannot be started at all.
bool StartSdlVideo();

// After StartSdlVideo: why no display could be opened, when SDL's video could not start (a
// driver chosen in SDL_VIDEODRIVER too) or fell back to a driver without a window when none was
// chosen. A program started by hand outside a desktop then says so and ends, rather than run
// unseen. Empty when a display was opened or a driver without a window chosen on purpose.
const std::string& MissingDisplay();

// Makes the SDL window for hWnd with the given client rectangle (screen coordinates) and
// title (CP932), hidden until ShowSdlWindow. False when it cannot be made.
bool CreateMainSdlWindow(HWND hWnd, int clientX, int clientY, int clientWidth, int clientHeight,
                         const char* titleCp932);
void DestroyMainSdlWindow();

// Drains every pending SDL event: keys and mouse buttons into the key table, joysticks into
// their snapshot, focus loss clears held keys; then posts the window messages they stand for
// (WM_ACTIVATEAPP, WM_MOVE, WM_SIZE, WM_PAINT, WM_CLOSE for SDL_QUIT, keys, mouse).
// With waitMs > 0 (INFINITE: no limit) it first waits that long for an event when none is
// pending. This is the window thread's event pump.
void DrainSdlEvents(DWORD waitMs);

// Waits until the display has answered everything asked of it so far (under X, a round trip
// to the server), then drains the events: every key that went down before what was last shown
// reached the screen is then in the key table and the message queue.
void CatchUpWithDisplay();
// True on an X display where no window manager runs: nobody then carries out SDL's requests
// of the desktop (full screen among them), and the window is placed by the program itself.
bool NoWindowManagerRuns();

// Under a window manager (on X) that put the frame of the shown window where the window asked
// to be, moves the frame so that the client area is at (x, y) on the screen.
void KeepClientAreaAt(SDL_Window* window, int x, int y);

// Gives a window its title (UTF-8). Under X, WM_NAME is written in the encodings X tools read
// (Latin-1, or compound text for what Latin-1 lacks), never as UTF-8 bytes marked Latin-1,
// and _NET_WM_NAME as UTF-8. Call again after anything that may make the window again.
void NameWindow(SDL_Window* window, const std::string& titleUtf8);

// Under X, the display going away (the server ended, or the program's connection was killed:
// xkill, xdotool windowkill) is caught instead of ending the process in Xlib (with exit(1)
// under the program's live threads): Xlib's calls then return at once, nothing is asked of the
// display again (the window thread goes on headless and MainSdlWindow is null), and the program
// closes (close_signals.h). Called by StartSdlVideo.
void CatchLostDisplay();
// The display of a window of ours (the first one shows which display SDL opened): Xlib returns
// to the program once it is lost. Until then, a lost display ends the process at once.
void WatchDisplayOf(SDL_Window* window);
// Called by the handler Xlib calls when the display is gone (the window thread goes headless at
// its next look at the events).
void NoteDisplayLost();
// Whether the display went away.
bool DisplayLost();

// Asks the window manager (under X) to give a dialog's window, not shown yet, a border but no
// title bar (the dialog draws its own caption) and no maximise, minimise or resize.
void AskForDialogFrame(SDL_Window* window);

// The last mouse position over the main window, in client coordinates.
POINT LastMousePosition();

}  // namespace plat
