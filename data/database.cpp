/*
 * Holds the ten database lists and reads them from their files. ReadFiles works on a copy: for
 * each file in DATABASEFILE order it reads with ReadList, then checks with CheckList, and it stops
 * at the first failure. Load moves that copy in only when every file passed. VisitMember maps a
 * file number to its list member, so reading, writing, counting and copying share one generic
 * lambda.
 */
#include "data/database.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "data/index_checks.h"
#include "data/record_tails.h"
#include "platform/os/file_errors.h"
#include "platform/os/page_prefault.h"
#include "shell/format.h"
#include "shell/log.h"

// File 3, the sword types, is entry DATAPATH_DB_ANIMESET + 6.
const char* DatabasePath(int file)
{
    // The ten databases are every other path from DATAPATH_DB_ANIMESET on, in loading order.
    return g_DataPaths[DATAPATH_DB_ANIMESET + 2 * file];
}

cDatabase::cDatabase()
{
    SetDefaults();
}

void cDatabase::RegisterFields(DWORD)
{
    ClearTables();
}

void cDatabase::SetDefaults()
{
    // Anime sets and sword types get only entry 0. The other lists get two entries, so
    // FirstEntryOrNone gives 1 for them.
    Clear();
    m_AnimeSets.assign(1, cAnimeSetData());
    m_Animes.assign(2, cAnimeData());
    m_Animes[0].m_strName = "なし";
    m_Animes[1].m_strName = "アクションA";
    m_BmpCharaExcs.assign(2, cBmpCharaExcData());
    m_SwordTypes.assign(1, cSwordTypeData());
    m_Effects.assign(2, cEffectData());
    m_CharaEffects.assign(2, cCharaEffectData());
    m_ScrEffects.assign(2, cScrEffectData());
    m_Pictures.assign(2, cPictureData());
    m_Sounds.assign(2, cSoundData());
    m_Bgms.assign(2, cBgmData());
    m_CharaEffectsReverse.clear();
    m_ScrEffectsReverse.clear();
}

void cDatabase::FillReverseLists()
{
    m_CharaEffectsReverse = m_CharaEffects;
    m_ScrEffectsReverse = m_ScrEffects;
}

void cDatabase::ResetNoneEffectKinds()
{
    // An empty list has no entry 0 to reset.
    if (!m_CharaEffects.empty()) m_CharaEffects.At(0).m_nKind = 0;
    if (!m_ScrEffects.empty()) m_ScrEffects.At(0).m_nKind = 0;
}

bool cDatabase::ReadList(int file, cDataReader& reader)
{
    return VisitList(file, [&reader](auto& list) {
        std::int32_t stored = 0;
        if (!reader.ReadInt32(stored)) return false;
        // The count is unsigned; every entry takes at least an empty record body.
        const std::uint32_t count = static_cast<std::uint32_t>(stored);
        // The product is taken in 64 bits so that it cannot wrap. A stored -1 reads as 4294967295
        // entries and is refused unless that many minimal bodies fit in what is left.
        if (static_cast<std::uint64_t>(count) * kMinRecordBodyBytes > reader.Remaining()) {
            std::string why;
            FormatString(why, "entry count %u needs more than the %zu bytes left", count, reader.Remaining());
            reader.Fail(why);
            return false;
        }
        using RECORD = typename std::decay_t<decltype(list)>::value_type;
        if (!ChargeRecords<RECORD>(reader, count)) return false;
        // The list is shrunk first, then reserved, so that the entries kept are read over in
        // place.
        if (list.size() > count) list.resize(count);
        list.reserve(count);
        // A list of thousands of entries takes megabytes: their pages are faulted in by one
        // call rather than one trap a page.
        plat::PrefaultForWriting(list.data() + list.size(), (count - list.size()) * sizeof(RECORD));
        // A list of 2 with a count of 5 reads over entries 0 and 1, then appends and reads entries
        // 2 to 4. The loop stops at the reader's first failure.
        for (std::uint32_t i = 0; i < count && !reader.Failed(); ++i) {
            if (i == list.size()) list.emplace_back();
            list[i].Read(reader);
            if (g_bStripCR) list[i].StripCR();
        }
        return !reader.Failed();
    });
}

void cDatabase::WriteList(int file, cDataWriter& writer)
{
    VisitList(file, [&writer](auto& list) { WriteRecordList(writer, list); });
}

bool cDatabase::CheckList(int file, std::string& why) const
{
    INDEXSOURCES sources;
    sources.database = this;
    return CheckIndices(INDEXHOLDER_DATABASE, sources, why, file);
}

std::size_t cDatabase::Count(int file) const
{
    // VisitList is not const, so this goes through const_cast; the lambda only reads the size.
    return const_cast<cDatabase*>(this)->VisitList(file, [](const auto& list) { return list.size(); });
}

cReadResult<cDatabase> cDatabase::ReadFiles() const
{
    // The copy takes every failure, so this database stays as it was until Load moves the result
    // in.
    auto staged = std::make_unique<cDatabase>(*this);
    for (int file = 0; file < DATABASE_FILES; ++file) {
        const char* path = DatabasePath(file);
        cDataReader reader;
        if (!OpenDataFileRead(path, reader)) {
            ReportLog("%s : the file cannot be opened: %s", path, plat::LastFileProblem().c_str());
            return READPROBLEM{READFAILURE_CANNOTOPEN, path, plat::LastFileProblemForBox()};
        }
        std::string why;
        const bool read = staged->ReadList(file, reader);
        // A failed read takes its reason from the reader. A read that succeeded but fails
        // CheckList has its reason written by the check. The kind reported follows from which of
        // the two failed.
        if (!read) why = reader.Error();
        if (!read || !staged->CheckList(file, why)) {
            ReportLog("%s : %s", path, why.c_str());
            return READPROBLEM{read ? READFAILURE_REFUSED : READFAILURE_DAMAGED, path, why};
        }
        // Trailing bytes are only logged; the file still counts as read.
        if (reader.Remaining() > 0) ReportLog("%s : %zu bytes after the last entry are not read", path, reader.Remaining());
    }
    // This runs once, after all ten files, so no file can leave a non-zero kind on entry 0.
    staged->ResetNoneEffectKinds();
    return staged;
}

int cDatabase::Load()
{
    cReadResult<cDatabase> read = ReadFiles();
    if (!read) return 0;
    *this = std::move(*read);
    return 1;
}
