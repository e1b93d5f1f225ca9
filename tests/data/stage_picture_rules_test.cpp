// The load-time check of the pictures a stage will load in play. An item template that data can
// bring into play (summoned, given by a command, a shot, a swing or a block) and whose action
// shows a picture whose file cannot be read refuses the file that names it, as a placed item
// does, instead of closing the game when the item is taken; a template nothing names refuses
// nothing. A background picture may be absent, but one that is there must be whole.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/command_info.h"
#include "data/database.h"
#include "data/index_checks.h"
#include "data/palette_data.h"
#include "data/shot_part.h"
#include "data/stage_data.h"
#include "data/template_common.h"
#include "graphics/standard_surfaces.h"
#include "platform/video/bmp_reader.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/restore.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kWholePicture = 1;
constexpr int kCutPicture = 2;

cCommandData PictureCommand(bool itemAction, int number)
{
    cCommandData show;
    show.m_bItemAction = itemAction ? 1 : 0;
    show.m_nKind = itemAction ? COMMAND_PICTURE - kItemActionCommandOffset : COMMAND_PICTURE;
    show.m_Params.assign(14, 0);
    show.m_Params[0] = number;
    return show;
}

// An item template whose one action shows the picture.
cItemData ItemShowing(int picture)
{
    cItemData item;
    item.m_Actions.push_back(PictureCommand(true, picture));
    return item;
}

// An item template whose action carries a flow that shows the picture.
cItemData ItemWithAFlowShowing(int picture)
{
    cCommandData action;
    action.m_bItemAction = 1;
    action.m_nKind = COMMAND_GET_ITEM - kItemActionCommandOffset;
    action.m_Params = {0, 0};
    cFlowData flow;
    flow.m_Commands.push_back(PictureCommand(false, picture));
    action.m_Flows.push_back(flow);
    cItemData item;
    item.m_Actions.push_back(action);
    return item;
}

// A chara-flow command with a shot part: a summon (palette 0 common, 1 stage) or a shot or
// swing that gives an item (source 1 common, 2 stage).
cCommandData ShotPartCommand(int kind, int palette, int index)
{
    cCommandData command;
    command.m_nKind = kind;
    command.m_pShot = std::make_shared<cEdShot>();
    if (kind == COMMAND_ITEM_SUMMON) {
        command.m_pShot->m_nSummonPalette = static_cast<BYTE>(palette);
        command.m_pShot->m_nSummonIndex = static_cast<std::int16_t>(index);
    } else {
        command.m_pShot->m_nItemSource = static_cast<BYTE>(palette);
        command.m_pShot->m_nItemIndex = static_cast<std::int16_t>(index);
    }
    return command;
}

// A get-item command (source 0 common, 1 stage), in a chara's flow or as an item's action.
cCommandData GetItem(bool itemAction, int source, int index)
{
    cCommandData command;
    command.m_bItemAction = itemAction ? 1 : 0;
    command.m_nKind = itemAction ? COMMAND_GET_ITEM - kItemActionCommandOffset : COMMAND_GET_ITEM;
    command.m_Params = {source, index};
    return command;
}

cCharaData CharaRunning(const cCommandData& command)
{
    cFlowData flow;
    flow.m_Commands.push_back(command);
    cCharaData chara;
    chara.m_nHeldItem = -1;
    chara.m_Flows.push_back(flow);
    return chara;
}

cBlockData BlockGiving(int source, int index)
{
    cBlockData block;
    block.m_nItemSource = static_cast<BYTE>(source);
    block.m_nItemIndex = static_cast<std::int16_t>(index);
    return block;
}

class StagePictureRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder.ChangeInto();
        const std::string picture = qbtest::BuildBmp24(4, 4, std::vector<std::uint32_t>(16, 0x336699));
        m_Folder.WriteFile("bmp/Whole.bmp", picture);
        m_Folder.WriteFile("bmp/Cut.bmp", picture.substr(0, picture.size() - 4));
        g_Database.m_AnimeSets.resize(1);   // the placed charas' animation set, with its slots
        g_Database.m_AnimeSets[0].m_Slots.resize(cAnimeSetData::kSlots);
        g_Database.m_Pictures.resize(3);
        g_Database.m_Pictures[kWholePicture].m_strFile = "bmp\\Whole.bmp";
        g_Database.m_Pictures[kCutPicture].m_strFile = "bmp\\Cut.bmp";
        SetPictureFileCheck([](const char* file) { return plat::CheckBmpFile(file); });
        // Each palette: item 1 shows the whole picture, item 2 the cut one, item 3 the cut one
        // from a flow its action carries.
        for (cSafeVector<cItemData>* items : {&g_CommonPalette.m_Items, &m_Stage.m_PaletteItems}) {
            items->resize(1);
            items->push_back(ItemShowing(kWholePicture));
            items->push_back(ItemShowing(kCutPicture));
            items->push_back(ItemWithAFlowShowing(kCutPicture));
        }
        g_CommonPalette.m_Charas.resize(1);
        g_CommonPalette.m_Blocks.resize(1);
        m_Stage.m_nWidth = 20;
        m_Stage.m_nHeight = 15;
    }
    void TearDown() override { SetPictureFileCheck(nullptr); }

    qbtest::cTempFolder m_Folder;
    qbtest::cRestore<cDatabase> m_Database{g_Database};
    qbtest::cRestore<cPaletteData> m_Common{g_CommonPalette};
    cStageData m_Stage;
};

}  // namespace

TEST_F(StagePictureRules, AnItemTemplateThatTheStageCanBringIntoPlayIsCheckedWhereverItIsNamed)
{
    struct Case {
        const char* what;
        std::function<void(cStageData&)> name;   // names an item template somewhere
        const char* refusal;                      // the start of the refusal; null: accepted
    } cases[] = {
        {"nothing names an item", [](cStageData&) {}, nullptr},
        {"a chara summons the stage's item with the whole picture",
         [](cStageData& s) { s.m_Charas.push_back(CharaRunning(ShotPartCommand(COMMAND_ITEM_SUMMON, 1, 1))); }, nullptr},
        {"a chara summons the stage's item with the cut picture",
         [](cStageData& s) { s.m_Charas.push_back(CharaRunning(ShotPartCommand(COMMAND_ITEM_SUMMON, 1, 2))); },
         "stage palette item 2"},
        {"a chara summons the common item with the cut picture",
         [](cStageData& s) { s.m_Charas.push_back(CharaRunning(ShotPartCommand(COMMAND_ITEM_SUMMON, 0, 2))); },
         "common palette item 2"},
        {"a chara summons an item whose action's flow shows the cut picture",
         [](cStageData& s) { s.m_Charas.push_back(CharaRunning(ShotPartCommand(COMMAND_ITEM_SUMMON, 1, 3))); },
         "stage palette item 3"},
        {"a summoned chara of the stage's palette summons it",
         [](cStageData& s) { s.m_PaletteCharas.push_back(CharaRunning(ShotPartCommand(COMMAND_ITEM_SUMMON, 1, 2))); },
         "stage palette item 2"},
        {"a chara's get-item command gives it",
         [](cStageData& s) { s.m_Charas.push_back(CharaRunning(GetItem(false, 1, 2))); }, "stage palette item 2"},
        {"a placed item's get-item action gives it",
         [](cStageData& s) {
             s.m_Items.resize(1);
             s.m_Items[0].m_Actions.push_back(GetItem(true, 0, 2));
         },
         "common palette item 2"},
        {"a chara's shot gives it on a hit",
         [](cStageData& s) { s.m_Charas.push_back(CharaRunning(ShotPartCommand(COMMAND_SHOT, 2, 2))); },
         "stage palette item 2"},
        {"a chara's swing gives it on a hit",
         [](cStageData& s) { s.m_Charas.push_back(CharaRunning(ShotPartCommand(COMMAND_SWORD, 1, 2))); },
         "common palette item 2"},
        {"a placed block gives it",
         [](cStageData& s) { s.m_Blocks.push_back(BlockGiving(TEMPLATESOURCE_STAGE, 2)); }, "stage palette item 2"},
        {"a block of the stage's palette gives it",
         [](cStageData& s) { s.m_PaletteBlocks.push_back(BlockGiving(TEMPLATESOURCE_COMMON, 2)); },
         "common palette item 2"},
        {"a block that gives no item", [](cStageData& s) { s.m_Blocks.push_back(BlockGiving(TEMPLATESOURCE_NONE, 2)); },
         nullptr},
        {"a chara of the common palette summons the stage's item",
         [](cStageData&) { g_CommonPalette.m_Charas.push_back(CharaRunning(ShotPartCommand(COMMAND_ITEM_SUMMON, 1, 2))); },
         "stage palette item 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cStageData stage = m_Stage;
        qbtest::cRestore<cPaletteData> common(g_CommonPalette);
        c.name(stage);
        std::string why;
        EXPECT_EQ(CheckStageIndices(stage, why), c.refusal == nullptr) << why;
        if (c.refusal) {
            EXPECT_EQ(why, std::string(c.refusal) + " (the picture a picture action shows): 2 is not an entry of the "
                                                   "pictures whose file can be read");
        }
    }
}

TEST_F(StagePictureRules, TheCommonPaletteIsRefusedForAnItemItsOwnCharasSummon)
{
    cPaletteData& common = g_CommonPalette;
    INDEXSOURCES sources;
    sources.database = &g_Database;
    sources.palette = &common;
    std::string why;
    EXPECT_TRUE(CheckIndices(INDEXHOLDER_PALETTE, sources, why)) << why;
    common.m_Charas.push_back(CharaRunning(ShotPartCommand(COMMAND_ITEM_SUMMON, 0, 3)));
    EXPECT_FALSE(CheckIndices(INDEXHOLDER_PALETTE, sources, why));
    EXPECT_EQ(why, "common palette item 3 (the picture a picture action shows): 2 is not an entry of the pictures whose "
                   "file can be read");
}

TEST_F(StagePictureRules, ABackgroundPictureThatIsThereMustBeWholeAndOneAbsentIsNone)
{
    constexpr const char* kCutWhy = "画素データが途中で切れています (pixel data cut short)";
    struct Case {
        const char* what;
        std::size_t background;   // which background shows the picture
        const char* file;
        int fillOnly;
        const char* refusal;      // the why; null: accepted
    } cases[] = {
        {"a whole picture", 0, "bmp\\Whole.bmp", 0, nullptr},
        {"no picture", 0, "", 0, nullptr},
        {"an absent picture", 0, "bmp\\Absent.bmp", 0, nullptr},
        {"a cut picture", 0, "bmp\\Cut.bmp", 0, "background 1 (its picture bmp\\Cut.bmp): "},
        {"a cut picture in the last background loaded", kBackgroundSlots - 1, "bmp\\Cut.bmp", 0,
         "background 8 (its picture bmp\\Cut.bmp): "},
        {"a cut picture of a plain fill, which shows none", 0, "bmp\\Cut.bmp", 1, nullptr},
        {"a cut picture past the backgrounds loaded", kBackgroundSlots, "bmp\\Cut.bmp", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cStageData stage = m_Stage;
        stage.m_Backgrounds.resize(kBackgroundSlots + 1);
        for (cBackgroundData& background : stage.m_Backgrounds) background.m_strPicture = "bmp\\Whole.bmp";
        stage.m_Backgrounds[c.background].m_strPicture = c.file;
        stage.m_Backgrounds[c.background].m_bFillOnly = c.fillOnly;
        std::string why;
        EXPECT_EQ(CheckStageIndices(stage, why), c.refusal == nullptr) << why;
        if (c.refusal) {
            EXPECT_EQ(why, std::string(c.refusal) + kCutWhy);
        }
    }
}
