#pragma once
// SIGTERM, SIGINT and SIGHUP (the terminal the game was started from went away), taken from the
// first instruction of the program so that they never end it with the signal's status. During
// the start-up (its boxes and dialogs included) one ends the start at once with status 0; once
// the game runs it is the close of the main window. The display going away closes the program
// the same way, with status 1.
#include "platform/os/windows_types.h"

namespace plat {

// Blocks the three in the calling thread (and so in every thread it starts later) and starts
// the thread that waits for them. Call first in main, before any other thread exists. A
// signal already pending ends the start here.
void TakeCloseSignals();

// A reader of standard output or error that has gone (a launcher's log reader that ended, a
// `| head`) must never end the game: SIGPIPE is ignored, so a write there fails and what it held
// is dropped. Call first in main.
void IgnoreBrokenPipes();

// Called on the signals' thread just before a signal ends the start (the editor that started
// the game hears that it ended); null: nothing.
using STARTENDHOOK = void (*)();
void SetStartEndHook(STARTENDHOOK hook);

// With a window: the start-up is over, and from now on each signal posts WM_CLOSE to it. With
// null: the program is closing, and a signal changes nothing.
void SetCloseSignalTarget(HWND window);

// The display went away (the X server ended, or the program's connection to it was killed:
// xkill, xdotool windowkill). This is a close, as a close signal's, but the run ends with status
// 1 however it closes. Any thread, once: should the close not have ended the process within
// kLostDisplayCloseMs (the window thread stuck on the display), the process ends then with 1.
void NoteDisplayWentAway();
bool DisplayWentAway();
constexpr int kLostDisplayCloseMs = 10000;
// The window thread, out of every call to the display, closes for the lost display: during the
// start-up the start ends at once with status 1; once the game runs WM_CLOSE is posted to the
// main window (a box that is open closes as Escape closes it); while closing, nothing more.
void CloseForLostDisplay();
// The display is lost where the program cannot go on after it (Xlib would end the process):
// the process ends at once with status 1, the hook's line written, no destructor run under the
// program's live threads.
[[noreturn]] void EndForLostDisplay();
// Says that the display went away (the report line), once, before the close or the end; null:
// nothing. Set before the first window.
using DISPLAYLOSTHOOK = void (*)();
void SetDisplayLostHook(DISPLAYLOSTHOOK hook);

}  // namespace plat
