// Odd values that only an edited or damaged file holds, met while a stage runs: each fails
// softly, within bounds, and never reaches the bad-index rule that would close the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

#include "data/command_data.h"
#include "data/command_info.h"
#include "flow/running_flow.h"
#include "flow/volley.h"
#include "objects/shot.h"
#include "objects/stage_state.h"
#include "platform/input/keyboard.h"
#include "session/game_manager.h"
#include "tests/stage/chara_effects.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/index_reports.h"

namespace {

class DamagedValues : public qbtest::cStageTest {
public:
    // A fresh scene in play, as the stage's set-up leaves it.
    cPlayScene& PlayingScene()
    {
        return m_Stage.PlayingScene();
    }

    // The draw on which player 1's death sequence runs, its death effect of this kind running
    // from `from` to `to`; 0 when none within 300 draws.
    int HeroDeathDraw(int kind, int from = 0, int to = 32)
    {
        m_Effects.Set(1, kind, {5, from, to, 0, 0});
        g_GameManager.m_nFps = 60;
        cPlayScene& scene = PlayingScene();
        g_SaveData.m_nLives = 2;
        const int setUps = scene.m_nSetUpCount;
        Player.At(0).SetDead(1);
        Player.At(0).m_DrawEffect.Start(g_GameStageState, 1, 0, 0);
        for (int draw = 1; draw <= 300; ++draw) {
            scene.Draw(1, 0, 0, 0);
            if (scene.m_nSetUpCount != setUps) return draw;
        }
        return 0;
    }

    // The draw on which a defeated chara with this death effect leaves the stage; 0 when it
    // does not within 300 draws.
    int CharaErasedDraw(int kind, int from = 0, int to = 32)
    {
        m_Effects.Set(1, kind, {5, from, to, 0, 0});
        g_StageData.m_Charas.push_back(qbtest::PlacedChara(6, 5, false));
        cPlayScene& scene = PlayingScene();
        g_StageData.m_Charas.pop_back();
        if (scene.m_Charas.empty()) return -1;
        scene.m_Charas.front().SetDead(1);
        scene.m_Charas.front().m_DrawEffect.Start(g_GameStageState, 1, 0, 0);
        for (int draw = 1; draw <= 300; ++draw) {
            scene.Draw(0, 1, 0, 1);   // a paused draw ends nothing
            scene.Draw(1, 0, 0, 0);
            if (scene.m_Charas.empty()) return draw;
        }
        return 0;
    }

    // The shots of one lightning volley of count trailing objects and columns columns.
    int LightningShots(int count, int columns)
    {
        Scene().ShotLists().Reset(8);
        Scene().PlaceChara(1, 1, CharaTemplate(), nullptr);
        cStageChara& owner = Scene().m_Charas.back();
        m_Player.m_ScreenRect = INTRECT{300, 100, 331, 131};
        cCommandData command;
        command.m_nKind = COMMAND_SHOT;
        cFlowCommandEntry entry;
        entry.Bind(&command);
        cEdShot def;
        def.m_nSpeed = 40;
        def.m_nFormation = kFormationLightning;
        def.m_nFormationTarget = 1;
        def.m_nDirection = 7;
        def.m_nFormationCount = count;
        def.m_nFormationParams[1] = columns;
        def.m_nFormationParams[2] = 1;
        FireShotVolley(Scene().ShotLists(), owner, entry, def, nullptr);
        const int shots = static_cast<int>(std::distance(Scene().ShotLists().m_Shots.begin(), Scene().ShotLists().m_Shots.end()));
        Scene().ShotLists().Reset(8);
        return shots;
    }

    // The block test of a shot `scale` times 32 dots square whose left edge is at x, on this
    // 13-block stage (1,056 dots with its margins): 1 when it hits a block.
    int WideShotHits(int scale, int x)
    {
        m_Stage.BuildBlockGrid();
        cShot shot;
        shot.m_nWidth = 32 * scale;
        shot.m_nHeight = 32 * scale;
        shot.m_dX = x;
        shot.m_dY = 0;
        return shot.HitsBlockIn(g_BlockGrid);
    }

    // The frames of 60 in which play goes on with the hero's walking bounds this tall on this
    // 15-row stage (1,120 dots with its margins).
    int FramesWithATallHero(int height)
    {
        g_StageData.m_nHeroBodyH = height;
        g_StageData.m_Blocks.push_back(qbtest::PlacedBlock(2, 14, 1));
        plat::SetKeyState(VK_SPACE, false);
        cPlayScene& scene = PlayingScene();
        int playing = 0;
        for (int frame = 0; frame < 60; ++frame) {
            scene.Run();
            if (scene.m_nState == PLAYSTATE_PLAY) ++playing;
        }
        return playing;
    }

protected:
    qbtest::cCharaEffects m_Effects;
};

TEST_F(DamagedValues, EachOddValueFailsSoftlyAndWithinBounds)
{
    struct Case {
        const char* name;
        std::function<int(DamagedValues&)> observe;
        int expected;
    } cases[] = {
        // A death effect that never ends counts as ended at its first step: the hero's death
        // follows a second later (60 draws), a chara leaves at once.
        {"hero's death effect of kind 0", [](DamagedValues& t) { return t.HeroDeathDraw(0); }, 61},
        {"hero's death effect of kind 17", [](DamagedValues& t) { return t.HeroDeathDraw(17); }, 61},
        {"chara's death effect of kind 0", [](DamagedValues& t) { return t.CharaErasedDraw(0); }, 1},
        {"chara's death effect of kind 17", [](DamagedValues& t) { return t.CharaErasedDraw(17); }, 1},
        // A valid kind keeps its length: the burst's 31 steps, then the second.
        {"hero's death effect of kind 1", [](DamagedValues& t) { return t.HeroDeathDraw(1); }, 92},
        {"chara's death effect of kind 1", [](DamagedValues& t) { return t.CharaErasedDraw(1); }, 31},
        // An effect whose start equals its end lasts as long as one of its duration that moves.
        {"hero's death effect of kind 1 from 16 to 16", [](DamagedValues& t) { return t.HeroDeathDraw(1, 16, 16); }, 92},
        {"hero's death effect of kind 15 from 8 to 8", [](DamagedValues& t) { return t.HeroDeathDraw(15, 8, 8); }, 92},
        {"chara's death effect of kind 1 from 16 to 16", [](DamagedValues& t) { return t.CharaErasedDraw(1, 16, 16); }, 31},
        {"chara's death effect of kind 11 from 0 to 0", [](DamagedValues& t) { return t.CharaErasedDraw(11, 0, 0); }, 31},
        // The editor's most columns, 50, bound the volley.
        {"lightning of 10 x 20,000 columns", [](DamagedValues& t) { return t.LightningShots(10, 20000); }, 500},
        {"lightning of 10 x 50 columns", [](DamagedValues& t) { return t.LightningShots(10, 50); }, 500},
        {"lightning of 2 x 3 columns", [](DamagedValues& t) { return t.LightningShots(2, 3); }, 6},
        // Cells outside the grid are passable and not asked.
        {"a scale-127 shot at x = -976", [](DamagedValues& t) { return t.WideShotHits(127, -976); }, 0},
        // Its probes reach rows past the grid, where no block stands.
        {"a hero 1,000 dots tall", [](DamagedValues& t) { return t.FramesWithATallHero(1000); }, 60},
        {"a hero 5,000 dots tall", [](DamagedValues& t) { return t.FramesWithATallHero(5000); }, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::cIndexReports reports;
        EXPECT_EQ(c.observe(*this), c.expected);
        EXPECT_EQ(reports.Count(), 0) << "no bad index is reported";
    }
}

}  // namespace
