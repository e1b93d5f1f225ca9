/*
 * Holds the per-kind facts of flow commands and item actions and maps kind numbers onto them.
 * KindTable builds g_CommandInfo at compile time from rows named by their kind. g_ItemActionInfo
 * is derived from it, so an item action of kind 2 or more shares its flow command's count,
 * upgrade, repair and checks. FindCommandInfo and CommandKindOf range-check a kind before they
 * index, and they give null or -1 for kinds outside the tables.
 */
#include "data/command_info.h"

#include <utility>

#include "data/command_fixups.h"
#include "data/command_references.h"
#include "shell/kind_table.h"

// One row per kind, named by its kind: a kind without its row, or with two, does not compile,
// so that no kind can take another's facts by its place in the list.
constexpr std::array<COMMANDINFO, COMMAND_KINDS> g_CommandInfo = KindTable<COMMANDINFO, COMMAND_KINDS>({
    {COMMAND_NONE, {"", 0}},
    {COMMAND_WAIT, {"ウエイト", 0}},
    {COMMAND_STRAIGHT_MOVE, {"直線移動", 0}},
    {COMMAND_GROUND_TURN_MOVE, {"地上折り返し移動", 0}},
    {COMMAND_CIRCLE_MOVE, {"円移動", 0}},
    {COMMAND_CHARGE_MOVE, {"突撃移動", 0, UpgradeChargeMove}},
    {COMMAND_HOMING_MOVE, {"誘導移動", 0}},
    {COMMAND_AVOID_OFFSCREEN_MOVE, {"画面外回避移動", 0}},
    {COMMAND_CANCEL_MOVE, {"移動の無効化", 0}},
    {COMMAND_TURN, {"向き変更", 1}},
    {COMMAND_JUMP, {"ジャンプ", 5}},
    {COMMAND_SHOT, {"ショット", 0, UpgradeShot, nullptr, NAMEDTEMPLATE_LEFT_ITEM}},
    {COMMAND_SWORD, {"ソード", 0, nullptr, RepairSwordType, NAMEDTEMPLATE_LEFT_ITEM,
                     {CHECKEDLIST_SWORDTYPE, SwordTypeOf}}},
    {COMMAND_BLOCK_SUMMON, {"ブロック召喚", 0, nullptr, nullptr, NAMEDTEMPLATE_SUMMONED_BLOCK}},
    {COMMAND_CHARA_SUMMON, {"キャラ召喚", 0, UpgradeSummon, nullptr, NAMEDTEMPLATE_SUMMONED_CHARA,
                            {CHECKEDLIST_LAYER, SummonLayerOf}}},
    {COMMAND_ITEM_SUMMON, {"アイテム召喚", 0, UpgradeSummon, nullptr, NAMEDTEMPLATE_SUMMONED_ITEM}},
    {COMMAND_FLOW_OPERATION, {"フローの操作", 3, UpgradeFlowOperation}},
    {COMMAND_STAGE_CLEAR, {"ステージクリア", 9, UpgradeStageClear}},
    {COMMAND_GAME_WAIT, {"ゲームウエイト", 1}},
    {COMMAND_MESSAGE, {"メッセージ", 17, UpgradeMessage}},
    {COMMAND_WARP, {"ワープ", 0}},
    {COMMAND_SET_TARGET, {"ターゲットの設定", 10, UpgradeSetTarget}},
    {COMMAND_STATUS, {"ステータスの操作", 18, UpgradeStatus}},
    {COMMAND_STATUS2, {"ステータスの操作2", 3, UpgradeStatus2}},
    {COMMAND_GET_ITEM, {"アイテムの取得", 2, nullptr, nullptr, NAMEDTEMPLATE_GOTTEN_ITEM}},
    {COMMAND_CHANGE_GRAPHIC, {"グラフィックの変更", 3, UpgradeChangeGraphic}},
    {COMMAND_CHANGE_ANIMESET, {"基本アニメセットの変更", 1, nullptr, RepairAnimeSetChange, NAMEDTEMPLATE_NONE,
                               {CHECKEDLIST_ANIMESET, AnimeSetChangeOf}}},
    {COMMAND_ANIME, {"アニメの実行", 1, nullptr, RepairAnimeEntry}},
    {COMMAND_EFFECT, {"エフェクトの実行", 8, nullptr, RepairEffectEntry}},
    {COMMAND_CHARA_EFFECT, {"キャラエフェクトの実行", 3, UpgradeEffectCommand, RepairCharaEffectEntry}},
    {COMMAND_SCREEN_EFFECT, {"画面エフェクトの実行", 3, UpgradeEffectCommand, RepairScreenEffectEntry}},
    {COMMAND_PICTURE, {"ピクチャーの表示", 14, UpgradePicture, RepairPictureEntry, NAMEDTEMPLATE_NONE,
                       {CHECKEDLIST_PICTURE, PictureOf}}},
    {COMMAND_SCREEN_COLOR, {"画面の色を変更", 8}},
    {COMMAND_BACKGROUND, {"背景の変更", 2}},
    {COMMAND_SOUND, {"効果音の再生", 1, nullptr, RepairSoundEntry}},
    {COMMAND_BGM, {"BGMの再生", 2, UpgradeBgm, RepairBgmEntry}},
    {COMMAND_CODE, {"コードの実行", 0}},
});

namespace {

// Item actions 0 and 1 are their own; from 2 on each is the flow command kItemActionCommandOffset
// kinds further on, with all its row says.
template <std::size_t... k>
constexpr std::array<COMMANDINFO, ITEMACTION_KINDS> ItemActionInfo(std::index_sequence<k...>)
{
    // The pack k runs from 0 to 19, so item action 2 takes row 17, COMMAND_STAGE_CLEAR, and item
    // action 21 takes row 36, COMMAND_CODE, the last flow command.
    return {COMMANDINFO{"", 0}, COMMANDINFO{"フローの変更", 2},
            g_CommandInfo[ITEMACTION_FIRST_COMMAND + kItemActionCommandOffset + k]...};
}

}  // namespace

// Because it is computed at compile time, this table follows any change to a copied row of
// g_CommandInfo without edits here.
constexpr std::array<COMMANDINFO, ITEMACTION_KINDS> g_ItemActionInfo =
    ItemActionInfo(std::make_index_sequence<ITEMACTION_KINDS - ITEMACTION_FIRST_COMMAND>{});

const COMMANDINFO* FindCommandInfo(int bItemAction, int kind)
{
    // m_nKind is a signed byte, so a negative kind from a damaged file is refused here before it
    // can index either array.
    if (kind < 0) return nullptr;
    // Item action kinds index their own table of 22 rows; flow command kinds index the table of
    // COMMAND_KINDS rows.
    if (bItemAction) return kind < ITEMACTION_KINDS ? &g_ItemActionInfo[kind] : nullptr;
    return kind < COMMAND_KINDS ? &g_CommandInfo[kind] : nullptr;
}

int CommandKindOf(int bItemAction, int kind)
{
    if (!bItemAction) return (kind >= 0 && kind < COMMAND_KINDS) ? kind : -1;
    // For example, item action 5 gives 20, COMMAND_WARP; item action 1 has no flow command and
    // falls through to -1.
    if (kind >= ITEMACTION_FIRST_COMMAND && kind < ITEMACTION_KINDS) return kind + kItemActionCommandOffset;
    return -1;
}
