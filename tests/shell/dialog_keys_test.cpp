// The dialog manager's keys as a player presses them: the arrows between push buttons, and the
// keys that went down before the dialog was on the screen.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/input/keyboard.h"
#include "platform/os/message_box.h"
#include "platform/ui/dialog_box.h"
#include "tests/support/cp932_printer.h"
#include "tests/support/dialog_driver.h"

namespace {

constexpr WORD kYes = 6;
constexpr WORD kNo = 7;
constexpr WORD kLater = 8;
constexpr WORD kName = 20;

// Three push buttons, the first the default, then an edit.
const DIALOGITEM s_ButtonItems[] = {
    {kYes, eDialogItem::DefButton, "はい", 10, 40, 40, 14, WS_TABSTOP},
    {kNo, eDialogItem::Button, "いいえ", 55, 40, 40, 14, WS_TABSTOP},
    {kLater, eDialogItem::Button, "あとで", 100, 40, 40, 14, WS_TABSTOP},
    {kName, eDialogItem::Edit, nullptr, 10, 10, 100, 14, WS_TABSTOP},
};
const DIALOGTEMPLATE s_Buttons{0, WS_CAPTION, 150, 70, "ＭＳ Ｐゴシック", 9, "keys", s_ButtonItems,
                               static_cast<int>(std::size(s_ButtonItems)), false};

// An edit first, then OK.
const DIALOGITEM s_NameItems[] = {
    {kName, eDialogItem::Edit, nullptr, 10, 10, 100, 14, WS_TABSTOP},
    {IDOK, eDialogItem::DefButton, "OK", 10, 30, 50, 14, WS_TABSTOP},
};
const DIALOGTEMPLATE s_Name{0, WS_CAPTION, 150, 60, "ＭＳ Ｐゴシック", 9, "name", s_NameItems,
                            static_cast<int>(std::size(s_NameItems)), false};

// Keys that the player presses while the dialog is being made, before its first frame.
std::vector<SDL_Event> s_AtInit;

SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = code;
    return event;
}

SDL_Event TextEvent(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

// A button ends the dialog with its id.
INT_PTR ButtonProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        for (SDL_Event& event : s_AtInit) SDL_PushEvent(&event);
        return 1;
    }
    if (msg == WM_COMMAND && (wParam >> 16) == BN_CLICKED) {
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == kYes || id == kNo || id == kLater || id == IDOK) EndDialog(hDlg, id);
        if (id == IDCANCEL) EndDialog(hDlg, IDCANCEL);
    }
    return 0;
}

class DialogKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_AtInit.clear();
        m_Driver.SetUp("DialogKeysTestMain");
    }
    void TearDown() override
    {
        s_AtInit.clear();
        m_Driver.TearDown();
    }
    INT_PTR Run(const DIALOGTEMPLATE& t)
    {
        m_Driver.Arm();
        return plat::DialogBoxIndirect(&t, m_Driver.MainWindow(), ButtonProc, 0);
    }

    qbtest::cDialogDriver m_Driver;
};

TEST_F(DialogKeys, TheArrowsMoveTheFocusBetweenPushButtonsAndEnterPressesTheFocusedOne)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        INT_PTR answer;
    } cases[] = {
        {"nothing: the default button", {}, kYes},
        {"right", {VK_RIGHT}, kNo},
        {"down", {VK_DOWN}, kNo},
        {"right twice", {VK_RIGHT, VK_RIGHT}, kLater},
        {"right past the last goes round to the first", {VK_RIGHT, VK_RIGHT, VK_RIGHT}, kYes},
        {"left from the first goes round to the last", {VK_LEFT}, kLater},
        {"up", {VK_UP}, kLater},
        {"right then left", {VK_RIGHT, VK_LEFT}, kYes},
        {"down then up", {VK_DOWN, VK_DOWN, VK_UP}, kNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Driver.ClearSteps();
        for (int key : c.keys) m_Driver.Press(key);
        m_Driver.Press(VK_RETURN);
        EXPECT_EQ(Run(s_Buttons), c.answer);
    }
}

TEST_F(DialogKeys, AButtonThatCannotBePressedIsPassedAndAnEditKeepsItsArrows)
{
    // いいえ disabled: Right goes from はい to あとで.
    m_Driver.Then([](HWND hDlg) { EnableWindow(GetDlgItem(hDlg, kNo), FALSE); });
    m_Driver.Press(VK_RIGHT);
    m_Driver.Press(VK_RETURN);
    EXPECT_EQ(Run(s_Buttons), kLater);

    // In the edit the arrows move the caret, and the focus stays there.
    m_Driver.ClearSteps();
    m_Driver.Type("ab");
    m_Driver.Press(VK_LEFT);
    m_Driver.Press(VK_DOWN);
    m_Driver.Press(VK_RIGHT);
    m_Driver.Press(VK_UP);
    m_Driver.Type("c");
    m_Driver.Then([](HWND hDlg) {
        EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, kName));
        EXPECT_EQ(qbtest::ControlText(hDlg, kName), "abc");
    });
    m_Driver.Press(VK_RETURN);
    EXPECT_EQ(Run(s_Name), IDOK);
}

TEST_F(DialogKeys, KeysPressedBeforeTheFirstFrameAndTheirRepeatsStayOutOfTheFields)
{
    // Pressed while the dialog is being made: Q stays down, W goes down and up, with their text.
    s_AtInit = {KeyEvent(SDL_SCANCODE_Q, true), TextEvent("q"), KeyEvent(SDL_SCANCODE_W, true), TextEvent("w"),
                KeyEvent(SDL_SCANCODE_W, false)};
    m_Driver.Then([](HWND hDlg) { EXPECT_EQ(qbtest::ControlText(hDlg, kName), ""); });
    // Q's repeats, with their text, while it is still held from then.
    for (int i = 0; i < 3; ++i)
        m_Driver.Then([](HWND) {
            SDL_Event repeat = KeyEvent(SDL_SCANCODE_Q, true, true), text = TextEvent("q");
            SDL_PushEvent(&repeat);
            SDL_PushEvent(&text);
        });
    m_Driver.Then([](HWND hDlg) { EXPECT_EQ(qbtest::ControlText(hDlg, kName), "") << "a held key's repeats"; });
    // Released and pressed again once the dialog is there: typed.
    m_Driver.Release('Q');
    m_Driver.Hold('Q');
    m_Driver.Type("q");
    m_Driver.Release('Q');
    m_Driver.Then([](HWND hDlg) { EXPECT_EQ(qbtest::ControlText(hDlg, kName), "q"); });
    m_Driver.Press(VK_RETURN);
    EXPECT_EQ(Run(s_Name), IDOK);
}

}  // namespace
