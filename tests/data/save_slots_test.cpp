// The story slots, the slot list and the challenge file on disk: paths, loads with the lives
// rule, damaged and missing files, and saves that fail part way.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "data/save_data.h"
#include "data/system_data.h"
#include "platform/os/file_ops.h"
#include "platform/os/files.h"
#include "shell/log.h"
#include "tests/data/save_file_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/temporaries.h"

#include "tests/data/save_test_fixture.h"

using qbtest::BuildSaveFile;
using qbtest::SaveFields;

namespace {

// Each test runs inside its own temporary folder with the story and challenge folders already made
// and the report file open. The slot list is reset to kSaveSlots unused rows both before and
// after, so no test sees rows marked by another.
class SaveSlots : public qbtest::cSaveTest {
protected:
    SaveSlots()
    {
        // The save code works with relative paths such as user_data\story, so the process must be
        // inside the temporary folder before any file is made or read.
        m_Folder.ChangeInto();
        OpenReportFile("Report_Game.txt");
        for (const char* sub : {"user_data/story", "user_data/challenge"}) std::filesystem::create_directories(m_Folder.Path() / sub);
        plat::FlushPathCache();
        g_SaveSlots.assign(kSaveSlots, cSaveSlotInfo());
    }
    ~SaveSlots() override { g_SaveSlots.assign(kSaveSlots, cSaveSlotInfo()); }

    // Builds the path the folder helper expects, with forward slashes. The number is the file's
    // own number, one above the slot index, so slot 3 is SlotFile(4), giving
    // user_data/story/Story04.dat.
    static std::string SlotFile(int number)
    {
        char name[64];
        std::snprintf(name, sizeof name, "user_data/story/Story%02d.dat", number);
        return name;
    }

    qbtest::cTempFolder m_Folder;
};

}  // namespace

// A slot index n names file Story(n+1), in two digits with backslashes. So 0 gives Story01, 8
// gives Story09 and the last index, 98, gives Story99.
TEST(SaveSlotPath, SlotsZeroTo98AreStory01To99)
{
    EXPECT_EQ(SaveSlotPath(0), "user_data\\story\\Story01.dat");
    EXPECT_EQ(SaveSlotPath(8), "user_data\\story\\Story09.dat");
    EXPECT_EQ(SaveSlotPath(98), "user_data\\story\\Story99.dat");
}

// Mode 0 loads a story slot and mode 1 the challenge file, and each mode has its own unlimited
// switch. With the switch on, start lives and lives both become 999999 whatever was stored. With
// it off, start lives come from the file and a stored 999999 is replaced by that mode's
// m_StartLives, so challenge with 999999 stored gives 4. Any other stored count, such as 5 or 6,
// is kept.
TEST_F(SaveSlots, LoadingASlotAppliesItsModesLivesRule)
{
    // Story (slot) and challenge file; unlimited switch, stored lives -> start lives, lives.
    struct Case { int mode; int unlimited; int stored; int startLives; int lives; } cases[] = {
        {0, 1, 5, 999999, 999999}, {0, 0, 999999, 107, 3}, {0, 0, 5, 107, 5},
        {1, 1, 5, 999999, 999999}, {1, 0, 999999, 107, 4}, {1, 0, 6, 107, 6},
    };
    g_SystemData.m_StartLives.assign(4, 0);
    g_SystemData.m_StartLives[0] = 3;
    g_SystemData.m_StartLives[1] = 4;
    for (const auto& c : cases) {
        // The switches are cleared on every pass so one case's switch cannot carry into the next
        // case.
        g_SystemData.m_UnlimitedLives.assign(4, 0);
        g_SystemData.m_UnlimitedLives[static_cast<std::size_t>(c.mode)] = c.unlimited;
        SaveFields fields = DistinctSave();
        fields["nLives"] = c.stored;
        const std::string file = BuildSaveFile(fields);
        cSaveData save;
        // Slot index 3 reads file Story04, one number higher.
        if (c.mode == 0) {
            m_Folder.WriteFile(SlotFile(4), file);
            ASSERT_EQ(save.LoadSlot(3), 1);
        } else {
            m_Folder.WriteFile("user_data/challenge/Challenge.dat", file);
            ASSERT_EQ(save.LoadChallenge(), 1);
        }
        EXPECT_EQ(save.m_nStartLives, c.startLives) << c.mode << " " << c.unlimited << " " << c.stored;
        EXPECT_EQ(save.m_nLives, c.lives) << c.mode << " " << c.unlimited << " " << c.stored;
    }
}

// Missing files and slot indices outside 0 to 98 return 0. A story file cut one byte short also
// returns 0, is renamed with .bad holding its exact bytes, and leaves the record alone. The score
// of 42 is the sign that nothing was read into it. A two-byte challenge file is set aside the same
// way.
TEST_F(SaveSlots, AMissingOrDamagedFileLoadsNothingAndADamagedOneIsKeptAside)
{
    const std::string good = BuildSaveFile(DistinctSave());
    cSaveData save;
    save.m_nScore = 42;
    EXPECT_EQ(save.LoadSlot(0), 0);
    EXPECT_EQ(save.LoadChallenge(), 0);
    EXPECT_EQ(save.LoadSlot(-1), 0);
    EXPECT_EQ(save.LoadSlot(99), 0);
    m_Folder.WriteFile(SlotFile(1), good.substr(0, good.size() - 1));
    EXPECT_EQ(save.LoadSlot(0), 0);
    EXPECT_EQ(save.m_nScore, 42) << "unchanged";
    EXPECT_FALSE(m_Folder.Exists(SlotFile(1)));
    EXPECT_EQ(m_Folder.ReadFile(SlotFile(1) + ".bad"), good.substr(0, good.size() - 1));
    m_Folder.WriteFile("user_data/challenge/Challenge.dat", "\xB4\x02");
    EXPECT_EQ(save.LoadChallenge(), 0);
    EXPECT_TRUE(m_Folder.Exists("user_data/challenge/Challenge.dat.bad"));
    EXPECT_EQ(save.m_nScore, 42);
}

// Damaged copies of one slot never overwrite each other: the first is .bad, then .bad2, then
// .bad3. The report file opened by the fixture names the last copy made.
TEST_F(SaveSlots, EachDamagedFileIsKeptAsACopyOfItsOwn)
{
    cSaveData save;
    const std::string damaged[] = {std::string("\xB4\x02", 2), std::string("\xB4\x02\x00", 3),
                                   std::string("\xB4\x02\x00\x00\x07", 5)};
    for (const std::string& file : damaged) {
        m_Folder.WriteFile(SlotFile(2), file);
        EXPECT_EQ(save.LoadSlot(1), 0);
        // The original is gone after each failed load, so the next pass writes it fresh rather
        // than finding an old one.
        EXPECT_FALSE(m_Folder.Exists(SlotFile(2)));
    }
    EXPECT_EQ(m_Folder.ReadFile(SlotFile(2) + ".bad"), damaged[0]);
    EXPECT_EQ(m_Folder.ReadFile(SlotFile(2) + ".bad2"), damaged[1]);
    EXPECT_EQ(m_Folder.ReadFile(SlotFile(2) + ".bad3"), damaged[2]);
    EXPECT_NE(m_Folder.ReadFile("Report_Game.txt").find("Story02.dat.bad3"), std::string::npos);
}

// LoadSaveSlotList marks a row used only when its file reads whole. Here that is file 1 for slot 0
// and file 99 for slot 98. The damaged file 50 is set aside as .bad and stays unmarked. Row 10,
// marked beforehand with no file behind it, is cleared.
TEST_F(SaveSlots, TheSlotListShowsTheUsedSlotsWithTheirSaveTimes)
{
    SaveFields fields = DistinctSave();
    // The fields are in SYSTEMTIME order, so the fifth value is the hour the list must copy into
    // wHour.
    fields.saveTime = {2026, 12, 2, 8, 19, 5, 0, 0};
    m_Folder.WriteFile(SlotFile(1), BuildSaveFile(fields));
    fields.carryBodies.clear();
    m_Folder.WriteFile(SlotFile(99), BuildSaveFile(fields, 165));
    m_Folder.WriteFile(SlotFile(50), "damaged");
    g_SaveSlots[10].m_bUsed = 1;  // a row whose file is gone
    LoadSaveSlotList(g_SaveSlots);
    for (int slot = 0; slot < kSaveSlots; ++slot) {
        const bool used = slot == 0 || slot == 98;
        EXPECT_EQ(g_SaveSlots[static_cast<std::size_t>(slot)].m_bUsed, used ? 1 : 0) << slot;
    }
    EXPECT_EQ(g_SaveSlots[0].m_SaveTime.wYear, 2026);
    EXPECT_EQ(g_SaveSlots[0].m_SaveTime.wHour, 19);
    EXPECT_TRUE(m_Folder.Exists(SlotFile(50) + ".bad"));
}

// SaveSlot stamps the record with a save time, marks row 6 used with that same time, and writes a
// file that loads back with the same score, name and time. Indices 99 and -1 are outside the slots
// and return 0.
TEST_F(SaveSlots, ASavedSlotReadsBackAndMarksItsRow)
{
    cSaveData save;
    save.m_nScore = 1234;
    save.m_strPlayerName = "xyz";
    ASSERT_EQ(save.SaveSlot(6), 1);
    EXPECT_EQ(g_SaveSlots[6].m_bUsed, 1);
    EXPECT_NE(save.m_SaveTime.wYear, 0);
    EXPECT_EQ(std::memcmp(&g_SaveSlots[6].m_SaveTime, &save.m_SaveTime, sizeof save.m_SaveTime), 0);
    cSaveData loaded;
    ASSERT_EQ(loaded.LoadSlot(6), 1);
    EXPECT_EQ(loaded.m_nScore, 1234);
    EXPECT_EQ(loaded.m_strPlayerName, "xyz");
    EXPECT_EQ(std::memcmp(&loaded.m_SaveTime, &save.m_SaveTime, sizeof save.m_SaveTime), 0);
    EXPECT_EQ(save.SaveSlot(99), 0);
    EXPECT_EQ(save.SaveSlot(-1), 0);
}

// FailCommitsAfter(n) makes the write fail once n bytes have gone out, and -1 turns that off. The
// loop tries every cut point from 0 to one short of the image size. Each time the old file must
// survive byte for byte with no temporaries left, the row must stay unused, and the record must
// keep the year set before the call.
TEST_F(SaveSlots, ASaveThatFailsAfterAnyNumberOfBytesKeepsTheFileTheRowAndTheTime)
{
    const std::string old = BuildSaveFile(DistinctSave());
    cSaveData save;
    save.m_nScore = 77;
    save.m_SaveTime.wYear = 1999;
    // The image must be over 4000 bytes, so the loop covers a file of real size and every point
    // inside it.
    const std::size_t size = qbtest::WriteImage(save).size();
    ASSERT_GT(size, 4000u);
    for (std::size_t n = 0; n < size; ++n) {
        m_Folder.WriteFile(SlotFile(3), old);
        g_SaveSlots[2] = cSaveSlotInfo();
        plat::FailCommitsAfter(static_cast<std::int64_t>(n));
        const int saved = save.SaveSlot(2);
        // Failure is switched off before the ASSERTs, because a failing ASSERT returns at once and
        // would leave it on for the rest of the run.
        plat::FailCommitsAfter(-1);
        ASSERT_EQ(saved, 0) << n;
        ASSERT_EQ(m_Folder.ReadFile(SlotFile(3)), old) << n;
        ASSERT_TRUE(qbtest::SaveTemporariesUnder(m_Folder.Path()).empty()) << n;
        ASSERT_EQ(g_SaveSlots[2].m_bUsed, 0) << n;
        ASSERT_EQ(save.m_SaveTime.wYear, 1999) << n;
    }
    EXPECT_NE(m_Folder.ReadFile("Report_Game.txt").find("Story03.dat"), std::string::npos);
    // The challenge file is tried at the first, middle and last byte. A save with failure switched
    // off must then write exactly WriteImage's bytes.
    for (std::size_t n : {std::size_t{0}, size / 2, size - 1}) {
        m_Folder.WriteFile("user_data/challenge/Challenge.dat", old);
        plat::FailCommitsAfter(static_cast<std::int64_t>(n));
        EXPECT_EQ(save.SaveChallenge(), 0) << n;
        plat::FailCommitsAfter(-1);
        EXPECT_EQ(m_Folder.ReadFile("user_data/challenge/Challenge.dat"), old) << n;
    }
    EXPECT_EQ(save.SaveChallenge(), 1);
    EXPECT_EQ(m_Folder.ReadFile("user_data/challenge/Challenge.dat"), qbtest::WriteImage(save));
}
