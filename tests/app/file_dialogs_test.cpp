/*
 * Drives OpenFileDialog and SaveFileDialog through a cDialogDriver: a test queues checks with
 * Then, key presses and typing, calls Arm, then calls the chooser, and the queued steps run
 * against the open chooser's window; ClearSteps starts a new queue for the next call. The fixture
 * changes into a temporary folder holding stage, replay and other files, so relative folders such
 * as "data\stg4\" resolve there. m_strFolder keeps that folder in the program's path form, from
 * which each expected absolute result is built. Other tests cover scripted answers with no player,
 * palette entry 0 while a chooser is open, how chosen names join their folder, and the file
 * patterns.
 */
#include "app/file_dialogs.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/device.h"
#include "graphics/palette.h"
#include "platform/input/keyboard.h"
#include "platform/os/files.h"
#include "platform/os/message_box.h"
#include "platform/os/text.h"
#include "platform/ui/dialog_box.h"
#include "platform/video/ddraw.h"
#include "tests/support/cp932_printer.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_folder.h"

namespace {

// Control IDs of the chooser's list and name box, used with GetDlgItem and SendDlgItemMessageA.
constexpr int kFileList = 1120;
constexpr int kNameEdit = 1152;

// Win32 filter form: a description and its patterns, each ended by \0, with the literal's own
// terminator closing the list.
const char kStageFilter[] = "StageFile ( *.stg4_*;*.rpl4_* )\0*.stg4_*;*.rpl4_*\0";

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so the files below are written, and the choosers' relative folders later
        // resolved, inside the temporary folder.
        m_Folder.ChangeInto();
        // Mixed case, a Japanese name, a non-matching notes.txt, a replay and a file in a
        // subfolder: the first test expects exactly the rows these give in data\stg4.
        for (const char* name : {"data/stg4/Stage1.stg4_692", "data/stg4/STAGE2.STG4_692", u8"data/stg4/ステージ.stg4_692",
                                 "data/stg4/notes.txt", "data/stg4/old.rpl4_692", "data/stg4/sub/inner.stg4_692"})
            m_Folder.WriteFile(name, "x");
        // Names of the temporary files of older saves match the patterns but are never offered.
        for (const char* name : {"data/stg4/death.rpl4_692.tmp", "data/stg4/Stage1.stg4_692.TMP"}) m_Folder.WriteFile(name, "x");
        // A name with no CP932 form: the program could not open it, so it is not listed.
        m_Folder.WriteFile(u8"data/stg4/\u00e9\u0301t\u00e9.stg4_692", "x");
        // Called once the files are made, here and in each test that adds files, before any
        // chooser lists them.
        plat::FlushPathCache();
        m_Driver.SetUp("FileDialogsTestMain");
        plat::SetBoxesShown(false);
        // Converted to the form the choosers return, so expected paths are m_strFolder plus a
        // backslash path.
        ASSERT_TRUE(plat::ToProgramPath(m_Folder.Path().string(), m_strFolder));
    }
    void TearDown() override { m_Driver.TearDown(); }

    // The rows the chooser lists.
    static std::vector<std::string> Rows(HWND hDlg)
    {
        std::vector<std::string> rows;
        // LB_GETCOUNT and LB_GETTEXT read the rows in list order, each into a zeroed 1024-byte
        // buffer.
        const auto count = SendDlgItemMessageA(hDlg, kFileList, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            char row[1024] = {};
            SendDlgItemMessageA(hDlg, kFileList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
            rows.emplace_back(row);
        }
        return rows;
    }
    bool Open(char* buffer, int size, const char* folder = "data\\stg4\\")
    {
        // Arm comes right before the chooser call; the steps a test queued earlier then run while
        // it is open.
        m_Driver.Arm();
        return OpenFileDialog(nullptr, buffer, size, folder, "open", kStageFilter, "stg4_*;rpl4_*", 0, nullptr);
    }

    qbtest::cTempFolder m_Folder;
    qbtest::cDialogDriver m_Driver;
    std::string m_strFolder;
};

TEST_F(FileDialogs, TheChooserListsMatchingNamesOfAnyCaseAndReturnsTheAbsolutePath)
{
    // "[..]" first, then folders in brackets, then files in byte order: "STAGE2" precedes "Stage1"
    // since 'T' sorts before 't', and the Japanese name comes last; notes.txt, the .tmp names,
    // sub's file and the name with no CP932 form are absent.
    m_Driver.Then([](HWND hDlg) {
        EXPECT_EQ(Rows(hDlg), (std::vector<std::string>{"[..]", "[sub]", "STAGE2.STG4_692", "Stage1.stg4_692",
                                                          "old.rpl4_692", "ステージ.stg4_692"}));
        SetFocus(GetDlgItem(hDlg, kFileList));
    });
    // Down to the Japanese name, then Enter on it.
    for (int i = 0; i < 6; ++i) m_Driver.Press(VK_DOWN);
    m_Driver.Then([](HWND hDlg) { EXPECT_EQ(qbtest::ControlText(hDlg, kNameEdit), "ステージ.stg4_692"); });
    m_Driver.Press(VK_RETURN);
    char path[MAX_PATH] = {};
    ASSERT_TRUE(Open(path, MAX_PATH));
    // The result joins m_strFolder, the folder argument and the listed name.
    EXPECT_EQ(std::string(path), m_strFolder + "\\data\\stg4\\ステージ.stg4_692");

    // A typed name of another case names the file as it is on disk.
    m_Driver.ClearSteps();
    m_Driver.Type("stage2.stg4_692");
    m_Driver.Press(VK_RETURN);
    ASSERT_TRUE(Open(path, MAX_PATH));
    // The path is only checked to exist and to lie under the folder, not compared as text.
    EXPECT_NE(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES) << path;
    EXPECT_EQ(std::string(path).substr(0, m_strFolder.size()), m_strFolder);
}

// From the keyboard: the focus starts in the empty name box; Down goes into the list, at its
// first file (not at "[..]" or a folder), and Enter takes the file chosen there, or with no name
// typed the one the list starts at. A folder without files starts at its first folder.
TEST_F(FileDialogs, DownFromTheNameBoxEntersTheListAtItsFirstFileAndEnterTakesIt)
{
    struct Case { const char* what; std::vector<int> keys; const char* folder; const char* chosen; } cases[] = {
        {"down, down, enter", {VK_DOWN, VK_DOWN, VK_RETURN}, "data\\stg4\\", "Stage1.stg4_692"},
        {"enter alone", {VK_RETURN}, "data\\stg4\\", "STAGE2.STG4_692"},
        {"down, enter into the folder, enter", {VK_DOWN, VK_RETURN, VK_RETURN}, "data\\", "STAGE2.STG4_692"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Driver.ClearSteps();
        m_Driver.Then([](HWND hDlg) {
            EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, kNameEdit));
            EXPECT_EQ(qbtest::ControlText(hDlg, kNameEdit), "");
        });
        // A leading Down is pressed apart from the other keys so a check can be queued between
        // them; the loop below then starts at the second key.
        if (c.keys.front() == VK_DOWN) {
            m_Driver.Press(VK_DOWN);
            const bool files = std::string(c.folder) == "data\\stg4\\";
            m_Driver.Then([files](HWND hDlg) {
                EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, kFileList));
                // [..] [sub] STAGE2.STG4_692 ..., or [..] [stg4].
                EXPECT_EQ(SendDlgItemMessageA(hDlg, kFileList, LB_GETCURSEL, 0, 0), files ? 2 : 1);
                EXPECT_EQ(qbtest::ControlText(hDlg, kNameEdit), files ? "STAGE2.STG4_692" : "");
            });
        }
        for (std::size_t k = c.keys.front() == VK_DOWN ? 1 : 0; k < c.keys.size(); ++k) m_Driver.Press(c.keys[k]);
        char path[MAX_PATH] = {};
        ASSERT_TRUE(Open(path, MAX_PATH, c.folder));
        EXPECT_EQ(std::string(path), m_strFolder + "\\data\\stg4\\" + c.chosen);
    }
}

TEST_F(FileDialogs, KeysTypedBeforeTheChooserOpenedStayOutOfItsNameField)
{
    // A player still pressing the key that opened it, and typing ahead: queued before it opens.
    SDL_Event key{};
    // Three kinds of early input are queued before the chooser opens: an SDL key down, an SDL text
    // event and a Windows key message to the main window.
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_Z;
    SDL_PushEvent(&key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event is zeroed, so copying at most the size minus one leaves its text terminated.
    std::strncpy(text.text.text, "zzzz", sizeof text.text.text - 1);
    SDL_PushEvent(&text);
    PostMessageA(m_Driver.MainWindow(), WM_KEYDOWN, 'Z', 0);
    m_Driver.Then([](HWND hDlg) { EXPECT_EQ(qbtest::ControlText(hDlg, kNameEdit), ""); });
    // A name typed once it is open is taken in the folder it shows.
    m_Driver.Type("Stage1.stg4_692");
    m_Driver.Press(VK_RETURN);
    char path[MAX_PATH] = {};
    ASSERT_TRUE(Open(path, MAX_PATH));
    EXPECT_EQ(std::string(path), m_strFolder + "\\data\\stg4\\Stage1.stg4_692");
}

TEST_F(FileDialogs, APathLongerThanTheBufferFailsInsteadOfBeingCut)
{
    // The typed path is 200 + 1 + 60 + 9 = 270 characters before the folder is even put in front,
    // more than MAX_PATH's 260.
    const std::string deep(200, 'd');
    m_Folder.WriteFile("data/stg4/" + deep + "/" + std::string(60, 'n') + ".stg4_692", "x");
    plat::FlushPathCache();
    const std::string typed = deep + "\\" + std::string(60, 'n') + ".stg4_692";
    m_Driver.Type(typed);
    m_Driver.Press(VK_RETURN);
    char path[MAX_PATH] = {};
    EXPECT_FALSE(Open(path, MAX_PATH));
    // Failure must come with FNERR_BUFFERTOOSMALL and an empty buffer, not a truncated path.
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_STREQ(path, "");
}

TEST_F(FileDialogs, TheSaveDialogTakesANewNameWithItsExtensionAndAsksBeforeOverwriting)
{
    // An existing replay, so typing "kept" meets the overwrite question.
    m_Folder.WriteFile("user_data/rpl4/kept.rpl4_692", "x");
    plat::FlushPathCache();
    // Static so the captureless lambda below can reach them; each case resets them.
    static int s_nBoxes = 0;
    static int s_nAnswer = IDNO;
    plat::SetBoxAnswerSource([](UINT, const char*) {
        ++s_nBoxes;
        return s_nAnswer;
    });
    // "new" gets ".rpl4_692", "mine.RPL4_692" keeps its own extension, and "kept" asks once,
    // failing with IDNO and succeeding with IDYES.
    struct Case { const char* typed; int answer; bool chosen; const char* file; int boxes; } cases[] = {
        {"new", IDNO, true, "new.rpl4_692", 0},
        {"kept", IDNO, false, "", 1},
        {"kept", IDYES, true, "kept.rpl4_692", 1},
        {"mine.RPL4_692", IDNO, true, "mine.RPL4_692", 0},
        // Names the list would hide take the extension, so that the replay shows when looked for.
        {"best-run.tmp", IDNO, true, "best-run.tmp.rpl4_692", 0},
        {"best.v2", IDNO, true, "best.v2.rpl4_692", 0},
    };
    for (const Case& c : cases) {
        s_nBoxes = 0;
        s_nAnswer = c.answer;
        m_Driver.ClearSteps();
        m_Driver.Type(c.typed);
        m_Driver.Press(VK_RETURN);
        // Escape closes the chooser when Enter left it open, as after the refused overwrite, so
        // the call returns false instead of waiting.
        m_Driver.Press(VK_ESCAPE);
        m_Driver.Arm();
        char path[MAX_PATH] = {};
        const bool chosen =
            SaveFileDialog(nullptr, path, "user_data\\rpl4\\", "save", "ReplayFile ( *.rpl4_692 )\0*.rpl4_692\0", "rpl4_692", 0);
        EXPECT_EQ(chosen, c.chosen) << c.typed;
        EXPECT_EQ(s_nBoxes, c.boxes) << c.typed;
        if (c.chosen) {
            EXPECT_EQ(std::string(path), m_strFolder + "\\user_data\\rpl4\\" + c.file);
        }
    }
    // Removed so later tests get the default answers.
    plat::SetBoxAnswerSource(nullptr);
    // The kept name is offered first.
    char path[MAX_PATH] = "proposed.rpl4_692";
    m_Driver.ClearSteps();
    m_Driver.Then([](HWND hDlg) { EXPECT_EQ(qbtest::ControlText(hDlg, kNameEdit), "proposed.rpl4_692"); });
    m_Driver.Press(VK_ESCAPE);
    m_Driver.Arm();
    EXPECT_FALSE(SaveFileDialog(nullptr, path, "user_data\\rpl4\\", "save", "R\0*.rpl4_692\0", "rpl4_692", 1));
}

TEST_F(FileDialogs, EntryZeroOfThePaletteIsBlackWhileTheChooserIsOpenAndComesBackOnCancel)
{
    // A local context and palette are put into the display globals at 8 bits per pixel, with entry
    // 0 set to (10, 20, 30) in both g_DisplayPalette and the palette object.
    DDCONTEXT context;
    IDirectDrawPalette palette;
    palette.AddRef();
    g_DisplayPalette[0] = PALETTEENTRY{10, 20, 30, 0};
    palette.m_Entries[0] = g_DisplayPalette[0];
    lpDDCon = &context;
    g_nBpp = 8;
    g_lpDDPalette = &palette;
    m_Driver.Then([&](HWND) {
        EXPECT_EQ(palette.m_Entries[0].peRed + palette.m_Entries[0].peGreen + palette.m_Entries[0].peBlue, 0);
    });
    m_Driver.Press(VK_ESCAPE);
    char path[MAX_PATH] = {};
    EXPECT_FALSE(Open(path, MAX_PATH));
    EXPECT_EQ(palette.m_Entries[0].peRed, 10);
    EXPECT_EQ(palette.m_Entries[0].peGreen, 20);
    EXPECT_EQ(palette.m_Entries[0].peBlue, 30);
    // Reset because the globals would otherwise point at these locals once the test returns.
    g_lpDDPalette = nullptr;
    lpDDCon = nullptr;
    g_nBpp = 0;
}

TEST_F(FileDialogs, WithoutAPlayerAFileDialogCancelsUnlessTheScriptNamesAFile)
{
    // With no steps queued the chooser takes its name from cDialogAnswers: none means cancel, a
    // listed name gives its absolute path, and a name not in the folder fails.
    qbtest::cDialogAnswers answers;
    char path[MAX_PATH] = {};
    EXPECT_FALSE(OpenFileDialog(nullptr, path, MAX_PATH, "data\\stg4\\", "open", kStageFilter, "stg4_*", 0, nullptr));
    answers.Add("Stage1.stg4_692");
    EXPECT_TRUE(OpenFileDialog(nullptr, path, MAX_PATH, "data\\stg4\\", "open", kStageFilter, "stg4_*", 0, nullptr));
    EXPECT_EQ(std::string(path), m_strFolder + "\\data\\stg4\\Stage1.stg4_692");
    answers.Add("missing.stg4_692");
    EXPECT_FALSE(OpenFileDialog(nullptr, path, MAX_PATH, "data\\stg4\\", "open", kStageFilter, "stg4_*", 0, nullptr));
    // The working folder is never changed by a chooser.
    std::string folder;
    // Checked after all three calls.
    ASSERT_TRUE(plat::ToProgramPath(std::filesystem::current_path().string(), folder));
    EXPECT_EQ(folder, m_strFolder);
}

TEST(FileDialogResults, OnlyTheEntriesOfThisCallGetTheFolder)
{
    // "earlier" is already there and must stay as it was.
    cSafeVector<std::string> results;
    results.push_back("earlier");
    // Several names: the first entry is the folder, each later one a name, all ended by \0, and
    // sizeof counts the closing \0 too; each name is joined to the folder with a backslash.
    const char several[] = "\\game\\data\0a.stg4_1\0b.stg4_1\0";
    AppendChosenFiles(several, sizeof several, results);
    EXPECT_EQ(std::vector<std::string>(results.begin(), results.end()),
              (std::vector<std::string>{"earlier", "\\game\\data\\a.stg4_1", "\\game\\data\\b.stg4_1"}));
    // One entry alone is a full path and is appended as it stands.
    const char one[] = "\\game\\data\\c.stg4_1\0";
    AppendChosenFiles(one, sizeof one, results);
    EXPECT_EQ(results.back(), "\\game\\data\\c.stg4_1");
}

TEST(FilePatterns, MatchWithoutRegardToAsciiCaseOverDoubleByteNames)
{
    // Patterns are split at ';', a space after it is allowed, ASCII case is ignored and the whole
    // name must match, so "ab" does not match "a".
    struct Case { const char* name; const char* patterns; bool matches; } cases[] = {
        {"Stage1.STG4_692", "*.stg4_*;*.rpl4_*", true},
        {"x.rpl4_1", "*.stg4_*; *.rpl4_*", true},
        {"x.txt", "*.stg4_*;*.rpl4_*", false},
        {"ソ.stg4_1", "*.stg4_*", true},       // trail byte 0x5C is no separator
        {"表.stg4_1", "?.STG4_*", true},       // one double-byte character is one '?'
        {"ab", "a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::MatchesFilePatterns(c.name, c.patterns), c.matches) << c.name;
}

}  // namespace
