/*
 * Resets the shared stage, save, system and game-manager records to a small free-play stage with
 * one placed hero, then commits it. Worlds built on those records get their camera and object
 * set-up here, and helpers build placed blocks, charas and definition templates. cRequestLog
 * installs an observer that records sound and stage-BGM requests in static lists while it lives.
 */
#include "tests/stage/stage_records.h"

#include "data/command_info.h"
#include "objects/stage_world.h"
#include "shell/game_requests.h"

namespace qbtest {

// Static so Observe, a plain function handed to SetRequestObserver, can reach them. Each new log
// clears them.
std::vector<int> cRequestLog::s_StageBgm;
std::vector<int> cRequestLog::s_Sounds;

namespace {

void Observe(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_GAME_PLAYSE) cRequestLog::s_Sounds.push_back(static_cast<int>(wParam));
    // Only BGM requests whose wParam is 4 are logged and stored as the stage BGM.
    if (msg == WM_GAME_PLAYBGM && wParam == 4) {
        cRequestLog::s_StageBgm.push_back(static_cast<int>(lParam));
        // What the window thread's handler does with it.
        g_SaveData.m_nStageBgm = static_cast<int>(lParam);
    }
}

}  // namespace

cRequestLog::cRequestLog()
{
    s_StageBgm.clear();
    s_Sounds.clear();
    SetRequestObserver(Observe);
}

cRequestLog::~cRequestLog() { SetRequestObserver(nullptr); }

cBlockData PlacedBlock(int column, int row, int image)
{
    cBlockData block;
    block.m_nColumn = static_cast<std::int16_t>(column);
    block.m_nRow = static_cast<std::int16_t>(row);
    block.m_nImageNumber = static_cast<std::int16_t>(image);
    block.m_nHitMode = 1;
    return block;
}

cCharaData PlacedChara(int column, int row, bool hero)
{
    cCharaData chara;
    chara.m_nColumn = static_cast<std::int16_t>(column);
    chara.m_nRow = static_cast<std::int16_t>(row);
    chara.m_nImageNumber = 1;
    chara.m_nOperator = hero ? 0 : 1;
    chara.m_nHeldItem = -1;
    return chara;
}

cCharaData ClearingChara(int column, int row)
{
    cCharaData beaten = PlacedChara(column, row, false);
    // The parallel command below has its parameter list sized from the command table, all zeros,
    // so it carries as many parameters as that command reads.
    beaten.m_nMaxHp = 0;
    cCommandData clear;
    clear.m_nKind = COMMAND_STAGE_CLEAR;
    clear.m_bParallel = 1;
    clear.m_Params.assign(static_cast<std::size_t>(g_CommandInfo[COMMAND_STAGE_CLEAR].count), 0);
    cFlowData flow;
    flow.m_nTrigger = 18;
    flow.m_Commands.push_back(clear);
    beaten.m_Flows.push_back(flow);
    return beaten;
}

cCharaData StageCharaTemplate()
{
    cCharaData definition;
    definition.Reset();
    definition.m_nOperator = 1;
    definition.m_nImageNumber = 1;
    return definition;
}

cItemData StageItemTemplate()
{
    cItemData definition;
    definition.Reset();
    definition.m_nImageNumber = 1;
    return definition;
}

cBlockData SolidBlockTemplate(int number)
{
    cBlockData block;
    block.Reset();
    block.m_nImageNumber = static_cast<std::int16_t>(number);
    block.m_nHitMode = 1;
    return block;
}

cStageRecords::cStageRecords(int width, int height) : m_nWidth(width), m_nHeight(height)
{
    g_StageData.Reset();
    g_StageData.m_nWidth = width;
    g_StageData.m_nHeight = height;
    g_StageData.m_nSpeedLevel = 4;
    g_StageData.m_bTimeLimit = 0;
    // The hero sits at column 2, row 5.
    g_StageData.m_Charas.push_back(PlacedChara(2, 5, true));
    g_SaveData.Reset();
    g_SystemData.m_bRecordReplay = 0;
    g_GameManager.m_nGameMode = GAMEMODE_FREEPLAY;
    g_GameManager.m_nPlayMode = PLAYMODE_FREEPLAY;
    g_GameManager.m_nPrevScene = SCENE_TITLE;
    g_bTestPlay.store(0);
    // Committed only after every record above is set.
    Commit();
}

void cStageRecords::SetUpCamera(cStageWorld& world) const
{
    // Range end: (width + 20) * 32 - 640. For the 40-wide view stage that is 60 * 32 - 640 = 1280;
    // for the default 13-wide stage it is 416.
    world.ScrollX().SetUp(0, m_nWidth, (m_nWidth + 20) * 32 - 640);
    world.ScrollY().SetUp(1, m_nHeight, (m_nHeight + 20) * 32 - 640);
}

void cStageRecords::SetUpForObjects(cStageWorld& world)
{
    g_StageData.SetSpeedLevel(10);
    // One block in the common palette, hit mode 0.
    g_CommonPalette.m_Blocks.assign(1, cBlockData{});
    g_CommonPalette.m_Blocks[0].m_nHitMode = 0;
    g_SystemData.m_bSummonSwitch = 0;
    SetUpCamera(world);
    // 320 puts the camera at the top-left of the playfield on both axes.
    world.ScrollX().m_dPos = 320;
    world.ScrollY().m_dPos = 320;
    BuildBlockGrid();
}

void cStageRecords::LimitToView(cStageWorld& world)
{
    world.ScrollX().SetLimit(2, 29, 1, 1);
    world.ScrollY().SetLimit(1, 14, 1, 1);
}

cHero& cStageRecords::NewPlayerOne(cStageWorld& world)
{
    Player.assign(1, cHero{});
    cHero& hero = Player.At(0);
    hero.m_Def.Reset();
    // Player is replaced by a single hero, so heroes made by earlier calls are no longer held
    // there.
    hero.m_nSerial = kPlayerOneSerial;
    hero.PlaceIn(world);
    return hero;
}

}  // namespace qbtest
