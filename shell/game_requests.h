#pragma once
// The requests any thread sends to the main window with SendMessageA; the window thread serves
// each to its end before the sender goes on, and every handler returns 0.
#include <atomic>

#include "platform/os/messages.h"

constexpr UINT WM_GAME_NAMEDIALOG = WM_USER + 1;     // 0 / 0
constexpr UINT WM_GAME_OPENSTAGE = WM_USER + 2;      // 0 / 0
constexpr UINT WM_GAME_OPENREPLAY = WM_USER + 3;     // 0 / the replays to load into (cReplays*)
constexpr UINT WM_GAME_SAVEREPLAY = WM_USER + 4;     // 0 the replay being recorded, 1 the previous / the replays (cReplays*)
constexpr UINT WM_GAME_PLAYSE = WM_USER + 5;         // sound-table index / 0
constexpr UINT WM_GAME_PLAYBGM = WM_USER + 6;        // screen 0..4 / BGM number for screen 4
constexpr UINT WM_GAME_RESTOREDEVICE = WM_USER + 100;

// Clears a request's done flag, sends the request and waits until the window thread has set the
// flag; a window that is gone (the program closing) answers nothing. True when it was answered.
bool SendRequestAndWait(std::atomic<int>& done, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Plays entry n of the sound table (0..16 the built-in sounds).
void PlaySe(int n);
// The built-in sounds, entries 0..16 of the sound table; the game's data names their files.
constexpr int kSoundCursor = 0;          // a direction key moves a menu cursor
constexpr int kSoundDecide = 1;          // a menu item chosen, a confirmation left, a replay saved
constexpr int kSoundCancel = 2;
constexpr int kSoundRefused = 3;         // an empty save slot, a stage that cannot load, no replay
constexpr int kSoundPause = 4;           // also leaving the world map for the story menu
constexpr int kSoundSaved = 5;           // progress saved to a slot
constexpr int kSoundRankingSwitch = 6;   // the ranking's view or kind switched
constexpr int kSoundHit = 7;             // a body hit between player 1 and a chara
constexpr int kSoundPlayerDeath = 8;
constexpr int kSoundCharaDeath = 9;
constexpr int kSoundSpring = 10;         // a spring block throws player 1
constexpr int kSoundMessageOpens = 11;   // a key-wait message that follows no other opens
constexpr int kSoundWaitEnds = 12;       // a mode-1 wait of the stage's modal loop ends by key
constexpr int kSoundTimeWarning = 13;
constexpr int kSoundStageClear = 14;
constexpr int kSoundExtraLife = 15;
constexpr int kSoundRankingEntry = 16;   // the ranking name has been entered
// Plays Sound database entry n (table entry n + 16); nothing for 0.
void PlayDbSe(WORD n);
// Asks for the BGM of a screen (0..3 front-end screens, 4 the stage with BGM number n).
void PlayBgm(int screen, int n);

// A sound-table entry that the calling thread plays itself, without a request (a menu's
// cursor): the observer sees it as it sees a request for it.
void NoteSePlayed(int n);

// Sees every sound and BGM request above as it is sent, and every sound noted as played (the
// harness trace and the tests); null: none.
using REQUESTOBSERVER = void (*)(UINT msg, WPARAM wParam, LPARAM lParam);
void SetRequestObserver(REQUESTOBSERVER observer);
