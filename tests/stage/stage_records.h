#pragma once
// The records every stage of the game-layer tests is played with: a stage record built in code,
// progress reset, no replay recorded, free play entered from the title, not a test play; and
// scope guards that put back every program-wide record the fixture or its test changes, however
// the test ends. The stage fixtures (a stage-play scene, tests/stage/stage_fixture.h; a small
// world, tests/stage/small_stage.h) build their stage over it.
#include <atomic>
#include <vector>

#include "data/block_data.h"
#include "data/chara_data.h"
#include "data/database.h"
#include "data/item_data.h"
#include "data/palette_data.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "objects/block_grid.h"
#include "objects/hero.h"
#include "session/game_manager.h"
#include "shell/safe_container.h"
#include "shell/shared_flags.h"
#include "tests/support/restore.h"

class cStageWorld;

namespace qbtest {

// A placed block at (column, row) of the stage, margins excluded.
cBlockData PlacedBlock(int column, int row, int image);
// A placed chara: the hero (operator 0) or another chara, with an image.
cCharaData PlacedChara(int column, int row, bool hero);
// A placed chara without HP whose start flow clears the stage: its defeat in the set-up begins
// the clear, and the first play frame finds the clear asked for again.
cCharaData ClearingChara(int column, int row);
// A stage chara template (kind 1, with a picture).
cCharaData StageCharaTemplate();
// An item template with a picture.
cItemData StageItemTemplate();
// A solid block with a picture.
cBlockData SolidBlockTemplate(int number = 1);

class cStageRecords {
public:
    static constexpr int kPlayerOneSerial = 1000;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // The stage record as the loader would leave it: the backup takes its settings.
    void Commit() { g_StageBackup = g_StageData; }
    // An empty block grid of the stage's size.
    void BuildBlockGrid() { g_BlockGrid.Build(m_nWidth, m_nHeight); }
    // The cell of stage block (column, row), margins included.
    static cBlockCell& CellAt(int column, int row)
    {
        return g_BlockGrid.At(static_cast<int>(g_BlockGrid.CellIndex(column, row)));
    }
    static cHero& PlayerOne() { return Player.At(0); }
    // The stage of the tests of a running stage's objects, in `world`: speed level 10, the
    // camera at the top-left of the playfield, an empty block grid, one passable block in the
    // common palette, summons not switched.
    void SetUpForObjects(cStageWorld& world);

protected:
    // A stage of width x height blocks (margins excluded), speed level 4, no time limit, its
    // hero placed at block (2, 5).
    cStageRecords(int width, int height);
    ~cStageRecords() = default;
    cStageRecords(const cStageRecords&) = delete;
    cStageRecords& operator=(const cStageRecords&) = delete;

    // The camera of `world` over the whole stage with its margins, as the set-up gives it.
    void SetUpCamera(cStageWorld& world) const;
    // The view stage's scroll limits (see cViewStage).
    static void LimitToView(cStageWorld& world);
    // Player 1: a hero with its definition reset and serial kPlayerOneSerial, placed in `world`.
    static cHero& NewPlayerOne(cStageWorld& world);

private:
    int m_nWidth;
    int m_nHeight;
    cRestore<cStageData> m_Stage{g_StageData};
    cRestore<cStageData> m_Backup{g_StageBackup};
    cRestore<cSaveData> m_Save{g_SaveData};
    cRestore<cSystemData> m_System{g_SystemData};
    cRestore<cPaletteData> m_Palette{g_CommonPalette};
    cRestore<cDatabase> m_Database{g_Database};
    cRestore<int> m_GameMode{g_GameManager.m_nGameMode};
    cRestore<int> m_PlayMode{g_GameManager.m_nPlayMode};
    cRestore<int> m_SceneNumber{g_GameManager.m_nScene};
    cRestore<int> m_NextScene{g_GameManager.m_nNextScene};
    cRestore<int> m_PrevScene{g_GameManager.m_nPrevScene};
    cRestore<int> m_Fps{g_GameManager.m_nFps};
    cRestore<std::atomic<int>> m_TestPlay{g_bTestPlay};
    // A set-up that fails marks the run as failed, as the program's exit status reports it.
    cRestore<std::atomic<int>> m_RunFailed{g_bRunFailed};
    cRestore<cBlockGrid> m_Grid{g_BlockGrid};
    // Player 1 outlives the stage's charas, which aim at it.
    cRestore<cSafeVector<cHero>> m_Players{Player};
};

// The requests sent while it lives: BGM numbers of screen 4 and sound-table entries.
class cRequestLog {
public:
    cRequestLog();
    ~cRequestLog();
    cRequestLog(const cRequestLog&) = delete;
    cRequestLog& operator=(const cRequestLog&) = delete;

    static std::vector<int> s_StageBgm;
    static std::vector<int> s_Sounds;
};

}  // namespace qbtest
