/*
 * Reads and writes the game-wide settings record: after the generic field read it upgrades older
 * versions, clamps the screen BGM numbers, and fails the reader when an index check fails; writing
 * clamps first.
 */
#include "data/system_data.h"

#include "data/database.h"
#include "data/index_checks.h"
#include "data/value_repairs.h"

cSystemData::cSystemData()
{
    SetDefaults();
}

void cSystemData::Read(cDataReader& reader)
{
    cDataRecord::Read(reader);
    if (reader.Version() < kDataVersion) Upgrade(reader.Version());
    ClampScreenBgm();
    // The editor always writes every list the game reads by number; a shorter one is damaged.
    if (reader.Failed()) return;
    INDEXSOURCES sources;
    sources.system = this;
    std::string why;
    // why carries the failing check's text into the reader's failure.
    if (!CheckIndices(INDEXHOLDER_SYSTEM, sources, why)) reader.Fail(why);
}

void cSystemData::Write(cDataWriter& writer)
{
    ClampScreenBgm();
    cDataRecord::Write(writer);
}

void cSystemData::ClampScreenBgm()
{
    const DWORD records = static_cast<DWORD>(g_Database.m_Bgms.size());
    for (int& number : m_ScreenBgm) {
        // With 3 BGM records, 3 and -1 (huge once unsigned) both fail this test and become 0.
        if (static_cast<DWORD>(number) < records) continue;
        NoteRepair(REPAIR_SCREEN_BGM, number);
        number = 0;
    }
}

int cSystemData::CountModeFlags(int mode)
{
    const cModeResultData& result = m_ModeResults.At(mode);
    if (!result.m_bEnabled) return 0;
    int count = 0;
    // Any nonzero byte counts once: flags {1,0,2,1,0} give 3.
    for (BYTE flag : result.m_ValueFlags) count += flag ? 1 : 0;
    return count;
}
