#pragma once
// SIGTERM, SIGINT and SIGHUP (the terminal the game was started from went away), taken from the
// first instruction of the program so that they never end it with the signal's status. During
// the start-up (its boxes and dialogs included) one ends the start at once with status 0; once
// the game runs it is the close of the main window.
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

}  // namespace plat
