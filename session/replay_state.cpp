/*
 * Keeps the attempts' replays and runs replay input for the stage. BeginRecording moves the
 * current replay and its start snapshots into the previous slots before storing the new ones, so
 * calls must come in attempt order. Save writes either attempt with the hero placed where that
 * attempt began. Loads go into the current replay and the global stage and progress records.
 * cReplayState records or plays back player 1's words one frame at a time and picks each attempt's
 * seed. The save and load requests are sent to the window thread and wait for it to finish.
 */
#include "session/replay_state.h"

#include <atomic>

#include "data/replay_file.h"
#include "data/system_data.h"
#include "platform/os/file_errors.h"
#include "platform/os/messages.h"
#include "platform/os/timer.h"
#include "session/game_manager.h"
#include "shell/error_box.h"
#include "shell/game_requests.h"
#include "shell/input.h"
#include "shell/shared_flags.h"

void cReplays::Clear()
{
    m_Current.Clear();
    m_Previous.Clear();
}

void cReplays::BeginRecording(int seed, const cStageData& stage, const cSaveData& save)
{
    // The previous-start snapshots must take the old values before they are overwritten here.
    m_SaveAtPrevStart = m_SaveAtStart;
    m_SaveAtStart = save;
    m_HeroAtPrevStart = m_HeroAtStart;
    // If there is no hero the index stays negative, and Save then ignores the placement.
    m_HeroAtStart.nIndex = stage.FindHero();
    if (m_HeroAtStart.nIndex >= 0) m_HeroAtStart.placement = stage.m_Charas.At(m_HeroAtStart.nIndex);
    m_Previous = m_Current;
    m_Current.Clear();
    m_Current.m_nSeed = seed;
}

int cReplays::Save(const char* path, int previous) const
{
    const cReplayData& replay = previous ? m_Previous : m_Current;
    const cSaveData& snapshot = SaveAtStart(previous);
    const HEROATSTART& hero = previous ? m_HeroAtPrevStart : m_HeroAtStart;
    int saved = 0;
    // The index is checked against the stage as it is now. A copy carries the hero's placement, so
    // g_StageData itself is never changed.
    if (hero.nIndex >= 0 && static_cast<std::size_t>(hero.nIndex) < g_StageData.m_Charas.size()) {
        cStageData stage(g_StageData);
        stage.m_Charas.At(hero.nIndex) = hero.placement;
        saved = SaveReplayFile(path, stage, g_StageBackup, replay, snapshot);
    } else {
        saved = SaveReplayFile(path, g_StageData, g_StageBackup, replay, snapshot);
    }
    // A null or empty path is shown in the box as an empty name.
    if (!saved)
        ErrorBoxF("リプレイファイル %s の保存に失敗しました！\n%s", plat::PathForPlayer((path && *path) ? path : "").c_str(),
                  plat::LastFileProblemForBox().c_str());
    return saved;
}

int cReplays::LoadForPlay(const char* path)
{
    if (LoadReplayFile(path, m_Current, g_StageData, g_StageBackup, g_SaveData)) return 1;
    ErrorBoxF("リプレイファイル %s の読み込みに失敗しました！\n%s", plat::PathForPlayer((path && *path) ? path : "").c_str(),
              plat::LastFileProblemForBox().c_str());
    return 0;
}

void cReplayState::Record(const cInput& input)
{
    m_Replays.m_Current.Record(input.m_wDirection, input.m_wButton);
}

int cReplayState::Play(cInput& input)
{
    std::uint16_t direction = 0, button = 0;
    // When playback has ended, input keeps the words it already had.
    if (m_Replays.m_Current.Playback(direction, button)) return 1;
    input.m_wDirection = direction;
    input.m_wButton = button;
    return 0;
}

void cReplayState::BeginAttempt(bool replaying, const cStageData& stage, const cSaveData& save)
{
    if (replaying) {
        m_Replays.m_Current.Rewind();
        m_nSeed = m_Replays.m_Current.m_nSeed;
        return;
    }
    // With recording off the seed keeps its last value and the replays are left alone.
    if (!g_SystemData.m_bRecordReplay) return;
    // The millisecond clock serves as the seed; it is stored in the replay so playback can restore
    // it.
    m_nSeed = static_cast<int>(timeGetTime());
    m_Replays.BeginRecording(m_nSeed, stage, save);
}

bool cReplayState::ReloadStage(std::string path)
{
    // The file's stage backup is read into this local, so g_StageBackup keeps its current
    // contents.
    cStageData settings;
    if (LoadReplayFile(path.c_str(), m_Replays.m_Current, g_StageData, settings, g_SaveData)) return true;
    ErrorBoxF("リプレイファイル %s の読み込みに失敗しました！\n%s", plat::PathForPlayer(path).c_str(),
              plat::LastFileProblemForBox().c_str());
    m_bReplayLost = 1;
    return false;
}

bool CheckReplaySaveKeys(cReplays& replays, const cInput& input)
{
    // In replay mode, or with recording off, the keys are ignored and the cool-down does not count
    // down.
    if (g_GameManager.m_nGameMode == GAMEMODE_REPLAY || !g_SystemData.m_bRecordReplay) return false;
    // The cool-down drops by one on every call, whether or not a key is held.
    if (replays.m_nSaveCoolDown.load() > 0) replays.m_nSaveCoolDown.fetch_sub(1);
    WPARAM which = 0;
    const cReplayData* subject = nullptr;
    // If both keys are down, the current attempt's key wins.
    if (input.m_wSystemKeys & SYSKEY_SAVE_REPLAY) {
        subject = &replays.m_Current;
    } else if (input.m_wSystemKeys & SYSKEY_SAVE_PREVIOUS_REPLAY) {
        subject = &replays.m_Previous;
        which = 1;
    } else {
        return false;
    }
    if (!subject->HasFrames()) {
        // While the key is held on an empty attempt, the refusal sound plays at most once every
        // kReplaySaveCoolDown calls.
        if (replays.m_nSaveCoolDown.load() <= 0) {
            PlaySe(kSoundRefused);
            replays.m_nSaveCoolDown.store(kReplaySaveCoolDown);
        }
        return false;
    }
    PlaySe(kSoundDecide);
    // wParam selects the attempt (0 current, 1 previous) and lParam carries the replays' address
    // for the window thread.
    SendRequestAndWait(g_bRequestDone, WM_GAME_SAVEREPLAY, which, reinterpret_cast<LPARAM>(&replays));
    return true;
}

int RequestReplayLoad(cReplays& replays)
{
    SendRequestAndWait(g_bRequestDone, WM_GAME_OPENREPLAY, 0, reinterpret_cast<LPARAM>(&replays));
    // Returns 1 only when the request completed and a file was chosen.
    return g_bRequestDone.load() && g_bFileChosen.load() ? 1 : 0;
}
