#pragma once
// A chara's flow at run time: its place in the chara's flow list, its command entries with
// their counters and movement state, the schedule of command animations and its run flags.
// The chara holds them and steps them in its update. A flow runs one step per sub-step of the
// stage frame; each step runs the entries it has reached through the command table, so
// starting and stepping a flow are flow/'s (flow/running_flow.h); stopping one is the chara's
// own upkeep (running_flow.cpp here).
#include <cstddef>
#include <cstdint>

#include "data/command_data.h"
#include "data/condition_data.h"
#include "data/flow_data.h"
#include "shell/safe_container.h"

class cChara;

// One scheduled command animation.
struct FLOWANIME {
    int nStartStep = 0;            // compared with the flow's step count
    std::int16_t nAnime = 0;       // Anime database entry
    std::int16_t nSkip = 0;        // frames to skip
    std::int16_t nPlay = 0;        // frames to play
    std::int16_t nCommandFrames = 0;
    int bHold = 1;
};

// A point a homing move has seen its target at, in screen pixels.
struct MOVEPOINT {
    double dX = 0;
    double dY = 0;
};

// The points a homing move has seen, oldest first. Every command entry of every chara has one and
// nearly all stay empty: unlike a deque, it takes no memory until a point is added, so the
// entries and the rest of a chara's flow state lie close together on the heap.
class cMovePoints {
public:
    bool empty() const { return m_nFront == m_Points.size(); }
    const MOVEPOINT& front() const { return m_Points[m_nFront]; }
    void push_back(const MOVEPOINT& point) { m_Points.push_back(point); }
    // The room of the points taken is used again once they are half of it.
    void pop_front()
    {
        if (++m_nFront * 2 < m_Points.size()) return;
        m_Points.erase(m_Points.begin(), m_Points.begin() + static_cast<std::ptrdiff_t>(m_nFront));
        m_nFront = 0;
    }
    void clear()
    {
        m_Points.clear();
        m_nFront = 0;
    }

private:
    cSafeVector<MOVEPOINT> m_Points;
    std::size_t m_nFront = 0;
};

// One command of a running flow, with the working state of the command that runs it. What a
// step of a running move reads and writes lies in the entry's first cache line, which the
// entry starts: a crowd's charas each step one entry, and their entries do not stay in the
// caches.
class alignas(64) cFlowCommandEntry {
public:
    // Ready to run: remaining = duration, done cleared, movement state and step counter
    // cleared.
    void Reset();
    // Binds the entry to its command (null: none) and copies what every step reads of it.
    void Bind(cCommandData* command);

    // The command, in the chara's definition copy, not owned.
    cCommandData* Command() const { return m_lpCommand; }
    // The command's kind, COMMAND_NONE without a command.
    int Kind() const { return m_nKind; }
    // The next command starts at once.
    bool Parallel() const { return m_bParallel != 0; }
    // The switches of the command's movement settings that each step of a move reads; false
    // without settings.
    bool ReversesOnTurn() const { return (m_nMoveSwitches & kReverseOnTurn) != 0; }
    bool KeepsFacing() const { return (m_nMoveSwitches & kKeepFacing) != 0; }
    bool HasInertia() const { return (m_nMoveSwitches & kInertia) != 0; }
    bool KeepsAnime() const { return (m_nMoveSwitches & kKeepAnime) != 0; }

private:
    cCommandData* m_lpCommand = nullptr;

public:
    int m_bDone = 0;
    int m_nDuration = 0;                   // steps
    int m_nRemaining = 0;                  // steps; 0 not started
    std::uint8_t m_nDirectionChoice = 0;

private:
    // Copied from the command by Bind: a step of a crowd's chara then leaves the command and
    // its movement settings, each in heap blocks of its own, unread. Commands do not change
    // while a flow runs them.
    enum : std::uint8_t { kReverseOnTurn = 1, kKeepFacing = 2, kInertia = 4, kKeepAnime = 8 };
    std::int8_t m_nKind = 0;
    std::uint8_t m_bParallel = 0;
    std::uint8_t m_nMoveSwitches = 0;

public:
    int m_bStarted = 0;
    int m_nFacingRequest = 0;              // 0 keep, 1 face left, 2 face right
    double m_dVX = 0;                      // movement state
    double m_dVY = 0;
    int m_nLastFacing = 0;
    int m_nStepCounter = 0;                // steps the command has counted in this run
    double m_dSpeed = 0;                   // dots per step
    // The first line ends here.
    int m_nTargetX = 0;                    // dots
    int m_nTargetY = 0;
    int m_nAngle = 0;                      // degrees 0..359
    int m_nRadius = 0;                     // radius or count
    int m_nStartAngle = 0;
    int m_nEndAngle = 0;
    cSafeVector<int> m_Work;               // working records of the command
    double m_dAccumulator1 = 0;
    double m_dAccumulator2 = 0;
    double m_dMaxInertia = 0;              // dots per step
    cMovePoints m_Points;                  // where a homing move's target was
};

class cRunningFlow {
public:
    // Ends the flow, marking its group ended on the chara; false when it was not running.
    bool Stop(cChara& chara);
    // Stops the flow for good: it stays marked running, so it neither steps nor starts again.
    void StopForever(cChara& chara);
    void Pause() { m_bPaused = 1; }
    void Resume() { m_bPaused = 0; }
    // Binds the flow to its record (null: none) and copies what every trigger reads of it.
    void Bind(cFlowData* record);
    // The record, in the chara's definition copy, not owned.
    cFlowData* Flow() const { return m_lpFlow; }
    // The record's trigger and group flag index, 0 without a record.
    int Trigger() const { return m_nTrigger; }
    int Group() const { return m_nGroup; }

private:
    cFlowData* m_lpFlow = nullptr;
    // Copied from the record by Bind: every trigger raised on a chara asks each of its flows,
    // and the records lie apart from the chara on the heap. Records do not change in play.
    std::int8_t m_nTrigger = 0;
    std::uint8_t m_nGroup = 0;

public:
    // What every step and every trigger reads first; the rest after.
    cSafeVector<cFlowCommandEntry> m_Entries;
    cSafeVector<FLOWANIME> m_AnimeSchedule;
    int m_bRunning = 0;
    int m_bPaused = 0;
    int m_bStoppedForever = 0;
    int m_bDeleted = 0;
    int m_nCurrent = 0;                    // the entry up to which the flow has advanced
    // Every entry before this one is done, so a step starts its walk here: a crowd's step
    // then reads the entries still running, not every one it has passed.
    int m_nFirstUndone = 0;
    int m_bLastDone = 0;                   // the last entry is done
    int m_nSteps = 0;                      // steps since the flow started
    int m_bTriedThisFrame = 0;
    int m_bStartedThisFrame = 0;
    int m_bMessageChain = 0;
    int m_bAbort = 0;
    int m_nIndex = 0;                      // position in the chara's flow list
    int m_nSerial = 0;                     // owner number of the animations it starts
    int m_bConditionsHeld = 0;
    int m_bKeyMatched = 0;
    int m_nStartKey = 0;
    cSafeVector<cKeyConditionData*> m_KeyConditions;   // the flow record's, not owned

private:
    // Every entry's remaining counter to 0, and the flow's group marked ended on the chara.
    void EndEntries(cChara& chara);
};

// Counts, on this thread, the changes of any chara's running flows as a list: flows loaded,
// removed or copied, or bound to other records. Which triggers a chara's flows have changes
// only with them, so what keeps that compares this count with the one it last saw.
extern thread_local std::uint64_t t_nFlowListChanges;
inline void NoteFlowListChange()
{
    ++t_nFlowListChanges;
}

// Fetching ahead what a step of a chara's flows reads, one level of pointers at a time. A pass
// over a crowd asks for each level a chara or more before it reaches the chara, reading the
// addresses of a level from the one it asked for at the chara before, so that no level waits
// on memory: the flow records, the entries up to the current one and the animation schedules;
// then the commands of the entries a step runs; then their movement settings.
void PrefetchFlowState(const cSafeVector<cRunningFlow>& flows);
void PrefetchFlowCommands(const cSafeVector<cRunningFlow>& flows);
void PrefetchFlowMoves(const cSafeVector<cRunningFlow>& flows);
