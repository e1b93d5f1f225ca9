// The dialogs drawn in real windows (an X server, under xvfb-run): over the game window's last
// frame, or in a window of their own while the game window is hidden. Each is saved as a PNG
// beside the test and checked for its text and its default button.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/drawing_mode_dialog.h"
#include "app/main_window.h"
#include "app/name_entry_dialog.h"
#include "app/start_up.h"
#include "data/option_data.h"
#include "data/system_data.h"
#include "platform/os/message_box.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/file_chooser.h"
#include "platform/ui/sdl_window.h"
#include "platform/ui/window.h"
#include "platform/video/font_face.h"
#include "platform/video/png_writer.h"
#include "platform/video/presenter.h"
#include "play/play_scene.h"
#include "session/game_manager.h"
#include "shell/input.h"

namespace {

LRESULT QuietProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

constexpr std::uint32_t kInk = 0xFF000000;
constexpr std::uint32_t kDialogFace = 0xFFF0F0F0;

struct cDialogShot {
    std::vector<std::uint32_t> argb;
    int width = 0, height = 0;
    POINT client{0, 0};   // the client area's place in the image
    bool taken = false;
};

// Counts the ink pixels in a rectangle of the client area given in dialog units.
int InkIn(const cDialogShot& shot, int x, int y, int cx, int cy)
{
    int count = 0;
    for (int py = y * 3 / 2; py < (y + cy) * 3 / 2; ++py)
        for (int px = x * 3 / 2; px < (x + cx) * 3 / 2; ++px) {
            const int ix = shot.client.x + px, iy = shot.client.y + py;
            if (ix >= 0 && iy >= 0 && ix < shot.width && iy < shot.height &&
                shot.argb[static_cast<std::size_t>(iy) * shot.width + ix] == kInk)
                ++count;
        }
    return count;
}

// The pixel of the client area at (px, py) in pixels; the face colour outside the image.
std::uint32_t ClientPixel(const cDialogShot& shot, int px, int py)
{
    const int ix = shot.client.x + px, iy = shot.client.y + py;
    if (ix < 0 || iy < 0 || ix >= shot.width || iy >= shot.height) return kDialogFace;
    return shot.argb[static_cast<std::size_t>(iy) * shot.width + ix];
}

// Whether the 11 x 11 button drawn at the left of an item (x, y, cx, cy in dialog units) is
// round: the corners of the box that its pixels fill are the dialog's face.
::testing::AssertionResult RoundButtonAt(const cDialogShot& shot, int x, int y, int cx, int cy)
{
    const int left = x * 3 / 2, top = y * 3 / 2, bottom = (y + cy) * 3 / 2;
    int first = -1, last = -1;
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < left + 11; ++px)
            if (ClientPixel(shot, px, py) != kDialogFace) {
                if (first < 0) first = py;
                last = py;
            }
    if (first < 0) return ::testing::AssertionFailure() << "no button in " << x << ", " << y << " (cx " << cx << ")";
    for (int py : {first, last})
        for (int px : {left, left + 10})
            if (ClientPixel(shot, px, py) != kDialogFace)
                return ::testing::AssertionFailure() << "a square corner at " << px << ", " << py;
    return ::testing::AssertionSuccess();
}

class DialogWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetBoxesShown(false);
        plat::SetWindowThread();
        ASSERT_TRUE(plat::StartSdlVideo());
        if (plat::IsHeadless()) GTEST_SKIP() << "no X server";
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = QuietProc;
        windowClass.lpszClassName = "DialogWindowTestMain";
        RegisterClassExA(&windowClass);
        m_hMain = CreateWindowExA(0, "DialogWindowTestMain", "", WS_POPUP | WS_CAPTION, 100, 100, 646, 505, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(m_hMain, nullptr);
        g_MainWindow.m_ptPos = POINT{100, 100};
    }
    void TearDown() override
    {
        plat::SetDialogIdleHook(nullptr);
        plat::DestroyMainSdlWindow();
        plat::ForgetWindows();
    }
    // Takes the picture of the open dialog once it has been drawn, and saves it.
    static void Shoot(cDialogShot& shot, HWND hDlg, const char* png)
    {
        POINT onScreen{};
        if (shot.taken || !plat::LastDialogImage(shot.argb, shot.width, shot.height, onScreen)) return;
        RECT outer{};
        GetWindowRect(hDlg, &outer);
        POINT client{0, 0};
        ClientToScreen(hDlg, &client);
        shot.client = POINT{client.x - outer.left, client.y - outer.top};
        shot.taken = true;
        plat::WritePngFile(png, shot.width, shot.height, shot.argb.data());
    }
    // Takes the picture once the dialog has been drawn, saves it, then ends the dialog.
    void ShootThenEnd(cDialogShot& shot, const char* png)
    {
        plat::SetDialogIdleHook([&shot, png](HWND hDlg) {
            Shoot(shot, hDlg, png);
            PostMessageA(hDlg, WM_CLOSE, 0, 0);
            return true;
        });
    }
    HWND m_hMain = nullptr;
};

TEST_F(DialogWindow, TheNameEntryDialogIsDrawnOverTheGameFrame)
{
    ShowWindow(m_hMain, SW_SHOW);
    std::vector<std::uint32_t> frame(640 * 480, 0xFF336699);
    plat::PresentFrame(reinterpret_cast<const BYTE*>(frame.data()), 640, 480, 640 * 4, D3DFMT_A8R8G8B8);
    g_GameManager.m_nGameMode = GAMEMODE_OPTIONS;
    g_OptionData.m_strName = "ABC";
    g_bWindowed = 1;
    cDialogShot shot;
    ShootThenEnd(shot, "dialog-name-entry.png");
    RunNameEntryDialog();
    ASSERT_TRUE(shot.taken);
    EXPECT_GT(InkIn(shot, 15, 15, 56, 16), 20) << "the label's text";
    // "登録名(3文字まで)" is wider than its 56 units: it breaks before its bracket, so its first
    // line holds the three characters of 登録名 alone (not "登録名(3文字ま" over "で").
    EXPECT_GT(InkIn(shot, 15, 15, 24, 8), 20) << "登録名";
    EXPECT_EQ(InkIn(shot, 42, 15, 29, 7), 0) << "nothing after 登録名 on the first line";
    EXPECT_GT(InkIn(shot, 15, 23, 56, 8), 20) << "the bracket on the second line";
    EXPECT_GT(InkIn(shot, 75, 12, 24, 14), 10) << "the name in the edit";
    EXPECT_GT(InkIn(shot, 30, 35, 50, 2), 60) << "the default button's dark frame";
    EXPECT_GT(InkIn(shot, 40, 38, 30, 12), 5) << "OK";
}

TEST_F(DialogWindow, TheDrawingModeDialogHasAWindowOfItsOwnWhileTheGameWindowIsHidden)
{
    g_SystemData.m_strTitle = "Dialog test";
    cDialogShot shot;
    ShootThenEnd(shot, "dialog-drawing-mode.png");
    EXPECT_FALSE(RunDrawingModeDialog());
    ASSERT_TRUE(shot.taken);
    EXPECT_GT(InkIn(shot, 20, 50, 177, 12), 40) << "the note";
    EXPECT_GT(InkIn(shot, 80, 105, 50, 2), 60) << "the default button's dark frame";
    EXPECT_GT(InkIn(shot, 85, 110, 40, 15), 20) << "its text";
    EXPECT_TRUE(RoundButtonAt(shot, 20, 30, 42, 10)) << "Direct3D's radio button";
    EXPECT_TRUE(RoundButtonAt(shot, 80, 30, 45, 10)) << "DirectDraw's";
}

TEST_F(DialogWindow, TheFileChooserIsDrawnWithItsButtons)
{
    ShowWindow(m_hMain, SW_SHOW);
    cDialogShot shot;
    ShootThenEnd(shot, "dialog-file-chooser.png");
    char path[MAX_PATH] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrFilter = "All\0*\0";
    ofn.lpstrTitle = "choose";
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    ASSERT_TRUE(shot.taken);
    EXPECT_GT(InkIn(shot, 205, 140, 48, 2), 60) << "the default button's dark frame";
    EXPECT_GT(InkIn(shot, 7, 143, 60, 10), 20) << "the name label";
}

TEST_F(DialogWindow, AClickInTheDialogsOwnWindowPressesTheButtonUnderIt)
{
    bool clicked = false;
    plat::SetDialogIdleHook([&clicked](HWND hDlg) {
        if (clicked) {
            PostMessageA(hDlg, WM_CLOSE, 0, 0);
            return true;
        }
        RECT outer{};
        GetWindowRect(hDlg, &outer);
        POINT client{0, 0};
        ClientToScreen(hDlg, &client);
        // The middle of "ゲーム開始" (80, 105, 50, 25 in dialog units), in the window's pixels.
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = SDL_PRESSED;
        event.button.x = client.x - outer.left + (80 + 25) * 3 / 2;
        event.button.y = client.y - outer.top + (105 + 12) * 3 / 2;
        SDL_PushEvent(&event);
        event.type = SDL_MOUSEBUTTONUP;
        event.button.state = SDL_RELEASED;
        SDL_PushEvent(&event);
        clicked = true;
        return true;
    });
    EXPECT_TRUE(RunDrawingModeDialog());
}

TEST_F(DialogWindow, AMessageBoxIsADialogOverTheGameFrame)
{
    ShowWindow(m_hMain, SW_SHOW);
    plat::SetBoxesShown(true);
    cDialogShot shot;
    ShootThenEnd(shot, "dialog-message-box.png");
    EXPECT_EQ(MessageBoxA(m_hMain, "上書きしますか?\n二行目", "box", MB_YESNO), IDNO) << "closed: No";
    ASSERT_TRUE(shot.taken);
    EXPECT_GT(InkIn(shot, 10, 8, 220, 9), 20) << "the first line";
    EXPECT_GT(InkIn(shot, 10, 17, 220, 9), 20) << "the second line";
    // Enter presses the default button, Yes.
    plat::SetDialogIdleHook([](HWND hDlg) {
        SendMessageA(hDlg, WM_COMMAND, IDYES, 0);
        return true;
    });
    EXPECT_EQ(MessageBoxA(m_hMain, "text", "box", MB_YESNO), IDYES);
    plat::SetBoxesShown(false);
}

// A box asked for while another waits (one carried from the game thread is served inside the
// window thread's box) is a dialog of the toolkit too, drawn over the first, and each box closes
// with its own answer: the inner OK box with OK, the outer yes/no box with No.
TEST_F(DialogWindow, ABoxOverAnotherBoxIsDrawnByTheToolkitAndEachGivesItsOwnAnswer)
{
    ShowWindow(m_hMain, SW_SHOW);
    plat::SetBoxesShown(true);
    int inner = 0;
    HWND outerBox = nullptr;
    cDialogShot shot;
    plat::SetDialogIdleHook([&](HWND hDlg) {
        if (!outerBox) outerBox = hDlg;
        if (hDlg != outerBox) {
            Shoot(shot, hDlg, "dialog-box-over-box.png");
            PostMessageA(hDlg, WM_CLOSE, 0, 0);
        } else if (inner == 0) {
            inner = MessageBoxA(m_hMain, "二つ目の箱", "inner", MB_OK);
        } else {
            PostMessageA(hDlg, WM_CLOSE, 0, 0);
        }
        return true;
    });
    EXPECT_EQ(MessageBoxA(m_hMain, "一つ目の箱", "outer", MB_YESNO), IDNO);
    plat::SetBoxesShown(false);
    EXPECT_EQ(inner, IDOK);
    ASSERT_TRUE(shot.taken) << "the second box is not drawn by the toolkit";
    EXPECT_GT(InkIn(shot, 10, 8, 220, 9), 20) << "its text";
}

// Over a stage's clear (in a window, where the dialog is placed from the main window's place),
// the ranking-name dialog leaves "CLEAR", the result rows and the hint line in sight: the marks
// drawn where they stand are all still on the window, beside the dialog's face.
TEST_F(DialogWindow, TheRankingNameDialogLeavesClearTheResultRowsAndTheHintInSight)
{
    ShowWindow(m_hMain, SW_SHOW);
    constexpr std::uint32_t kMark = 0xFFCC3300;
    const RECT marks[] = {{256, 192, 384, 224}, {330, 234, 640, 326}, {0, 456, 640, 472}};
    std::vector<std::uint32_t> frame(640 * 480, 0xFF336699);
    for (const RECT& r : marks)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) frame[static_cast<std::size_t>(y) * 640 + x] = kMark;
    plat::PresentFrame(reinterpret_cast<const BYTE*>(frame.data()), 640, 480, 640 * 4, D3DFMT_A8R8G8B8);
    cSafeVector<cInput> inputs(1);
    cPlayScene scene(inputs, g_GameStageState);
    g_lpPlayScene.store(&scene);
    g_GameManager.m_nGameMode = GAMEMODE_FREEPLAY;
    g_bWindowed = 1;
    g_MainWindow.m_hWnd = m_hMain;
    std::vector<std::uint32_t> shown;
    plat::SetDialogIdleHook([&shown](HWND hDlg) {
        std::vector<std::uint32_t> argb;
        int width = 0, height = 0;
        POINT at{};
        // Once the dialog is drawn over the frame: what the window shows.
        if (shown.empty() && plat::LastDialogImage(argb, width, height, at)) {
            shown.resize(640 * 480);
            SDL_Renderer* renderer = SDL_GetRenderer(plat::MainSdlWindow());
            if (!renderer || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), 640 * 4) != 0)
                shown.assign(1, 0);
            else
                plat::WritePngFile("dialog-ranking-name.png", 640, 480, shown.data());
        }
        PostMessageA(hDlg, WM_CLOSE, 0, 0);
        return true;
    });
    RunNameEntryDialog();
    g_lpPlayScene.store(nullptr);
    g_MainWindow.m_hWnd = nullptr;
    ASSERT_EQ(shown.size(), 640u * 480u) << "the window cannot be read";
    for (const RECT& r : marks) {
        int kept = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) kept += shown[static_cast<std::size_t>(y) * 640 + x] == kMark;
        EXPECT_EQ(kept, (r.right - r.left) * (r.bottom - r.top)) << "covered: " << r.left << "," << r.top;
    }
    EXPECT_GT(std::count(shown.begin(), shown.end(), kDialogFace), 165 * 97 / 2) << "no dialog on the window";
}

// Whether the client area holds a line of text drawn exactly as the face draws it (ink on the
// dialog's face) somewhere within its text rectangle, starting at its left.
bool HoldsTextLine(const cDialogShot& shot, plat::cGlyphFace& face, const std::string& line, int left, int top, int bottom)
{
    const int width = face.TextWidth(line.c_str(), -1), height = face.CellHeight();
    plat::cPixelStore store(width, height, D3DFMT_A8R8G8B8);
    face.Paint(store, 0, 0, line.c_str(), static_cast<int>(line.size()), 0xFF000000);
    for (int y0 = top; y0 + height <= bottom; ++y0) {
        bool same = true;
        for (int y = 0; y < height && same; ++y)
            for (int x = 0; x < width && same; ++x)
                same = ClientPixel(shot, left + x, y0 + y) == (store.Row(y)[x * 4 + 3] != 0 ? kInk : kDialogFace);
        if (same) return true;
    }
    return false;
}

// English text breaks between its words: each line of the box is the words that fit the text's
// width (330 pixels), never a word cut in two.
TEST_F(DialogWindow, AnEnglishBoxTextBreaksBetweenWords)
{
    ShowWindow(m_hMain, SW_SHOW);
    plat::SetBoxesShown(true);
    const std::string text = "The game folder's path has characters without a CP932 form, or it is too long. Nothing "
                             "was started.";
    cDialogShot shot;
    ShootThenEnd(shot, "dialog-english-box.png");
    MessageBoxA(m_hMain, text.c_str(), "Quillbramwood", MB_OK);
    plat::SetBoxesShown(false);
    ASSERT_TRUE(shot.taken);
    auto face = plat::cGlyphFace::Open("ＭＳ Ｐゴシック", -12, 0);
    ASSERT_NE(face, nullptr);
    // The lines as words fill them, one after another.
    std::vector<std::string> lines{""};
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string longer = lines.back().empty() ? word : lines.back() + " " + word;
        if (!lines.back().empty() && face->TextWidth(longer.c_str(), -1) > 330) lines.push_back(word);
        else lines.back() = longer;
        start = end + 1;
    }
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_TRUE(HoldsTextLine(shot, *face, line, 15, 12, 12 + 13 * static_cast<int>(lines.size()) + 4)) << line;
}

}  // namespace
