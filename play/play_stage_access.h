#pragma once
// The stage-play scene's side of the stage's services (objects/stage_services.h): the services'
// data and the charas' lists and conditions together, the flow interpreter and player 1. What
// the other parts of the scene carry out (its pictures, screen effect and colour, time limit,
// clear and modal loop) the scene itself implements (play/play_scene_services.cpp), so that no
// part needs to reach the whole. The scene derives from it.
#include "flow/flow_interpreter.h"
#include "objects/stage_services.h"
#include "play/stage_conditions.h"
#include "play/stage_objects.h"

// The services come first, so that they outlive the charas' lists, whose charas forget the
// flows being run as they go.
class cPlayStageAccess : public cStageServices, public cStageObjects, public cStageConditions {
public:
    // The flows read the players' inputs the scene is handed.
    explicit cPlayStageAccess(const cSafeVector<cInput>& inputs)
        : cStageObjects(*this, *this), cStageConditions(static_cast<const cStageObjects&>(*this)), m_Flows(inputs)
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

    cFlowRunner& Flows() override { return m_Flows; }
    cChara* PlayerOne() const override { return m_lpPlayerOne; }

private:
    cFlowInterpreter m_Flows;
};
