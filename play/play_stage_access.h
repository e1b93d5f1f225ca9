#pragma once
// The stage-play scene's side of the stage's world (objects/stage_world.h), control and screen:
// the world's data and the charas' lists and conditions together, the flow interpreter and
// player 1. What the other parts of the scene carry out (its pictures, sight mask, screen
// effect and colour, time limit, clear and modal loop) the scene itself implements
// (play/play_scene_interfaces.cpp), so that no part needs to reach the whole. The scene derives
// from it.
#include "flow/flow_interpreter.h"
#include "objects/stage_control.h"
#include "objects/stage_screen.h"
#include "objects/stage_world.h"
#include "play/stage_conditions.h"
#include "play/stage_objects.h"
#include "play/stage_pictures.h"

// The stage's flow interpreter, a base of its own ahead of the charas' lists so that it
// outlives them: a chara that goes forgets the flows being run.
class cPlayFlows {
protected:
    cPlayFlows(const cSafeVector<cInput>& inputs, cStageControl& control, cStageScreen& screen)
        : m_Flows(inputs, control, screen)
    {
    }

    cFlowInterpreter m_Flows;
};

// The stage's control and screen come first, so that the interpreter is made with them; the
// interpreter and the world come next, so that they outlive the charas' lists, whose charas
// forget the flows being run as they go. The scene implements the control's and the screen's
// operations.
class cPlayStageAccess : public cStageControl,
                         public cStageScreen,
                         private cPlayFlows,
                         public cStageWorld,
                         public cStageObjects,
                         public cStageConditions {
public:
    // The flows read the players' inputs the scene is handed; the stage is played with `state`.
    cPlayStageAccess(const cSafeVector<cInput>& inputs, const cStageState& state)
        : cPlayFlows(inputs, *this, *this), cStageWorld(m_Flows, state, ProgramStageSurfaces(state.Database())),
          cStageObjects(*this, *this),
          cStageConditions(static_cast<const cStageObjects&>(*this))
    {
    }
    // The heroes outlive the stage: they leave it with it.
    ~cPlayStageAccess();
    cPlayStageAccess(const cPlayStageAccess&) = delete;
    cPlayStageAccess& operator=(const cPlayStageAccess&) = delete;

    cCharaList& Charas() override { return m_Charas; }
    cSafeVector<cSafeList<cChara*>>& CharaLayers() override { return m_CharaLayers; }
    void SummonChara(double x, double y, int layer, int direction, const cEdShot& command,
                     const cCharaData& definition) override
    {
        cStageObjects::SummonChara(x, y, layer, direction, command, definition);
    }
    void SummonItem(double x, double y, int facing, const cEdShot& command, const cItemData& definition) override
    {
        cStageObjects::SummonItem(x, y, facing, command, definition);
    }
    void SummonBlock(double x, double y, int facing, const cEdShot& command, const cBlockData& block) override
    {
        cStageObjects::SummonBlock(x, y, facing, command, block);
    }
    int IsInSolid(cChara& chara) override { return cStageObjects::IsInSolid(chara); }
    void ClearToggledCells() override { m_ToggledCells.clear(); }

    cChara* PlayerOne() const override { return m_lpPlayerOne; }

    // The chara, flow and command the stage's flows are running.
    cFlowContext& FlowContext() { return m_Flows.Context(); }
};
