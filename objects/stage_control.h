#pragma once
// The running stage's control, as flow commands and item actions ask it through the context
// they are run with, and as the play frame and the modal loop read it: the result a command or
// a defeat asks for, the next stage, the quit request, and the modal loop with the wait it runs
// by. The stage-play scene is one (play/play_scene.h). None of it is asked in a per-pair or
// per-pixel loop.
#include <atomic>

#include "objects/wait_state.h"

class cStageControl {
public:
    // The result a command or a defeat asks for (kStageCleared, kKilled); the play frame takes
    // it after the hero's update.
    void SetResult(int result) { m_nResult = result; }
    // The next stage the stage-clear command asks for (0 none).
    virtual void RequestNextStage(int stage) = 0;
    // The modal loop on thPause for this stage, as it waits by m_Wait; the caller waits until
    // it has ended.
    virtual void WaitInModalLoop() = 0;

    int m_nResult = 0;              // kPlayGoesOn, kStageCleared or kKilled (the player)
    WAITSTATE m_Wait;
    // The program is closing: set to 1 by the window thread when WM_CLOSE comes while thPause
    // runs (the next play frame then posts WM_CLOSE itself), and by a quit from the pause menu
    // in direct play (the fade-out then starts nothing).
    std::atomic<int> m_nQuitRequest{0};

protected:
    cStageControl() = default;
    // Never destroyed through this interface.
    ~cStageControl() = default;
    cStageControl(const cStageControl&) = delete;
    cStageControl& operator=(const cStageControl&) = delete;
};
