#include "objects/running_flow.h"

#include "objects/chara.h"

void cFlowCommandEntry::Reset()
{
    m_nRemaining = m_nDuration;
    m_bDone = 0;
    m_nFacingRequest = 0;
    m_bStarted = 0;
    m_dAccumulator1 = 0;
    m_dAccumulator2 = 0;
    m_dVX = 0;
    m_dVY = 0;
    // Each run of the entry counts its steps from 0: a sword swings once per run, a tenth-second
    // command acts at the first step of every run, and a homing move starts its points afresh.
    m_nStepCounter = 0;
}

bool cRunningFlow::Stop(cChara& chara)
{
    if (!m_bRunning) return false;
    m_bRunning = 0;
    EndEntries(chara);
    return true;
}

void cRunningFlow::StopForever(cChara& chara)
{
    m_bStoppedForever = 1;
    if (m_bRunning) EndEntries(chara);
}

void cRunningFlow::EndEntries(cChara& chara)
{
    for (cFlowCommandEntry& entry : m_Entries) entry.m_nRemaining = 0;
    const int group = Group();
    if (group != 0) {
        chara.m_GroupEnded.At(group) = 1;
        chara.m_bGroupEnded = 1;
    }
}
