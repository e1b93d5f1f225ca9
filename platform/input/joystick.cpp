/*
 * Answers joyGetPosEx from SDL joysticks. The window thread calls StartJoysticks once and then
 * UpdateJoystickSnapshot repeatedly. Each update closes detached devices, opens new ones into the
 * first free of eight slots, and builds a fresh state array that it swaps in under the mutex.
 * joyGetPosEx copies one slot under the same mutex from any thread. bStarted turns true after the
 * first swap, so earlier calls report no driver.
 */
#include "platform/input/joystick.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <mutex>

namespace {

constexpr int kSlots = 8;          // joystick ids 0 to 7
constexpr int kButtonBits = 32;    // dwButtons holds buttons 1 to 32

struct JoySnapshot {
    bool bPresent = false;
    // 32767 is the value given for an axis the device lacks.
    DWORD dwX = 32767;
    DWORD dwY = 32767;
    DWORD dwButtons = 0;
};

// Each attached joystick keeps the id it got when it was opened until it is removed, so that
// unplugging one does not renumber the others.
struct JoySlots {
    std::mutex lock;                               // guards snapshot
    std::array<JoySnapshot, kSlots> snapshot;
    std::array<SDL_Joystick*, kSlots> device{};    // window thread only
    std::atomic<bool> bStarted{false};             // a snapshot has been taken
};

JoySlots& Slots()
{
    static JoySlots slots;
    return slots;
}

// SDL axes run from -32768 to 32767; the Windows reading runs from 0 to 65535.
DWORD AxisPosition(SDL_Joystick* joystick, int axis)
{
    if (axis >= SDL_JoystickNumAxes(joystick)) return 32767;
    // Shifts the SDL range up by 32768: -32768 becomes 0, 0 becomes 32768, and 32767 becomes
    // 65535.
    return static_cast<DWORD>(static_cast<int>(SDL_JoystickGetAxis(joystick, axis)) + 32768);
}

DWORD ButtonBits(SDL_Joystick* joystick)
{
    DWORD bits = 0;
    const int count = SDL_JoystickNumButtons(joystick);
    // Buttons past the 32nd are dropped.
    for (int b = 0; b < count && b < kButtonBits; ++b) {
        if (SDL_JoystickGetButton(joystick, b)) bits |= DWORD{1} << b;
    }
    return bits;
}

bool IsOpen(const JoySlots& slots, SDL_JoystickID id)
{
    for (SDL_Joystick* j : slots.device) {
        if (j && SDL_JoystickInstanceID(j) == id) return true;
    }
    return false;
}

void CloseRemoved(JoySlots& slots)
{
    for (auto& j : slots.device) {
        if (j && !SDL_JoystickGetAttached(j)) {
            SDL_JoystickClose(j);
            j = nullptr;
        }
    }
}

void OpenAdded(JoySlots& slots)
{
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        // A device that is already open keeps its slot.
        if (IsOpen(slots, SDL_JoystickGetDeviceInstanceID(index))) continue;
        auto freeSlot = std::find(slots.device.begin(), slots.device.end(), nullptr);
        // Once all eight slots are taken, further devices stay unopened until a removal frees one.
        if (freeSlot == slots.device.end()) return;
        *freeSlot = SDL_JoystickOpen(index);
    }
}

}  // namespace

MMRESULT joyGetPosEx(UINT joystickId, JOYINFOEX* info)
{
    // dwSize must equal the struct size; an id of 8 or more is a parameter error.
    if (!info || info->dwSize != sizeof(JOYINFOEX) || joystickId >= kSlots) return JOYERR_PARMS;
    if (!Slots().bStarted.load()) return JOYERR_NODRIVER;
    JoySnapshot snap;
    {
        std::lock_guard<std::mutex> hold(Slots().lock);
        snap = Slots().snapshot[joystickId];
    }
    if (!snap.bPresent) return JOYERR_UNPLUGGED;
    if (info->dwFlags & JOY_RETURNX) info->dwXpos = snap.dwX;
    if (info->dwFlags & JOY_RETURNY) info->dwYpos = snap.dwY;
    if (info->dwFlags & JOY_RETURNBUTTONS) {
        info->dwButtons = snap.dwButtons;
        // dwButtonNumber is the count of pressed buttons: buttons 1 and 3 give 0b101, which is 2.
        info->dwButtonNumber = static_cast<DWORD>(std::popcount(snap.dwButtons));
    }
    return JOYERR_NOERROR;
}

namespace plat {

void StartJoysticks()
{
    // If the subsystem cannot start, bStarted stays false and every read reports JOYERR_NODRIVER.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
    UpdateJoystickSnapshot();
}

void UpdateJoystickSnapshot()
{
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    JoySlots& slots = Slots();
    SDL_JoystickUpdate();
    CloseRemoved(slots);
    OpenAdded(slots);

    // Default entries are absent, so an empty slot reads as unplugged.
    std::array<JoySnapshot, kSlots> fresh;
    for (int id = 0; id < kSlots; ++id) {
        SDL_Joystick* j = slots.device[id];
        if (!j) continue;
        fresh[id] = {true, AxisPosition(j, 0), AxisPosition(j, 1), ButtonBits(j)};
    }
    {
        std::lock_guard<std::mutex> hold(slots.lock);
        slots.snapshot = fresh;
    }
    slots.bStarted.store(true);
}

void CloseJoysticks()
{
    JoySlots& slots = Slots();
    for (auto& j : slots.device) {
        if (j) SDL_JoystickClose(j);
        j = nullptr;
    }
    std::lock_guard<std::mutex> hold(slots.lock);
    // bStarted stays true, so reads after the close return JOYERR_UNPLUGGED, not JOYERR_NODRIVER.
    slots.snapshot = {};
}

}  // namespace plat
