// Loading a stage on the loading thread: the numbered file, the copy of its settings, and the
// messages and refusals of missing, damaged and hero-less stages, and of a quit meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/record_compare.h"
#include "session/stage_load.h"
#include "platform/os/files.h"
#include "platform/os/message_box.h"
#include "platform/os/messages.h"
#include "shell/shared_flags.h"
#include "tests/data/record_test_support.h"
#include "tests/data/stage_file_builder.h"
#include "tests/support/restore.h"
#include "tests/support/temp_folder.h"

using qbtest::KIND_BLOCK;
using qbtest::KIND_CHARA;
using qbtest::STAGEFILE;
using qbtest::StageImage;

namespace {

std::vector<std::string> g_StageBoxTexts;

int RecordStageBox(HWND, const char* text, const char*, UINT)
{
    g_StageBoxTexts.push_back(text);
    return IDOK;
}

// Whether a message of this kind waits in the test thread's queue (it is taken).
bool TakeMessage(UINT message)
{
    MSG msg;
    return PeekMessageA(&msg, nullptr, message, message, PM_REMOVE) != 0;
}

class StageLoad : public testing::Test {
protected:
    StageLoad() : m_SavedStage(g_StageData), m_SavedBackup(g_StageBackup)
    {
        g_StageBoxTexts.clear();
        plat::SetBoxPresenter(RecordStageBox);
        m_Folder.ChangeInto();
        g_StageData.m_strText = "previous";
    }
    ~StageLoad() override
    {
        while (TakeMessage(WM_CLOSE) || TakeMessage(WM_QUIT)) {
        }
        plat::SetBoxPresenter(nullptr);
        g_StageData = m_SavedStage;
        g_StageBackup = m_SavedBackup;
    }

    void WriteStage(const std::string& name, const STAGEFILE& stage, int version = 692)
    {
        m_Folder.WriteFile(name, StageImage(version, stage).bytes);
    }
    void WriteRefusedStages();

    qbtest::cDataSettingsScope m_Settings{1, 100};
    qbtest::cRestore<std::atomic<int>> m_RunFailed{g_bRunFailed};
    qbtest::cRestore<std::atomic<int>> m_Closing{g_bClosing};
    cStageData m_SavedStage;
    cStageData m_SavedBackup;
    qbtest::cTempFolder m_Folder;
};

STAGEFILE NamedStage(const char* text)
{
    STAGEFILE s = qbtest::PlayableStage(40, 20);
    s.text = text;
    s.fields[15] = 321;   // time limit
    s.backgrounds[0].picture = "bg.bmp";
    s.texts = {"一", "二"};
    s.palette[KIND_BLOCK] = {{}, {}, {}};
    s.placed[KIND_BLOCK] = {{}, {}};
    return s;
}

}  // namespace

TEST_F(StageLoad, TakesTheHighestNumberedFileAndCopiesOnlyTheSettings)
{
    WriteStage("stg/x.stg4_001", NamedStage("one"));
    WriteStage("stg/x.stg4_012", NamedStage("twelve"));
    g_StageBackup.m_Charas.resize(3);
    ASSERT_TRUE(LoadStage("stg\\x.stg4", 1, &g_StageBackup));
    EXPECT_EQ(g_StageData.m_strText, "twelve");
    EXPECT_EQ(g_StageData.m_strPath, "stg\\x.stg4_012");
    EXPECT_EQ(g_StageData.m_bAddExtension, 1);
    EXPECT_EQ(g_StageData.m_bLoaded, 1);
    EXPECT_EQ(g_StageData.m_PaletteBlocks.size(), 3u);
    EXPECT_EQ(g_StageData.m_Blocks.size(), 2u);

    EXPECT_EQ(g_StageBackup.m_strText, "twelve");
    EXPECT_EQ(g_StageBackup.m_nTimeLimit, 321);
    EXPECT_EQ(g_StageBackup.m_Texts.size(), 2u);
    EXPECT_EQ(g_StageBackup.m_Backgrounds[0].m_strPicture, "bg.bmp");
    EXPECT_EQ(g_StageBackup.m_ResultFlags.size(), 5u);
    EXPECT_TRUE(g_StageBackup.m_Charas.empty());
    EXPECT_TRUE(g_StageBackup.m_Blocks.empty());
    EXPECT_TRUE(g_StageBackup.m_PaletteBlocks.empty());
    EXPECT_TRUE(g_StageBackup.m_PaletteCharas.empty());
    EXPECT_TRUE(g_StageBoxTexts.empty());

    // Without the flag the name is the file.
    ASSERT_TRUE(LoadStage("stg\\x.stg4_001", 0, nullptr));
    EXPECT_EQ(g_StageData.m_strText, "one");
    EXPECT_EQ(g_StageData.m_bAddExtension, 0);
    EXPECT_EQ(g_StageBackup.m_strText, "twelve");
}

// Stage "a", and stages that are refused: cut, oldcut (too old to be told damaged), fast (a
// speed level no stage can have), far (a block placed past the block grid) and nohero.
void StageLoad::WriteRefusedStages()
{
    WriteStage("stg/a.stg4_000", NamedStage("a"));
    STAGEFILE noHero = NamedStage("nohero");
    noHero.placed[KIND_CHARA].clear();
    WriteStage("stg/nohero.stg4_000", noHero);
    std::string cut = StageImage(692, NamedStage("cut")).bytes;
    cut = cut.substr(0, cut.size() / 2) + cut.substr(cut.size() - 4);
    m_Folder.WriteFile("stg/cut.stg4_000", cut);
    std::string oldCut = StageImage(172, NamedStage("oldcut")).bytes;
    m_Folder.WriteFile("stg/oldcut.stg4_000", oldCut.substr(0, oldCut.size() - 9));
    STAGEFILE fast = NamedStage("fast");
    fast.fields[22] = 0x7FFFFFFF;   // speed level: as many sub-steps a frame
    WriteStage("stg/fast.stg4_000", fast);
    STAGEFILE far = NamedStage("far");
    far.placed[KIND_BLOCK][1].column = 4106;   // of 40
    WriteStage("stg/far.stg4_000", far);
}

TEST_F(StageLoad, RefusalsSayWhyAndLeaveTheLoadedStageAsItWas)
{
    WriteRefusedStages();
    ASSERT_TRUE(LoadStage("stg\\a.stg4", 1, nullptr));

    // A stage file that is a folder: it cannot be opened, and the box says why.
    std::filesystem::create_directories(m_Folder.Path() / "stg" / "folder.stg4_000");
    plat::FlushPathCache();
    struct Case {
        const char* name;
        const char* box;       // null: none (the caller says that no file of the name exists)
        bool closes;
        const char* stageAfter;
    } cases[] = {
        {"stg\\missing.stg4", nullptr, false, "a"},
        {"stg\\cut.stg4", "ステージファイル stg\\cut.stg4_000 が破損しています！", true, "a"},
        {"stg\\fast.stg4", "ステージファイル stg\\fast.stg4_000 が破損しています！", true, "a"},
        // Refused by a load-time index check: the box names the field too.
        {"stg\\far.stg4",
         "ステージファイル stg\\far.stg4_000 が破損しています！\nplaced block 1 (its cell): 4756 is not an entry of the block grid",
         true, "a"},
        {"stg\\oldcut.stg4",
         "ステージファイル stg\\oldcut.stg4_000 の読み込みに失敗しました！\n内容が読み込めません (its contents cannot be read)", false,
         "a"},
        {"stg\\folder.stg4",
         "ステージファイル stg\\folder.stg4_000 の読み込みに失敗しました！\nフォルダです（通常のファイルではありません） (a folder, not a regular file)",
         false, "a"},
        // Read whole, but it cannot be played: not taken either.
        {"stg\\nohero.stg4", "主人公が配置されていないのでプレイできません！", true, "a"},
    };
    for (const Case& c : cases) {
        g_StageBoxTexts.clear();
        g_StageBackup.m_strText = "backup";
        EXPECT_FALSE(LoadStage(c.name, 1, &g_StageBackup)) << c.name;
        ASSERT_EQ(g_StageBoxTexts.size(), c.box ? 1u : 0u) << c.name;
        EXPECT_EQ(LoadStageSaidWhy(), c.box != nullptr) << c.name;
        if (c.box) {
            EXPECT_EQ(g_StageBoxTexts[0], c.box);
        }
        EXPECT_EQ(TakeMessage(WM_CLOSE), c.closes) << c.name;
        EXPECT_EQ(g_StageData.m_strText, c.stageAfter) << c.name;
        EXPECT_EQ(g_StageBackup.m_strText, "backup") << c.name;
    }
}

TEST_F(StageLoad, AStageWithoutAHeroLeavesTheStageThatWasThereWhole)
{
    WriteRefusedStages();
    ASSERT_TRUE(LoadStage("stg\\a.stg4", 1, &g_StageBackup));
    const cStageData before = g_StageData;
    const cStageData backup = g_StageBackup;
    EXPECT_FALSE(LoadStage("stg\\nohero.stg4", 1, &g_StageBackup));
    std::string where;
    EXPECT_TRUE(SameRecordImage(g_StageData, before, &where)) << where;
    EXPECT_EQ(g_StageData.m_strPath, "stg\\a.stg4_000");
    EXPECT_EQ(g_StageData.m_bAddExtension, 1);
    EXPECT_EQ(g_StageData.m_bLoaded, 1);
    EXPECT_EQ(g_StageData.m_Blocks.size(), 2u);
    EXPECT_TRUE(g_StageData.HasHero());
    EXPECT_TRUE(SameRecordImage(g_StageBackup, backup, &where)) << where;
}

TEST_F(StageLoad, AStageTheRunNeedsThatCannotBeLoadedFailsTheRunUnlessItWasOnlyOffered)
{
    // A stage whose failure ends the run (closeOnBadFile: one named at start, one chosen for
    // free play, a world-map stage that opens by itself) marks the run failed, so that the
    // program ends with 1 whoever posts the close. A stage a menu only offers, a load that a
    // quit stopped, and a failure once the program closes anyway leave the mark alone.
    WriteRefusedStages();
    struct Case { const char* name; bool closeOnBadFile; int closing; bool quit; int failed; } cases[] = {
        {"stg\\a.stg4", true, 0, false, 0},
        {"stg\\cut.stg4", true, 0, false, 1},
        {"stg\\fast.stg4", true, 0, false, 1},
        {"stg\\far.stg4", true, 0, false, 1},
        {"stg\\far.stg4", false, 0, false, 0},
        {"stg\\oldcut.stg4", true, 0, false, 1},
        {"stg\\nohero.stg4", true, 0, false, 1},
        {"stg\\missing.stg4", true, 0, false, 1},
        {"stg\\cut.stg4", false, 0, false, 0},
        {"stg\\nohero.stg4", false, 0, false, 0},
        {"stg\\cut.stg4", true, 1, false, 0},
        {"stg\\missing.stg4", true, 1, false, 0},
        {"stg\\a.stg4", true, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " closeOnBadFile " << c.closeOnBadFile << " closing " << c.closing
                                        << " quit " << c.quit);
        g_bRunFailed.store(0);
        g_bClosing.store(c.closing);
        if (c.quit) PostQuitMessage(0);
        LoadStage(c.name, 1, &g_StageBackup, c.closeOnBadFile);
        EXPECT_EQ(g_bRunFailed.load(), c.failed);
        while (TakeMessage(WM_CLOSE) || TakeMessage(WM_QUIT)) {
        }
    }
}

TEST_F(StageLoad, AQuitDuringTheLoadStopsItAndIsPostedAgain)
{
    WriteStage("stg/q.stg4_000", NamedStage("quit"));
    PostQuitMessage(3);
    EXPECT_FALSE(LoadStage("stg\\q.stg4", 1, &g_StageBackup));
    EXPECT_EQ(g_StageData.m_strText, "previous");
    EXPECT_TRUE(g_StageBoxTexts.empty());
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    // The next load is not stopped by the last one.
    EXPECT_TRUE(LoadStage("stg\\q.stg4", 1, nullptr));
    EXPECT_EQ(g_StageData.m_strText, "quit");
}

TEST_F(StageLoad, AnOlderStageAfterANewerOneKeepsNothingOfIt)
{
    STAGEFILE newer = NamedStage("new");
    newer.rules[0] = {1, 1, 1, 1, 2, 2, 2, 2};
    newer.fields[26] = 1;   // BGM keep
    WriteStage("stg/new.stg4_000", newer);
    WriteStage("stg/old.stg4_000", NamedStage("old"), 124);
    ASSERT_TRUE(LoadStage("stg\\new.stg4", 1, nullptr));
    ASSERT_EQ(g_StageData.m_OutOfRange[0].m_bRight, 1);
    ASSERT_TRUE(LoadStage("stg\\old.stg4", 1, nullptr));
    EXPECT_EQ(g_StageData.m_OutOfRange[0].m_bRight, 0);
    EXPECT_EQ(g_StageData.m_OutOfRange[0].m_bBottom, 0);
    EXPECT_EQ(g_StageData.m_bBgmKeep, 0);
}

TEST_F(StageLoad, CheckStageFileEndLooksWhereTheReadEnds)
{
    std::string whole = StageImage(692, NamedStage("w")).bytes;
    m_Folder.WriteFile("w.stg4_000", whole);
    m_Folder.WriteFile("cut.stg4_000", whole.substr(0, whole.size() - 20) + whole.substr(whole.size() - 4));
    m_Folder.WriteFile("old.stg4_000", StageImage(173, NamedStage("o")).bytes);
    struct Case { const char* path; bool sound; } cases[] = {
        {"w.stg4_000", true}, {"cut.stg4_000", false}, {"old.stg4_000", true}, {"missing.stg4_000", true},
    };
    for (const Case& c : cases) {
        g_StageBoxTexts.clear();
        g_bRunFailed.store(0);
        EXPECT_EQ(CheckStageFileEnd(c.path), c.sound) << c.path;
        EXPECT_EQ(g_StageBoxTexts.size(), c.sound ? 0u : 1u) << c.path;
        EXPECT_EQ(TakeMessage(WM_CLOSE), !c.sound) << c.path;
        EXPECT_EQ(g_bRunFailed.load(), c.sound ? 0 : 1) << c.path << ": a close for a damaged file fails the run";
    }
}
