/*
 * Builds the demo game, loads its data files once into copies, and writes each damage case from
 * those copies into a folder of its own. WriteDamageCases moves the working folder into the demo
 * to load it, then into each case's folder before that case writes, then back to where it started.
 * Every path the writers use is relative, so a file lands wherever the working folder is at that
 * moment. Each damage function copies the part of DEMODATA it changes, so every case starts from
 * the undamaged demo, however many cases ran before it.
 */
#include "tools/damaged-data/damage_cases.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/command_info.h"
#include "data/data_paths.h"
#include "data/data_reader.h"
#include "data/data_writer.h"
#include "data/database.h"
#include "data/palette_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "data/world_map_data.h"
#include "platform/os/files.h"
#include "tools/demo-game/demo_game.h"

namespace fs = std::filesystem;

// The first challenge stage, which the tool's run chooses from the challenge list.
constexpr const char* kChallengeStage = "data\\stg4\\c01-1.stg4_001";

// Holds copies of the loaded globals and of the challenge stage; cases take it as const and copy
// from it again.
struct DEMODATA {
    cDatabase database;
    cSystemData system;
    cWorldMapData worldMap;
    cPaletteData palette;
    cStageData stage;   // kChallengeStage
};

namespace {

// Turns a save call's int status into a bool and names the path in error on zero; callers also
// pass 0 when the file could not even be opened.
bool Saved(int saved, const char* path, std::string& error)
{
    if (!saved) error = std::string("cannot write ") + path;
    return saved != 0;
}

// Takes the stage by value so the caller's copy stays whole; the relative path resolves inside the
// case folder that WriteDamageCases entered.
bool WriteStage(cStageData stage, std::string& error)
{
    cDataWriter writer;
    if (!OpenDataFileWrite(kChallengeStage, writer)) return Saved(0, kChallengeStage, error);
    stage.Write(writer);
    return Saved(CloseDataFile(writer), kChallengeStage, error);
}

// Writes only list `file` of the database, so a case damages a single database file and leaves the
// others to the demo.
bool WriteDatabase(int file, cDatabase database, std::string& error)
{
    cDataWriter writer;
    if (!OpenDataFileWrite(DatabasePath(file), writer)) return Saved(0, DatabasePath(file), error);
    database.WriteList(file, writer);
    return Saved(CloseDataFile(writer), DatabasePath(file), error);
}

// A damage to the stage's charas: those the player operates (the hero) or the others, placed
// and in the stage's palette, so that a placed chara that takes the group from its template
// still holds the damage.
bool DamageStageCharas(const DEMODATA& demo, bool hero, const std::function<void(cCharaData&)>& damage,
                       std::string& error)
{
    // A copy, so the damage never reaches demo.stage and the next case sees the original stage.
    cStageData stage = demo.stage;
    int damaged = 0;
    for (cSafeVector<cCharaData>* list : {&stage.m_Charas, &stage.m_PaletteCharas}) {
        // In the stage palette the loop starts at entry 1 and skips entry 0; placed charas start
        // at 0.
        for (std::size_t i = list == &stage.m_PaletteCharas ? 1 : 0; i < list->size(); ++i) {
            cCharaData& chara = (*list)[i];
            // With hero true only charas of operator 0 are damaged, with hero false only the
            // others; e.g. an operator-1 chara is skipped when hero is true.
            if ((chara.m_nOperator == 0) != hero) continue;
            damage(chara);
            ++damaged;
        }
    }
    // A case whose damage met no chara writes no file and fails with a reason.
    if (!damaged) {
        error = hero ? "the stage has no hero" : "the stage has no chara but its hero";
        return false;
    }
    return WriteStage(stage, error);
}

bool DamageSystem(const DEMODATA& demo, const std::function<void(cSystemData&)>& damage, std::string& error)
{
    // Copies the System data, applies the damage and saves it under the system data path.
    cSystemData system = demo.system;
    damage(system);
    return Saved(system.Save(g_DataPaths[DATAPATH_SYSTEM]), g_DataPaths[DATAPATH_SYSTEM], error);
}

bool DamageWorldMap(const DEMODATA& demo, const std::function<void(cWorldMapData&)>& damage, std::string& error)
{
    cWorldMapData map = demo.worldMap;
    damage(map);
    return Saved(map.Save(g_DataPaths[DATAPATH_WORLDMAP]), g_DataPaths[DATAPATH_WORLDMAP], error);
}

bool DamagePaletteCharas(const DEMODATA& demo, const std::function<void(cCharaData&)>& damage, std::string& error)
{
    cPaletteData palette = demo.palette;
    // Starts at template 1, as the stage palette loop does, and damages every template after it.
    for (std::size_t i = 1; i < palette.m_Charas.size(); ++i) damage(palette.m_Charas[i]);
    const char* path = g_DataPaths[DATAPATH_COMMONPALETTE];
    return Saved(palette.Save(path), path, error);
}

// Sets a stage chara's layer byte, which play reads as a signed byte.
auto Layer(int value)
{
    // The cast keeps the low byte: 255 is stored as 255 and 128 as 128, which play reads as -1 and
    // -128.
    return [value](cCharaData& chara) { chara.m_nGroup2Setting = static_cast<BYTE>(value); };
}

auto PlayerNumber(int value)
{
    return [value](cCharaData& chara) { chara.m_nPlayerNumber = static_cast<BYTE>(value); };
}

// Gives a chara a flow whose command summons chara template `index` of a palette (0 the
// common, 1 the stage's), taking the template's layer (rule 0) or the layer `layer` by number.
auto Summon(int palette, int index, int rule, int layer)
{
    // Captures the four numbers by value, so the returned damage can be applied to several charas;
    // each call appends one more flow holding the single summon command.
    return [=](cCharaData& chara) {
        cCommandData summon;
        summon.m_nKind = COMMAND_CHARA_SUMMON;
        cEdShot::Create(summon.m_pShot);
        summon.m_pShot->m_nSummonPalette = static_cast<BYTE>(palette);
        summon.m_pShot->m_nSummonIndex = static_cast<std::int16_t>(index);
        summon.m_pShot->m_nForceRule = static_cast<BYTE>(rule);
        summon.m_pShot->m_nForce = static_cast<BYTE>(layer);
        cFlowData flow;
        flow.m_Commands.push_back(summon);
        chara.m_Flows.push_back(flow);
    };
}

// An empty database list: the version word and a count of 0.
bool EmptyDatabase(int file, std::string& error)
{
    cDataWriter writer;
    if (!OpenDataFileWrite(DatabasePath(file), writer)) return Saved(0, DatabasePath(file), error);
    writer.WriteInt32(0);
    return Saved(CloseDataFile(writer), DatabasePath(file), error);
}

// Fixed cases, each with its folder name, the damaged file, a short description and the writer; a
// case that needs something the demo lacks fails instead of writing an unchanged file.
const DAMAGECASE kCases[] = {
    {"stage-chara-layer-8", kChallengeStage, "a chara's layer byte 8",
     [](const DEMODATA& d, std::string& e) { return DamageStageCharas(d, false, Layer(8), e); }},
    {"stage-chara-layer-255", kChallengeStage, "a chara's layer byte 255, read as -1",
     [](const DEMODATA& d, std::string& e) { return DamageStageCharas(d, false, Layer(255), e); }},
    {"stage-hero-layer-128", kChallengeStage, "the hero's layer byte 128, read as -128",
     [](const DEMODATA& d, std::string& e) { return DamageStageCharas(d, true, Layer(128), e); }},
    {"stage-chara-player-128", kChallengeStage, "a chara's player number 128",
     [](const DEMODATA& d, std::string& e) { return DamageStageCharas(d, false, PlayerNumber(128), e); }},
    {"stage-chara-player-255", kChallengeStage, "a chara's player number 255",
     [](const DEMODATA& d, std::string& e) { return DamageStageCharas(d, false, PlayerNumber(255), e); }},
    {"stage-hero-player-128", kChallengeStage, "the hero's player number 128",
     [](const DEMODATA& d, std::string& e) { return DamageStageCharas(d, true, PlayerNumber(128), e); }},
    {"stage-hero-player-255", kChallengeStage, "the hero's player number 255",
     [](const DEMODATA& d, std::string& e) { return DamageStageCharas(d, true, PlayerNumber(255), e); }},
    {"stage-hero-animeset-400", kChallengeStage, "the hero's animation set 400 of the list",
     [](const DEMODATA& d, std::string& e) {
         return DamageStageCharas(d, true, [](cCharaData& c) { c.m_nAnimeSet = 400; }, e);
     }},
    {"stage-held-item-past-the-list", kChallengeStage, "a chara holding placed item 9495 of one",
     [](const DEMODATA& d, std::string& e) {
         // One placed item is kept; each chara of operator 1 then holds 9495, 9496 and so on,
         // every index past that single item.
         cStageData stage = d.stage;
         stage.m_Items.resize(1);
         int held = 9495;
         for (cCharaData& chara : stage.m_Charas)
             if (chara.m_nOperator == 1) chara.m_nHeldItem = held++;
         return WriteStage(stage, e);
     }},
    {"stage-block-past-the-grid", kChallengeStage, "a placed block at column 4106",
     [](const DEMODATA& d, std::string& e) {
         cStageData stage = d.stage;
         // Without a placed block there is nothing to move, so the case fails rather than write
         // the stage undamaged.
         if (stage.m_Blocks.empty()) {
             e = "the stage has no placed block";
             return false;
         }
         // Moves only the first placed block; the others keep their columns.
         stage.m_Blocks[0].m_nColumn = 4106;
         return WriteStage(stage, e);
     }},
    {"system-title-menu-one-item", "data\\System.dat", "a title menu of one item",
     [](const DEMODATA& d, std::string& e) { return DamageSystem(d, [](cSystemData& s) { s.m_TitleMenu.resize(1); }, e); }},
    {"system-option-menu-one-item", "data\\System.dat", "an option menu of one item",
     [](const DEMODATA& d, std::string& e) { return DamageSystem(d, [](cSystemData& s) { s.m_OptionMenu.resize(1); }, e); }},
    {"system-story-menu-one-item", "data\\System.dat", "a story menu of one item",
     [](const DEMODATA& d, std::string& e) { return DamageSystem(d, [](cSystemData& s) { s.m_StoryMenu.resize(1); }, e); }},
    {"system-no-sound-files", "data\\System.dat", "an empty list of built-in sounds",
     [](const DEMODATA& d, std::string& e) { return DamageSystem(d, [](cSystemData& s) { s.m_SoundFiles.clear(); }, e); }},
    {"system-menus-one-item-no-sounds", "data\\System.dat",
     "a title menu and an option menu of one item and no built-in sound",
     [](const DEMODATA& d, std::string& e) {
         // Damages three lists of the same file in one save, so one run meets all three together.
         return DamageSystem(d,
                             [](cSystemData& s) {
                                 s.m_TitleMenu.resize(1);
                                 s.m_OptionMenu.resize(1);
                                 s.m_SoundFiles.clear();
                             },
                             e);
     }},
    {"system-texts-27", "data\\System.dat", "27 texts",
     [](const DEMODATA& d, std::string& e) { return DamageSystem(d, [](cSystemData& s) { s.m_Texts.resize(27); }, e); }},
    {"system-no-start-lives", "data\\System.dat", "no start lives",
     [](const DEMODATA& d, std::string& e) { return DamageSystem(d, [](cSystemData& s) { s.m_StartLives.clear(); }, e); }},
    {"system-no-unlimited-lives", "data\\System.dat", "no unlimited-lives switches",
     [](const DEMODATA& d, std::string& e) {
         return DamageSystem(d, [](cSystemData& s) { s.m_UnlimitedLives.clear(); }, e);
     }},
    {"system-no-mode-results", "data\\System.dat", "no results of the play modes",
     [](const DEMODATA& d, std::string& e) { return DamageSystem(d, [](cSystemData& s) { s.m_ModeResults.clear(); }, e); }},
    {"system-no-screen-bgm", "data\\System.dat", "no screen BGM",
     [](const DEMODATA& d, std::string& e) {
         return DamageSystem(d,
                             [](cSystemData& s) {
                                 s.m_ScreenBgm.clear();
                                 s.m_ScreenBgmLoop.clear();
                             },
                             e);
     }},
    {"system-no-status-items", "data\\System.dat", "no status bar items",
     [](const DEMODATA& d, std::string& e) { return DamageSystem(d, [](cSystemData& s) { s.m_StatusItems.clear(); }, e); }},
    {"system-no-carry-flags", "data\\System.dat", "no carry-over switches",
     [](const DEMODATA& d, std::string& e) {
         return DamageSystem(d,
                             [](cSystemData& s) {
                                 s.m_CarryFlags.clear();
                                 s.m_DeathClearFlags.clear();
                             },
                             e);
     }},
    {"worldmap-no-chips", "data\\WorldMap.dat", "an empty chip list, cells naming chips",
     [](const DEMODATA& d, std::string& e) { return DamageWorldMap(d, [](cWorldMapData& m) { m.m_Chips.clear(); }, e); }},
    {"worldmap-required-switch-5000", "data\\WorldMap.dat", "stage entries requiring switch 5000",
     [](const DEMODATA& d, std::string& e) {
         return DamageWorldMap(d,
                               [](cWorldMapData& m) {
                                   for (cWorldPointData& point : m.m_Points)
                                       for (cWorldStageData& entry : point.m_Stages) entry.m_nRequiredSwitch = 5000;
                               },
                               e);
     }},
    {"animeset-two-slots", "data\\database\\AnimeSet.dat", "every animation set with two slots",
     [](const DEMODATA& d, std::string& e) {
         // Resize both trims sets with more slots and pads sets with fewer, so every set ends with
         // exactly two.
         cDatabase database = d.database;
         for (cAnimeSetData& set : database.m_AnimeSets) set.m_Slots.resize(2);
         return WriteDatabase(DATABASE_ANIMESET, database, e);
     }},
    {"swordtype-no-frames-swung", "data\\database\\SwordType.dat", "the hero's sword type with no frame",
     [](const DEMODATA& d, std::string& e) {
         cDatabase database = d.database;
         // Sword type 0 keeps its frames; every later type loses them.
         for (std::size_t i = 1; i < database.m_SwordTypes.size(); ++i) database.m_SwordTypes[i].m_Frames.clear();
         return WriteDatabase(DATABASE_SWORDTYPE, database, e);
     }},
    {"swordtype-no-frames-unused", "data\\database\\SwordType.dat", "an added sword type with no frame that nothing names",
     [](const DEMODATA& d, std::string& e) {
         cDatabase database = d.database;
         // Appends one default sword type and empties its frames, leaving every existing type as
         // loaded.
         database.m_SwordTypes.emplace_back().m_Frames.clear();
         return WriteDatabase(DATABASE_SWORDTYPE, database, e);
     }},
    {"palette-chara-layer-8", "data\\CommonPalette.cplt4", "the common palette's charas with layer byte 8, none summoned",
     [](const DEMODATA& d, std::string& e) { return DamagePaletteCharas(d, Layer(8), e); }},
    {"stage-summon-layer-9", kChallengeStage, "the hero summoning a chara onto layer 9 by number",
     [](const DEMODATA& d, std::string& e) { return DamageStageCharas(d, true, Summon(1, 1, 2, 9), e); }},
    {"stage-summons-palette-chara-layer-8", kChallengeStage,
     "the hero summoning a common palette chara whose layer byte is 8 (the palette written beside the stage)",
     [](const DEMODATA& d, std::string& e) {
         // The && stops at a failed palette write, so the stage is not written alone; both files
         // land in the same case folder.
         return DamagePaletteCharas(d, Layer(8), e) && DamageStageCharas(d, true, Summon(0, 1, 0, 0), e);
     }},
};

// The ten empty databases, named after their files.
std::vector<DAMAGECASE> AllCases()
{
    // Copies the fixed table, then appends one empty-list case per database file; the names array
    // has DATABASE_FILES entries, so name k matches file k.
    std::vector<DAMAGECASE> all(std::begin(kCases), std::end(kCases));
    static const char* const kEmptyNames[DATABASE_FILES] = {
        "empty-animeset", "empty-anime", "empty-bmpcharaexc", "empty-swordtype", "empty-effect",
        "empty-charaeffect", "empty-screffect", "empty-picture", "empty-sound", "empty-bgm",
    };
    // The lambda captures file by value, so each case writes its own list and not the last value
    // of the loop.
    for (int file = 0; file < DATABASE_FILES; ++file) {
        all.push_back({kEmptyNames[file], DatabasePath(file), "an empty list",
                       [file](const DEMODATA&, std::string& e) { return EmptyDatabase(file, e); }});
    }
    return all;
}

bool LoadDemo(DEMODATA& demo, std::string& error)
{
    // Each Load fills a global from paths relative to the demo folder; the chain stops at the
    // first failure and keeps its reason.
    if (!g_Database.Load()) error = "cannot read the demo's databases";
    else if (!g_SystemData.Load(g_DataPaths[DATAPATH_SYSTEM])) error = "cannot read the demo's System data";
    else if (!g_WorldMapData.Load(g_DataPaths[DATAPATH_WORLDMAP])) error = "cannot read the demo's world map";
    else if (!g_CommonPalette.Load(g_DataPaths[DATAPATH_COMMONPALETTE])) error = "cannot read the demo's common palette";
    if (!error.empty()) return false;
    // The globals are copied only once all four loads succeeded.
    demo.database = g_Database;
    demo.system = g_SystemData;
    demo.worldMap = g_WorldMapData;
    demo.palette = g_CommonPalette;
    cDataReader reader;
    // The challenge stage is not among the globals, so it is read straight into the demo's copy.
    if (!OpenDataFileRead(kChallengeStage, reader) || !demo.stage.LoadFrom(reader)) {
        error = std::string("cannot read the demo's ") + kChallengeStage;
        return false;
    }
    return true;
}

}  // namespace

// Built on the first call and kept in a static, so the returned span stays valid for the rest of
// the run.
std::span<const DAMAGECASE> DamageCases()
{
    static const std::vector<DAMAGECASE> all = AllCases();
    return all;
}

bool WriteDamageCases(const std::string& demoFolder, const std::string& casesFolder, std::span<const std::string> only,
                      std::string& error)
{
    // The demo is built first, so that its files exist to be loaded and damaged.
    if (!BuildDemoGame(demoFolder, error)) return false;
    std::error_code fsError;
    // Made absolute before the working folder changes, since a relative casesFolder names a place
    // under the starting folder.
    const fs::path cases = fs::absolute(casesFolder, fsError);
    // Saved so that the working folder can be restored at the end, whether or not every case was
    // written.
    const fs::path before = fs::current_path(fsError);
    fs::current_path(demoFolder, fsError);
    // A filesystem call with an error_code clears it when it succeeds, so this check reports only
    // the move into the demo folder.
    if (fsError) {
        error = "cannot enter " + demoFolder;
        return false;
    }
    // The platform's path cache is flushed after each change of working folder, here and below.
    plat::FlushPathCache();
    DEMODATA demo;
    // A failed load leaves done false, and the loop then stops before writing any case.
    bool done = LoadDemo(demo, error);
    for (const DAMAGECASE& c : DamageCases()) {
        if (!done) break;
        // With a non-empty `only`, cases whose names are not in it are skipped.
        if (!only.empty() && std::find(only.begin(), only.end(), c.name) == only.end()) continue;
        const fs::path folder = cases / c.name;
        // An old case folder is removed, then data/stg4 and data/database are made so that any
        // case's relative path finds its folder.
        fs::remove_all(folder, fsError);
        for (const char* sub : {"data/stg4", "data/database"}) fs::create_directories(folder / sub, fsError);
        // Entering the case folder is what makes the writer's relative path land inside it.
        fs::current_path(folder, fsError);
        plat::FlushPathCache();
        // fsError here reflects the move into the folder; when the writer left no reason, the
        // message blames entering the folder. A failure ends the loop at the next case, after this
        // folder's empty sub-folders are removed.
        if (fsError || !c.write(demo, error)) {
            error = std::string(c.name) + ": " + (error.empty() ? "cannot enter its folder" : error);
            done = false;
        }
        // Only the damaged file stays in the case's folder.
        for (const char* sub : {"data/stg4", "data/database", "data"}) fs::remove(folder / sub, fsError);
    }
    // Restores the starting folder on every path, so the caller's relative paths keep working.
    fs::current_path(before, fsError);
    plat::FlushPathCache();
    return done;
}
