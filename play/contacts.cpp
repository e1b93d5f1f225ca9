// Hits between the stage's objects, once per sub-step: shots against charas, charas against
// charas and shots against shots, each pair only across layers. The walks allocate nothing:
// they run over the layer lists as they stand.
#include "play/contacts.h"

#include <algorithm>
#include <iterator>

#include "data/command_info.h"
#include "data/item_data.h"
#include "data/role_accessors.h"
#include "data/stage_data.h"
#include "objects/hero.h"
#include "objects/item.h"
#include "objects/item_touch.h"
#include "objects/shot_lists.h"
#include "objects/stage_result.h"
#include "objects/stage_world.h"
#include "play/contact_sweep.h"
#include "play/stage_objects.h"
#include "shell/game_requests.h"

namespace {

constexpr int kShotsPass = 2;

using cShotLayer = std::list<cShot*>;

// With the on-screen-only switch on, what is off the screen takes no part.
bool TakesPart(const cGameObject& object)
{
    return g_StageData.m_bOnScreenOnly == 0 || object.OnScreen() != 0;
}

bool CanBeShot(const cChara& chara, const cShot& shot)
{
    return TakesPart(chara) && chara.Active() != 0 && chara.Dead() == 0 &&
           CharaInvincibility(chara.m_Def) != kShotsPass && chara.m_ShotBox.rect.Intersects(shot.HitRect()) &&
           (shot.HasHitNone() || !shot.HasHit(chara.m_nSerial));   // most have hit nothing
}

bool CanTouch(const cChara& chara)
{
    return TakesPart(chara) && CharaIsBlock(chara.m_Def) == 0 && chara.Active() != 0 && chara.Dead() == 0;
}

bool Hurts(const cChara& attacker, const cChara& target)
{
    return (CharaPower(attacker.m_Def) != 0 || CharaImpact(attacker.m_Def) != 0) &&
           !target.IsImmuneTo(attacker.m_nSerial);
}

// Whether the shot goes on after hitting the chara (and never hits it again).
bool Pierces(const cShot& shot, const cChara& chara)
{
    if (!shot.IsShot()) return true;
    return (CharaIsBlock(chara.m_Def) != 0) ? shot.PiercesBlockCharas() != 0 : shot.PiercesCharas() != 0;
}

// The item a shot gives player 1 on a hit, through a short-lived copy of its template.
int GiveShotItem(const cShot& shot)
{
    const cItemData* found = FindItemTemplate(shot.ItemKind(), shot.ItemNumber());
    if (!found) return 0;
    cItemData definition = *found;
    cItem item;
    item.InitFromDefinition(0, definition, 1, shot.World().StageData());
    return ApplyItemEffect(&item, Player.At(0));
}

}  // namespace

int cContacts::SettleTouch(bool hit, int gone, cChara& target, const cChara& attacker)
{
    if (!hit) return 0;
    if (gone == 0) {
        target.StartInvincibilityFrom(attacker.m_nSerial);
        return 0;
    }
    if (target.m_nKind == 1) PlaySe(kSoundCharaDeath);
    const int result = ResolveDefeat(target);
    // A defeat runs flows, which may change any chara's.
    m_HitTriggers.Forget();
    return (result == kStageCleared || result == kKilled) ? result : kPlayGoesOn;
}

inline void cContacts::RaiseHitTrigger(cChara& chara, int trigger)
{
    if (m_bFullScan) chara.RaiseTrigger(trigger);
    else m_HitTriggers.Raise(chara, chara.m_nSerial, trigger);
}

// One shot against one chara it may hit: the trigger, then the hit unless the shot is
// harmless or the chara invincible. `changed` when the hit may have moved charas or changed the
// layer lists (a knock-back, a defeat and what its flows do, an item); 1 or 2 end the contacts.
inline int cContacts::ShotMeetsChara(cShot& shot, cChara& chara, bool& vanish, bool& changed)
{
    RaiseHitTrigger(chara, TRIGGER_HIT_SHOT);
    if (IsHarmless(shot) || chara.IsInvincible()) return 0;
    return ShotHitsChara(shot, chara, vanish, changed);
}

int cContacts::ShotHitsChara(cShot& shot, cChara& chara, bool& vanish, bool& changed)
{
    changed = true;
    if (chara.TakeShotHit(shot) != 0) {
        if (chara.m_nKind == 1) PlaySe(kSoundCharaDeath);
        const int result = ResolveDefeat(chara);
        m_HitTriggers.Forget();
        if (result == kStageCleared || result == kKilled) return result;
    } else {
        PlaySe(kSoundHit);
        chara.StartInvincibility();
    }
    if (Pierces(shot, chara)) shot.AddHit(chara.m_nSerial);
    else vanish = true;
    if (shot.ItemKind() != 0) {
        // As may an item's effect.
        const int result = GiveShotItem(shot);
        m_HitTriggers.Forget();
        if (result != 0) return result;
    }
    return 0;
}

// Two charas of different layers that touch: both hits land before either chara's
// invincibility starts. `changed` as above.
int cContacts::CharasMeet(cChara& a, cChara& b, bool& changed)
{
    RaiseHitTrigger(a, TRIGGER_HIT_CHARA);
    RaiseHitTrigger(b, TRIGGER_HIT_CHARA);
    const bool aHit = Hurts(b, a);
    const int aGone = aHit ? a.TakeCharaHit(b) : 0;
    const bool bHit = Hurts(a, b);
    const int bGone = bHit ? b.TakeCharaHit(a) : 0;
    if (!aHit && !bHit) return 0;
    changed = true;
    PlaySe(kSoundHit);
    if (const int result = SettleTouch(aHit, aGone, a, b); result != 0) return result;
    return SettleTouch(bHit, bGone, b, a);
}

cCharaSweep& cContacts::SweepOf(int layer, cCharaSweep::Box box)
{
    const std::size_t layers = m_Objects.m_CharaLayers.size();
    if (m_Sweeps[box].size() < layers) {
        m_Sweeps[box].resize(layers);
        m_SweepFresh[box].resize(layers, 0);
    }
    cCharaSweep& sweep = m_Sweeps[box][static_cast<std::size_t>(layer)];
    if (!m_SweepFresh[box][static_cast<std::size_t>(layer)]) {
        sweep.Sync(m_Objects.m_CharaLayers.At(layer), box);
        m_SweepFresh[box][static_cast<std::size_t>(layer)] = 1;
    }
    return sweep;
}

namespace {

std::uint64_t CharaMoves() { return t_nBoundsMoves[MOVEKIND_CHARA] + t_nBoundsMoves[MOVEKIND_BLOCK_CHARA]; }

bool SameRect(const DBLRECT& a, const DBLRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void cContacts::ForgetSweeps()
{
    for (auto& fresh : m_SweepFresh) std::fill(fresh.begin(), fresh.end(), 0);
    m_nSweepMoves = CharaMoves();
    m_nSweepStamp = m_Objects.m_nCharaListStamp;
}

bool cContacts::SweepsMoved()
{
    if (CharaMoves() == m_nSweepMoves && m_Objects.m_nCharaListStamp == m_nSweepStamp) return false;
    ForgetSweeps();
    return true;
}

int cContacts::ProcessContacts()
{
    cStageObjects& objects = m_Objects;
    cShotLists& lists = m_Shots;
    // The layer lists as the set-up sized them (none before it).
    const int shotLayers = static_cast<int>(lists.m_ShotLayers.size());
    const int charaLayers = static_cast<int>(objects.m_CharaLayers.size());
    const bool fullScan = ContactsFullScan();
    m_bFullScan = fullScan;
    // The charas have moved since the last pass.
    ForgetSweeps();
    m_HitTriggers.Begin(static_cast<std::size_t>(charaLayers), m_Running);
    // Shots against charas, in the sub-steps the stage's hit-test rate marks.
    const bool shotsHit = g_StageData.m_nContactLevel == 0 || m_SubStepActive.At(m_nRunningSubStep - 1) != 0;
    for (int k = 0; shotsHit && k < shotLayers; ++k) {
        cShotLayer& shots = lists.m_ShotLayers.At(k);
        for (int c = 0; c < charaLayers; ++c) {
            cSafeList<cChara*>& charas = objects.m_CharaLayers.At(c);
            if (c == k || charas.empty()) continue;
            // Whether none of the layer's charas answers a shot's hit: asked again after a
            // hit, which may run flows or change the layer.
            bool quiet = !fullScan && m_HitTriggers.LayerUnanswered(static_cast<std::size_t>(c), charas,
                                                                     objects.m_nCharaListStamp, TRIGGER_HIT_SHOT);
            // Harmless shots alone change nothing in such a layer.
            if (quiet && lists.HarmfulIn(k) == 0) continue;
            for (auto it = shots.begin(); it != shots.end();) {
                cShot& shot = **it;
                if (!TakesPart(shot)) {
                    ++it;
                    continue;
                }
                bool vanish = false;
                if (fullScan) {
                    for (cChara* chara : charas) {
                        bool changed = false;
                        if (!CanBeShot(*chara, shot)) continue;
                        if (const int result = ShotMeetsChara(shot, *chara, vanish, changed); result != 0) return result;
                    }
                } else if (bool harmless = IsHarmless(shot); !harmless || !quiet) {
                    // A harmless shot meeting a layer none of whose charas answers the trigger
                    // would pass over every pair it found (below), so it looks for none.
                    // Otherwise only the charas whose box meets the shot's, in list order;
                    // after a hit that moved a chara, changed the layer or moved the shot, the
                    // rest are found again past the chara.
                    DBLRECT asked = shot.HitRect();
                    cCharaSweep* sweep = &SweepOf(c, cCharaSweep::SHOT);
                    const std::vector<int>* found = &sweep->Candidates(asked, -1);
                    bool hit = false;
                    for (std::size_t i = 0; i < found->size(); ++i) {
                        const int position = (*found)[i];
                        cChara* chara = sweep->At(position);
                        // A pair whose trigger nothing answers and whose hit cannot land
                        // changes nothing: most pairs of a crowd, once its charas were hit.
                        // Asked by the serial the sweep keeps, so that a harmless shot does
                        // not reach the chara itself.
                        if ((harmless || chara->IsInvincible()) &&
                            m_HitTriggers.Unanswered(*chara, sweep->SerialAt(position), TRIGGER_HIT_SHOT))
                            continue;
                        bool changed = false;
                        if (!CanBeShot(*chara, shot)) continue;
                        if (const int result = ShotMeetsChara(shot, *chara, vanish, changed); result != 0) return result;
                        // What a hit ran may have changed the shot as well.
                        if (changed) {
                            harmless = IsHarmless(shot);
                            hit = true;
                        }
                        if (!changed || (!SweepsMoved() && SameRect(asked, shot.HitRect()))) continue;
                        sweep = &SweepOf(c, cCharaSweep::SHOT);
                        asked = shot.HitRect();
                        found = &sweep->Candidates(asked, sweep->PositionOf(chara));
                        i = static_cast<std::size_t>(-1);
                    }
                    if (hit)
                        quiet = m_HitTriggers.LayerUnanswered(static_cast<std::size_t>(c), charas,
                                                              objects.m_nCharaListStamp, TRIGGER_HIT_SHOT);
                }
                // A shot that vanishes has still hit every chara of this layer it touched.
                auto next = std::next(it);
                if (vanish) lists.Remove(shot);
                it = next;
            }
        }
    }

    // Charas against charas.
    for (int i = 0; i < charaLayers; ++i) {
        cSafeList<cChara*>& first = objects.m_CharaLayers.At(i);
        if (first.empty()) continue;
        for (int j = i + 1; j < charaLayers; ++j) {
            cSafeList<cChara*>& second = objects.m_CharaLayers.At(j);
            if (second.empty()) continue;
            for (cChara* a : first) {
                if (fullScan) {
                    for (cChara* b : second) {
                        bool changed = false;
                        if (!CanTouch(*a) || !CanTouch(*b) || !a->m_BodyBox.rect.Intersects(b->m_BodyBox.rect)) continue;
                        if (const int result = CharasMeet(*a, *b, changed); result != 0) return result;
                    }
                    continue;
                }
                // A chara that cannot touch meets nothing, and nothing it meets changes that.
                if (!CanTouch(*a)) continue;
                DBLRECT asked = a->m_BodyBox.rect;
                cCharaSweep* sweep = &SweepOf(j, cCharaSweep::BODY);
                const std::vector<int>* found = &sweep->Candidates(asked, -1);
                for (std::size_t n = 0; n < found->size(); ++n) {
                    cChara* b = sweep->At((*found)[n]);
                    bool changed = false;
                    if (!CanTouch(*a) || !CanTouch(*b) || !a->m_BodyBox.rect.Intersects(b->m_BodyBox.rect)) continue;
                    if (const int result = CharasMeet(*a, *b, changed); result != 0) return result;
                    if (!changed || (!SweepsMoved() && SameRect(asked, a->m_BodyBox.rect))) continue;
                    sweep = &SweepOf(j, cCharaSweep::BODY);
                    asked = a->m_BodyBox.rect;
                    found = &sweep->Candidates(asked, sweep->PositionOf(b));
                    n = static_cast<std::size_t>(-1);
                }
            }
        }
    }

    // Shots against shots: a breakable shot breaks on a shot of another layer, the weaker of
    // two breakable ones (both when equal). Only pairs of layers that hold a breakable shot
    // can do anything.
    for (int j = 0; j < shotLayers; ++j) {
        cShotLayer& lower = lists.m_ShotLayers.At(j);
        if (lower.empty()) continue;
        for (int k = j + 1; k < shotLayers; ++k) {
            cShotLayer& upper = lists.m_ShotLayers.At(k);
            if (!upper.empty() && (lists.BreakableIn(j) != 0 || lists.BreakableIn(k) != 0)) BreakShots(lower, upper);
        }
    }
    return 0;
}

// One pair of layers. Only pairs in which a breakable shot takes part can do anything, so a
// shot that cannot break meets the upper layer's breakable shots alone; the pairs are still
// met in the order of the whole walk (every lower shot against every upper one), so the same
// shots break in the same order.
void cContacts::BreakShots(cShotLayer& lower, cShotLayer& upper)
{
    cShotLists& lists = m_Shots;
    m_BreakableShots.clear();
    for (cShot* v : upper)
        if (v->Breakable() != 0) m_BreakableShots.push_back(v);
    const bool lowerBreaks = std::any_of(lower.begin(), lower.end(), [](const cShot* u) { return u->Breakable() != 0; });
    if (m_BreakableShots.empty() && !lowerBreaks) return;
    for (auto uit = lower.begin(); uit != lower.end();) {
        cShot& u = **uit;
        bool uBreaks = false;
        // The pair (u, v) when it touches; a broken v leaves its slot of the breakable list empty.
        auto meet = [&](cShot& v, cShot*& slot) {
            if (!u.Bounds().Intersects(v.Bounds())) return;
            const bool bothBreak = u.Breakable() != 0 && v.Breakable() != 0;
            if (u.Breakable() != 0 && (!bothBreak || v.Strength() >= u.Strength())) uBreaks = true;
            if (v.Breakable() != 0 && (!bothBreak || v.Strength() <= u.Strength())) {
                slot = nullptr;
                lists.Remove(v);
            }
        };
        if (u.Breakable() != 0) {
            std::size_t next = 0;
            cShot* unlisted = nullptr;
            for (auto vit = upper.begin(); vit != upper.end();) {
                cShot& v = **vit;
                ++vit;
                if (v.Breakable() == 0) {
                    meet(v, unlisted);
                    continue;
                }
                // The upper layer's breakable shots stand in the list in this order.
                while (m_BreakableShots[next] == nullptr) ++next;
                meet(v, m_BreakableShots[next++]);
            }
        } else {
            for (cShot*& v : m_BreakableShots)
                if (v) meet(*v, v);
        }
        auto next = std::next(uit);
        if (uBreaks) lists.Remove(u);
        uit = next;
    }
}
