#pragma once
// The wait of a restart for the lock of the game it ended, on the window thread.
#include "platform/os/instance_lock.h"

// Waits up to waitMilliseconds for the lock to come free and takes it. While the wait lasts
// longer than a glance, a box without buttons says that the start waits for the running game
// to end (where boxes are shown). True when the lock is held.
bool WaitForTheEndedGame(plat::cInstanceLock& lock, int waitMilliseconds);
