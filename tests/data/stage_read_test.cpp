// Finding a stage's file and reading it: the stage read and checked, or why it cannot be
// played (the kind, the file and what and where), with no box shown and no program-wide stage
// touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/stage_read.h"
#include "platform/os/files.h"
#include "platform/os/message_box.h"
#include "tests/data/record_test_support.h"
#include "tests/data/stage_file_builder.h"
#include "tests/support/temp_folder.h"

namespace {

// Counts every box the reading code asks the presenter to show. The fixture zeroes it, and the
// read test expects it still at 0 after each case, so a box shown while reading fails that case.
int g_nStageReadBoxes = 0;

// Installed as the box presenter so nothing reaches the screen; it only counts the call and
// answers IDOK, as if the box had been acknowledged.
int CountStageReadBox(HWND, const char*, const char*, UINT)
{
    ++g_nStageReadBoxes;
    return IDOK;
}

// A playable 40-by-20 stage carrying the given text, with exactly two default blocks placed; the
// read test relies on that count and moves the second block.
qbtest::STAGEFILE TextStage(const char* text)
{
    qbtest::STAGEFILE s = qbtest::PlayableStage(40, 20);
    s.text = text;
    s.placed[qbtest::KIND_BLOCK] = {{}, {}};
    return s;
}

class StageRead : public testing::Test {
protected:
    // Saves the program-wide stage before touching it and marks its text, so a read that wrote
    // into the global stage would show as a changed text. The destructor puts back both the
    // presenter and the saved stage.
    StageRead() : m_SavedStage(g_StageData)
    {
        m_Folder.ChangeInto();
        plat::SetBoxPresenter(CountStageReadBox);
        g_nStageReadBoxes = 0;
        g_StageData.m_strText = "there before";
    }
    ~StageRead() override
    {
        plat::SetBoxPresenter(nullptr);
        g_StageData = m_SavedStage;
    }

    void Write(const std::string& name, const qbtest::STAGEFILE& stage, int version = 692)
    {
        m_Folder.WriteFile(name, qbtest::StageImage(version, stage).bytes);
    }

    qbtest::cDataSettingsScope m_Settings{1, 100};
    cStageData m_SavedStage;
    qbtest::cTempFolder m_Folder;
};

}  // namespace

TEST_F(StageRead, AStageNameStandsForItsHighestNumberedFile)
{
    // Two numbered files share one name, so the bare name must resolve to the 012 one and not to
    // the first one written.
    Write("stg/x.stg4_001", TextStage("one"));
    Write("stg/x.stg4_012", TextStage("twelve"));
    struct Case { const char* name; int addExtension; const char* path; } cases[] = {
        {"stg\\x.stg4", 1, "stg\\x.stg4_012"},
        {"stg\\y.stg4", 1, ""},   // no numbered file
        {"stg\\x.stg4_001", 0, "stg\\x.stg4_001"},
        {"stg\\y.stg4_000", 0, "stg\\y.stg4_000"},   // a file named as it is, read or not
    };
    for (const Case& c : cases) EXPECT_EQ(FindStageFile(c.name, c.addExtension), c.path) << c.name;
}

TEST_F(StageRead, ReturnsTheStageOrWhyItCannotBePlayedAndShowsNothing)
{
    Write("stg/a.stg4_000", TextStage("a"));
    qbtest::STAGEFILE noHero = TextStage("nohero");
    noHero.placed[qbtest::KIND_CHARA].clear();
    Write("stg/nohero.stg4_000", noHero);
    const std::string whole = qbtest::StageImage(692, TextStage("cut")).bytes;
    // Half the image followed by its last four bytes: the file ends as a whole one does but its
    // middle is gone, which the read reports as damage with a byte position.
    m_Folder.WriteFile("stg/cut.stg4_000", whole.substr(0, whole.size() / 2) + whole.substr(whole.size() - 4));
    const std::string old = qbtest::StageImage(172, TextStage("oldcut")).bytes;
    // A version-172 image cut nine bytes short; per its case below, it reads as a file that cannot
    // be opened, not as damage.
    m_Folder.WriteFile("stg/oldcut.stg4_000", old.substr(0, old.size() - 9));
    qbtest::STAGEFILE far = TextStage("far");
    far.placed[qbtest::KIND_BLOCK][1].column = 4106;   // of 40
    Write("stg/far.stg4_000", far);
    // A folder named like a stage file. The path cache is then flushed so that lookups through the
    // platform layer see what was made behind its back.
    std::filesystem::create_directories(m_Folder.Path() / "stg" / "folder.stg4_000");
    plat::FlushPathCache();

    // why: all of it, or (part) a piece of it.
    struct Case { const char* path; READFAILURE kind; const char* why; bool part; } cases[] = {
        {"stg\\a.stg4_000", READFAILURE_NONE, "", false},
        {"stg\\missing.stg4_000", READFAILURE_CANNOTOPEN, "ファイルがありません (no such file)", false},
        {"stg\\folder.stg4_000", READFAILURE_CANNOTOPEN,
         "フォルダです（通常のファイルではありません） (a folder, not a regular file)", false},
        {"stg\\cut.stg4_000", READFAILURE_DAMAGED, " (at byte ", true},
        {"stg\\far.stg4_000", READFAILURE_REFUSED, "placed block 1 (its cell): 4756 is not an entry of the block grid", false},
        // Older than the end mark: a cut file cannot be told from one that cannot be read.
        {"stg\\oldcut.stg4_000", READFAILURE_CANNOTOPEN, "内容が読み込めません (its contents cannot be read)", false},
        {"stg\\nohero.stg4_000", READFAILURE_UNPLAYABLE, "no hero is placed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const cReadResult<cStageData> read = ReadStage(c.path, 1);
        // Success and failure are both checked through Problem().kind, which is READFAILURE_NONE
        // on success.
        EXPECT_EQ(static_cast<bool>(read), c.kind == READFAILURE_NONE);
        EXPECT_EQ(read.Problem().kind, c.kind);
        if (read) {
            EXPECT_EQ(read->m_strText, "a");
            EXPECT_EQ(read->m_strPath, c.path);
            EXPECT_EQ(read->m_bAddExtension, 1);
            EXPECT_EQ(read->m_bLoaded, 1);
            EXPECT_EQ(read->m_Blocks.size(), 2u);
        } else {
            EXPECT_EQ(read.Problem().file, c.path);
            if (c.part) EXPECT_NE(read.Problem().why.find(c.why), std::string::npos) << read.Problem().why;
            else EXPECT_EQ(read.Problem().why, c.why);
        }
        // Whatever the outcome, the global stage keeps the text the fixture gave it, and no box
        // was shown.
        EXPECT_EQ(g_StageData.m_strText, "there before");
        EXPECT_EQ(g_nStageReadBoxes, 0);
    }
}
