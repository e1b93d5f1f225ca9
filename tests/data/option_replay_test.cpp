// The options record and its file, and the replay record.
#include <gtest/gtest.h>

#include <climits>

#include "data/option_data.h"
#include "data/player_file.h"
#include "data/replay_data.h"
#include "platform/os/file_ops.h"
#include "tests/data/player_file_builders.h"
#include "tests/data/record_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/temporaries.h"

using qbtest::BuildOptionFile;
using qbtest::ReadImage;

TEST(OptionData, ANewRecordSavesTheThirtySixBytesOfTheDefaults)
{
    qbtest::cDataSettingsScope settings;
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    cOptionData options;
    ASSERT_EQ(options.Save("Option.dat"), 1);
    // The length 36 must be given because the literal holds zero bytes; a string built from the
    // pointer alone would end at the first of them.
    const std::string expected("\xB4\x02\0\0" "\x04\0\0\0" "\0\0\0\0" "\x01\0\0\0" "\x07\0\0\0" "\0\0\0\0"
                               "\x01\0\0\0" "\x04\0\0\0" "aaa\0",
                               36);
    EXPECT_EQ(folder.ReadFile("Option.dat"), expected);
}

TEST(OptionData, AnEmptyNameIsStoredAsLengthOneAndReadsBackEmpty)
{
    qbtest::cDataSettingsScope settings;
    // The empty name is written with a length of one, giving 32 bytes against the default record's
    // 36. The read returns the name empty, and writing it back reproduces the same 32 bytes.
    const std::string file = BuildOptionFile(3, 0, 10, 2, "");
    ASSERT_EQ(file.size(), 32u);
    cOptionData options;
    ASSERT_EQ(ReadImage(options, file), 1);
    EXPECT_EQ(options.m_strName, "");
    EXPECT_EQ(options.m_nWindowColor, 3);
    EXPECT_EQ(options.m_bBgm, 0);
    EXPECT_EQ(options.m_nVolume, 10);
    EXPECT_EQ(options.m_nRankingMode, 2);
    EXPECT_EQ(qbtest::WriteImage(options), file);
}

TEST(OptionData, AVolumeOrWindowColourThatIndexesNothingTakesItsDefault)
{
    qbtest::cDataSettingsScope settings;
    // Colour 23 and volume 10 are the highest values kept. A colour of 24, -1 or INT_MAX becomes
    // 0, and a volume of 11, -1 or INT_MIN becomes 7, each field independently of the other.
    struct Case { int color, volume, keptColor, keptVolume; } cases[] = {
        {0, -1, 0, 7}, {23, 11, 23, 7}, {5, INT_MIN, 5, 7}, {24, 0, 0, 0}, {-1, 10, 0, 10}, {INT_MAX, 3, 0, 3},
    };
    for (const Case& c : cases) {
        cOptionData options;
        ASSERT_EQ(ReadImage(options, BuildOptionFile(c.color, 1, c.volume, 0, "abc")), 1);
        EXPECT_EQ(options.m_nWindowColor, c.keptColor) << c.color;
        EXPECT_EQ(options.m_nVolume, c.keptVolume) << c.volume;
    }
}

TEST(OptionData, ADamagedFileIsKeptAsideAndTheDefaultsStay)
{
    qbtest::cDataSettingsScope settings;
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    // The first 30 bytes of a good file, too few for the read to complete.
    const std::string damaged = BuildOptionFile(2, 0, 3, 1, "xyz").substr(0, 30);
    folder.WriteFile("Option.dat", damaged);
    cOptionData options;
    // The failed load leaves the defaults (volume 7, name aaa) and moves the file aside as
    // Option.dat.bad with its bytes unchanged, so the next load finds no file and reports it
    // missing.
    EXPECT_EQ(LoadPlayerFile(options, "Option.dat"), PLAYERFILE_DAMAGED);
    EXPECT_EQ(options.m_nVolume, 7);
    EXPECT_EQ(options.m_strName, "aaa");
    EXPECT_FALSE(folder.Exists("Option.dat"));
    EXPECT_EQ(folder.ReadFile("Option.dat.bad"), damaged);
    EXPECT_EQ(LoadPlayerFile(options, "Option.dat"), PLAYERFILE_MISSING);
    folder.WriteFile("Option.dat", BuildOptionFile(2, 0, 3, 1, "xyz"));
    EXPECT_EQ(LoadPlayerFile(options, "Option.dat"), PLAYERFILE_LOADED);
    EXPECT_EQ(options.m_strName, "xyz");
}

TEST(OptionData, ASaveThatFailsAfterAnyNumberOfBytesKeepsTheOldFile)
{
    qbtest::cDataSettingsScope settings;
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    const std::string old = BuildOptionFile(1, 1, 2, 3, "old");
    cOptionData options;
    options.m_strName = "new";
    const std::size_t size = qbtest::WriteImage(options).size();
    // Each n fails the save after n bytes have gone through, for every n short of the full image.
    for (std::size_t n = 0; n < size; ++n) {
        folder.WriteFile("Option.dat", old);
        plat::FailCommitsAfter(static_cast<std::int64_t>(n));
        const int saved = options.Save("Option.dat");
        // The failure is switched off right after the save, so the reads below and the next
        // round's write of the old file are not affected.
        plat::FailCommitsAfter(-1);
        EXPECT_EQ(saved, 0) << n;
        EXPECT_EQ(folder.ReadFile("Option.dat"), old) << n;
        // A failed save must leave no temporary file in the folder.
        EXPECT_TRUE(qbtest::SaveTemporariesUnder(folder.Path()).empty()) << n;
    }
    // With the limit at the full size the save completes, so size is exactly the number of bytes
    // one save commits, and the loop covered every shorter cut.
    plat::FailCommitsAfter(static_cast<std::int64_t>(size));
    EXPECT_EQ(options.Save("Option.dat"), 1);
    plat::FailCommitsAfter(-1);
    EXPECT_EQ(folder.ReadFile("Option.dat"), qbtest::WriteImage(options));
}

TEST(ReplayData, ANewOrClearedRecordHasSeedZeroEmptyStreamsAndPlaybackAtTheStart)
{
    qbtest::cDataSettingsScope settings;
    cReplayData filled;
    filled.m_nSeed = 1234;
    filled.m_DirectionValues = {1, 2};
    filled.m_ButtonValues = {3};
    filled.m_DirectionRuns = {10, 20};
    filled.m_ButtonRuns = {30};
    for (int& position : filled.m_nPlayPosition) position = 5;
    // Clear must reach the same state as a new record, so both records go through the same checks
    // below.
    filled.Clear();
    cReplayData fresh;
    for (const cReplayData* replay : {&filled, &fresh}) {
        EXPECT_EQ(replay->m_nSeed, 0);
        EXPECT_TRUE(replay->m_DirectionValues.empty());
        EXPECT_TRUE(replay->m_ButtonValues.empty());
        EXPECT_TRUE(replay->m_DirectionRuns.empty());
        EXPECT_TRUE(replay->m_ButtonRuns.empty());
        for (int position : replay->m_nPlayPosition) EXPECT_EQ(position, 0);
    }
    // Only the seed is a registered field; the streams are stage play's tail.
    EXPECT_EQ(filled.Tables().fields.size(), 1u);
    EXPECT_TRUE(filled.Tables().tail.empty());
}
