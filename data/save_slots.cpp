// The story slots, the slot list and the challenge file.
#include <algorithm>
#include <cstdio>
#include <string>

#include "data/data_paths.h"
#include "data/game_modes.h"
#include "data/player_file.h"
#include "data/save_data.h"
#include "data/system_data.h"
#include "platform/os/file_errors.h"
#include "platform/os/files.h"
#include "platform/os/timer.h"
#include "shell/game_arithmetic.h"
#include "shell/log.h"

namespace {

// As many damaged copies of a file as the player's files keep.
constexpr int kMaxDamagedCopies = 99;

bool IsSlot(int slot)
{
    return slot >= 0 && slot < kSaveSlots;
}

}  // namespace

// Numbers are one-based with at least two digits: slot 0 gives the story prefix followed by
// "01.dat", and slot 11 gives "12.dat".
std::string SaveSlotPath(int slot)
{
    char number[16];
    std::snprintf(number, sizeof number, "%02d", slot + 1);
    return std::string(g_DataPaths[DATAPATH_STORY_PREFIX]) + number + ".dat";
}

// Only the used flag and the save time are set; the entry's other fields keep the values they had.
void cSaveSlotInfo::SetFrom(const cSaveData& save)
{
    m_bUsed = 1;
    m_SaveTime = save.m_SaveTime;
}

// Each entry is reset, then rebuilt from its file: used with its time when the file loads, marked
// damaged when it is damaged, and left empty when it is missing or fails otherwise.
void LoadSaveSlotList(cSafeVector<cSaveSlotInfo>& slots)
{
    cSaveData save;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::string path = SaveSlotPath(static_cast<int>(i));
        // A damaged file is set aside under the first free name of "path.bad", "path.bad2", ...
        std::string firstFree;
        // The free name is looked up before the load. If that name exists after a damaged load,
        // the damaged file is recorded as kept under it. Example: with path.bad and path.bad2
        // present, the name is path.bad3; with all 99 taken, it stays empty.
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            for (int n = 1; n <= kMaxDamagedCopies && firstFree.empty(); ++n) {
                const std::string aside = path + ".bad" + (n > 1 ? std::to_string(n) : "");
                if (GetFileAttributesA(aside.c_str()) == INVALID_FILE_ATTRIBUTES) firstFree = aside;
            }
        slots[i] = cSaveSlotInfo();
        const PLAYERFILELOAD loaded = LoadPlayerFile(save, path.c_str());
        if (loaded == PLAYERFILE_LOADED) {
            slots[i].SetFrom(save);
        } else if (loaded == PLAYERFILE_DAMAGED) {
            slots[i].m_bDamaged = 1;
            if (!firstFree.empty() && GetFileAttributesA(firstFree.c_str()) != INVALID_FILE_ATTRIBUTES)
                slots[i].m_strKeptAs = firstFree;
        }
    }
}

// The time is taken before Save so the file holds it, and put back on failure so memory matches
// the file; only a successful save updates the slot list.
int cSaveData::SaveSlot(int slot)
{
    if (!IsSlot(slot)) return 0;
    const std::string path = SaveSlotPath(slot);
    const SYSTEMTIME before = m_SaveTime;
    GetLocalTime(&m_SaveTime);
    if (!Save(path.c_str())) {
        m_SaveTime = before;
        ReportLog("%s : the progress could not be saved; the file is as it was", plat::MachinePathForPlayer(path).c_str());
        return 0;
    }
    g_SaveSlots.At(slot).SetFrom(*this);
    return 1;
}

int cSaveData::LoadSlot(int slot)
{
    if (!IsSlot(slot)) return 0;
    return LoadFile(SaveSlotPath(slot).c_str(), PLAYMODE_STORY);
}

int cSaveData::LoadChallenge()
{
    return LoadFile(g_DataPaths[DATAPATH_CHALLENGE_RECORDS], PLAYMODE_CHALLENGE);
}

int cSaveData::SaveChallenge()
{
    const char* path = g_DataPaths[DATAPATH_CHALLENGE_RECORDS];
    if (Save(path)) return 1;
    ReportLog("%s : the challenge records could not be saved; the file is as it was", plat::MachinePathForPlayer(path).c_str());
    return 0;
}

// The lives rule of the given mode is applied only after a complete load.
int cSaveData::LoadFile(const char* path, int mode)
{
    if (LoadPlayerFile(*this, path) != PLAYERFILE_LOADED) return 0;
    ApplyLivesRule(mode);
    return 1;
}

// When the mode has unlimited lives, both counts become the marker; otherwise a file saved under
// unlimited lives gets the mode's start lives back, and a finite count is kept.
void cSaveData::ApplyLivesRule(int mode)
{
    const cSystemData& system = g_SystemData;
    if (system.m_UnlimitedLives.At(mode)) {
        m_nStartLives = m_nLives = kUnlimitedLives;
    } else if (m_nLives == kUnlimitedLives) {
        m_nLives = system.m_StartLives.At(mode);
    }
}

// stage is one-based, and out of range nothing changes. Example: a best of 300 and a result of 500
// add 200 to the total and set the best to 500. With 10 stages, clearing stage 3 at stage number 3
// moves it to 4; clearing stage 10 leaves 10.
void cSaveData::RecordChallengeClear(int stage)
{
    if (stage < 1 || static_cast<std::size_t>(stage) > m_ChallengeStages.size()) return;
    cChallengeStageData& record = m_ChallengeStages[static_cast<std::size_t>(stage) - 1];
    record.m_bCleared = 1;
    if (m_nResult1 > record.m_nBest) {
        m_nBestTotal = WrapAdd(m_nBestTotal, WrapSub(m_nResult1, record.m_nBest));
        record.m_nBest = m_nResult1;
    }
    if (m_nStageNumber <= stage) m_nStageNumber = std::min(stage + 1, std::max(g_SystemData.m_nChallengeStages, 1));
}
