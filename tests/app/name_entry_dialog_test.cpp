/*
 * Drives the name entry dialog with cDialogDriver: steps queued with Then, Type, Press, Compose
 * and Commit are armed, and then RunNameEntryDialog or DoModal blocks until the dialog closes. The
 * fixture sets the options mode with the registered name "aaa", so OK writes
 * g_OptionData.m_strName. Setting g_lpPlayScene and free play makes OK write the scene's ranking
 * name instead. The tests check the three-character cut, that closing keeps the old name,
 * input-method composition, where the dialog and the cursor are placed, the English label, and
 * scripted answers.
 */
#include "app/name_entry_dialog.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "app/start_up.h"
#include "data/option_data.h"
#include "platform/input/keyboard.h"
#include "platform/os/message_box.h"
#include "platform/ui/dialog_box.h"
#include "play/play_scene.h"
#include "session/game_manager.h"
#include "shell/input.h"
#include "shell/system_ini.h"
#include "tests/support/cp932_printer.h"
#include "tests/support/dialog_driver.h"

namespace {

// The name edit box's control id; the English test reads the label at id 1007.
constexpr int kEntryNameEdit = 1003;

class NameEntryDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Driver.SetUp("NameEntryDialogTestMain");
        plat::SetBoxesShown(false);
        g_bWindowed = 1;
        // The recorded main-window position (100, 50), from which the placement test's expected
        // coordinates are derived.
        g_MainWindow.m_ptPos = POINT{100, 50};
        g_GameManager.m_nGameMode = GAMEMODE_OPTIONS;
        g_OptionData.m_strName = "aaa";
        g_SystemIni.English = 0;
    }
    void TearDown() override
    {
        g_lpPlayScene.store(nullptr);
        g_GameManager.m_nGameMode = GAMEMODE_NEWSTORY;
        g_bWindowed = 1;
        m_Driver.TearDown();
    }
    void Run()
    {
        // Arm comes before RunNameEntryDialog, which blocks until the dialog ends, and the queued
        // steps act on it meanwhile.
        m_Driver.Arm();
        RunNameEntryDialog();
        EXPECT_EQ(g_lpNameEntryDialog, nullptr) << "the live dialog pointer is cleared when it ends";
    }
    qbtest::cDialogDriver m_Driver;
};

TEST_F(NameEntryDialog, OnTheOptionsScreenTheRegisteredNameIsSelectedAndTypingReplacesIt)
{
    m_Driver.Then([](HWND hDlg) {
        EXPECT_EQ(qbtest::ControlText(hDlg, kEntryNameEdit), "aaa");
        // The whole name is selected, from 0 to 3, so the first typed letter replaces it.
        EXPECT_EQ(qbtest::ControlSelection(hDlg, kEntryNameEdit), std::make_pair(0, 3));
    });
    m_Driver.Type("ABCD");
    m_Driver.Then([](HWND hDlg) {
        // Four typed letters leave "ABC" with the caret at 3, since the edit takes only three
        // characters.
        EXPECT_EQ(qbtest::ControlText(hDlg, kEntryNameEdit), "ABC");
        EXPECT_EQ(qbtest::ControlSelection(hDlg, kEntryNameEdit), std::make_pair(3, 3));
    });
    m_Driver.Press(VK_RETURN);
    Run();
    EXPECT_EQ(g_OptionData.m_strName, "ABC");
}

TEST_F(NameEntryDialog, AfterAStageTheRankingNameIsCutToThreeCharactersAndOnlyOkWritesIt)
{
    cSafeVector<cInput> inputs(1);
    cPlayScene scene(inputs, g_GameStageState);
    // Four katakana characters are cut to the first three both when shown and when written.
    scene.m_StageClear.m_strRankingName = "アイウエ";
    g_lpPlayScene.store(&scene);
    g_GameManager.m_nGameMode = GAMEMODE_FREEPLAY;
    m_Driver.Then([](HWND hDlg) { EXPECT_EQ(qbtest::ControlText(hDlg, kEntryNameEdit), "アイウ"); });
    m_Driver.Press(VK_RETURN);
    Run();
    EXPECT_EQ(scene.m_StageClear.m_strRankingName, "アイウ");
    EXPECT_EQ(g_OptionData.m_strName, "aaa");

    // Closed: the old name stays.
    m_Driver.ClearSteps();
    m_Driver.Type("XY");
    // WM_CLOSE ends the dialog without OK, so the typed "XY" is not written.
    m_Driver.Then([](HWND hDlg) { PostMessageA(hDlg, WM_CLOSE, 0, 0); });
    Run();
    EXPECT_EQ(scene.m_StageClear.m_strRankingName, "アイウ");
}

TEST_F(NameEntryDialog, ASceneThatGoesAwayWhileTheDialogIsOpenIsNotWrittenTo)
{
    cSafeVector<cInput> inputs(1);
    auto scene = std::make_unique<cPlayScene>(inputs, g_GameStageState);
    scene->m_StageClear.m_strRankingName = "old";
    g_lpPlayScene.store(scene.get());
    g_GameManager.m_nGameMode = GAMEMODE_FREEPLAY;
    m_Driver.Type("Z");
    // The scene pointer is cleared while the dialog is open, so OK finds no scene and the scene
    // that still exists keeps "old".
    m_Driver.Then([&](HWND) { g_lpPlayScene.store(nullptr); });
    m_Driver.Press(VK_RETURN);
    Run();
    EXPECT_EQ(scene->m_StageClear.m_strRankingName, "old");
}

TEST_F(NameEntryDialog, EnterThatConfirmsACompositionDoesNotEndTheDialog)
{
    m_Driver.Compose(u8"か");
    // This Enter confirms the composition, so the dialog stays open with "aaa" unchanged.
    m_Driver.Press(VK_RETURN);
    m_Driver.Then([](HWND hDlg) {
        EXPECT_EQ(plat::OpenDialog(), hDlg) << "still open";
        EXPECT_EQ(qbtest::ControlText(hDlg, kEntryNameEdit), "aaa");
    });
    m_Driver.Commit(u8"か");
    m_Driver.Press(VK_RETURN);
    m_Driver.Arm();
    // After the commit, Enter is OK: DoModal returns 1 and the committed か becomes the name.
    EXPECT_EQ(cNameEntryDialog().DoModal(0), 1);
    EXPECT_EQ(g_OptionData.m_strName, "か");
}

TEST_F(NameEntryDialog, TheDialogAndTheCursorGoWhereTheScreenModeSays)
{
    // The main window recorded at (100, 50); where it has a window, that window stands at
    // (100, 100), as a window manager may place it: the dialog goes by where it stands.
    struct Case { int windowed; bool standing; POINT dialog; POINT cursor; } cases[] = {
        {1, false, {340, 270}, {420, 335}},
        {1, true, {340, 320}, {420, 385}},
        {0, true, {240, 220}, {320, 285}},
    };
    // Worked example: in a window with no main window standing, the dialog goes at (100 + 240, 50
    // + 220) = (340, 270) and the cursor 80 and 65 further on, at (420, 335); with the window
    // standing at (100, 100) the dialog goes at (340, 320).
    for (const Case& c : cases) {
        g_bWindowed = c.windowed;
        g_MainWindow.m_hWnd = c.standing ? m_Driver.MainWindow() : nullptr;
        m_Driver.ClearSteps();
        m_Driver.Then([&](HWND hDlg) {
            RECT rect{};
            GetWindowRect(hDlg, &rect);
            EXPECT_EQ(rect.left, c.dialog.x) << c.windowed;
            EXPECT_EQ(rect.top, c.dialog.y) << c.windowed;
            EXPECT_EQ(plat::LastCursorRequest().x, c.cursor.x) << c.windowed;
            EXPECT_EQ(plat::LastCursorRequest().y, c.cursor.y) << c.windowed;
        });
        m_Driver.Press(VK_RETURN);
        Run();
    }
    g_MainWindow.m_hWnd = nullptr;
}

// Over a stage's clear the ranking name is asked where the dialog hides nothing the clear
// shows: "CLEAR" (128 x 32 at 256, 192), the result rows (from 336, 240: at most five of 16
// pixels, in a window frame) and the hint line (16 pixels at 456), on the game screen.
TEST_F(NameEntryDialog, TheRankingNameDialogHidesNeitherClearNorTheResultRowsNorTheHint)
{
    cSafeVector<cInput> inputs(1);
    cPlayScene scene(inputs, g_GameStageState);
    g_lpPlayScene.store(&scene);
    g_GameManager.m_nGameMode = GAMEMODE_FREEPLAY;
    g_MainWindow.m_hWnd = m_Driver.MainWindow();
    // CLEAR spans 256 to 384 by 192 to 224; the rows span 336 to 640 by 240 to 320 (five rows of
    // 16), widened by 6 on each side for the frame to 330 and 234 to 326; the hint spans 456 to
    // 472.
    const RECT shown[] = {{256, 192, 384, 224}, {330, 234, 640, 326}, {0, 456, 640, 472}};
    for (const int windowed : {1, 0}) {
        SCOPED_TRACE(windowed ? "in a window" : "full screen");
        g_bWindowed = windowed;
        m_Driver.ClearSteps();
        m_Driver.Then([&](HWND hDlg) {
            RECT dialog{};
            GetWindowRect(hDlg, &dialog);
            // In a window the game screen is the main window's client area.
            POINT origin{0, 0};
            if (windowed) ClientToScreen(m_Driver.MainWindow(), &origin);
            const RECT onGame{dialog.left - origin.x, dialog.top - origin.y, dialog.right - origin.x, dialog.bottom - origin.y};
            EXPECT_TRUE(onGame.left >= 0 && onGame.top >= 0 && onGame.right <= 640 && onGame.bottom <= 480)
                << onGame.left << "," << onGame.top << " " << onGame.right << "," << onGame.bottom;
            for (const RECT& r : shown) {
                // Right and bottom are exclusive, so a dialog that only touches a shown area does
                // not count as covering it.
                const bool overlaps = onGame.left < r.right && r.left < onGame.right && onGame.top < r.bottom && r.top < onGame.bottom;
                EXPECT_FALSE(overlaps) << "the dialog " << onGame.left << "," << onGame.top << " " << onGame.right << ","
                                       << onGame.bottom << " covers " << r.left << "," << r.top << " " << r.right << "," << r.bottom;
            }
            // The cursor over its OK button.
            EXPECT_EQ(plat::LastCursorRequest().x, dialog.left + 80);
            EXPECT_EQ(plat::LastCursorRequest().y, dialog.top + 65);
        });
        m_Driver.Press(VK_RETURN);
        Run();
    }
    g_MainWindow.m_hWnd = nullptr;
}

TEST_F(NameEntryDialog, TheEnglishSettingChangesTheLabel)
{
    g_SystemIni.English = 1;
    // With English on, the label at id 1007 reads "     Name".
    m_Driver.Then([](HWND hDlg) { EXPECT_EQ(qbtest::ControlText(hDlg, 1007), "     Name"); });
    Run();
    g_SystemIni.English = 0;
}

TEST_F(NameEntryDialog, WithoutAPlayerTheScriptsAnswerIsTypedAndOkPressed)
{
    qbtest::cDialogAnswers answers;
    // With no Arm and no driver steps, RunNameEntryDialog takes the scripted answer; "ABCD" is cut
    // to "ABC".
    answers.Add("ABCD");
    RunNameEntryDialog();
    EXPECT_EQ(g_OptionData.m_strName, "ABC");
    // No answer left: OK is pressed on the name as it is.
    RunNameEntryDialog();
    EXPECT_EQ(g_OptionData.m_strName, "ABC");
}

}  // namespace
