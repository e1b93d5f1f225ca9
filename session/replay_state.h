#pragma once
// What the game keeps for replays. cReplays owns the replays and what each attempt began with;
// the game manager holds the one object, the game thread records and plays back into it, and the
// window thread's save and load get it with their request (its address in lParam), so that no
// thread reaches a replay through a global. cReplayState is the stage's side: the seed of the
// current attempt, which a recording stores and a playback restores, and the play frame's input
// recorded or played back.
#include <atomic>
#include <string>

#include "data/chara_data.h"
#include "data/replay_data.h"
#include "data/save_data.h"

class cInput;
class cStageData;

class cReplays {
public:
    // Both replays forgotten: a new stage or a series' next part begins.
    void Clear();
    // A recorded attempt begins: the finished one becomes the previous one, with the progress
    // record and the hero's placement it began with, and a new one starts with seed.
    void BeginRecording(int seed, const cStageData& stage, const cSaveData& save);
    // The progress record the current (0) or previous (1) attempt began with.
    const cSaveData& SaveAtStart(int previous) const { return previous ? m_SaveAtPrevStart : m_SaveAtStart; }

    // The window thread's side of the requests. Writes the current (0) or previous (1) attempt
    // to path: 1, or 0 after a box and a report line (play goes on; an old file is kept).
    int Save(const char* path, int previous) const;
    // Loads path for playback into the current replay, the stage records and the progress
    // record: 1, or 0 after a box, with everything as it was.
    int LoadForPlay(const char* path);

    // The attempt being recorded or played back, and the one before it.
    cReplayData m_Current;
    cReplayData m_Previous;
    // Frames the refusal sound of an empty attempt still waits (the F1 / F2 keys).
    std::atomic<int> m_nSaveCoolDown{0};

private:
    // The hero's placement as an attempt began: the set-up writes a stored start into the
    // placement, and a replay must start where its attempt started.
    struct HEROATSTART {
        int nIndex = -1;
        cCharaData placement;
    };
    cSaveData m_SaveAtStart;
    cSaveData m_SaveAtPrevStart;
    HEROATSTART m_HeroAtStart;
    HEROATSTART m_HeroAtPrevStart;
};

class cReplayState {
public:
    explicit cReplayState(cReplays& replays) : m_Replays(replays) {}
    cReplays& Replays() const { return m_Replays; }

    // Player 1's input of one play frame into the recording.
    void Record(const cInput& input);
    // The words of the next frame of the replay played back: 0, or 1 when it has ended.
    int Play(cInput& input);
    // The seed of a new attempt (the set-up's step before anything random). Playback takes the
    // replay's seed from its start; a recording keeps the finished attempt as the previous one
    // and starts a new one with the clock as its seed, keeping the progress record and the
    // hero's placement as this attempt begins with them.
    void BeginAttempt(bool replaying, const cStageData& stage, const cSaveData& save);
    // A replay played again reads its file again from path: false (after the box) when it
    // cannot, and the scene then goes back to the title.
    bool ReloadStage(std::string path);

    // The random seed of the current attempt: the set-up seeds the generator with it.
    int m_nSeed = 0;
    // The replay's file could not be read again: the stage ends at its next READY frame.
    int m_bReplayLost = 0;

private:
    cReplays& m_Replays;
};

// The save keys of player 1's input (F1 / F2) save the replay of this or the previous attempt:
// true when a save request was made (the caller ends its frame or pass).
bool CheckReplaySaveKeys(cReplays& replays, const cInput& input);
// Frames the refusal sound of an empty attempt waits before it sounds again.
constexpr int kReplaySaveCoolDown = 60;

// The title's replay item: the replay-file dialog on the window thread, loading into replays;
// 1 when a replay was loaded.
int RequestReplayLoad(cReplays& replays);
