/*
 * Copies, registers, clears, reads and writes a command record. Assignment copies the base record
 * and then each member, and it gives the copy its own movement and shot parts through CopyPart;
 * the copy constructor runs it too. Read loads the registered fields and then upgrades records
 * from older files by their kind's row. It then drops test-play flows unless they are kept,
 * validates, and charges the parameters' growth to the reader. Write validates before writing.
 */
#include "data/command_data.h"

#include "data/command_info.h"
#include "data/flow_data.h"

namespace {

// A part's deep copy: an empty source empties the destination, otherwise the destination gets
// a new part with the defaults that the source is assigned to.
template <class T>
void CopyPart(std::shared_ptr<T>& destination, const std::shared_ptr<T>& source)
{
    if (!source) {
        destination.reset();
        return;
    }
    T::Create(destination);
    *destination = *source;
}

}  // namespace

cCommandData::cCommandData() = default;

cCommandData::cCommandData(const cCommandData& other) : cDataRecordOf<cCommandData>(other)
{
    *this = other;
}

cCommandData& cCommandData::operator=(const cCommandData& other)
{
    // Without this guard, source and destination in CopyPart would be the same pointer, so the
    // part would be replaced before it is copied from and its data lost.
    if (this == &other) return *this;
    cDataRecord::operator=(other);
    m_bItemAction = other.m_bItemAction;
    m_nKind = other.m_nKind;
    m_Params = other.m_Params;
    m_strCode = other.m_strCode;
    CopyPart(m_pMove, other.m_pMove);
    CopyPart(m_pShot, other.m_pShot);
    m_nTime = other.m_nTime;
    m_nTimePerFactor = other.m_nTimePerFactor;
    m_bParallel = other.m_bParallel;
    m_nSound = other.m_nSound;
    m_bSoundOnScreenOnly = other.m_bSoundOnScreenOnly;
    m_nAnime = other.m_nAnime;
    m_Flows = other.m_Flows;
    return *this;
}

cCommandData::~cCommandData() = default;

void cCommandData::RegisterFields(DWORD)
{
    ClearTables();
    AddField1(&m_bItemAction, 1, "bItemAction");
    AddField1(&m_nKind, 1, "nKind");
    AddField2(&m_nTime, 1, "nTime");
    AddField2(&m_nTimePerFactor, 1, "nTimePerFactor");
    AddField1(&m_bParallel, 1, "bParallel");
    AddField2(&m_nSound, 1, "nSound");
    AddField1(&m_bSoundOnScreenOnly, 1, "bSoundOnScreenOnly");
    AddField2(&m_nAnime, 1, "nAnime");
    AddString(&m_strCode, "strCode");
    AddOptionalRecord(&m_pMove, "pMove");
    AddOptionalRecord(&m_pShot, "pShot");
    AddRecordList(&m_Flows, "Flows");
    AddValueList(&m_Params, "Params");
}

void cCommandData::Clear()
{
    cDataRecord::Clear();
    m_pMove.reset();
    m_pShot.reset();
    // This flag is set back to its default of 1 after the base clears the registered fields.
    m_bSoundOnScreenOnly = 1;
}

void cCommandData::Read(cDataReader& reader)
{
    cDataRecord::Read(reader);
    // A failed read stops here, so no upgrade or repair runs on a half-read record.
    if (reader.Failed()) return;
    // The capacity is taken before the upgrades and Validate resize the list, so that ChargeGrowth
    // can compare against it.
    const std::size_t paramsHeld = m_Params.capacity();
    if (reader.Version() < kDataVersion) {
        const COMMANDINFO* info = FindCommandInfo(m_bItemAction, m_nKind);
        if (info && info->upgrade) info->upgrade(*this, reader.Version());
    }
    if (!KeepTestPlayFlows()) RemoveTestPlayFlows(m_Flows);
    Validate();
    // The fix-ups and the checks size the parameters to the kind's count.
    ChargeGrowth(reader, m_Params, paramsHeld);
}

void cCommandData::Write(cDataWriter& writer)
{
    // Validating first keeps an edited record's parameter count and database references in range
    // in the file.
    Validate();
    cDataRecord::Write(writer);
}
