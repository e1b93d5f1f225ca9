#pragma once
// A small world for tests of objects and flows, with no stage-play scene behind it: the charas'
// lists are its own, the summons are noted and place nothing, the time limit draws nothing, and
// the flows run with a control and a screen that note what they are asked and load nothing. It
// plays with the records and tables it is handed (the program's by default), and draws with the
// program's surfaces, as a stage does.
#include <functional>
#include <vector>

#include "flow/flow_interpreter.h"
#include "objects/effect_playback.h"
#include "objects/object_lists.h"
#include "objects/picture.h"
#include "objects/stage_control.h"
#include "objects/stage_screen.h"
#include "objects/stage_world.h"
#include "objects/time_limit.h"
#include "shell/input.h"

namespace qbtest {

// The control of no stage: the next stage asked for is noted, a modal wait returns at once and
// leaves the wait it was asked as it was.
class cNoStageControl : public cStageControl {
public:
    void RequestNextStage(int stage) override { m_nNextStage = stage; }
    void WaitInModalLoop() override { ++m_nModalWaits; }

    int m_nNextStage = 0;
    int m_nModalWaits = 0;
};

// The screen of no stage: a picture cannot be loaded, and what is asked of the sight mask, the
// screen effect and colour changes nothing that is drawn; the last colour asked for is noted.
class cNoStageScreen : public cStageScreen {
public:
    void ClearPictures() override {}
    int FindPicture(int) const override { return -1; }
    void RemovePicture(int) override {}
    DDSURFACEDATA* LoadPictureSurface(int, const char*, int) override { return nullptr; }
    int InsertPicture(int, cPicture) override { return 0; }
    void RemovePictureBySerial(int) override {}
    void BuildSightMask() override {}
    cEffectPlayback& ScreenEffect() override { return m_Effect; }
    void SetScreenColor(int red, int green, int blue, int strength, int restore, int tenths, int mode,
                        int repeats) override
    {
        m_ScreenColor = {red, green, blue, strength, restore, tenths, mode, repeats};
    }

    // Red, green, blue, strength, restore, tenths, mode and repeats, as last asked for.
    std::vector<int> m_ScreenColor;

private:
    cEffectPlayback m_Effect;
};

// The interpreter comes first, so that it outlives the charas' lists.
class cSmallWorldFlows {
protected:
    cSmallWorldFlows(cStageControl& control, cStageScreen& screen) : m_Flows(m_Inputs, control, screen) {}

    cSafeVector<cInput> m_Inputs = cSafeVector<cInput>(1);
    cFlowInterpreter m_Flows;
};

class cSmallWorld final : public cNoStageControl,
                          public cNoStageScreen,
                          private cSmallWorldFlows,
                          public cStageWorld {
public:
    explicit cSmallWorld(const cStageState& state = g_GameStageState);
    ~cSmallWorld();
    cSmallWorld(const cSmallWorld&) = delete;
    cSmallWorld& operator=(const cSmallWorld&) = delete;

    cCharaList& Charas() override { return m_Charas; }
    cSafeVector<cSafeList<cChara*>>& CharaLayers() override { return m_CharaLayers; }
    // Summons are noted, nothing is placed.
    void SummonChara(double x, double y, int layer, int direction, const cEdShot& command,
                     const cCharaData& definition) override;
    void SummonItem(double x, double y, int facing, const cEdShot& command, const cItemData& definition) override;
    void SummonBlock(double x, double y, int facing, const cEdShot& command, const cBlockData& block) override;
    // In a solid block or over a block-like chara: as m_InSolid answers (none is by default).
    int IsInSolid(cChara& chara) override { return m_InSolid && m_InSolid(chara) ? 1 : 0; }
    // Counted: each toggle summon of blocks starts one.
    void ClearToggledCells() override { ++m_nToggleStarts; }
    cTimeLimit& TimeLimit() override { return m_TimeLimit; }
    const cTimeLimit& TimeLimit() const override { return m_TimeLimit; }
    cChara* PlayerOne() const override { return m_lpPlayerOne; }

    // The context its flows run with, for a test that runs commands itself.
    cFlowContext& FlowContext() { return m_Flows.Context(); }
    // The players' inputs its flows are run with, which a test fills as the owner of a frame does.
    cSafeVector<cInput>& Inputs() { return m_Inputs; }

    // A summon asked of the stage: where, on which layer (charas), facing which way, by which
    // shot part, and the picture of the definition summoned.
    struct SUMMON {
        enum KIND { CHARA, ITEM, BLOCK } kind;
        double x, y;
        int layer, facing;
        const cEdShot* command;
        int picture;
    };

    cChara* m_lpPlayerOne = nullptr;
    std::vector<SUMMON> m_Summons;
    int m_nToggleStarts = 0;
    std::function<bool(const cChara&)> m_InSolid;

private:
    cCharaList m_Charas;
    cSafeVector<cSafeList<cChara*>> m_CharaLayers = cSafeVector<cSafeList<cChara*>>(kObjectLayers);
    cTimeLimit m_TimeLimit;
};

// The one small world of the program's records that tests share while no stage-play scene is
// published (tests/stage/stage_fixture.h places their objects in it).
cSmallWorld& UnstagedWorld();

}  // namespace qbtest
