/*
 * Turns the keyboard and the joysticks into one frame's input: a grid number in m_nDirection,
 * direction bits in m_wDirection, up to eight button bits in m_wButton, and system-key bits in
 * m_wSystemKeys. The grid number is 5 at rest, minus or plus 1 for left or right and minus or plus
 * 3 for up or down, so 1 is up-left, 2 up, 8 down and 9 down-right. PollDefault serves while
 * g_KeyConfig is off and PollKeyConfig while it is on; the one not in use returns 0 and touches
 * nothing. Both read joysticks through ReadJoystick, whose per-joystick failure flag and countdown
 * persist between calls.
 */
#include <algorithm>
#include <climits>

#include "platform/input/keyboard.h"
#include "shell/input.h"
#include "shell/key_config.h"

namespace {

// A reading strictly between the two thresholds counts as centred, so a stick resting near the
// middle gives no direction.
constexpr DWORD kAxisLow = 10000;    // at or below: left, up
constexpr DWORD kAxisHigh = 55535;   // at or above: right, down

bool KeyDown(int virtualKey)
{
    // Only the high bit, set while the key is held at this moment, is tested.
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace

// A joystick that failed is tried again after twice the retry frames; until then it counts
// as failed without being asked.
bool cInput::ReadJoystick(int joystick, int retryFrames, JOYINFOEX& joy)
{
    // An index outside the arrays gives false and changes no state.
    if (joystick < 0 || joystick >= INPUT_JOYSTICKS) return false;
    // Each held-back call counts down once: retryFrames 30 stores 60, so the next 60 calls return
    // false and the 61st asks the driver again.
    if (!m_bJoystickOk[joystick] && m_nJoystickRetry[joystick] > 0) {
        --m_nJoystickRetry[joystick];
        return false;
    }
    // joyGetPosEx needs dwSize set, and dwFlags limits the filled fields to X, Y and the buttons.
    joy = JOYINFOEX{};
    joy.dwSize = sizeof(JOYINFOEX);
    joy.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
    const MMRESULT result = joyGetPosEx(static_cast<UINT>(joystick), &joy);
    if (result == JOYERR_NOERROR) {
        m_bJoystickOk[joystick] = 1;
        return true;
    }
    // The joysticks start just after the first frame: until then none is asked for again only
    // after the retry frames, so that one connected at the start is read from the next frame
    // on.
    if (result == JOYERR_NODRIVER) return false;
    m_bJoystickOk[joystick] = 0;
    // Doubled in 64 bits and clamped, so a huge retryFrames cannot overflow int and a negative one
    // gives 0, which makes the next call ask again.
    m_nJoystickRetry[joystick] = static_cast<int>(std::clamp(2LL * retryFrames, 0LL, static_cast<long long>(INT_MAX)));
    return false;
}

// A code that is not one of the four axis codes gives false, so the caller goes on to read it as a
// button mask.
bool cInput::JoystickAxisPressed(const JOYINFOEX& joy, int code)
{
    switch (code) {
    case JOYCODE_XLOW: return joy.dwXpos <= kAxisLow;
    case JOYCODE_XHIGH: return joy.dwXpos >= kAxisHigh;
    case JOYCODE_YLOW: return joy.dwYpos <= kAxisLow;
    case JOYCODE_YHIGH: return joy.dwYpos >= kAxisHigh;
    default: return false;
    }
}

int cInput::PollDefault(int joystick, int flags, int retryFrames)
{
    if (g_KeyConfig.bUse) return 0;

    bool joyDirection = false;
    bool joyButtons = false;
    JOYINFOEX joy{};
    // Flag bit 1 admits the joystick; when it is clear or the read fails, direction and buttons
    // are left for the keyboard step.
    if (ReadJoystick(joystick, retryFrames, joy) && (flags & 1)) {
        m_nDirection = 5;
        m_wDirection = 0;
        // X picks the column, then Y moves the row: X low with Y high gives 4 + 3 = 7 and DIR_LEFT
        // | DIR_DOWN.
        if (joy.dwXpos <= kAxisLow) { m_nDirection = 4; m_wDirection = DIR_LEFT; }
        else if (joy.dwXpos >= kAxisHigh) { m_nDirection = 6; m_wDirection = DIR_RIGHT; }
        if (joy.dwYpos <= kAxisLow) { m_wDirection |= DIR_UP; m_nDirection -= 3; }
        else if (joy.dwYpos >= kAxisHigh) { m_wDirection |= DIR_DOWN; m_nDirection += 3; }
        // Only an off-centre stick claims the direction, so a centred one lets the arrow keys
        // decide.
        joyDirection = m_nDirection != 5;

        m_wButton = 0;
        for (int i = 0; i < 8; ++i) {
            // Game button i is down when any of the joystick buttons in its mask is pressed.
            if (m_wJoyButtonMask[i] & joy.dwButtons) m_wButton |= static_cast<WORD>(1u << i);
        }
        joyButtons = m_wButton != 0;
    }

    if (flags & 2) {
        // The keyboard fills only what the joystick left empty: any joystick button pressed means
        // no key buttons are read.
        if (!joyDirection) {
            m_nDirection = 5;
            m_wDirection = 0;
            // Opposite keys cancel in the number but both set bits: left, right and up give 2 with
            // DIR_LEFT | DIR_RIGHT | DIR_UP.
            if (KeyDown(VK_LEFT)) { m_wDirection |= DIR_LEFT; m_nDirection -= 1; }
            if (KeyDown(VK_RIGHT)) { m_wDirection |= DIR_RIGHT; m_nDirection += 1; }
            if (KeyDown(VK_UP)) { m_wDirection |= DIR_UP; m_nDirection -= 3; }
            if (KeyDown(VK_DOWN)) { m_wDirection |= DIR_DOWN; m_nDirection += 3; }
        }
        if (!joyButtons) {
            // Key i sets bit i, from Z as bit 0 to F as bit 7.
            static constexpr int kButtonKeys[8] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
            m_wButton = 0;
            for (int i = 0; i < 8; ++i) {
                if (KeyDown(kButtonKeys[i])) m_wButton |= static_cast<WORD>(1u << i);
            }
        }
    }
    return 1;
}

void cInput::PollSystemKeys()
{
    static constexpr struct {
        int virtualKey;
        WORD bit;
    } kSystemKeys[] = {
        {VK_SPACE, SYSKEY_PAUSE},
        {VK_F1, SYSKEY_SAVE_REPLAY},
        {VK_F2, SYSKEY_SAVE_PREVIOUS_REPLAY},
        {VK_F3, SYSKEY_RANKING_NAME},
    };
    // Cleared each call, so the bits show keys held now, not presses.
    m_wSystemKeys = 0;
    for (const auto& key : kSystemKeys) {
        if (KeyDown(key.virtualKey)) m_wSystemKeys |= key.bit;
    }
}

int cInput::PollKeyConfig([[maybe_unused]] int keySets, int retryFrames)
{
    const KEYCONFIG& config = g_KeyConfig;
    if (!config.bUse) return 0;

    // The count is clamped so a bad config cannot index past joy and joyRead; each joystick is
    // read once, ahead of all entries that share it.
    const int joysticks = std::clamp(config.nJoysticks, 0, KEYCONFIG_JOYSTICKS);
    JOYINFOEX joy[KEYCONFIG_JOYSTICKS] = {};
    bool joyRead[KEYCONFIG_JOYSTICKS] = {};
    for (int j = 0; j < joysticks; ++j) joyRead[j] = ReadJoystick(j, retryFrames, joy[j]);

    // Starts from rest every call, so nothing from an earlier frame carries over.
    m_nDirection = 5;
    m_wDirection = 0;
    m_wButton = 0;

    // A device that is neither the keyboard nor a joystick read this frame is never down.
    auto entryDown = [&](int index, bool directionEntry) {
        const KEYCONFIGENTRY& e = config.Entry[index];
        if (e.nDevice == KEYCONFIG_KEYBOARD) return KeyDown(e.wCode);
        if (e.nDevice < 0 || e.nDevice >= joysticks || !joyRead[e.nDevice]) return false;
        const JOYINFOEX& reading = joy[e.nDevice];
        if (directionEntry && JoystickAxisPressed(reading, e.wCode)) return true;
        return (reading.dwButtons & e.wCode) != 0;
    };

    // Entries 0 to 3 are left, right, up and down; left wins over right and up over down, so the
    // column and the row never cancel.
    if (entryDown(0, true)) { m_wDirection |= DIR_LEFT; m_nDirection -= 1; }
    else if (entryDown(1, true)) { m_wDirection |= DIR_RIGHT; m_nDirection += 1; }
    if (entryDown(2, true)) { m_wDirection |= DIR_UP; m_nDirection -= 3; }
    else if (entryDown(3, true)) { m_wDirection |= DIR_DOWN; m_nDirection += 3; }

    const int entries = std::clamp(config.nEntries, 0, KEYCONFIG_ENTRIES);
    // Entries from 4 on are buttons: with nEntries 12, entries 4 to 11 set bits 0 to 7.
    for (int k = 0; k + 4 < entries; ++k) {
        if (entryDown(k + 4, false)) m_wButton |= static_cast<WORD>(1u << k);
    }
    return 1;
}
