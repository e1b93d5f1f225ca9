/*
 * Tests of the drawing-mode start-up dialog. Each test queues steps on the dialog driver: Then
 * callbacks that run on the open dialog, and key presses. Run arms the driver and calls
 * RunDrawingModeDialog, which returns true only when Start ends the dialog. SetUp gives every test
 * a fresh current folder with user_data, a report file, default boot data, a Japanese title and
 * the main window at (200, 150). SavedBoot then reads back what Start wrote to Boot.dat.
 */
#include "app/drawing_mode_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_window.h"
#include "data/boot_data.h"
#include "data/system_data.h"
#include "platform/input/keyboard.h"
#include "platform/os/files.h"
#include "platform/ui/dialog_box.h"
#include "shell/log.h"
#include "shell/system_ini.h"
#include "tests/support/cp932_printer.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_folder.h"

namespace {

// Control ids of the dialog's buttons, boxes and texts, as the tests address them.
constexpr int kStart = 1000, kCancel = 1001, kDirect3D = 1002, kDirectDraw = 1003, kDoNotAsk = 1004, kNote = 1005,
              kGroup = 1006;

// The BM_GETCHECK answer: 1 when the button is checked, 0 when not.
LRESULT Checked(HWND hDlg, int id) { return SendDlgItemMessageA(hDlg, id, BM_GETCHECK, 0, 0); }

class DrawingModeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder.ChangeInto();
        std::filesystem::create_directories(m_Folder.Path() / "user_data");
        plat::FlushPathCache();
        ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
        m_Driver.SetUp("DrawingModeDialogTestMain");
        // Default boot data starts on Direct3D with the box unticked, which the first test
        // expects.
        g_BootData = cBootData();
        g_SystemData.m_strTitle = "ゲームの題名";
        g_SystemIni.English = 0;
        // The dialog's position and the cursor request in the first test are worked out from this
        // window position.
        g_MainWindow.m_ptPos = POINT{200, 150};
    }
    void TearDown() override
    {
        m_Driver.TearDown();
        g_SystemIni.English = 0;
    }
    bool Run()
    {
        // Arm comes before the call, so the queued steps run once the dialog is up; after it
        // returns, the dialog's global pointer must be cleared.
        m_Driver.Arm();
        const bool started = RunDrawingModeDialog();
        EXPECT_EQ(g_lpDrawingModeDialog, nullptr);
        return started;
    }
    static cBootData SavedBoot()
    {
        cBootData saved;
        // The -1 marks stay when Load reads nothing, so a missing file cannot pass for a saved 0.
        saved.m_nDrawingMode = -1;
        saved.m_bDoNotAsk = -1;
        saved.Load("user_data\\Boot.dat");
        return saved;
    }

    qbtest::cTempFolder m_Folder;
    qbtest::cDialogDriver m_Driver;
};

TEST_F(DrawingModeDialog, OpensWithTheSavedChoiceUnderTheGamesTitle)
{
    m_Driver.Then([](HWND hDlg) {
        EXPECT_EQ(plat::WindowTitle(hDlg), "ゲームの題名");
        EXPECT_EQ(Checked(hDlg, kDirect3D), 1);
        EXPECT_EQ(Checked(hDlg, kDirectDraw), 0);
        EXPECT_EQ(Checked(hDlg, kDoNotAsk), 0);
        EXPECT_EQ(qbtest::ControlText(hDlg, kStart), "ゲーム開始");
        RECT rect{};
        GetWindowRect(hDlg, &rect);
        // Centred on a 640 by 480 client at (200, 150): left 200+320-187 = 333, top 150+240-136 =
        // 254. The cursor request is 333+181.9 = 514.9, truncated to 514, and 254+198.9 = 452.9,
        // truncated to 452.
        EXPECT_EQ(rect.left, 200 + 320 - 187);
        EXPECT_EQ(rect.top, 150 + 240 - 136);
        EXPECT_EQ(plat::LastCursorRequest().x, static_cast<int>(333 + 181.9));
        EXPECT_EQ(plat::LastCursorRequest().y, static_cast<int>(254 + 198.9));
    });
    m_Driver.Then([](HWND hDlg) { SendDlgItemMessageA(hDlg, kCancel, BM_CLICK, 0, 0); });
    EXPECT_FALSE(Run());
    EXPECT_FALSE(m_Folder.Exists("user_data/Boot.dat")) << "Cancel saves nothing";
}

// A new System data has no title: the dialog is named after the program instead of nothing.
TEST_F(DrawingModeDialog, OpensUnderTheProgramsNameWhenTheGameHasNoTitle)
{
    g_SystemData.m_strTitle.clear();
    m_Driver.Then([](HWND hDlg) {
        EXPECT_EQ(plat::WindowTitle(hDlg), "Quillbramwood");
        SendDlgItemMessageA(hDlg, kCancel, BM_CLICK, 0, 0);
    });
    EXPECT_FALSE(Run());
}

// Escape means No or Cancel, as on the boxes: it ends the start-up and saves nothing.
TEST_F(DrawingModeDialog, EscapeEndsTheStartUpAsCancelDoes)
{
    m_Driver.Then([](HWND hDlg) { SendDlgItemMessageA(hDlg, kDirectDraw, BM_CLICK, 0, 0); });
    // DirectDraw is clicked first, yet Escape still returns false and writes no file.
    m_Driver.Press(VK_ESCAPE);
    EXPECT_FALSE(Run());
    EXPECT_FALSE(m_Folder.Exists("user_data/Boot.dat")) << "Escape saves nothing";
}

TEST_F(DrawingModeDialog, StartSavesTheChosenModeAndTheTickBeforeItEnds)
{
    // Arrows move within the radio group; Space ticks the box; Enter presses Start.
    m_Driver.Then([](HWND hDlg) { SetFocus(GetDlgItem(hDlg, kDirect3D)); });
    // Right moves the check from Direct3D to DirectDraw within the radio group.
    m_Driver.Press(VK_RIGHT);
    m_Driver.Then([](HWND hDlg) { SetFocus(GetDlgItem(hDlg, kDoNotAsk)); });
    m_Driver.Press(VK_SPACE);
    m_Driver.Then([](HWND hDlg) {
        EXPECT_EQ(Checked(hDlg, kDirectDraw), 1);
        EXPECT_EQ(Checked(hDlg, kDirect3D), 0);
        SetFocus(GetDlgItem(hDlg, kStart));
    });
    m_Driver.Press(VK_RETURN);
    EXPECT_TRUE(Run());
    // DirectDraw is stored as mode 0 and the tick as 1, both in memory and in Boot.dat.
    EXPECT_EQ(g_BootData.m_nDrawingMode, 0);
    EXPECT_EQ(g_BootData.m_bDoNotAsk, 1);
    const cBootData saved = SavedBoot();
    EXPECT_EQ(saved.m_nDrawingMode, 0);
    EXPECT_EQ(saved.m_bDoNotAsk, 1);
}

TEST_F(DrawingModeDialog, AChoiceThatCannotBeSavedHoldsForThisRunWithOneReportLine)
{
    std::filesystem::remove_all(m_Folder.Path() / "user_data");
    // A file named user_data stands where the folder was, so Boot.dat cannot be written. Start
    // still returns true, and the choice holds in g_BootData.
    m_Folder.WriteFile("user_data", "a file where the folder should be");
    plat::FlushPathCache();
    m_Driver.Then([](HWND hDlg) { SendDlgItemMessageA(hDlg, kDirectDraw, BM_CLICK, 0, 0); });
    m_Driver.Press(VK_RETURN);
    EXPECT_TRUE(Run());
    EXPECT_EQ(g_BootData.m_nDrawingMode, 0);
    const std::string report = m_Folder.ReadFile("Report_Game.txt");
    EXPECT_NE(report.find("user_data/Boot.dat の保存に失敗しました"), std::string::npos) << report;
}

TEST_F(DrawingModeDialog, TheEnglishSettingReplacesTheTextsButNotTheModeNames)
{
    // TearDown puts this back to 0 so later tests see the Japanese texts.
    g_SystemIni.English = 1;
    m_Driver.Then([](HWND hDlg) {
        EXPECT_EQ(qbtest::ControlText(hDlg, kGroup), "Drawing mode");
        EXPECT_EQ(qbtest::ControlText(hDlg, kStart), "Start");
        EXPECT_EQ(qbtest::ControlText(hDlg, kCancel), "Cancel");
        EXPECT_EQ(qbtest::ControlText(hDlg, kNote), "Configure the detail settings at \"System.ini\".");
        EXPECT_EQ(qbtest::ControlText(hDlg, kDoNotAsk), "Do not ask this dialog again");
        EXPECT_EQ(qbtest::ControlText(hDlg, kDirect3D), "Direct3D");
        EXPECT_EQ(qbtest::ControlText(hDlg, kDirectDraw), "DirectDraw");
        // WM_CLOSE plays the close box, which must end the dialog as Cancel does.
        PostMessageA(hDlg, WM_CLOSE, 0, 0);
    });
    EXPECT_FALSE(Run()) << "the close box ends the start-up as Cancel does";
}

}  // namespace
