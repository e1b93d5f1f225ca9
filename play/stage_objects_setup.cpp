/*
 * Sets up and tears down the stage's charas and items, and sums them up. Clearing and the start
 * triggers remove charas only through UnlinkChara, so the layer lists and shot targets drop each
 * one first. The activation pass wakes player 1, the charas and the items, then opens the shots'
 * activation at the scroll position. The count and the hash read charas, items and the block grid
 * in list order.
 */
#include "play/stage_objects_setup.h"

#include "data/command_info.h"
#include "data/role_accessors.h"
#include "objects/block_grid.h"
#include "objects/hero.h"
#include "play/play_scene.h"

namespace {

// Hands the callback the bytes of a local copy of the value, sizeof(T) of them, so each field is
// fed in its stored binary form.
template <class T>
void AddValue(const std::function<void(const void*, std::size_t)>& add, T value)
{
    add(&value, sizeof value);
}

}  // namespace

void ClearStageObjects(cPlayScene& scene)
{
    // Through the one unlink, so that nothing keeps the address of a chara that goes.
    for (auto it = scene.m_Charas.begin(); it != scene.m_Charas.end();) it = scene.UnlinkChara(it);
    scene.m_Items.clear();
}

void RegisterCharaLayers(cPlayScene& scene)
{
    // Needs player 1 in Player; the hero is appended to its layer ahead of every stage chara.
    cHero& hero = Player.At(0);
    scene.m_CharaLayers.At(CharaLayer(hero.m_Def)).push_back(&hero);
    for (cStageChara& chara : scene.m_Charas) scene.m_CharaLayers.At(CharaLayer(chara.m_Def)).push_back(&chara);
}

void RaiseStartTriggers(cPlayScene& scene)
{
    Player.At(0).RaiseTrigger(TRIGGER_BEFORE_STAGE);
    // A chara that a start flow summons is appended to the list and visited in the same pass.
    for (auto it = scene.m_Charas.begin(); it != scene.m_Charas.end();) {
        cStageChara& chara = *it;
        chara.RaiseTrigger(TRIGGER_BEFORE_STAGE);
        // A chara asking for removal leaves without the defeat handling; one whose HP fell to 0 or
        // below is first reported defeated, then removed.
        if (chara.RemoveRequested()) {
            it = scene.UnlinkChara(it);
        } else if (chara.Hp() <= 0) {
            scene.OnCharaDefeated(chara);
            it = scene.UnlinkChara(it);
        } else {
            ++it;
        }
    }
}

void cStageObjects::UpdateActivation()
{
    UpdateActivationBeforeFlight();
    // The shots' pass is closed only after BeginActivation, at the end of the pass before it, has
    // opened it.
    m_World.ShotLists().FinishActivation();
}

void cStageObjects::UpdateActivationBeforeFlight()
{
    // Player 1 is always present.
    if (m_lpPlayerOne) {
        m_lpPlayerOne->Activate(1);
    }
    UpdateCharaActivation();
    for (cItem& item : m_Items) {
        if (m_Conditions.CheckItemConditions(item)) {
            item.Activate(item.IsOnScreen());
        } else {
            item.Deactivate();
        }
    }
    // Shots and swords carry no conditions; they live in this stage.
    m_World.ShotLists().BeginActivation(m_World.ScrollX().m_dPos, m_World.ScrollY().m_dPos);
}

STAGECOUNTS CountStageObjects(const cPlayScene& scene)
{
    return STAGECOUNTS{static_cast<int>(scene.m_Charas.size()), static_cast<int>(scene.m_Items.size())};
}

void HashStageObjects(const cPlayScene& scene, const std::function<void(const void*, std::size_t)>& add)
{
    // Fields go in a fixed order (charas, items, every block cell), so a change in any listed
    // field of any one object changes the bytes fed.
    for (const cStageChara& chara : scene.m_Charas) {
        AddValue(add, chara.m_nSerial);
        AddValue(add, chara.m_dX);
        AddValue(add, chara.m_dY);
        AddValue(add, chara.VX());
        AddValue(add, chara.VY());
        AddValue(add, chara.Hp());
        AddValue(add, chara.Sp());
        AddValue(add, chara.Dead());
        AddValue(add, chara.Direction());
        AddValue(add, chara.Active());
        AddValue(add, chara.m_bAwake);
    }
    for (const cItem& item : scene.m_Items) {
        AddValue(add, item.m_nSerial);
        AddValue(add, item.m_dX);
        AddValue(add, item.m_dY);
        AddValue(add, item.Active());
    }
    for (const cBlockCell& cell : g_BlockGrid.m_Cells) {
        AddValue(add, cell.m_nImageNumber);
        AddValue(add, cell.m_nHitMode);
        AddValue(add, cell.m_byOwn);
    }
}
