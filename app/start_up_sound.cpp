#include "app/start_up_sound.h"

#include <algorithm>

#include "data/database.h"
#include "data/system_data.h"
#include "platform/os/page_prefault.h"
#include "sound/direct_sound.h"

void FillSoundTable()
{
    const int databaseEntries = std::max(static_cast<int>(g_Database.m_Sounds.size()), 1);
    const std::size_t entries = static_cast<std::size_t>(databaseEntries + 16);
    // A database naming thousands of sounds makes tables of megabytes: their pages are faulted
    // in by one call each rather than one trap a page as they are first written.
    g_SoundTable.clear();
    g_SoundTable.reserve(entries);
    plat::PrefaultForWriting(g_SoundTable.data(), entries * sizeof(DSSOUNDDATA));
    g_SoundTable.resize(entries);
    g_SoundFileTable.clear();
    g_SoundFileTable.reserve(entries);
    plat::PrefaultForWriting(g_SoundFileTable.data(), entries * sizeof(DSSOUNDFILE));
    g_SoundFileTable.resize(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        DSSOUNDFILE& file = g_SoundFileTable[i];
        const int entry = static_cast<int>(i);
        file.strFile = entry < kBuiltInSounds ? g_SystemData.m_SoundFiles.At(entry) : g_Database.m_Sounds.At(entry - 16).m_strFile;
        file.nCopies = 1;
        file.nVolume = 0;
        file.nFlag = 1;
    }
}
