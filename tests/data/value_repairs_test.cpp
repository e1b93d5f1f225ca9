// The values the readers repair as they read: each field's row in the one table of fields and
// lists, and the report line each repair makes (the file, the field, the value read and what it
// became), for a load that succeeds only.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/block_data.h"
#include "data/chara_data.h"
#include "data/command_info.h"
#include "data/index_checks.h"
#include "data/item_data.h"
#include "data/shot_part.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "data/template_sources.h"
#include "data/value_repairs.h"
#include "data/world_map_data.h"
#include "shell/log.h"
#include "tests/data/flow_file_builder.h"
#include "tests/data/flow_record_builder.h"
#include "tests/data/record_test_support.h"
#include "tests/data/system_file_builder.h"
#include "tests/data/template_file_builder.h"
#include "tests/support/cp932_printer.h"
#include "tests/support/temp_folder.h"

using namespace qbtest;

namespace {

// A chara or item template with the given fields, its giant scale 1 unless given.
template <class T>
void ReadTemplate(TEMPLATEKIND kind, std::map<int, std::int64_t> fields)
{
    fields.emplace(kind == KIND_CHARA ? 35 : 16, 1);
    TEMPLATEBODY body;
    body.fields = fields;
    T record;
    // Builds a version 692 file image holding this one template body and expects the read to
    // succeed; the repair it causes shows only in the report that the calling case opened.
    EXPECT_EQ(ReadImage(record, FileImage(692, TemplateBody(kind, 692, body))), 1);
}

// A stage of 30 x 20 blocks whose scroll limits lie inside it.
cStageData StageOf30By20()
{
    cStageData stage;
    stage.m_nWidth = 30;
    stage.m_nHeight = 20;
    // The scroll limits run from column 0 to 29 and from row 0 to 19, the last valid column and
    // row. A stage built here therefore needs no repair, and a case that spoils one value gives
    // exactly one report line.
    stage.m_nScrollLeft = stage.m_nScrollTop = 0;
    stage.m_nScrollRight = 29;
    stage.m_nScrollBottom = 19;
    return stage;
}

// A 10 x 4 map starting at (x, y), without points.
cWorldMapData MapOf10By4(int x, int y)
{
    cWorldMapData map;
    map.m_nWidth = 10;
    map.m_nHeight = 4;
    // Points are emptied so that only the start, or the one point a case adds, can be repaired.
    map.m_Points.clear();
    map.m_nStartX = x;
    map.m_nStartY = y;
    return map;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    // The next search starts one past the last match, so overlapping matches are counted: "aa" in
    // "aaa" counts 2.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

void ReadCommand(const COMMANDBODY& body)
{
    cCommandData command;
    // Reads a command file built from the one body at the current data version and expects the
    // read to succeed.
    EXPECT_EQ(ReadImage(command, FileImage(kDataVersion, CommandBody(body))), 1);
}

cCommandData ShotCommand(int kind)
{
    cCommandData command;
    command.m_nKind = static_cast<std::int8_t>(kind);
    // Gives the command its shot part, which the sword, shot and summon cases write into before
    // validating.
    cEdShot::Create(command.m_pShot);
    return command;
}

}  // namespace

TEST(ValueRepairs, EveryRepairedFieldHasOneRowOfTheTableThatNoLoadWalks)
{
    // One counter per repair field, counting the rules that name it.
    std::vector<int> rows(REPAIR_FIELDS, 0);
    for (const INDEXRULE& rule : IndexRules()) {
        if (rule.nRepair < 0) {
            EXPECT_EQ(rule.repairedTo, nullptr) << rule.field;
            continue;
        }
        // Asserted before the counter is indexed, so an out-of-range repair number stops the test
        // instead of writing past the vector.
        ASSERT_LT(rule.nRepair, REPAIR_FIELDS) << rule.field;
        ++rows[static_cast<std::size_t>(rule.nRepair)];
        EXPECT_NE(rule.repairedTo, nullptr) << rule.field;
    }
    // Each field must have exactly one row: 0 means the field has no row, and 2 means two rules
    // claim it.
    for (int field = 0; field < REPAIR_FIELDS; ++field) EXPECT_EQ(rows[static_cast<std::size_t>(field)], 1) << field;
}

// Each repair a reader makes, in a load being reported: one line naming the field, the value
// read and what it became. Every repaired field of the table has its case.
TEST(ValueRepairs, EachRepairAtReadIsSaidWithItsFieldAndTheValueRead)
{
    cDataSettingsScope settings;
    cDatabaseSizesScope databases;
    // Every database holds 100 entries unless it is set smaller below. Each case's value lies
    // outside the list its field is checked against, so the read repairs it.
    databases.SetAll(100);
    databases.Set(DATABASE_BMPCHARAEXC, 4);
    databases.Set(DATABASE_ANIMESET, 5);
    databases.Set(DATABASE_CHARAEFFECT, 6);
    databases.Set(DATABASE_EFFECT, 7);
    databases.Set(DATABASE_SOUND, 8);
    databases.Set(DATABASE_BGM, 3);
    const PALETTECOUNTS common{.blocks = 3, .charas = 4, .items = 5};
    const PALETTECOUNTS stage{.blocks = 6, .charas = 7, .items = 8};

    // A case holds the field the report line must name, the value the line must quote, and the
    // work that makes the reader repair it.
    struct Case {
        REPAIRFIELD field;
        long long value;
        std::function<void()> read;
    };
    // Some cases read a whole file image, while others call Validate, Normalize or
    // CheckItemReference/CheckTemplateRefs on a record built in memory. The report collects
    // repairs from either path.
    const Case cases[] = {
        {REPAIR_CHARA_PICTURE, 9, [] { ReadTemplate<cCharaData>(KIND_CHARA, {{13, 9}, {14, 4}}); }},
        {REPAIR_CHARA_SCALE, 0, [] { ReadTemplate<cCharaData>(KIND_CHARA, {{35, 0}}); }},
        {REPAIR_CHARA_ANIMESET, 57, [] { ReadTemplate<cCharaData>(KIND_CHARA, {{16, 57}}); }},
        {REPAIR_CHARA_EFFECT, 60, [] { ReadTemplate<cCharaData>(KIND_CHARA, {{19, 60}}); }},
        {REPAIR_CHARA_DEFEAT_EFFECT, -1, [] { ReadTemplate<cCharaData>(KIND_CHARA, {{22, -1}}); }},
        {REPAIR_CHARA_HIT_EFFECT, 70, [] { ReadTemplate<cCharaData>(KIND_CHARA, {{45, 70}}); }},
        {REPAIR_ITEM_SCALE, 0, [] { ReadTemplate<cItemData>(KIND_ITEM, {{16, 0}}); }},
        {REPAIR_ITEM_SOUND, 8, [] { ReadTemplate<cItemData>(KIND_ITEM, {{17, 8}}); }},
        {REPAIR_INHERIT_REFERENCE, 99,
         [] {
             cBlockData block;
             block.m_nInheritSource = TEMPLATESOURCE_COMMON;
             block.m_nInheritIndex = 99;
             block.Validate(CurrentTemplateSources());
         }},
        {REPAIR_BLOCK_ITEM, 42,
         [] {
             cBlockData block;
             block.m_nItemSource = TEMPLATESOURCE_STAGE;
             block.m_nItemIndex = 42;
             block.CheckItemReference(CurrentTemplateSources());
         }},
        {REPAIR_COMMAND_ANIME, 300, [] { ReadCommand({.kind = COMMAND_WAIT, .anime = 300}); }},
        {REPAIR_COMMAND_SOUND, 300, [] { ReadCommand({.kind = COMMAND_WAIT, .sound = 300}); }},
        {REPAIR_SWORD_TYPE, 200,
         [] {
             cCommandData sword = ShotCommand(COMMAND_SWORD);
             sword.m_pShot->m_nTrajectory = 200;
             sword.Validate();
         }},
        {REPAIR_CHANGE_ANIMESET, 150, [] { ReadCommand({.kind = COMMAND_CHANGE_ANIMESET, .params = {150}}); }},
        {REPAIR_COMMAND_ENTRY, 150, [] { ReadCommand({.kind = COMMAND_EFFECT, .params = {150}}); }},
        {REPAIR_SHOT_SIZE, -3,
         [] {
             cEdShot shot;
             shot.m_nSize = -3;
             shot.Validate();
         }},
        {REPAIR_SHOT_EFFECT, 500,
         [] {
             cEdShot shot;
             shot.m_nEffect = 500;
             shot.Validate();
         }},
        {REPAIR_SHOT_ITEM, 5,
         [&] {
             cCommandData shot = ShotCommand(COMMAND_SHOT);
             shot.m_pShot->m_nItemSource = 1;
             shot.m_pShot->m_nItemIndex = 5;
             shot.CheckTemplateRefs(common, stage);
         }},
        {REPAIR_SUMMON_TEMPLATE, 4,
         [&] {
             cCommandData summon = ShotCommand(COMMAND_CHARA_SUMMON);
             summon.m_pShot->m_nSummonPalette = 0;
             summon.m_pShot->m_nSummonIndex = 4;
             summon.CheckTemplateRefs(common, stage);
         }},
        {REPAIR_GET_ITEM, 8,
         [&] {
             cCommandData get;
             get.m_nKind = COMMAND_GET_ITEM;
             get.m_Params = {1, 8};
             get.CheckTemplateRefs(common, stage);
         }},
        {REPAIR_SCREEN_BGM, 999,
         [] {
             SystemFileValues values = DefaultSystemValues();
             // With DATABASE_BGM at 3, the values 0, 1 and 2 are entries, so only 999 is repaired
             // and the report holds one line.
             values.m_ScreenBgm = {0, 999, 1, 2};
             cSystemData system;
             EXPECT_EQ(ReadImage(system, BuildSystemFile(values, kDataVersion).bytes), 1);
         }},
        {REPAIR_STAGE_BGM, 99,
         [] {
             cStageData stage = StageOf30By20();
             stage.m_nBgm = 99;
             stage.Normalize();
         }},
        {REPAIR_SCROLL_LIMIT, 50,
         [] {
             cStageData stage = StageOf30By20();
             // Column 50 lies past the stage's last column, 29.
             stage.m_nScrollRight = 50;
             stage.Normalize();
         }},
        {REPAIR_MAP_START, 5 * 10 + 12,
         [] {
             cWorldMapData map = MapOf10By4(12, 5);
             map.Normalize();
         }},
        {REPAIR_MAP_POINT, 2 * 10 + 11,
         [] {
             cWorldMapData map = MapOf10By4(0, 0);
             cWorldPointData& point = map.m_Points.emplace_back();
             point.m_nX = 11;
             point.m_nY = 2;
             map.Normalize();
         }},
    };
    std::set<int> covered;
    for (const Case& c : cases) {
        covered.insert(c.field);
        const INDEXRULE* row = nullptr;
        // The last matching rule wins. The first test proves that each repair field has exactly
        // one rule, so the match is unique.
        for (const INDEXRULE& rule : IndexRules())
            if (rule.nRepair == c.field) row = &rule;
        // Asserted so that row is never dereferenced when no rule names the field.
        ASSERT_NE(row, nullptr) << c.field;
        // The report is opened before the read and named with the file, so every line begins
        // "data\x.dat : ". It is created afresh for each case, so lines do not carry over between
        // cases.
        cRepairReport report("data\\x.dat");
        c.read();
        const std::string expected = std::string("data\\x.dat : ") + row->field + ": " + std::to_string(c.value) +
                                     " is not an entry of " + row->list + "; repaired to " + row->repairedTo;
        // The whole list must equal the one expected line, so a repair said twice, or a second
        // repair the case also causes, fails the case.
        EXPECT_EQ(report.Lines(), std::vector<std::string>{expected}) << row->field;
    }
    // The set drops repeated fields, so a field with no case makes the size fall short of
    // REPAIR_FIELDS.
    EXPECT_EQ(covered.size(), static_cast<std::size_t>(REPAIR_FIELDS)) << "a case for every repaired field";
}

// A repaired value is said once a run, with the times it was met in the file; a file that is
// refused says nothing of its repairs, and no load being reported (a write) says nothing.
TEST(ValueRepairs, ALoadSaysItsRepairsOnceOnlyWhenItSucceeds)
{
    qbtest::cTempFolder folder;
    // Working inside the temporary folder makes the relative data paths and the report file land
    // in it.
    folder.ChangeInto();
    ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
    cDataSettingsScope settings;
    // Three BGM records, so 7 and 999 are out of range and 2 is kept.
    SetBgmRecords(3);

    SystemFileValues values = DefaultSystemValues();
    // 7 appears twice, so its line ends "(2 times)"; 999 appears once and its line carries no
    // count.
    values.m_ScreenBgm = {7, 999, 7, 2};
    folder.WriteFile("data/System.dat", BuildSystemFile(values, kDataVersion).bytes);
    cSystemData system;
    ASSERT_EQ(system.Load("data\\System.dat"), 1);
    // A second load of the same file adds no lines, because each repaired value is said once a
    // run. The count of "999 is not an entry" at the check below proves it.
    ASSERT_EQ(system.Load("data\\System.dat"), 1);
    system.m_ScreenBgm.At(0) = 50;
    // Writes an out-of-range BGM of 50. A save is not a reported load, so "Copy.dat" must never
    // appear in the report.
    ASSERT_TRUE(system.Save("data\\Copy.dat"));

    values.m_TitleMenu.clear();   // refused: the title menu has no first item
    folder.WriteFile("data/Damaged.dat", BuildSystemFile(values, kDataVersion).bytes);
    // The refused load reads the same out-of-range BGMs but reports none. Its file name is what
    // proves this, since it would head any line it wrote.
    EXPECT_EQ(system.Load("data\\Damaged.dat"), 0);

    const std::string report = folder.ReadFile("Report_Game.txt");
    // Both lines must stand together in this order, each ending in a newline.
    EXPECT_NE(report.find("data\\System.dat : a front-end screen's BGM: 7 is not an entry of the BGM; repaired to 0 (none) (2 times)\n"
                          "data\\System.dat : a front-end screen's BGM: 999 is not an entry of the BGM; repaired to 0 (none)\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(Count(report, "999 is not an entry"), 1u) << "said once a run: " << report;
    EXPECT_EQ(report.find("Damaged.dat : a front"), std::string::npos) << report;
    EXPECT_EQ(report.find("Copy.dat"), std::string::npos) << report;
}
