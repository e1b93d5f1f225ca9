/*
 * Builds the progress record for the start of a game. Free play resets the record, loads a stage
 * file through a local copy of its path, sets stage number 1 and the lives, and stores the path as
 * relative. The command-line start sets test play before calling free play, so its lives come out
 * unlimited, then sets the game manager's modes and scenes so the first frame builds stage play. A
 * new story resets the record onto the world map's start cell with the story's lives.
 */
#include "session/free_play.h"

#include <cctype>
#include <cstdio>

#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "data/world_map_data.h"
#include "platform/os/windows_types.h"
#include "session/game_manager.h"
#include "session/stage_load.h"
#include "session/world_entry.h"
#include "shell/path_utils.h"
#include "shell/shared_flags.h"

int StartFreePlay(const char* path, int addExtension)
{
    // A copy first: callers may pass the stage record's own path, which the load replaces.
    char copy[MAX_PATH] = {};
    // A null path becomes an empty one.
    std::snprintf(copy, sizeof copy, "%s", path ? path : "");
    g_SaveData.Reset();
    // A replay is the player's own file, not the game's: a damaged one ends no game.
    if (!LoadStage(copy, addExtension, &g_StageBackup, !IsReplayFileName(copy))) return 0;
    // Free play's stage number is 1 (the reset left the challenge's open stages at 1).
    g_SaveData.m_nClearSwitch = 1;
    g_SaveData.m_nSeriesNumber = 1;
    if (g_bTestPlay.load() || g_SystemData.m_UnlimitedLives.At(PLAYMODE_FREEPLAY) != 0) {
        g_SaveData.m_nStartLives = kUnlimitedLives;
        g_SaveData.m_nLives = kUnlimitedLives;
    } else {
        g_SaveData.m_nStartLives = g_SystemData.m_StartLives.At(PLAYMODE_FREEPLAY);
        // Remaining lives are one less than the start lives: start lives 3 gives 2.
        g_SaveData.m_nLives = g_SaveData.m_nStartLives - 1;
    }
    // The relative form is what SetStageFile stores.
    MakeRelativePath(copy);
    g_SaveData.SetStageFile(copy);
    return 1;
}

bool IsReplayFileName(const char* path)
{
    char ext[MAX_PATH] = {};
    if (!path || !GetExtension(ext, path)) return false;
    constexpr char kReplayExt[] = "rpl4_";
    // Compares the first five characters of the extension, ignoring case, so "RPL4_" matches; a
    // shorter extension reaches its terminating zero and fails.
    for (std::size_t i = 0; i + 1 < sizeof kReplayExt; ++i) {
        if (std::tolower(static_cast<unsigned char>(ext[i])) != kReplayExt[i]) return false;
    }
    return true;
}

void NewStoryReset()
{
    g_SaveData.Reset();
    g_SaveData.m_nMapX = g_WorldMapData.m_nStartX;
    g_SaveData.m_nMapY = g_WorldMapData.m_nStartY;
    g_SaveData.m_nRound = 0;
    // No point or entry is current yet.
    SetCurrentWorldEntry(-1, -1);
    if (g_SystemData.m_UnlimitedLives.At(PLAYMODE_STORY) != 0) {
        g_SaveData.m_nStartLives = kUnlimitedLives;
        g_SaveData.m_nLives = kUnlimitedLives;
    } else {
        g_SaveData.m_nStartLives = g_SystemData.m_StartLives.At(PLAYMODE_STORY);
        g_SaveData.m_nLives = g_SaveData.m_nStartLives - 1;
    }
}

bool StartStageFromCommandLine(const char* path)
{
    // Set before StartFreePlay, which reads it to choose unlimited lives.
    g_bTestPlay.store(1);
    if (!StartFreePlay(path, 1)) return false;
    g_SaveData.m_bSeries = 0;
    g_GameManager.m_nPlayMode = PLAYMODE_FREEPLAY;
    g_GameManager.m_bRanking = 1;
    g_GameManager.m_nGameMode = GAMEMODE_FREEPLAY;
    g_GameManager.m_nScene = SCENE_PLAY;
    g_GameManager.m_nPrevScene = SCENE_TITLE;
    return true;
}
