#pragma once
// The wait of a restart for the lock of the game it ended, on the window thread.
#include "platform/os/instance_lock.h"

enum class eRestartWait {
    Held,       // the lock was taken
    TimedOut,   // the lock did not come free in time
    Closed,     // the player closed the box that says the start waits: the start is not wanted
};

// Waits up to waitMilliseconds for the lock to come free and takes it. While the wait lasts
// longer than a glance, a box without buttons says that the start waits for the running game
// to end (where boxes are shown); its close (or Escape) ends the wait, and the lock is then
// not kept even if it came free meanwhile.
eRestartWait WaitForTheEndedGame(plat::cInstanceLock& lock, int waitMilliseconds);
