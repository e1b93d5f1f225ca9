#include "platform/os/message_box.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/messages.h"
#include "platform/os/text.h"

namespace {

std::atomic<plat::BoxAnswerSource> s_AnswerSource{nullptr};
std::atomic<plat::BoxPresenter> s_Presenter{nullptr};
std::atomic<HWND> s_hActiveWindow{nullptr};
std::atomic<bool> s_bCarriedRefused{false};

// -1: decide from the environment at the first box; 0: never; 1: boxes may be shown.
std::atomic<int> s_nShown{-1};

bool IsYesNo(UINT type) { return (type & MB_TYPEMASK) == MB_YESNO; }

int DefaultAnswer(UINT type) { return IsYesNo(type) ? IDNO : IDOK; }

// Callers only ever test for IDOK, IDYES and IDNO, so every answer is folded into those.
int NormaliseAnswer(UINT type, int answer)
{
    if (!IsYesNo(type)) return IDOK;
    return answer == IDYES ? IDYES : IDNO;
}

bool EnvironmentHasDisplay()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool BoxesShown()
{
    int shown = s_nShown.load();
    if (shown < 0) {
        int decided = EnvironmentHasDisplay() ? 1 : 0;
        s_nShown.compare_exchange_strong(shown, decided);
        shown = s_nShown.load();
    }
    return shown == 1;
}

void WriteToStandardError(const std::string& captionUtf8, const std::string& textUtf8)
{
    std::string line = "[" + captionUtf8 + "] " + textUtf8 + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// No box can be shown: the text is kept on standard error and the harness answers.
int AnswerWithoutBox(const char* text, const char* caption, UINT type)
{
    const std::string textUtf8 = plat::Cp932ToUtf8(text);
    WriteToStandardError(plat::Cp932ToUtf8(caption), textUtf8);
    plat::BoxAnswerSource source = s_AnswerSource.load();
    const int answer = source ? source(type, textUtf8.c_str()) : 0;
    return answer == 0 ? DefaultAnswer(type) : NormaliseAnswer(type, answer);
}

int ShowOnWindowThread(plat::BoxPresenter presenter, HWND owner, const char* text, const char* caption,
                       UINT type)
{
    const int answer = presenter(owner, text, caption, type);
    return answer != 0 ? NormaliseAnswer(type, answer) : AnswerWithoutBox(text, caption, type);
}

}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type)
{
    if (!text) text = "";
    if (!caption) caption = "Error";
    const plat::BoxPresenter presenter = s_Presenter.load();
    if (!presenter) return AnswerWithoutBox(text, caption, type);

    // A box carried from another thread is refused while closing, also when it was queued
    // before the closing began and is only reached now.
    const bool carried = !plat::IsWindowThread();
    auto refused = [carried] { return carried && s_bCarriedRefused.load(); };
    int answer = 0;
    if (!refused() && plat::RunOnWindowThread([&] {
            if (!refused()) answer = ShowOnWindowThread(presenter, owner, text, caption, type);
        }) && answer != 0)
        return answer;
    // The window thread is gone or closing: the box cannot be shown, so it takes its default.
    WriteToStandardError(plat::Cp932ToUtf8(caption), plat::Cp932ToUtf8(text));
    return DefaultAnswer(type);
}

HWND GetActiveWindow() { return s_hActiveWindow.load(); }

namespace plat {

void SetBoxAnswerSource(BoxAnswerSource source) { s_AnswerSource.store(source); }

void SetBoxPresenter(BoxPresenter presenter) { s_Presenter.store(presenter); }

void SetBoxesShown(bool shown) { s_nShown.store(shown ? 1 : 0); }

bool BoxesMayBeShown() { return BoxesShown(); }

void SetActiveWindow(HWND hWnd) { s_hActiveWindow.store(hWnd); }

void SetCarriedBoxesRefused(bool refused) { s_bCarriedRefused.store(refused); }

}  // namespace plat
