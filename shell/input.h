#pragma once
// Player input: each frame the keyboard and the joystick become a direction word (1 left,
// 2 right, 4 up, 8 down) and a button word (bit n-1 for button n), with what the scenes and
// the stage read on top of them: a direction number, menu auto-repeat, one-shot buttons, a
// run-length history of both words and per-key press histories.
#include <cstdint>

#include "platform/input/joystick.h"
#include "platform/os/windows_types.h"
#include "shell/safe_container.h"

constexpr WORD DIR_LEFT = 1;
constexpr WORD DIR_RIGHT = 2;
constexpr WORD DIR_UP = 4;
constexpr WORD DIR_DOWN = 8;
// The button word as the menus and the stage read it: buttons 1 and 2 decide and cancel,
// buttons 3 and 4 switch the ranking's view and its kind.
constexpr WORD BUTTON_DECIDE = 1;
constexpr WORD BUTTON_CANCEL = 2;
constexpr WORD BUTTON_RANKING_VIEW = 4;
constexpr WORD BUTTON_RANKING_KIND = 8;
// The system keys, read in the same poll as the words but kept out of them: a replay records
// and plays back only the words, so its playback still pauses and saves by these.
constexpr WORD SYSKEY_PAUSE = 1;                  // Space
constexpr WORD SYSKEY_SAVE_REPLAY = 2;            // F1: this attempt's replay
constexpr WORD SYSKEY_SAVE_PREVIOUS_REPLAY = 4;   // F2: the previous attempt's
constexpr WORD SYSKEY_RANKING_NAME = 8;           // F3

constexpr int INPUT_RING = 32;          // entries of each run-length ring
constexpr int INPUT_KEYLOG = 32;        // samples of each per-key history
constexpr int INPUT_DIRECTION_LOGS = 10;
constexpr int INPUT_BUTTON_LOGS = 9;
constexpr int INPUT_JOYSTICKS = 8;

// One run of a per-key history.
struct KEYSAMPLE {
    std::int32_t nPressed;   // 0 or 1
    std::int32_t nFrames;    // frames the state has lasted
};

// One run of a word in a run-length ring.
struct INPUTRUN {
    WORD wState;
    std::int32_t nFrames;
};

class cInput {
public:
    cInput();

    void SetRepeat(unsigned delay, unsigned interval);
    void ResetButtonMasks();

    // Fixed keys (flag 1 the joystick, flag 2 the keyboard); 0 without polling when the key
    // configuration is in use.
    int PollDefault(int joystick, int flags, int retryFrames);
    // Through g_KeyConfig; 0 without polling when it is not in use. One key set is supported.
    int PollKeyConfig(int keySets, int retryFrames);
    // The system keys into m_wSystemKeys, whichever device gives the words.
    void PollSystemKeys();
    static bool JoystickAxisPressed(const JOYINFOEX& joy, int code);

    void ClearDirection();
    void ClearButtons();

    // Menu filters, in this order at the start of a frame.
    void ApplyRepeat();
    void TriggerButtons(WORD mask);   // 0: all eight buttons

    void ClearHistory();
    void RecordHistory();
    WORD StateAgo(int ring, int n) const;   // ring 0 direction, 1 buttons; n = 0 is this frame

    void ResetKeyHistories();
    void RecordKeyHistories();
    static void RecordKey(cSafeVector<KEYSAMPLE>& history, WORD word, WORD valueOrMask, bool bitMode);

    WORD m_wDirection = 0;
    WORD m_wButton = 0;
    WORD m_wSystemKeys = 0;     // SYSKEY_ bits held this frame
    WORD m_wDirectionLog = 0;   // raw direction words, four bits a frame, newest lowest
    INPUTRUN m_StateRing[2][INPUT_RING];
    int m_nStateRingPos[2];
    cSafeVector<cSafeVector<KEYSAMPLE>> m_DirectionKeyLog;   // by direction case, newest first
    cSafeVector<cSafeVector<KEYSAMPLE>> m_ButtonKeyLog;      // 0 no button, 1 to 8 buttons
    int m_nDirection = 5;
    unsigned m_nRepeatCountX = 0;
    unsigned m_nRepeatCountY = 0;
    unsigned m_nRepeatDelay = 0;
    unsigned m_nRepeatInterval = 0;
    int m_bTriggerHeld = 0;
    WORD m_wJoyButtonMask[8] = {};
    // Kept per joystick, so that one absent joystick does not hold back another.
    int m_bJoystickOk[INPUT_JOYSTICKS] = {};
    int m_nJoystickRetry[INPUT_JOYSTICKS] = {};

private:
    bool ReadJoystick(int joystick, int retryFrames, JOYINFOEX& joy);
};

// Direction number 1 to 9 in screen order (5 none); left wins over right and up over down.
int DirectionNumber(WORD direction);
