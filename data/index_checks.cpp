#include "data/index_checks.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/block_data.h"
#include "data/command_info.h"
#include "data/database.h"
#include "data/palette_data.h"
#include "data/role_accessors.h"
#include "data/stage_data.h"
#include "data/stage_geometry.h"
#include "data/system_data.h"
#include "data/template_common.h"
#include "data/value_repairs.h"
#include "data/world_map_data.h"
#include "graphics/standard_surfaces.h"
#include "platform/os/file_errors.h"
#include "shell/format.h"

namespace {

// The lists of the game itself that data indexes: the layers a stage's charas sit in, the
// players (only player 1 has input), the built-in sounds the start-up loads, the front-end
// screens with a BGM of their own, and the play modes whose lives the game reads.
constexpr std::int64_t kCharaLayers = 8;
constexpr std::int64_t kPlayers = 1;
constexpr std::int64_t kSystemSounds = 17;
constexpr std::int64_t kFrontEndScreens = 4;
constexpr std::int64_t kLivesModes = PLAYMODE_FREEPLAY + 1;

bool InList(std::int64_t index, std::size_t size) { return index >= 0 && static_cast<std::uint64_t>(index) < size; }

// A chara or an item the game sets up from the data, and where it is held.
template <class T>
struct SETUPENTRY {
    const T& entry;
    const char* where;
    std::size_t position;
};
using SETUPCHARA = SETUPENTRY<cCharaData>;
using SETUPITEM = SETUPENTRY<cItemData>;
using CHARAVISIT = std::function<bool(const SETUPCHARA&)>;
using ITEMVISIT = std::function<bool(const SETUPITEM&)>;

// A template that data names: its palette (0 the common palette, 1 the stage's) and its index.
using TEMPLATEREF = std::pair<int, int>;

// Every command of a chara's flows (and of the flows commands hold), depth first.
bool ForEachCommand(const cSafeVector<cFlowData>& flows, const std::function<bool(const cCommandData&)>& visit)
{
    for (const cFlowData& flow : flows) {
        for (const cCommandData& command : flow.m_Commands) {
            if (!visit(command)) return false;
            if (!ForEachCommand(command.m_Flows, visit)) return false;
        }
    }
    return true;
}

bool ForEachAction(const cSafeVector<cItemData>& items, const std::function<bool(const cCommandData&)>& visit)
{
    for (const cItemData& item : items) {
        for (const cCommandData& action : item.m_Actions) {
            if (!visit(action)) return false;
            if (!ForEachCommand(action.m_Flows, visit)) return false;
        }
    }
    return true;
}

// Every command of the charas' flows and of the items' actions given.
void ForEachCommandOf(const cSafeVector<cCharaData>* charas, const cSafeVector<cItemData>* items,
                      const std::function<bool(const cCommandData&)>& visit)
{
    if (charas)
        for (const cCharaData& chara : *charas) ForEachCommand(chara.m_Flows, visit);
    if (items) ForEachAction(*items, visit);
}

// The palette template a command names by its kind's row.
NAMEDTEMPLATE NamedTemplateOf(const cCommandData& command)
{
    const COMMANDINFO* info = FindCommandInfo(command.m_bItemAction, command.m_nKind);
    return info ? info->namedTemplate : NAMEDTEMPLATE_NONE;
}

// The chara summons of the charas and items given, as the templates they name.
void CollectSummons(const cSafeVector<cCharaData>* charas, const cSafeVector<cItemData>* items,
                    std::vector<TEMPLATEREF>& summons)
{
    ForEachCommandOf(charas, items, [&summons](const cCommandData& command) {
        if (command.m_pShot && NamedTemplateOf(command) == NAMEDTEMPLATE_SUMMONED_CHARA)
            summons.emplace_back(command.m_pShot->m_nSummonPalette == 0 ? 0 : 1, command.m_pShot->m_nSummonIndex);
        return true;
    });
}

// The item templates that the charas, items and blocks given bring into play, whose actions
// then run: an item summon, a get-item command, the item a shot or a swing gives on a hit, and
// the item a block gives the hero standing on it.
void CollectItemReferences(const cSafeVector<cCharaData>* charas, const cSafeVector<cItemData>* items,
                           const cSafeVector<cBlockData>* blocks, std::vector<TEMPLATEREF>& refs)
{
    // A shot's or a block's item source: 1 the common palette, 2 the stage's, 0 none.
    auto bySource = [&refs](int source, int index) {
        if (source == TEMPLATESOURCE_COMMON || source == TEMPLATESOURCE_STAGE)
            refs.emplace_back(source == TEMPLATESOURCE_COMMON ? 0 : 1, index);
    };
    ForEachCommandOf(charas, items, [&](const cCommandData& command) {
        const NAMEDTEMPLATE named = NamedTemplateOf(command);
        if (named == NAMEDTEMPLATE_SUMMONED_ITEM && command.m_pShot)
            refs.emplace_back(command.m_pShot->m_nSummonPalette == 0 ? 0 : 1, command.m_pShot->m_nSummonIndex);
        if (named == NAMEDTEMPLATE_LEFT_ITEM && command.m_pShot)
            bySource(command.m_pShot->m_nItemSource, command.m_pShot->m_nItemIndex);
        if (named == NAMEDTEMPLATE_GOTTEN_ITEM && command.m_Params.size() >= 2)
            refs.emplace_back(command.m_Params[0] == 0 ? 0 : 1, command.m_Params[1]);
        return true;
    });
    if (blocks)
        for (const cBlockData& block : *blocks) bySource(block.m_nItemSource, block.m_nItemIndex);
}

// Palette templates from 1 on that a reference names (entry 0 is the empty template).
template <class T>
bool VisitNamed(const cSafeVector<T>& palette, int paletteNumber, const std::vector<TEMPLATEREF>& refs, const char* where,
                const std::function<bool(const SETUPENTRY<T>&)>& visit)
{
    for (std::size_t i = 1; i < palette.size(); ++i) {
        const bool named = std::any_of(refs.begin(), refs.end(), [&](const TEMPLATEREF& r) {
            return r.first == paletteNumber && r.second == static_cast<int>(i);
        });
        if (named && !visit({palette[i], where, i})) return false;
    }
    return true;
}

// The charas the game sets up from the file being loaded. The common palette: its templates
// that its own flows summon. A stage: its placed charas, its palette's templates that any
// flow summons, and the common palette's templates that the stage's flows summon.
bool ForEachSetUpChara(const INDEXSOURCES& sources, const CHARAVISIT& visit)
{
    std::vector<TEMPLATEREF> summons;
    if (!sources.stage) {
        if (!sources.palette) return true;
        CollectSummons(&sources.palette->m_Charas, &sources.palette->m_Items, summons);
        return VisitNamed(sources.palette->m_Charas, 0, summons, "common palette chara %zu", visit);
    }
    const cStageData& stage = *sources.stage;
    for (std::size_t i = 0; i < stage.m_Charas.size(); ++i)
        if (!visit({stage.m_Charas[i], "placed chara %zu", i})) return false;
    CollectSummons(&stage.m_Charas, &stage.m_Items, summons);
    CollectSummons(&stage.m_PaletteCharas, &stage.m_PaletteItems, summons);
    std::vector<TEMPLATEREF> stageSummons = summons;
    if (sources.palette) CollectSummons(&sources.palette->m_Charas, &sources.palette->m_Items, stageSummons);
    if (!VisitNamed(stage.m_PaletteCharas, 1, stageSummons, "stage palette chara %zu", visit)) return false;
    return !sources.palette || VisitNamed(sources.palette->m_Charas, 0, summons, "common palette chara %zu", visit);
}

// The items whose actions the game can run from the file being loaded, as its charas above:
// the common palette's templates that it names itself; a stage's placed items, its palette's
// templates that the stage or the common palette names, and the common palette's templates
// that the stage names. A name is taken wherever it is held, used or not, so that a stage is
// never refused for less than what it could bring into play.
bool ForEachUsableItem(const INDEXSOURCES& sources, const ITEMVISIT& visit)
{
    std::vector<TEMPLATEREF> refs;
    if (!sources.stage) {
        if (!sources.palette) return true;
        const cPaletteData& common = *sources.palette;
        CollectItemReferences(&common.m_Charas, &common.m_Items, &common.m_Blocks, refs);
        return VisitNamed(common.m_Items, 0, refs, "common palette item %zu", visit);
    }
    const cStageData& stage = *sources.stage;
    for (std::size_t i = 0; i < stage.m_Items.size(); ++i)
        if (!visit({stage.m_Items[i], "placed item %zu", i})) return false;
    CollectItemReferences(&stage.m_Charas, &stage.m_Items, &stage.m_Blocks, refs);
    CollectItemReferences(&stage.m_PaletteCharas, &stage.m_PaletteItems, &stage.m_PaletteBlocks, refs);
    std::vector<TEMPLATEREF> stageRefs = refs;
    if (sources.palette)
        CollectItemReferences(&sources.palette->m_Charas, &sources.palette->m_Items, &sources.palette->m_Blocks, stageRefs);
    if (!VisitNamed(stage.m_PaletteItems, 1, stageRefs, "stage palette item %zu", visit)) return false;
    return !sources.palette || VisitNamed(sources.palette->m_Items, 0, refs, "common palette item %zu", visit);
}

// A walk over one value of each chara the game sets up.
template <std::int64_t (*VALUE)(const cCharaData&)>
bool WalkSetUpCharas(const INDEXSOURCES& sources, cIndexVisitor& visit)
{
    return ForEachSetUpChara(sources, [&visit](const SETUPCHARA& c) { return visit(VALUE(c.entry), c.where, c.position); });
}

// The value a command takes from LIST, by its kind's row; kNoCheckedIndex for another list.
template <CHECKEDLIST LIST>
std::int64_t CheckedIndexOf(const cCommandData& command)
{
    const COMMANDINFO* info = FindCommandInfo(command.m_bItemAction, command.m_nKind);
    if (!info || info->checkedIndex.list != LIST) return kNoCheckedIndex;
    return info->checkedIndex.of(command);
}

// A walk over the flow commands of each chara the game sets up whose kind takes a value from
// LIST, one value each.
template <CHECKEDLIST LIST>
bool WalkSetUpCommands(const INDEXSOURCES& sources, cIndexVisitor& visit)
{
    return ForEachSetUpChara(sources, [&visit](const SETUPCHARA& c) {
        return ForEachCommand(c.entry.m_Flows, [&](const cCommandData& command) {
            if (command.m_bItemAction) return true;
            const std::int64_t value = CheckedIndexOf<LIST>(command);
            return value == kNoCheckedIndex || visit(value, c.where, c.position);
        });
    });
}

std::int64_t LayerOf(const cCharaData& chara) { return CharaLayer(chara); }
std::int64_t AnimeSetOf(const cCharaData& chara) { return CharaAnimeSet(chara); }
// Only a hero reads input by its player number; another chara's is never used.
std::int64_t PlayerOf(const cCharaData& chara) { return CharaKind(chara) == 0 ? CharaClass(chara) : 0; }

// The pictures whose files were checked by this thread's check of a file so far: a stage whose
// charas show one picture many times reads its file once.
thread_local std::vector<std::pair<std::string, bool>> t_CheckedPictures;
bool (*s_pPictureFileCheck)(const char* file) = nullptr;

bool HoldsLayer(const INDEXSOURCES&, std::int64_t index) { return InList(index, kCharaLayers); }
bool HoldsPlayer(const INDEXSOURCES&, std::int64_t index) { return InList(index, kPlayers); }
// Play builds one animation pattern per slot and switches among the four a chara's states use.
bool HoldsAnimeSet(const INDEXSOURCES& s, std::int64_t index)
{
    return InList(index, s.database->m_AnimeSets.size()) &&
           s.database->m_AnimeSets[static_cast<std::size_t>(index)].m_Slots.size() >= cAnimeSetData::kSlots;
}
// A swing plays its frames from the first.
bool HoldsSwordType(const INDEXSOURCES& s, std::int64_t index)
{
    return InList(index, s.database->m_SwordTypes.size()) &&
           !s.database->m_SwordTypes[static_cast<std::size_t>(index)].m_Frames.empty();
}

// A picture command loads its picture's file while the stage plays: one that cannot be read
// would stop the game there.
bool HoldsReadablePicture(const INDEXSOURCES& s, std::int64_t index)
{
    if (!InList(index, s.database->m_Pictures.size())) return false;
    if (!s_pPictureFileCheck) return true;
    const std::string& file = s.database->m_Pictures[static_cast<std::size_t>(index)].m_strFile;
    for (const auto& [name, readable] : t_CheckedPictures)
        if (name == file) return readable;
    const bool readable = s_pPictureFileCheck(file.c_str());
    t_CheckedPictures.emplace_back(file, readable);
    return readable;
}

// The picture actions of the items the game can bring into play, and the picture commands of
// the flows they carry.
bool WalkItemPictures(const INDEXSOURCES& s, cIndexVisitor& visit)
{
    return ForEachUsableItem(s, [&visit](const SETUPITEM& item) {
        auto onePicture = [&](const cCommandData& command) {
            const std::int64_t picture = CheckedIndexOf<CHECKEDLIST_PICTURE>(command);
            return picture == kNoCheckedIndex || visit(picture, item.where, item.position);
        };
        for (const cCommandData& action : item.entry.m_Actions)
            if (!onePicture(action) || !ForEachCommand(action.m_Flows, onePicture)) return false;
        return true;
    });
}

// Placed blocks: play copies each into its cell of the block grid.
bool WalkBlockCells(const INDEXSOURCES& s, cIndexVisitor& visit)
{
    const cStageData& stage = *s.stage;
    const int shift = BlockGridShift(stage.m_nWidth);
    for (std::size_t i = 0; i < stage.m_Blocks.size(); ++i) {
        const cBlockData& block = stage.m_Blocks[i];
        const std::int64_t cell =
            std::int64_t{block.m_nColumn} + kMarginBlocks + ((std::int64_t{block.m_nRow} + kMarginBlocks) << shift);
        if (!visit(cell, "placed block %zu", i)) return false;
    }
    return true;
}
bool HoldsBlockCell(const INDEXSOURCES& s, std::int64_t cell)
{
    const std::int64_t cells = (std::int64_t{s.stage->m_nHeight} + kBothMarginBlocks) << BlockGridShift(s.stage->m_nWidth);
    return cell >= 0 && cell < cells;
}

// The set-up takes the held item of every placed chara of kind 1 out of the placed items.
bool WalkHeldItems(const INDEXSOURCES& s, cIndexVisitor& visit)
{
    for (std::size_t i = 0; i < s.stage->m_Charas.size(); ++i) {
        const cCharaData& chara = s.stage->m_Charas[i];
        if (CharaKind(chara) != 1 || chara.m_nHeldItem == -1) continue;
        if (!visit(chara.m_nHeldItem, "placed chara %zu", i)) return false;
    }
    return true;
}
bool HoldsPlacedItem(const INDEXSOURCES& s, std::int64_t index) { return InList(index, s.stage->m_Items.size()); }

// Every cell draws its chip, and a cell whose number has no chip draws chip 0.
bool WalkMapCells(const INDEXSOURCES& s, cIndexVisitor& visit)
{
    const cWorldMapData& map = *s.worldMap;
    for (int y = 0; y < map.m_nHeight; ++y)
        for (int x = 0; x < map.m_nWidth; ++x)
            if (!visit(map.ChipAt(x, y), "map cell %zu", static_cast<std::size_t>(y) * map.m_nWidth + x)) return false;
    return true;
}
bool HoldsChip(const INDEXSOURCES& s, std::int64_t index) { return InList(index, s.worldMap->m_Chips.size()); }

// Indices the System data's readers take by number: 0 to LAST - 1.
template <std::int64_t COUNT>
bool WalkFirst(const INDEXSOURCES&, cIndexVisitor& visit)
{
    for (std::int64_t i = 0; i < COUNT; ++i)
        if (!visit(i, "entry %zu", static_cast<std::size_t>(i))) return false;
    return true;
}
// A screen's BGM loop switch is read only when the screen has a BGM.
bool WalkBgmLoops(const INDEXSOURCES& s, cIndexVisitor& visit)
{
    const cSafeVector<int>& bgm = s.system->m_ScreenBgm;
    for (std::size_t i = 0; i < bgm.size() && i < static_cast<std::size_t>(kFrontEndScreens); ++i)
        if (bgm[i] != 0 && !visit(static_cast<std::int64_t>(i), "front-end screen %zu", i)) return false;
    return true;
}
template <class LIST, LIST cSystemData::*MEMBER>
bool HoldsSystemEntry(const INDEXSOURCES& s, std::int64_t index)
{
    return InList(index, (s.system->*MEMBER).size());
}

// Every list of a database is named by number 0, its "none" entry, wherever data names none.
bool WalkNone(const INDEXSOURCES&, cIndexVisitor& visit) { return visit(0, "number %zu", 0); }
template <int FILE>
bool HoldsDatabaseEntry(const INDEXSOURCES& s, std::int64_t index)
{
    return InList(index, s.database->Count(FILE));
}

// A field the reader repairs: nothing is left to walk once the file is read.
bool WalkNothing(const INDEXSOURCES&, cIndexVisitor&) { return true; }
bool HoldsAny(const INDEXSOURCES&, std::int64_t) { return true; }

#define QB_DATABASE_RULE(FILE, NAME) \
    {1u << INDEXHOLDER_DATABASE, FILE, "the \"none\" entry, which any field may name", NAME, WalkNone, \
     HoldsDatabaseEntry<FILE>}
#define QB_REPAIR_RULE(HOLDERS, FIELD, LIST, REPAIR, BECOMES) {HOLDERS, -1, FIELD, LIST, WalkNothing, HoldsAny, REPAIR, BECOMES}
#define QB_SYSTEM_RULE(COUNT, MEMBER, FIELD, LIST)                                                      \
    {1u << INDEXHOLDER_SYSTEM, -1, FIELD, LIST, WalkFirst<COUNT>,                                         \
     HoldsSystemEntry<decltype(cSystemData::MEMBER), &cSystemData::MEMBER>}

constexpr unsigned kCharaHolders = (1u << INDEXHOLDER_PALETTE) | (1u << INDEXHOLDER_STAGE);
constexpr unsigned kStageHolder = 1u << INDEXHOLDER_STAGE;
constexpr unsigned kSystemHolder = 1u << INDEXHOLDER_SYSTEM;
constexpr unsigned kWorldMapHolder = 1u << INDEXHOLDER_WORLDMAP;

}  // namespace

static const INDEXRULE kRules[] = {
    QB_DATABASE_RULE(DATABASE_ANIMESET, "the animation sets"),
    QB_DATABASE_RULE(DATABASE_ANIME, "the animations"),
    QB_DATABASE_RULE(DATABASE_BMPCHARAEXC, "the chara pictures"),
    QB_DATABASE_RULE(DATABASE_SWORDTYPE, "the sword types"),
    QB_DATABASE_RULE(DATABASE_EFFECT, "the effects"),
    QB_DATABASE_RULE(DATABASE_CHARAEFFECT, "the chara effects"),
    QB_DATABASE_RULE(DATABASE_SCREFFECT, "the screen effects"),
    QB_DATABASE_RULE(DATABASE_PICTURE, "the pictures"),
    QB_DATABASE_RULE(DATABASE_SOUND, "the sounds"),
    QB_DATABASE_RULE(DATABASE_BGM, "the BGM"),
    QB_SYSTEM_RULE(1, m_TitleMenu, "the title menu's first item", "the title menu"),
    QB_SYSTEM_RULE(1, m_StoryMenu, "the story menu's first item", "the story menu"),
    QB_SYSTEM_RULE(1, m_OptionMenu, "the option menu's first item", "the option menu"),
    QB_SYSTEM_RULE(static_cast<std::int64_t>(kSystemTexts), m_Texts, "the front-end, pause and result texts", "the texts"),
    QB_SYSTEM_RULE(kSystemSounds, m_SoundFiles, "the built-in sound effects", "the built-in sound files"),
    QB_SYSTEM_RULE(kFrontEndScreens, m_ScreenBgm, "the BGM of each front-end screen", "the screen BGM"),
    QB_SYSTEM_RULE(kLivesModes, m_StartLives, "the start lives of the story, challenge and free play", "the start lives"),
    QB_SYSTEM_RULE(kLivesModes, m_UnlimitedLives, "the unlimited-lives switch of the story, challenge and free play",
                   "the unlimited-lives switches"),
    QB_SYSTEM_RULE(kPlayModes, m_ModeResults, "the results of each play mode", "the results of the play modes"),
    {1u << INDEXHOLDER_SYSTEM, -1, "the BGM loop switch", "the screen BGM loop switches", WalkBgmLoops,
     HoldsSystemEntry<decltype(cSystemData::m_ScreenBgmLoop), &cSystemData::m_ScreenBgmLoop>},
    {1u << INDEXHOLDER_WORLDMAP, -1, "its chip", "the chips", WalkMapCells, HoldsChip},
    {kCharaHolders, -1, "its layer", "the 8 chara layers", WalkSetUpCharas<LayerOf>, HoldsLayer},
    {kCharaHolders, -1, "its player number, as a hero", "the players (player 1 only)", WalkSetUpCharas<PlayerOf>,
     HoldsPlayer},
    {kCharaHolders, -1, "its animation set", "the animation sets with their 4 slots", WalkSetUpCharas<AnimeSetOf>,
     HoldsAnimeSet},
    {kCharaHolders, -1, "the animation set of a change command", "the animation sets with their 4 slots",
     WalkSetUpCommands<CHECKEDLIST_ANIMESET>, HoldsAnimeSet},
    {kCharaHolders, -1, "the sword type of a swing", "the sword types with a frame",
     WalkSetUpCommands<CHECKEDLIST_SWORDTYPE>, HoldsSwordType},
    {kCharaHolders, -1, "the layer a summon gives by number", "the 8 chara layers",
     WalkSetUpCommands<CHECKEDLIST_LAYER>, HoldsLayer},
    {kCharaHolders, -1, "the picture a picture command shows", "the pictures whose file can be read",
     WalkSetUpCommands<CHECKEDLIST_PICTURE>, HoldsReadablePicture},
    {kCharaHolders, -1, "the picture a picture action shows", "the pictures whose file can be read", WalkItemPictures,
     HoldsReadablePicture},
    {kStageHolder, -1, "its cell", "the block grid", WalkBlockCells, HoldsBlockCell},
    {kStageHolder, -1, "its held item", "the placed items", WalkHeldItems, HoldsPlacedItem},
    // Repaired at read: stored games have always been played with these values repaired.
    QB_REPAIR_RULE(kCharaHolders, "a chara's own picture", "the chara pictures", REPAIR_CHARA_PICTURE,
                   "the first chara picture (0 when there is none)"),
    QB_REPAIR_RULE(kCharaHolders, "a chara's giant scale", "the scales from 1", REPAIR_CHARA_SCALE, "1"),
    QB_REPAIR_RULE(kCharaHolders, "a chara's animation set", "the animation sets", REPAIR_CHARA_ANIMESET, "0"),
    QB_REPAIR_RULE(kCharaHolders, "a chara's chara effect", "the chara effects", REPAIR_CHARA_EFFECT, "0"),
    QB_REPAIR_RULE(kCharaHolders, "a chara's defeat effect", "the chara effects", REPAIR_CHARA_DEFEAT_EFFECT, "0"),
    QB_REPAIR_RULE(kCharaHolders, "a chara's hit effect", "the effects", REPAIR_CHARA_HIT_EFFECT, "0"),
    QB_REPAIR_RULE(kCharaHolders, "an item's giant scale", "the scales from 1", REPAIR_ITEM_SCALE, "1"),
    QB_REPAIR_RULE(kCharaHolders, "an item's sound", "the sounds", REPAIR_ITEM_SOUND, "0"),
    QB_REPAIR_RULE(kCharaHolders, "the template a block, chara or item inherits from", "the templates of its palette",
                   REPAIR_INHERIT_REFERENCE, "none"),
    QB_REPAIR_RULE(kCharaHolders, "a block's item", "the items of its palette", REPAIR_BLOCK_ITEM, "none"),
    QB_REPAIR_RULE(kCharaHolders, "a command's animation", "the animations", REPAIR_COMMAND_ANIME, "0"),
    QB_REPAIR_RULE(kCharaHolders, "a command's sound", "the sounds", REPAIR_COMMAND_SOUND, "0"),
    QB_REPAIR_RULE(kCharaHolders, "the sword type of a swing", "the sword types", REPAIR_SWORD_TYPE, "0"),
    QB_REPAIR_RULE(kCharaHolders, "the animation set of a change command", "the animation sets", REPAIR_CHANGE_ANIMESET,
                   "0"),
    QB_REPAIR_RULE(kCharaHolders, "the entry an animation, effect, chara effect, screen effect, picture, sound or BGM command names",
                   "its database list", REPAIR_COMMAND_ENTRY, "1 (0 when the list has no entry)"),
    QB_REPAIR_RULE(kCharaHolders, "a shot's size", "the sizes from 1", REPAIR_SHOT_SIZE, "1"),
    QB_REPAIR_RULE(kCharaHolders, "a shot's effect", "the effects", REPAIR_SHOT_EFFECT, "0"),
    QB_REPAIR_RULE(kCharaHolders, "the item a shot or swing leaves", "the items of its palette", REPAIR_SHOT_ITEM, "none"),
    QB_REPAIR_RULE(kCharaHolders, "the template a summon names", "the templates of its palette", REPAIR_SUMMON_TEMPLATE, "1"),
    QB_REPAIR_RULE(kCharaHolders, "the item a get-item command names", "the items of its palette", REPAIR_GET_ITEM, "1"),
    QB_REPAIR_RULE(kSystemHolder, "a front-end screen's BGM", "the BGM", REPAIR_SCREEN_BGM, "0 (none)"),
    QB_REPAIR_RULE(kStageHolder, "the stage's BGM", "the BGM", REPAIR_STAGE_BGM, "0 (none)"),
    QB_REPAIR_RULE(kStageHolder, "a scroll limit of the stage", "the stage's columns or rows",
                   REPAIR_SCROLL_LIMIT, "the last the stage allows it"),
    QB_REPAIR_RULE(kWorldMapHolder, "the map's start, as its cell numbered row by row", "the map's cells", REPAIR_MAP_START, "the nearest cell"),
    QB_REPAIR_RULE(kWorldMapHolder, "a point's place, as its cell numbered row by row", "the map's cells", REPAIR_MAP_POINT, "the point removed"),
};

namespace {
thread_local std::string t_strLastProblem;
}  // namespace

std::span<const INDEXRULE> IndexRules() { return kRules; }

void SetPictureFileCheck(bool (*check)(const char* file)) { s_pPictureFileCheck = check; }

const std::string& LastIndexProblem() { return t_strLastProblem; }

void ForgetIndexProblem() { t_strLastProblem.clear(); }

bool CheckIndices(INDEXHOLDER holder, const INDEXSOURCES& sources, std::string& why, int nDatabase)
{
    class cFirstFailure : public cIndexVisitor {
    public:
        cFirstFailure(const INDEXRULE& rule, const INDEXSOURCES& sources, std::string& why)
            : m_Rule(rule), m_Sources(sources), m_Why(why) {}
        bool operator()(std::int64_t index, const char* where, std::size_t position) override
        {
            if (m_Rule.holds(m_Sources, index)) return true;
            std::string holder;
            FormatString(holder, where, position);
            FormatString(m_Why, "%s (%s): %lld is not an entry of %s", holder.c_str(), m_Rule.field,
                         static_cast<long long>(index), m_Rule.list);
            return false;
        }

    private:
        const INDEXRULE& m_Rule;
        const INDEXSOURCES& m_Sources;
        std::string& m_Why;
    };
    t_CheckedPictures.clear();
    for (const INDEXRULE& rule : kRules) {
        if (!(rule.holders & (1u << holder)) || rule.nDatabase != nDatabase || rule.nRepair >= 0) continue;
        cFirstFailure visit(rule, sources, why);
        if (rule.walk(sources, visit)) continue;
        t_strLastProblem = why;
        return false;
    }
    return true;
}

namespace {

// A stage loads the pictures of its first backgrounds into the background slots when it starts.
bool CheckBackgroundPictures(const cStageData& stage, std::string& why)
{
    if (!s_pPictureFileCheck) return true;
    const std::size_t loaded = std::min<std::size_t>(stage.m_Backgrounds.size(), kBackgroundSlots);
    for (std::size_t i = 0; i < loaded; ++i) {
        const cBackgroundData& background = stage.m_Backgrounds[i];
        if (background.m_bFillOnly || background.m_strPicture.empty()) continue;
        if (s_pPictureFileCheck(background.m_strPicture.c_str()) || plat::LastFileError() == ENOENT) continue;
        // Counted from 1, as the background command counts them.
        FormatString(why, "background %zu (its picture %s): %s", i + 1, background.m_strPicture.c_str(),
                     plat::LastFileProblemForBox().c_str());
        t_strLastProblem = why;
        return false;
    }
    return true;
}

}  // namespace

bool CheckStageIndices(const cStageData& stage, std::string& why)
{
    INDEXSOURCES sources;
    sources.database = &g_Database;
    sources.palette = &g_CommonPalette;
    sources.stage = &stage;
    return CheckIndices(INDEXHOLDER_STAGE, sources, why) && CheckBackgroundPictures(stage, why);
}
