// The damaged-data tool over a small set of its cases, each played through the real game: a
// damaged file is refused at load with its box or plays, and none closes the game in play.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/palette_data.h"
#include "data/system_data.h"
#include "data/world_map_data.h"
#include "tests/support/restore.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"
#include "tools/damaged-data/damage_cases.h"
#include "tools/damaged-data/damaged_run.h"

namespace {

TEST(DamagedDataTool, EachDamagedFileIsRefusedWithItsFieldOrPlaysAndNoneClosesTheGame)
{
    struct Case {
        const char* name;
        DAMAGEOUTCOME outcome;
        const char* box;   // a part of the box's text (UTF-8); null: no box
    };
    const Case cases[] = {
        // Chosen from the challenge list: refused with its box, and the game goes on to its end.
        {"stage-chara-layer-8", DAMAGE_REFUSED, u8"c01-1.stg4_001 が破損しています！\nplaced chara"},
        {"stage-chara-layer-255", DAMAGE_REFUSED, "(its layer): -1 is not an entry of the 8 chara layers"},
        {"stage-hero-player-255", DAMAGE_REFUSED, "(its player number, as a hero): 255 is not an entry"},
        // A chara that is no hero never reads input by its player number.
        {"stage-chara-player-128", DAMAGE_PLAYED, nullptr},
        {"worldmap-no-chips", DAMAGE_REFUSED, u8"WorldMap.dat のロードに失敗！\nmap cell 0 (its chip): 0 is not an entry of the chips"},
        {"animeset-two-slots", DAMAGE_REFUSED, "is not an entry of the animation sets with their 4 slots"},
        {"system-menus-one-item-no-sounds", DAMAGE_REFUSED, u8"System.dat の読み込みに失敗…\nentry 0 (the built-in sound effects): 0 is not an entry"},
        {"swordtype-no-frames-swung", DAMAGE_REFUSED, "(the sword type of a swing): 1 is not an entry of the sword types with a frame"},
        {"swordtype-no-frames-unused", DAMAGE_PLAYED, nullptr},
    };
    qbtest::cRestore<cDatabase> database(g_Database);
    qbtest::cRestore<cSystemData> system(g_SystemData);
    qbtest::cRestore<cWorldMapData> worldMap(g_WorldMapData);
    qbtest::cRestore<cPaletteData> palette(g_CommonPalette);
    qbtest::cTempFolder folder;
    const std::string demo = (folder.Path() / "demo").string();
    const std::string damaged = (folder.Path() / "cases").string();
    std::vector<std::string> names;
    for (const Case& c : cases) names.push_back(c.name);
    std::string error;
    ASSERT_TRUE(WriteDamageCases(demo, damaged, names, error)) << error;

    const std::vector<DAMAGERUN> runs =
        RunDamageCases(QB_GAME_EXECUTABLE, demo, damaged, (folder.Path() / "work").string(), names, 120 * qbtest::kSlowness);
    std::map<std::string, DAMAGERUN> byName;
    for (const DAMAGERUN& run : runs) byName[run.name] = run;
    ASSERT_EQ(byName.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DAMAGERUN& run = byName[c.name];
        EXPECT_STREQ(OutcomeName(run.outcome), OutcomeName(c.outcome)) << run.boxes;
        if (c.box) EXPECT_NE(run.boxes.find(c.box), std::string::npos) << run.boxes;
        else EXPECT_EQ(run.boxes, "");
    }
}

}  // namespace
