#include "flow/item_actions.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "data/command_data.h"
#include "data/item_data.h"
#include "flow/control_commands.h"
#include "flow/flow_context.h"
#include "flow/media_commands.h"
#include "flow/running_flow.h"
#include "flow/status_ops.h"
#include "objects/hero.h"
#include "objects/stage_result.h"
#include "objects/stage_world.h"
#include "shell/kind_table.h"
#include "shell/log.h"

namespace {

void (*s_ItemActionRecorder)(cHero&, const cCommandData&) = nullptr;

enum FLOWCHANGEMODE { FLOWCHANGE_ADD = 0, FLOWCHANGE_REPLACE = 1, FLOWCHANGE_REMOVE = 2 };

// The items being given by get-item commands, outermost first.
std::vector<const cItemData*> s_ItemsBeingGiven;
bool s_bNestingReported = false;

int ItemActionNone(cFlowContext&, cHero&, cCommandData&) { return 0; }

int ItemActionChangeFlows(cFlowContext& context, cHero& hero, cCommandData& action)
{
    ChangeFlowsByItem(context, hero, action, 0);
    return 0;
}

int ItemActionStageClear(cFlowContext& context, cHero& hero, cCommandData& action)
{
    ExecCmdStageClear(context, hero, action);
    return kStageCleared;
}

int ItemActionMessage(cFlowContext& context, cHero& hero, cCommandData& action)
{
    // Only the first message of a list is shown without waiting for the one before.
    cStageWorld& scene = hero.World();
    ExecCmdMessage(context, hero, action, scene.ItemActionOnce());
    scene.MarkItemActionShown();
    return 0;
}

int ItemActionStatusOperation(cFlowContext& context, cHero& hero, cCommandData& action)
{
    ExecCmdStatusOperation(context, hero, action);
    return 0;
}

int ItemActionPlaySound(cFlowContext&, cHero& hero, cCommandData& action)
{
    ExecCmdPlaySound(action, hero);
    return 0;
}

int ItemActionPlayBgm(cFlowContext&, cHero& hero, cCommandData& action)
{
    ExecCmdPlayBgm(action, hero);
    return 0;
}

// The flow command of kind k + 15 with the hero as its chara; those that ask the context take
// it first.
template <auto Command>
int ItemActionCommand(cFlowContext& context, cHero& hero, cCommandData& action)
{
    if constexpr (std::is_invocable_v<decltype(Command), cFlowContext&, cChara&, cCommandData&>)
        Command(context, hero, action);
    else
        Command(hero, action);
    return 0;
}

// The index of the first running flow of the group (0: all, so the first), or -1.
int FirstFlowOfGroup(const cHero& hero, int group)
{
    for (std::size_t i = 0; i < hero.RunningFlows().size(); ++i) {
        const cFlowData* flow = hero.RunningFlows()[i].Flow();
        if (group == 0 || (flow && flow->m_nGroup == group)) return static_cast<int>(i);
    }
    return -1;
}

// The item action that runs the flow command of that kind.
constexpr int ActionOf(COMMANDKIND command) { return command - kItemActionCommandOffset; }

}  // namespace

// One row per item-action kind, named by its kind: a kind without its row does not compile.
const std::array<ItemActionFunc, ITEMACTION_KINDS> ItemActionTable =
    KindTable<ItemActionFunc, ITEMACTION_KINDS>({
    {ITEMACTION_NONE, ItemActionNone},
    {ITEMACTION_CHANGE_FLOWS, ItemActionChangeFlows},
    {ActionOf(COMMAND_STAGE_CLEAR), ItemActionStageClear},
    {ActionOf(COMMAND_GAME_WAIT), ItemActionCommand<ExecCmdGameWait>},
    {ActionOf(COMMAND_MESSAGE), ItemActionMessage},
    {ActionOf(COMMAND_WARP), ItemActionCommand<ExecCmdWarp>},
    {ActionOf(COMMAND_SET_TARGET), ItemActionCommand<ExecCmdSetTarget>},
    {ActionOf(COMMAND_STATUS), ItemActionStatusOperation},
    {ActionOf(COMMAND_STATUS2), ItemActionCommand<ExecCmdStatusOperation2>},
    {ActionOf(COMMAND_GET_ITEM), ItemActionCommand<ExecCmdGetItem>},
    {ActionOf(COMMAND_CHANGE_GRAPHIC), ItemActionCommand<ExecCmdChangeGraphic>},
    {ActionOf(COMMAND_CHANGE_ANIMESET), ItemActionCommand<ExecCmdChangeAnimeSet>},
    {ActionOf(COMMAND_ANIME), ItemActionCommand<ExecCmdRunAnime>},
    {ActionOf(COMMAND_EFFECT), ItemActionCommand<ExecCmdRunEffect>},
    {ActionOf(COMMAND_CHARA_EFFECT), ItemActionCommand<ExecCmdRunCharaEffect>},
    {ActionOf(COMMAND_SCREEN_EFFECT), ItemActionCommand<ExecCmdRunScreenEffect>},
    {ActionOf(COMMAND_PICTURE), ItemActionCommand<ExecCmdShowPicture>},
    {ActionOf(COMMAND_SCREEN_COLOR), ItemActionCommand<ExecCmdChangeScreenColor>},
    {ActionOf(COMMAND_BACKGROUND), ItemActionCommand<ExecCmdChangeBackground>},
    {ActionOf(COMMAND_SOUND), ItemActionPlaySound},   // the record first
    {ActionOf(COMMAND_BGM), ItemActionPlayBgm},       // the record alone
    {ActionOf(COMMAND_CODE), ItemActionCommand<ExecCmdRunCode>},
});

int RunItemAction(cFlowContext& context, cHero& hero, cCommandData& action)
{
    const int kind = action.m_nKind;
    if (kind < 0 || kind >= ITEMACTION_KINDS) return 0;
    if (s_ItemActionRecorder) s_ItemActionRecorder(hero, action);
    return ItemActionTable[static_cast<std::size_t>(kind)](context, hero, action);
}

void ChangeFlowsByItem(const cFlowContext& context, cHero& hero, const cCommandData& action, int runNow)
{
    const cChara* running = context.CurChara();
    if (runNow == 0 && running != nullptr && running == hero.World().PlayerOne()) {
        hero.m_PendingFlowChanges.push_back(action);
        return;
    }
    const int mode = action.m_Params.At(0);
    const int group = action.m_Params.At(1);
    // The hero's flows take copies, so the action's own list is never handed over.
    cSafeVector<cFlowData> flows = action.m_Flows;
    switch (mode) {
    case FLOWCHANGE_ADD: LoadFlows(hero, flows, hero.m_nDirection, 1, -1); break;
    case FLOWCHANGE_REPLACE: {
        const int at = FirstFlowOfGroup(hero, group);
        hero.RemoveFlowsByGroup(group);
        LoadFlows(hero, flows, hero.m_nDirection, 1, at);
        break;
    }
    case FLOWCHANGE_REMOVE: hero.RemoveFlowsByGroup(group); break;
    default: break;
    }
}

int AcquireItem(cFlowContext& context, cSafeVector<cHero>& heroes, const cItemData& item)
{
    if (heroes.empty()) return 0;
    if (std::find(s_ItemsBeingGiven.begin(), s_ItemsBeingGiven.end(), &item) != s_ItemsBeingGiven.end()) return 0;
    if (s_ItemsBeingGiven.size() >= static_cast<std::size_t>(kMaxItemNesting)) {
        if (!s_bNestingReported) {
            s_bNestingReported = true;
            ReportLog("アイテムの取得が %d 段を超えて入れ子になったため、それより先は取得しません", kMaxItemNesting);
        }
        return 0;
    }
    s_ItemsBeingGiven.push_back(&item);
    const int result = RunItemActions(context, heroes.At(0), item.m_Actions);
    s_ItemsBeingGiven.pop_back();
    return result;
}

void SetItemActionRecorder(void (*recorder)(cHero& hero, const cCommandData& action))
{
    s_ItemActionRecorder = recorder;
}

int RunItemActions(cFlowContext& context, cHero& hero, const cSafeVector<cCommandData>& actions)
{
    hero.World().ResetItemActionOnce();
    for (const cCommandData& action : actions) {
        // The command functions take their record as modifiable; none of them changes it.
        const int result = RunItemAction(context, hero, const_cast<cCommandData&>(action));
        if (hero.Hp() <= 0) return kKilled;
        if (result != kPlayGoesOn) return result;
    }
    return (hero.Hp() <= 0) ? kKilled : kPlayGoesOn;
}
