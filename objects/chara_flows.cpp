// The chara's flow list upkeep, its animation set and the frame update every chara shares.
#include <algorithm>
#include <cstddef>

#include "data/command_info.h"
#include "data/database.h"
#include "data/role_accessors.h"
#include "objects/chara.h"
#include "objects/flow_runner.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

// Rebuilds the animator's patterns from the database entry of `set`: each slot becomes one pattern
// whose frames keep the frame number and take the duration times 6 (5 gives 30), ending in a
// restart entry. With force 0 and the set already stored, nothing changes; any nonzero force
// rebuilds even the same set.
void cChara::SetAnimeSet(int set, int force)
{
    if (force == 0 && set == CharaAnimeSet(m_Def)) return;
    SetCharaAnimeSet(m_Def, set);
    // A number with its top bit set is negative as the 16-bit value it is: the checked access
    // reports it, as it does a number past the end, and takes entry 0.
    const cAnimeSetData& entry = World().Database().m_AnimeSets.At(static_cast<std::int16_t>(set));
    cSafeVector<cSafeVector<ANIMEFRAME>> patterns;
    for (const cAnimeData& animation : entry.m_Slots) {
        cSafeVector<ANIMEFRAME> pattern;
        for (const cAnimeFrameData& frame : animation.m_Frames)
            pattern.push_back({frame.m_nFrame, WrapMul(frame.m_nDuration, 6), 1});
        pattern.push_back({kAnimeRestart, 0, 1});
        patterns.push_back(std::move(pattern));
    }
    // Every chara playing these patterns shares one copy; the pattern number stays as it was.
    const int playing = m_Animator.m_nPattern;
    m_Animator.Share(SharedAnimePatterns(std::move(patterns)));
    m_Animator.m_nPattern = playing;
}

// Pairs running flow i with definition record i by position: it renumbers the flow, binds it, and
// points each key condition and command entry at the record's item of the same index. A flow past
// the end of the definitions, or an item past the record's own list, is bound to null.
void cChara::RebindRunningFlows()
{
    NoteFlowListChange();
    for (std::size_t i = 0; i < m_RunningFlows.size(); ++i) {
        cRunningFlow& running = m_RunningFlows[i];
        running.m_nIndex = static_cast<int>(i);
        cFlowData* record = (i < m_Def.m_Flows.size()) ? &m_Def.m_Flows[i] : nullptr;
        running.Bind(record);
        for (std::size_t k = 0; k < running.m_KeyConditions.size(); ++k) {
            running.m_KeyConditions[k] =
                (record && k < record->m_KeyConditions.size()) ? &record->m_KeyConditions[k] : nullptr;
        }
        for (std::size_t k = 0; k < running.m_Entries.size(); ++k) {
            running.m_Entries[k].Bind((record && k < record->m_Commands.size()) ? &record->m_Commands[k] : nullptr);
        }
    }
}

void cChara::ResetRunningFlows(std::size_t count)
{
    m_RunningFlows.clear();
    m_RunningFlows.resize(count);
}

void cChara::InsertRunningFlows(std::size_t at, std::size_t count)
{
    // A position past the end is clamped, so inserting at 9 into 3 flows appends.
    at = std::min(at, m_RunningFlows.size());
    m_RunningFlows.insert(m_RunningFlows.begin() + static_cast<std::ptrdiff_t>(at), count, cRunningFlow{});
}

void cChara::CopyRunningFlows(const cSafeVector<cRunningFlow>& source)
{
    // Scene references are forgotten before the list is replaced. The rebind then ties each copied
    // flow to this chara's own record at the same position.
    ForgetSceneReferences(0, false);
    m_RunningFlows = source;
    RebindRunningFlows();
}

void cChara::RemoveFlow(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_RunningFlows.size()) {
        m_RunningFlows.At(index);   // reported by the checked access; nothing is removed
        return;
    }
    cRunningFlow& flow = m_RunningFlows[static_cast<std::size_t>(index)];
    // The flow is stopped while `flow` still refers into the list; the erase below moves later
    // flows into its place. After the rebind, removing 1 of 3 leaves the old flow 2 at index 1 on
    // record 1.
    flow.Stop(*this);
    StopAnimation(flow.m_nSerial);
    ForgetSceneReferences(index, false);
    if (static_cast<std::size_t>(index) < m_Def.m_Flows.size()) m_Def.m_Flows.erase(m_Def.m_Flows.begin() + index);
    m_RunningFlows.erase(m_RunningFlows.begin() + index);
    RebindRunningFlows();
}

int cChara::RemoveFlowsByGroup(int group)
{
    // Group 0 clears every flow, record and animation and returns 0. Any other group removes only
    // the flows whose record has that group, keeps flows with no record, and returns -1.
    if (group == 0) {
        for (cRunningFlow& flow : m_RunningFlows) flow.Stop(*this);
        ForgetSceneReferences(0, false);
        m_Def.m_Flows.clear();
        m_RunningFlows.clear();
        m_Animations.clear();
        RebindRunningFlows();
        return 0;
    }
    // i advances only when nothing was removed, since RemoveFlow moves the next flow into slot i.
    for (std::size_t i = 0; i < m_RunningFlows.size();) {
        const cFlowData* record = m_RunningFlows[i].Flow();
        if (record && record->m_nGroup == group) {
            RemoveFlow(static_cast<int>(i));
        } else {
            ++i;
        }
    }
    return -1;
}

void cChara::ResetFlowFrameFlags()
{
    for (cRunningFlow& flow : m_RunningFlows) {
        flow.m_bTriedThisFrame = 0;
        flow.m_bStartedThisFrame = 0;
    }
    m_GroupThisFrame.assign(kFlowGroupFlags, 0);
}

int cChara::LoadFlows(cSafeVector<cFlowData>& flows, int direction, int merge, int insertPos)
{
    return World().Flows().LoadFlows(*this, flows, direction, merge, insertPos);
}

void cChara::RaiseTrigger(int trigger)
{
    World().Flows().RaiseTrigger(*this, trigger);
}

void cChara::StartFlowAnimations()
{
    for (const cRunningFlow& flow : m_RunningFlows) {
        if (!flow.m_bRunning || flow.m_bPaused) continue;
        for (const FLOWANIME& anime : flow.m_AnimeSchedule) {
            // Only schedule entries whose start step equals the flow's current step count start
            // now. An entry with hold set but only 1 command frame starts without hold.
            if (anime.nStartStep != flow.m_nSteps) continue;
            cCharaAnimation started;
            started.nAnime = anime.nAnime;
            started.nOwner = flow.m_nSerial;
            started.bScheduled = 1;
            started.nPlay = anime.nPlay;
            started.nCommandFrames = anime.nCommandFrames;
            started.nSkip = anime.nSkip;
            started.bHold = (anime.nCommandFrames >= 2 && anime.bHold) ? 1 : 0;
            m_Animations.push_back(started);
        }
    }
}

// Steps in a fixed order: the runner's own pass, the scroll velocity, the per-frame flags,
// scheduled animations, then each running flow in list order. A death or a non-hero's removal
// request returns true at once, skipping EndRun, AfterFlows and the clean-up; otherwise the result
// is whether hp ended below 1.
bool cChara::UpdateCommon(int restricted, bool hero, const APPROACHSCROLL& scroll)
{
    cStageWorld& scene = World();
    cFlowRunner& flows = scene.Flows();
    flows.RunChara(*this);
    // The play frame sweeps for the dead after this update only when its flows asked.
    scene.ClearStatusChanged();

    // A walking chara keeps its vertical velocity in every case.
    const bool flying = m_bFlying != 0;
    // Without carry, a scroll-relative chara takes the scroll speed. Without carry, or for a
    // non-hero, any other chara gets 0. A carried walking hero gets 0 on x, and a carried flying
    // hero takes the scroll speed.
    if (!scroll.bCarry && m_bScrollRelative) {
        m_dVX = scroll.dSx;
        if (flying) m_dVY = scroll.dSy;
    } else if (!scroll.bCarry || !hero) {
        m_dVX = 0;
        if (flying) m_dVY = 0;
    } else if (!flying) {
        m_dVX = 0;
    } else {
        m_dVX = scroll.dSx;
        m_dVY = scroll.dSy;
    }

    m_bGravityHold = 0;
    m_bDecelX = 1;
    m_bDecelY = 1;
    m_bHidden = 0;
    m_bMoved = 0;
    TickCrushGrace();

    StartFlowAnimations();
    for (std::size_t i = 0; i < m_RunningFlows.size(); ++i) {
        cRunningFlow& flow = m_RunningFlows[i];
        if (!flow.m_bRunning) continue;
        if (flow.m_Entries.empty()) {
            flow.Stop(*this);
            continue;
        }
        if (flow.m_bPaused || flow.m_bStoppedForever) continue;
        // A flow with no record counts as TRIGGER_ALWAYS. In a restricted update only
        // death-trigger flows step.
        const int trigger = flow.Flow() ? flow.Trigger() : int{TRIGGER_ALWAYS};
        if (restricted != 0 && trigger != TRIGGER_DEATH) continue;
        if (flows.StepFlow(*this, flow)) flow.Stop(*this);
        // Died inside its own flow, or asked to be removed.
        if (restricted == 0 && trigger != TRIGGER_DEATH && m_nHp < 1) return true;
        if (!hero && m_bRemoveRequest) return true;
    }

    flows.EndRun();
    AfterFlows();

    if (m_bFlowRemoval) {
        // Walking from the back keeps the indices still to visit valid while RemoveFlow shifts
        // later flows down.
        for (std::size_t i = m_RunningFlows.size(); i-- > 0;) {
            if (m_RunningFlows[i].m_bDeleted) RemoveFlow(static_cast<int>(i));
        }
        m_bFlowRemoval = 0;
    }
    if (m_bGroupEnded) {
        for (int group = 0; group < kFlowGroupFlags; ++group) {
            // A group whose end flag is set loses its start flag too.
            if (m_GroupEnded.At(group)) {
                m_GroupEnded.At(group) = 0;
                m_GroupStarted.At(group) = 0;
            }
        }
        m_bGroupEnded = 0;
    }

    if (m_bMoved == 0 && m_dInertiaX == 0 && m_dInertiaY == 0) m_Animator.ChangePattern(flying ? 2 : 0, 1);
    return m_nHp < 1;
}
