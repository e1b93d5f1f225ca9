#pragma once
// SIGTERM and SIGINT as the close of the main window, at whatever moment they come: taken from
// the first instruction of the program, so that they never end it with the signal's status.
#include "platform/os/windows_types.h"

namespace plat {

// Blocks SIGTERM and SIGINT in the calling thread (and so in every thread it starts later) and
// starts the thread that waits for them. Call first in main, before any other thread exists.
void TakeCloseSignals();

// From now on each signal posts WM_CLOSE to window, and one that came before is posted now.
// Until then a signal is only kept: the start-up goes on and the window closes once it exists.
void SetCloseSignalTarget(HWND window);

}  // namespace plat
