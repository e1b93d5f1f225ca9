// Rankings: places and insertion, the file and its old versions, the files per play mode and
// the time text.
#include <gtest/gtest.h>

#include <climits>

#include "data/ranking_data.h"
#include "platform/os/file_ops.h"
#include "tests/data/player_file_builders.h"
#include "tests/data/record_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/temporaries.h"

using qbtest::BuildRankingFile;
using qbtest::RankingTableFields;
using qbtest::ReadImage;

namespace {

// A table whose first `used` places hold the values given, the rest free.
cRankingTable TableOf(int largerWins, std::initializer_list<int> values)
{
    // Places past the last value keep a default-constructed entry. The table holds twenty places,
    // as the insertion test checks, so callers pass at most twenty values.
    cRankingTable table;
    table.m_bLargerWins = largerWins;
    std::size_t place = 0;
    for (int value : values) {
        table.m_Entries[place].m_bUsed = 1;
        table.m_Entries[place].m_nValue = value;
        // Each name is its place written as text, "0" to "19", so no seeded name equals the "ab"
        // that the insertion test looks for.
        table.m_Entries[place].m_strName = std::to_string(place);
        ++place;
    }
    return table;
}

cRankingTable HundredDownTo81()
{
    // Twenty values fill every place and larger wins, so a value that beats none of them has no
    // free place to fall back to.
    return TableOf(1, {100, 99, 98, 97, 96, 95, 94, 93, 92, 91, 90, 89, 88, 87, 86, 85, 84, 83, 82, 81});
}

// The values of the used places, then -1 for each free one.
std::vector<int> Values(const cRankingTable& table)
{
    std::vector<int> values;
    // A used place that holds -1 reads the same as a free one. The tables built here never store
    // -1.
    for (const cRankingEntry& entry : table.m_Entries) values.push_back(entry.m_bUsed ? entry.m_nValue : -1);
    return values;
}

std::vector<int> Orders(const cRankingData& rankings)
{
    std::vector<int> orders;
    // There is one order flag per kind table, in table order; 1 means a larger value ranks higher.
    for (const cRankingTable& table : rankings.m_Tables) orders.push_back(table.m_bLargerWins);
    return orders;
}

}  // namespace

TEST(Ranking, AValueTakesTheFirstFreePlaceOrTheFirstItBeatsStrictly)
{
    // Take 90 against 100..81. It passes places 0 to 10 (100..90) without beating any of them
    // strictly, because place 10 also holds 90. It first beats 89, at place 11. For 81 the table
    // is full and nothing is beaten, so the result is -1.
    struct Case { cRankingTable table; int value, place; const char* what; } cases[] = {
        {HundredDownTo81(), 90, 11, "an equal value ranks below"},
        {HundredDownTo81(), 101, 0, "above the best"},
        {HundredDownTo81(), 81, -1, "equal to the last"},
        {HundredDownTo81(), 80, -1, "below the last"},
        {TableOf(0, {500, 600, 700}), 600, 2, "smaller wins: equal time after"},
        {TableOf(0, {500, 600, 700}), 499, 0, "smaller wins: a faster time first"},
        {TableOf(0, {500, 600, 700}), 900, 3, "the first free place"},
        {TableOf(1, {INT_MIN}), INT_MIN, 1, "free place after an equal value"},
        {TableOf(1, {-5}), -4, 0, "signed comparison"},
        {cRankingTable(), 0, 0, "an empty table"},
    };
    // When smaller wins, 600 ties the 600 at place 1 and first beats 700 at place 2. 900 beats
    // nothing but falls into free place 3. INT_MIN and -4 against -5 show the comparison is
    // signed, and that a tie at the lowest int still falls through to the free place.
    for (const Case& c : cases) EXPECT_EQ(c.table.FindRank(c.value), c.place) << c.what;
}

TEST(Ranking, InsertingShiftsThePlacesBelowAndDropsTheLast)
{
    // inserted: where the new entry stands, -1 when it ranks nowhere.
    struct Case { cRankingTable table; int value, inserted; std::vector<int> after; } cases[] = {
        {HundredDownTo81(), 90, 11, {100, 99, 98, 97, 96, 95, 94, 93, 92, 91, 90, 90, 89, 88, 87, 86, 85, 84, 83, 82}},
        {HundredDownTo81(), 81, -1, Values(HundredDownTo81())},
        {HundredDownTo81(), 200, 0, {200, 100, 99, 98, 97, 96, 95, 94, 93, 92, 91, 90, 89, 88, 87, 86, 85, 84, 83, 82}},
        {TableOf(0, {500, 600}), 600, 2, {500, 600, 600, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {TableOf(0, {500, 600}), 1, 0, {1, 500, 600, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    // Insert puts the entry at the place FindRank gives. For 90 that is 11: the old 90..82 move
    // down one and the 81 at place 19 falls off. For 81 nothing changes, because FindRank gives
    // -1.
    for (Case& c : cases) {
        c.table.Insert("ab", c.value);
        EXPECT_EQ(Values(c.table), c.after) << c.value;
        // The table stays twenty places long whether or not the entry ranked, so inserting never
        // grows or shrinks it.
        ASSERT_EQ(c.table.m_Entries.size(), 20u);
        // The name "ab" must appear exactly at the inserted place and nowhere else. This also
        // checks that names move with their values when the places below shift.
        for (std::size_t place = 0; place < 20; ++place)
            EXPECT_EQ(c.table.m_Entries[place].m_strName == "ab", static_cast<int>(place) == c.inserted) << c.value << " at " << place;
    }
}

TEST(Ranking, ANewSetSavesTheTwoThousandNinetySixBytesOfFiveEmptyTables)
{
    // The scope object lives for the whole test, around both building the expected image and
    // writing the set.
    qbtest::cDataSettingsScope settings;
    cRankingData rankings;
    // A fresh set has five kind tables, and only the third ranks a smaller value higher.
    EXPECT_EQ(Orders(rankings), (std::vector<int>{1, 1, 0, 1, 1}));
    std::vector<RankingTableFields> tables(5);
    // Only the third table's order is set, matching the orders checked just above.
    tables[2].largerWins = 0;
    const std::string expected = BuildRankingFile(tables);
    // The size is checked apart from the bytes, so a change in the builder's layout shows up
    // separately from a writer mismatch.
    EXPECT_EQ(expected.size(), 2096u);
    EXPECT_EQ(qbtest::WriteImage(rankings), expected);
}

TEST(Ranking, ACurrentFileReadsAndWritesBackByteIdentical)
{
    qbtest::cDataSettingsScope settings;
    const std::string file = BuildRankingFile(qbtest::DistinctRankingTables());
    cRankingData rankings;
    // ReadImage returns 1 on a complete read. The value 1003 at table 2, place 3 checks that
    // tables and places were not read shifted.
    ASSERT_EQ(ReadImage(rankings, file), 1);
    EXPECT_EQ(rankings.m_Tables[2].m_Entries[3].m_nValue, 1003);
    EXPECT_EQ(qbtest::WriteImage(rankings), file);
}

TEST(Ranking, EveryReadGivesFiveTablesOfTwentyPlaces)
{
    qbtest::cDataSettingsScope settings;
    // Builds one table per order given, each with `places` used entries of value 7 named "x", so a
    // file's table count and table length can differ from five and twenty.
    auto tablesWithOrders = [](std::vector<int> orders, std::size_t places = 20) {
        std::vector<RankingTableFields> tables;
        for (int order : orders) {
            RankingTableFields table;
            table.largerWins = order;
            table.entries.assign(places, qbtest::RankingEntryFields{1, 7, "x"});
            tables.push_back(table);
        }
        return tables;
    };
    // Version 180 files keep the orders they carry and fill missing kinds by a fixed rule. With
    // three tables, the fourth and fifth rank larger higher. With one table, kinds 1 and 2 rank
    // smaller higher and kinds 3 and 4 larger. From 181 on, a missing kind takes its own entry of
    // {1, 1, 0, 1, 1}, as the 692 file with no tables shows.
    struct Case { std::uint32_t version; std::vector<int> fileOrders; std::size_t places; std::vector<int> orders; } cases[] = {
        {180, {0, 0, 1}, 20, {0, 0, 1, 1, 1}},     // an old file keeps its orders; HP and SP rank larger higher
        {180, {0, 0, 1, 0, 0}, 20, {0, 0, 1, 1, 1}},
        {180, {1}, 20, {1, 0, 0, 1, 1}},           // appended tables of an old file rank smaller higher
        {181, {0, 0, 1}, 20, {0, 0, 1, 1, 1}},     // a later file gets the missing kinds' own orders
        {181, {0, 0, 1, 0, 0}, 20, {0, 0, 1, 0, 0}},
        {692, {}, 20, {1, 1, 0, 1, 1}},
        {692, {0, 0, 0, 0, 0, 0, 0}, 20, {0, 0, 0, 0, 0}},  // surplus tables are dropped
        {692, {1, 1, 0, 1, 1}, 3, {1, 1, 0, 1, 1}},         // short tables are padded with free places
        {692, {1, 1, 0, 1, 1}, 25, {1, 1, 0, 1, 1}},        // long ones are cut
    };
    for (const Case& c : cases) {
        cRankingData rankings;
        // The version goes to the builder, so the same fields are written in each version's
        // layout.
        ASSERT_EQ(ReadImage(rankings, BuildRankingFile(tablesWithOrders(c.fileOrders, c.places), c.version)), 1) << c.version;
        EXPECT_EQ(Orders(rankings), c.orders) << c.version << " with " << c.fileOrders.size() << " tables";
        for (std::size_t kind = 0; kind < rankings.m_Tables.size(); ++kind) {
            const cSafeVector<cRankingEntry>& entries = rankings.m_Tables[kind].m_Entries;
            ASSERT_EQ(entries.size(), 20u);
            // A table read from the file has min(places, 20) used places; a table added for a
            // missing kind has none. For 3 places, places 0 to 2 are used and 3 to 19 are free.
            // For 25, all twenty are used and the last five entries are not kept.
            const std::size_t used = kind < c.fileOrders.size() ? std::min<std::size_t>(c.places, 20) : 0;
            for (std::size_t place = 0; place < 20; ++place)
                EXPECT_EQ(entries[place].m_bUsed, place < used ? 1 : 0) << c.version << " kind " << kind << " place " << place;
        }
    }
}

TEST(Ranking, EachPlayModeHasItsOwnFileAndReplaysHaveNone)
{
    // Modes 0, 1 and 2 map to the story, challenge and free folders. Any other mode, negative ones
    // included, gives no path and the call returns false.
    struct Case { int mode; const char* stage; bool made; const char* path; } cases[] = {
        {0, "data\\stg4\\abc.", true, "user_data\\story\\abc.rkg"},
        {1, "data\\stg4\\abc.", true, "user_data\\challenge\\abc.rkg"},
        {2, "abc.", true, "user_data\\free\\abc.rkg"},
        {2, "data\\ソ\\表.", true, "user_data\\free\\表.rkg"},  // trail bytes 0x5C are no separators
        {0, "abc", true, "user_data\\story\\abcrkg"},
        {3, "abc.", false, ""},
        {-1, "abc.", false, ""},
        {4, "abc.", false, ""},
    };
    for (const Case& c : cases) {
        std::string path;
        // The file name is the stage text after its last backslash with "rkg" appended. So "abc."
        // gives "abc.rkg", and a stage text without a dot gives "abcrkg".
        EXPECT_EQ(RankingFilePath(path, c.mode, c.stage), c.made) << c.mode;
        if (c.made) {
            EXPECT_EQ(path, c.path) << c.mode;
        }
    }
    std::string longPath;
    ASSERT_TRUE(RankingFilePath(longPath, 0, (std::string(400, 'a') + ".").c_str()));
    // 16 is the length of "user_data\story\", 401 is the four hundred letters plus the dot, and 3
    // is "rkg": a long stage name is kept whole.
    EXPECT_EQ(longPath.size(), 16u + 401u + 3u);
}

TEST(Ranking, LoadingAndSavingForAStageUseTheModesFileAndFallBackToTheDefaults)
{
    qbtest::cDataSettingsScope settings;
    qbtest::cTempFolder folder;
    // Working inside the temporary folder makes the relative user_data paths land there.
    folder.ChangeInto();
    for (const char* sub : {"user_data/story", "user_data/challenge", "user_data/free"})
        std::filesystem::create_directories(folder.Path() / sub);
    const std::string file = BuildRankingFile(qbtest::DistinctRankingTables());
    folder.WriteFile("user_data/challenge/abc.rkg", file);

    cRankingData rankings;
    EXPECT_EQ(rankings.LoadForStage(1, "data\\stg4\\abc."), 1);
    // 5000 is the first value of the first distinct table, which shows the challenge file was the
    // one read.
    EXPECT_EQ(rankings.m_Tables[0].m_Entries[0].m_nValue, 5000);
    EXPECT_EQ(rankings.LoadForStage(0, "data\\stg4\\abc."), 0);  // no story file
    // A failed load resets the set to the defaults rather than keeping the challenge tables just
    // read. The comparison is against a newly made set's image.
    EXPECT_EQ(qbtest::WriteImage(rankings), qbtest::WriteImage(*std::make_unique<cRankingData>()));

    ASSERT_EQ(rankings.LoadForStage(1, "abc."), 1);
    EXPECT_EQ(rankings.SaveForStage(2, "abc."), 1);
    // Saving in free mode writes the loaded tables back unchanged, so the free file equals the
    // challenge file byte for byte.
    EXPECT_EQ(folder.ReadFile("user_data/free/abc.rkg"), file);
    EXPECT_EQ(rankings.SaveForStage(3, "abc."), 0);
    EXPECT_EQ(rankings.LoadForStage(3, "abc."), 0);
    // The failed mode-3 load also resets the orders to the defaults.
    EXPECT_EQ(Orders(rankings), (std::vector<int>{1, 1, 0, 1, 1}));
    // The folder's root holds only user_data, so neither mode-3 call wrote a file there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1)
        << "replays write no file";

    // A damaged file gives the defaults and is kept aside.
    folder.WriteFile("user_data/story/abc.rkg", file.substr(0, 100));
    // The 100-byte prefix fails to read, so the load returns 0 and the file is renamed with a
    // ".bad" suffix.
    EXPECT_EQ(rankings.LoadForStage(0, "abc."), 0);
    EXPECT_TRUE(folder.Exists("user_data/story/abc.rkg.bad"));
    EXPECT_FALSE(folder.Exists("user_data/story/abc.rkg"));
}

TEST(Ranking, ASaveThatFailsAfterAnyNumberOfBytesKeepsTheOldFile)
{
    qbtest::cDataSettingsScope settings;
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    std::filesystem::create_directories(folder.Path() / "user_data/story");
    const std::string old = BuildRankingFile(qbtest::DistinctRankingTables());
    cRankingData rankings;
    // The inserted entry makes the image to be saved differ from the old file, so any partial
    // overwrite would show in the comparison below.
    rankings.m_Tables[0].Insert("new", 1);
    const std::size_t size = qbtest::WriteImage(rankings).size();
    // Tries each failure point from 0 to 63 bytes, then every 37th, up to the full image size.
    for (std::size_t n = 0; n < size; n += (n < 64 ? 1 : 37)) {
        folder.WriteFile("user_data/story/s.rkg", old);
        // Commits fail after n bytes from here on. Setting -1 turns that off again before the
        // checks, so a failed expectation cannot leave later writes failing.
        plat::FailCommitsAfter(static_cast<std::int64_t>(n));
        const int saved = rankings.SaveForStage(0, "s.");
        plat::FailCommitsAfter(-1);
        EXPECT_EQ(saved, 0) << n;
        EXPECT_EQ(folder.ReadFile("user_data/story/s.rkg"), old) << n;
        // No temporary file from the failed save may remain anywhere under the folder.
        EXPECT_TRUE(qbtest::SaveTemporariesUnder(folder.Path()).empty()) << n;
    }
}

TEST(Ranking, TimesReadAsMinutesSecondsAndHundredthsWithTheirSigns)
{
    // The fields behave as C++ division and remainder, which truncate toward zero, so each nonzero
    // field of a negative time keeps its own sign. For -12550: -2 minutes, -125 % 60 = -5 seconds
    // and -50 hundredths, giving "-02:-05.-50". -6000 is exactly -1 minute. Minutes have no cap:
    // 600000 gives 100, and INT_MAX gives 357913 minutes and 56.47 seconds.
    struct Case { int hundredths; const char* text; } cases[] = {
        {0, "00:00.00"}, {12550, "02:05.50"}, {600000, "100:00.00"}, {5, "00:00.05"}, {359999, "59:59.99"},
        {-5, "00:00.-05"}, {-12550, "-02:-05.-50"}, {-6000, "-01:00.00"},
        {INT_MAX, "357913:56.47"}, {INT_MIN, "-357913:-56.-48"},
    };
    for (const Case& c : cases) {
        std::string text;
        FormatTime(text, c.hundredths);
        EXPECT_EQ(text, c.text) << c.hundredths;
    }
}
