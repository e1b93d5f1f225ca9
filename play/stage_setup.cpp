// SetStage: the running stage built from the stage record, in a fixed order of steps (the
// random seed before anything random, the hero before the other charas, trigger 18 last).
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "data/role_accessors.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/stage_geometry.h"
#include "data/system_data.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/palette.h"
#include "graphics/standard_surfaces.h"
#include "objects/block_grid.h"
#include "objects/hero.h"
#include "objects/time_limit.h"
#include "platform/os/file_errors.h"
#include "platform/os/messages.h"
#include "play/play_scene.h"
#include "play/stage_objects_setup.h"
#include "play/sub_step_table.h"
#include "session/game_manager.h"
#include "session/menu_cursor.h"
#include "shell/error_box.h"
#include "shell/format.h"
#include "shell/game_arithmetic.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/shared_flags.h"
#include "shell/timing.h"

namespace {

// The settings part of the stage record back from the backup: its fields, backgrounds, texts,
// disappear-off-screen rules and ranking flags. The palette and placed objects stay.
void RestoreStageSettings()
{
    cStageData& stage = g_StageData;
    const cStageData& backup = g_StageBackup;
    stage.CopyFrom(backup);
    stage.m_Backgrounds = backup.m_Backgrounds;
    stage.m_Texts = backup.m_Texts;
    for (int i = 0; i < 5; ++i) stage.m_OutOfRange[i] = backup.m_OutOfRange[i];
    stage.m_ResultFlags = backup.m_ResultFlags;
}

int AnySide(const cOutOfRangeData& rule) { return (rule.m_bLeft || rule.m_bRight || rule.m_bTop || rule.m_bBottom) ? 1 : 0; }

// Steps 8 to 10: the grid of empty cells, then the placed blocks. False (after the set-up's
// box and WM_CLOSE) when the grid cannot be built: too many cells, more bytes than a grid may
// take, or no memory for them.
bool BuildBlockGrid(int width, int height)
{
    bool built = false;
    try {
        built = g_BlockGrid.Build(width, height);
    } catch (const std::bad_alloc&) {
        built = false;
    }
    if (!built) {
        g_BlockGrid.m_Cells.clear();
        ErrorBoxF("メモリ不足により、ステージの初期設定に失敗しました！");
        PostClose();
        return false;
    }
    g_BlockGrid.PlaceStageBlocks(g_StageData);
    return true;
}

// A scroll-axis setting holds the stage's extent less 640 pixels, and objects past that
// extent are lost: one left at 0 ends the stage 640 pixels from its corner (320 inside it),
// and a hero placed beyond is lost on the first play frame. Said in the report, with the
// setting that covers the whole stage.
void ReportHeroOutsideExtent(const cHero& hero, const cScrollAxis& axisX, const cScrollAxis& axisY, const cStageData& stage)
{
    struct AXIS { const char* name; const cScrollAxis& axis; int setting; double low, high; } axes[] = {
        {"horizontal", axisX, stage.m_nScrollAxisX, hero.m_dX, hero.m_dRight},
        {"vertical", axisY, stage.m_nScrollAxisY, hero.m_dY, hero.m_dBottom},
    };
    for (const AXIS& a : axes) {
        if (a.low > 0 && a.high < WrapSub(a.axis.m_nExtent, 1)) continue;
        std::string line;
        FormatString(line,
                     "%s : the hero stands outside the stage's %s extent (its scroll-axis setting %d keeps play within "
                     "%d pixels, margins included) and is lost on the first frame; %d covers the whole stage",
                     plat::PathForPlayer(stage.m_strPath).c_str(), a.name, a.setting, a.axis.m_nExtent,
                     WrapSub(WrapMul(a.axis.m_nSize, kCell), 640));
        // Each attempt sets the stage up again: said once a run.
        if (FirstInReport(line)) ReportLog("%s", line.c_str());
    }
}

}  // namespace

void cPlayScene::SetStage(int reload, int entry)
{
    cStageData& stage = g_StageData;
    cSaveData& save = g_SaveData;
    const bool replaying = g_GameManager.m_nGameMode == GAMEMODE_REPLAY;
    ++m_nSetUpCount;

    // 1. Everything of the previous attempt goes.
    EcLog("In SetStage");
    RestartFrames();
    ShotLists().Reset(kObjectLayers);
    m_CharaLayers.assign(kObjectLayers, {});
    ClearStageObjects(*this);

    // 2. The settings as the stage file gave them.
    if (reload) {
        if (replaying) {
            // The reload replaces the stage record, its path among its fields: a copy goes.
            m_Replay.ReloadStage(stage.m_strPath);
        }
        RestoreStageSettings();
    }

    // 3. The seed of this attempt, before anything draws a random number.
    m_Replay.BeginAttempt(replaying, stage, save);
    srand(static_cast<unsigned>(m_Replay.m_nSeed));

    // 4. Carried statuses into the hero's placement.
    if (stage.m_bTakeOverStatus)
        save.RestoreHeroStatus(0, stage.m_Charas.At(stage.FindHero()), &stage.m_nTimeLimit, &stage.m_nBgm);

    // 5. The stage BGM: a retry never restarts the one playing.
    const int bgm = stage.m_nBgm;
    if (entry) {
        if (!stage.m_bBgmKeep) RequestStageBgm(save, bgm, stage.m_bBgmLoop);
        else if (bgm != save.m_nStageBgm) RequestStageBgm(save, bgm, stage.m_bBgmLoop);
        else if (bgm == 0) RequestStageBgm(save, 0, stage.m_bBgmLoop);
    } else if (bgm != save.m_nStageBgm) {
        RequestStageBgm(save, bgm, stage.m_bBgmLoop);
    }
    g_GameManager.m_nBgm = 0;

    // 6. Serials and the speed values.
    m_nCharaSerial = m_nItemSerial = ShotLists().m_nShotSerial = 0;
    stage.SetSpeedLevel(stage.m_nSpeedLevel);
    const int steps = stage.m_nSubSteps;

    // 7. The camera's axes.
    const int width = stage.m_nWidth;
    const int height = stage.m_nHeight;
    ScrollX().SetUp(0, width, stage.m_nScrollAxisX);
    ScrollX().SetAutoScroll(stage.m_bAutoScrollX, stage.m_nAutoScrollSpeedX, stage.m_dSubSteps);
    ScrollX().SetLimit(stage.m_nScrollLeft, stage.m_nScrollRight, stage.m_bScrollLeft, stage.m_bScrollRight);
    ScrollY().SetUp(1, height, stage.m_nScrollAxisY);
    ScrollY().SetAutoScroll(stage.m_bAutoScrollY, stage.m_nAutoScrollSpeedY, stage.m_dSubSteps);
    ScrollY().SetLimit(stage.m_nScrollTop, stage.m_nScrollBottom, stage.m_bScrollTop, stage.m_bScrollBottom);

    // 8 to 10. The block grid.
    if (!BuildBlockGrid(width, height)) {
        m_bSetUpFailed = 1;
        return;
    }

    // 11. The players.
    m_nPlayers = 1;
    Player.resize(static_cast<size_t>(m_nPlayers));
    EcLog("A");   // trace: the players are being made
    for (int j = 0; j < m_nPlayers; ++j) {
        cCharaData& placement = stage.m_Charas.At(stage.FindHero());
        const bool storedStart = save.m_bFollowUp != 0;
        if (storedStart) placement.m_nFacing = static_cast<BYTE>(save.m_nFollowUpC);
        const int serial = m_nCharaSerial++;
        // The home point is the centre of the placement's own cell, before a stored start
        // moves the hero.
        const double homeX = ((placement.m_nColumn + kMarginBlocks) * kCell) | (kCell / 2);
        const double homeY = ((placement.m_nRow + kMarginBlocks) * kCell) | (kCell / 2);
        cHero& hero = Player.At(j);
        hero.Spawn(*this, serial, placement, homeX, homeY);
        if (storedStart) {
            placement.m_nColumn = static_cast<std::int16_t>(save.m_nFollowUpA);
            placement.m_nRow = static_cast<std::int16_t>(save.m_nFollowUpB);
        }
        hero.PlaceAtBlock(placement.m_nColumn, placement.m_nRow);
        hero.MoveBounds(placement.OffsetX(0, placement.m_nFacing), placement.OffsetY(0, placement.m_nFacing));
        if (stage.m_bTakeOverStatus) {
            int hp = hero.Hp();
            int sp = hero.Sp();
            save.RestoreExtraStatus(j, &hp, &sp);
            hero.SetHp(hp);
            hero.SetSp(sp);
        }
        hero.m_Animator.SetPattern(hero.Flying() ? 2 : 0, 1);
    }

    // 12. The camera starts on player 1.
    EcLog("B");   // trace: the players are made; the camera next
    cHero& hero = Player.At(0);
    ScrollX().m_dPos = hero.m_dX + (hero.m_nWidth / 2) - kScreenWidth / 2;
    ScrollX().Clamp();
    ScrollY().m_dPos = hero.m_dY + (hero.m_nHeight / 2) - kScreenHeight / 2;
    ScrollY().Clamp();
    hero.UpdateScreenRect();
    ReportHeroOutsideExtent(hero, ScrollX(), ScrollY(), stage);
    if (CharaSightShape(hero.m_Def) != 0)
        m_StagePictures.BuildSightMask(Surfaces().Standard(kSightMask), Surfaces().Standard(kSightHole));

    // 13. Stage variables.
    ResetStageVars();
    EcLog("10");   // trace: the stage variables are cleared

    // 14, 15. The placed charas and items, then every chara in its layer list.
    m_lpPlayerOne = &Player.At(0);
    PlaceStageObjects();
    // Each of these four trace markers says the same: the placed charas and items are in. They
    // stay four, in this order, so that an error-check log reads as it always has.
    EcLog("11");
    EcLog("12");
    EcLog("C");
    EcLog("D");
    RegisterCharaLayers(*this);

    // 16. Whether the off-screen rules have anything to do.
    m_bOutRuleChara = AnySide(stage.m_OutOfRange[0]);
    m_bOutRuleCharaBlock = AnySide(stage.m_OutOfRange[1]);
    m_bOutRuleItem = AnySide(stage.m_OutOfRange[2]);

    // 17. Messages, effects, screen effect and colour, the wait, the pictures.
    Messages().Clear();
    ClearEffects();
    m_ScreenEffect.Reset();
    m_ScreenColor.Reset();
    m_Wait.nCounter = 0;
    m_StagePictures.ClearPictures();
    Messages().ClearMessageSurfaces(Surfaces());

    // 18. The sub-steps in which shots are tested against charas.
    FillSubStepTable(m_SubStepActive, steps, stage.m_nContactLevel);

    // 19. Results, time and counters.
    m_nResult = m_nStateFrames = m_nStateFrames2 = 0;
    TimeLimit().Start(stage.m_bTimeLimit, stage.m_nTimeLimit);
    m_ActivityTable.assign(kActivitySlots, 0);
    m_StageClear.m_nNextStage = 0;
    RestartSubSteps();
    m_StageClear.m_bClearBegun = 0;

    // 20. The progress record a retry returns to.
    save.m_nScore = 0;
    if (replaying || (g_bEditorLaunch.load() && g_bTestPlay.load())) save.ClearStageCounters();
    save.SaveStageStart();

    // 21. Input histories, the menu cursor, the once-a-second counter, background offsets.
    for (cInput& input : Inputs()) {
        input.ClearHistory();
        input.ResetKeyHistories();
    }
    g_MenuCursor.Reset();
    CountEvery(0, 0);
    for (cBackgroundData& background : stage.m_Backgrounds) background.m_dOffsetX = background.m_dOffsetY = 0;

    // 22, 23. The 8-bit palette and the stage's frame rate.
    if (g_nBpp == 8) {
        std::memcpy(g_DisplayPalette, g_Palette, sizeof g_DisplayPalette);
        DDDevice().SetPaletteEntries(0, 256, g_DisplayPalette);
    }
    g_GameManager.m_nFps = stage.PaceFrameRate();

    // 24. Trigger 18, the hero first.
    RaiseStartTriggers(*this);

    // 25.
    m_bStatusBar = stage.m_bPlaySwitch;
    UpdateActivation();
    DDSetVirBackBuffer(0);
    EcLog("Out SetStage");
}
