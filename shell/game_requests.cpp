/*
 * Sends sound and BGM requests to the main window with SendMessageA, showing each one to the
 * observer first. NoteSePlayed shows only the observer, without a request. SendRequestAndWait
 * neither goes through the observer nor returns until a done flag is set or the window is gone.
 */
#include "shell/game_requests.h"

#include <atomic>

#include "platform/os/timer.h"
#include "shell/shared_flags.h"

namespace {

std::atomic<REQUESTOBSERVER> s_Observer{nullptr};

void Observe(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (REQUESTOBSERVER observer = s_Observer.load()) observer(msg, wParam, lParam);
}

void Send(UINT msg, WPARAM wParam, LPARAM lParam)
{
    Observe(msg, wParam, lParam);
    SendMessageA(g_hWnd.load(), msg, wParam, lParam);
}

}  // namespace

bool SendRequestAndWait(std::atomic<int>& done, UINT msg, WPARAM wParam, LPARAM lParam)
{
    done.store(0);
    SendMessageA(g_hWnd.load(), msg, wParam, lParam);
    while (!done.load() && g_hWnd.load()) Sleep(1);
    return done.load() != 0;
}

void PlaySe(int n) { Send(WM_GAME_PLAYSE, static_cast<WPARAM>(n), 0); }

void NoteSePlayed(int n) { Observe(WM_GAME_PLAYSE, static_cast<WPARAM>(n), 0); }

void PlayDbSe(WORD n)
{
    if (n == 0) return;
    // Database entries follow the 17 built-in sounds, so entry 1 becomes table entry 17.
    Send(WM_GAME_PLAYSE, static_cast<WPARAM>(n) + 16, 0);
}

void PlayBgm(int screen, int n) { Send(WM_GAME_PLAYBGM, static_cast<WPARAM>(screen), static_cast<LPARAM>(n)); }

void SetRequestObserver(REQUESTOBSERVER observer) { s_Observer.store(observer); }
