#pragma once
// The wait that the stage's modal loop runs by while the play frame waits: a flow's wait,
// message, effect or picture command sets it, the loop (play/modal_loop.h) reads it.

// How the loop waits: mode, delay frames, key-wait flag, frames left and a counter.
struct WAITSTATE {
    int nMode = 0;
    int nDelay = 0;
    int bKeyWait = 0;
    int nFrames = 0;
    int nCounter = 0;

    void Set(int mode, int keyWait, int frames, int noDelay)
    {
        nMode = mode;
        bKeyWait = keyWait;
        nFrames = frames;
        nCounter = 0;
        nDelay = (keyWait != 0 && mode == 1 && noDelay == 0) ? 10 : 0;
    }
};
