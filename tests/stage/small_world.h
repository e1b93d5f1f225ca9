#pragma once
// A small world for tests of objects and flows, with no stage-play scene behind it: the charas'
// lists are its own, the summons and the time limit do nothing that is drawn, and the flows run
// with a control that asks for nothing and a screen that loads nothing. It plays with the
// records and tables it is handed (the program's by default), and draws with the program's
// surfaces, as a stage does.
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

// The control of no stage: a command that asks for the next stage or a modal wait gets nothing
// done.
class cNoStageControl : public cStageControl {
public:
    void RequestNextStage(int) override {}
    void WaitInModalLoop() override {}
};

// The screen of no stage: a picture cannot be loaded, and what is asked of the sight mask, the
// screen effect and colour changes nothing that is drawn.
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
    void SetScreenColor(int, int, int, int, int, int, int, int) override {}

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
    // Summons are counted, nothing is placed.
    void SummonChara(double, double, int, int, const cEdShot&, const cCharaData&) override { ++m_nSummons; }
    void SummonItem(double, double, int, const cEdShot&, const cItemData&) override { ++m_nSummons; }
    void SummonBlock(double, double, int, const cEdShot&, const cBlockData&) override { ++m_nSummons; }
    int IsInSolid(cChara&) override { return 0; }
    void ClearToggledCells() override {}
    cTimeLimit& TimeLimit() override { return m_TimeLimit; }
    const cTimeLimit& TimeLimit() const override { return m_TimeLimit; }
    cChara* PlayerOne() const override { return m_lpPlayerOne; }

    // The context its flows run with, for a test that runs commands itself.
    cFlowContext& FlowContext() { return m_Flows.Context(); }
    // The players' inputs its flows are run with, which a test fills as the owner of a frame does.
    cSafeVector<cInput>& Inputs() { return m_Inputs; }

    cChara* m_lpPlayerOne = nullptr;
    int m_nSummons = 0;

private:
    cCharaList m_Charas;
    cSafeVector<cSafeList<cChara*>> m_CharaLayers = cSafeVector<cSafeList<cChara*>>(kObjectLayers);
    cTimeLimit m_TimeLimit;
};

// The one small world of the program's records that tests share while no stage-play scene is
// published (tests/stage/stage_fixture.h places their objects in it).
cSmallWorld& UnstagedWorld();

}  // namespace qbtest
