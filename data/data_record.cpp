/*
 * Reads, writes, clears and copies persistent records by walking per-class layout tables that
 * RegisterFields fills. BuildLayout sets a thread-local build context, so each Add... call records
 * its member either as an offset from the record (when it lies inside the measured object) or by
 * sink or address; CompleteLayout then derives the block offsets, contiguous runs and property
 * groups. cRecordLayoutCache keeps one layout per version: a small lock-free array of recent hits
 * sits in front of a mutex-guarded map. Load goes through LoadFrom, which reads into a Duplicate
 * and takes it over only when the reader has not failed.
 */
#include "data/data_record.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "data/value_repairs.h"
#include "platform/os/file_errors.h"
#include "shell/format.h"
#include "shell/log.h"

namespace {

// The layout being built on this thread, and the object whose members it places by offset.
struct LAYOUTBUILD {
    // Null outside a build, and every Add... call and ClearTables then returns without recording
    // anything.
    DATALAYOUT* layout = nullptr;
    std::uintptr_t record = 0;        // the cDataRecord the offsets start from
    std::uintptr_t objectBegin = 0;   // the whole object's bytes
    std::uintptr_t objectEnd = 0;
};
// Being thread-local keeps builds on different threads apart; BuildLayout saves and restores it,
// so a build started inside another build's RegisterFields leaves the outer context intact.
thread_local LAYOUTBUILD t_Build;

// The calling thread's sinks for values that are read and dropped.
void* DiscardSink4()
{
    return &g_nDiscardField;
}

void* DiscardSink2()
{
    return &g_wDiscardField;
}

// An entry for the layout being built: the member's offset when it lies in the object, a sink
// (which is the thread's own, so resolved on each use), else its address.
template <class E>
DATALAYOUTENTRY<E> Place(E entry)
{
    const auto at = reinterpret_cast<std::uintptr_t>(entry.address);
    // With a null object of size 0 (a layout built for one record alone), the range is empty, so
    // every member stays placed by its address. Example: record and object at 0x1000 with size
    // 0x40, member at 0x1010 gives offset 0x10, and the address is cleared so each record resolves
    // it from its own base.
    if (at >= t_Build.objectBegin && at < t_Build.objectEnd) {
        entry.address = nullptr;
        return DATALAYOUTENTRY<E>{entry, static_cast<std::ptrdiff_t>(at - t_Build.record), nullptr};
    }
    // A sink is stored as a function rather than an address, so the address is looked up on the
    // thread that uses the entry. Anything else keeps its address, with offset 0.
    void* (*sink)() = nullptr;
    if (entry.address == static_cast<void*>(&g_nDiscardField)) sink = DiscardSink4;
    if (entry.address == static_cast<void*>(&g_wDiscardField)) sink = DiscardSink2;
    return DATALAYOUTENTRY<E>{entry, 0, sink};
}

std::size_t FieldBytes(const DATALAYOUTENTRY<DATAFIELD>& field)
{
    // The product is taken in size_t, so count times size cannot overflow int.
    return static_cast<std::size_t>(field.entry.count) * static_cast<std::size_t>(field.entry.size);
}

// Copies or clears the bytes of one field; a field of one value inline.
void CopyField(void* to, const void* from, std::size_t bytes)
{
    // Constant-length copies for the common one-value sizes; every other length, including 3, 5, 6
    // or 7, goes to memmove, which also accepts overlapping ranges.
    switch (bytes) {
    case 1: std::memcpy(to, from, 1); break;
    case 2: std::memcpy(to, from, 2); break;
    case 4: std::memcpy(to, from, 4); break;
    case 8: std::memcpy(to, from, 8); break;
    default: std::memmove(to, from, bytes); break;
    }
}

void ClearField(void* to, std::size_t bytes)
{
    static constexpr char kZeros[8] = {};
    // Up to 8 bytes are copied from the zero block through CopyField's fixed cases; anything
    // larger is memset.
    if (bytes <= sizeof kZeros) CopyField(to, kZeros, bytes);
    else std::memset(to, 0, bytes);
}

// What the loops take from a layout's tables: the blocks' offsets in the body, the runs and
// the groups.
void CompleteLayout(DATALAYOUT& layout)
{
    // blockBytes ends up with one entry more than fields. Example: fields of 4x1, 2x3 and 8x1
    // bytes give 0, 4, 10, 18.
    layout.blockBytes.assign(1, 0);
    for (const auto& field : layout.fields) layout.blockBytes.push_back(layout.blockBytes.back() + FieldBytes(field));
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const auto& field = layout.fields[i];
        // One field that is placed by address or sink empties the whole run list, because its
        // offset is meaningless; callers then fall back to per-field loops.
        if (field.entry.address || field.sink) {
            layout.runs.clear();
            break;
        }
        DATARUN* last = layout.runs.empty() ? nullptr : &layout.runs.back();
        // Fields are registered in body order, so a field that continues the last run in the
        // record also continues it in the body. Example: offsets 8 (4 bytes) and 12 (6 bytes)
        // merge into one 10-byte run, while a field at 24 starts a new run at blockBytes[i].
        if (last && last->offset + static_cast<std::ptrdiff_t>(last->bytes) == field.offset) {
            last->bytes += FieldBytes(field);
        } else {
            layout.runs.push_back(DATARUN{field.offset, layout.blockBytes[i], FieldBytes(field)});
        }
    }
    auto groupOf = [&layout](int group) -> DATAGROUP* {
        // Groups below kNoDataGroup are ignored; kNoDataGroup itself takes index 0, and the vector
        // grows on demand to the highest group seen.
        if (group < kNoDataGroup) return nullptr;
        const auto at = static_cast<std::size_t>(group - kNoDataGroup);
        if (layout.groups.size() <= at) layout.groups.resize(at + 1);
        return &layout.groups[at];
    };
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        if (DATAGROUP* members = groupOf(layout.fields[i].entry.group)) members->fields.push_back(i);
    for (std::size_t i = 0; i < layout.strings.size(); ++i)
        if (DATAGROUP* members = groupOf(layout.strings[i].entry.group)) members->strings.push_back(i);
    for (std::size_t i = 0; i < layout.tail.size(); ++i)
        if (DATAGROUP* members = groupOf(layout.tail[i].entry.group)) members->tail.push_back(i);
}

}  // namespace

const DATALAYOUT& cRecordLayoutCache::Get(const cDataRecord& record, DWORD version, const void* object, std::size_t size)
{
    for (const std::atomic<const DATALAYOUT*>& recent : m_Recent) {
        // The acquire load pairs with the release store below, so a hit sees a fully built layout;
        // empty slots are null and get skipped.
        const DATALAYOUT* layout = recent.load(std::memory_order_acquire);
        if (layout && layout->version == version) return *layout;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    // operator[] creates the entry on the first miss, and the layout is built under the lock, so
    // each version is built only once; the unique_ptr keeps the layout's address stable while the
    // map grows.
    std::unique_ptr<DATALAYOUT>& layout = m_Layouts[version];
    if (!layout) {
        layout = std::make_unique<DATALAYOUT>();
        record.BuildLayout(*layout, version, object, size);
    }
    // Round-robin over the kRecent slots, overwriting the oldest hit; unsigned wraparound keeps
    // the cycle intact because kRecent divides 2^32.
    m_Recent[m_nNextRecent.fetch_add(1, std::memory_order_relaxed) % kRecent].store(layout.get(), std::memory_order_release);
    return *layout;
}

void cDataRecord::BuildLayout(DATALAYOUT& layout, DWORD version, const void* object, std::size_t size) const
{
    const LAYOUTBUILD outer = t_Build;
    const auto begin = reinterpret_cast<std::uintptr_t>(object);
    t_Build = LAYOUTBUILD{&layout, reinterpret_cast<std::uintptr_t>(this), begin, begin + size};
    layout.version = version;
    // Registration only takes the members' addresses, so a record that is otherwise const may
    // do it.
    const_cast<cDataRecord*>(this)->RegisterFields(version);
    // Restored before CompleteLayout, which works on the tables alone and needs no build context.
    t_Build = outer;
    CompleteLayout(layout);
}

const DATALAYOUT* cDataRecord::SharedLayout(DWORD version) const
{
    // Only an object of exactly cDataRecord shares the cache; a derived class may register other
    // members, so it gets null here unless it overrides this method.
    if (typeid(*this) != typeid(cDataRecord)) return nullptr;
    static cRecordLayoutCache s_Layouts;
    return &s_Layouts.Get(*this, version, this, sizeof(cDataRecord));
}

cRecordLayoutRef cDataRecord::Layout(DWORD version) const
{
    if (const DATALAYOUT* shared = SharedLayout(version)) return cRecordLayoutRef(*shared);
    // An unshared layout is built with no object, so all its entries point into this record; it
    // lives in the returned ref and is freed with it.
    auto own = std::make_unique<DATALAYOUT>();
    BuildLayout(*own, version, nullptr, 0);
    return cRecordLayoutRef(std::move(own));
}

void cDataRecord::RegisterFields(DWORD)
{
    // The base registers no members, so its layout is empty.
    ClearTables();
}

void cDataRecord::ClearTables()
{
    if (!t_Build.layout) return;
    t_Build.layout->fields.clear();
    t_Build.layout->strings.clear();
    t_Build.layout->tail.clear();
}

void cDataRecord::AddField(void* address, int count, int size, DATAVALUEKIND kind, const char* name, int group)
{
    if (!t_Build.layout) return;
    // The size is narrowed to int8; the AddFieldN helpers pass only 1, 2, 4 or 8.
    t_Build.layout->fields.push_back(Place(DATAFIELD{nullptr, address, count, static_cast<std::int8_t>(size), kind, name, group}));
}

void cDataRecord::AddString(std::string* address, int count, const char* name, int group)
{
    if (!t_Build.layout) return;
    // Each element of a string array gets its own entry, holding its index and the array's count,
    // so the string count in a file counts elements.
    for (int i = 0; i < count; ++i) t_Build.layout->strings.push_back(Place(DATASTRING{nullptr, address + i, name, i, count, group}));
}

void cDataRecord::AddTail(void* address, int count, const DATATAILTYPE* type, const char* name, int group)
{
    if (!t_Build.layout) return;
    t_Build.layout->tail.push_back(Place(DATATAIL{nullptr, address, count, type, name, group}));
}

DATATABLES cDataRecord::Tables() const
{
    const cRecordLayoutRef layout = Layout(g_nDataVersion);
    DATATABLES tables;
    for (const auto& field : layout->fields) tables.fields.push_back(field.For(*this));
    for (const auto& entry : layout->strings) tables.strings.push_back(entry.For(*this));
    for (const auto& entry : layout->tail) tables.tail.push_back(entry.For(*this));
    return tables;
}

std::size_t cDataRecord::HeapBytes() const
{
    // The newest version registers every stored member.
    const cRecordLayoutRef layout = Layout(kDataVersion);
    std::size_t bytes = 0;
    // Tail types without a heap function add nothing.
    for (const auto& entry : layout->strings) bytes += record_tail_types::StringHeap(*entry.For(*this).address);
    for (const auto& entry : layout->tail) {
        if (entry.entry.type->heap) bytes += entry.entry.type->heap(entry.For(*this));
    }
    return bytes;
}

void cDataRecord::Read(cDataReader& reader)
{
    const cRecordLayoutRef layout = Layout(reader.Version());
    int blocks = 0;
    // Each block is only required to take at least 0 bytes here, so only a negative count fails at
    // this point; the size check follows.
    if (reader.ReadCount(blocks, 0, "block count")) {
        const auto n = static_cast<std::size_t>(blocks);
        // Fewer blocks than fields is accepted (an older file), and the fields past n keep their
        // values; more than that fails.
        if (n > layout->fields.size()) {
            std::string why;
            FormatString(why, "block count %d is more than the %zu fields of version %u", blocks,
                         layout->fields.size(), static_cast<unsigned>(reader.Version()));
            reader.Fail(why);
        } else if (const std::size_t total = layout->blockBytes[n]; total <= reader.Remaining()) {
            const char* bytes = reader.ReadSpan(total);
            if (!bytes) {
                // The file could not give its bytes: the reader has failed and says why.
            } else if (!layout->runs.empty()) {
                char* record = reinterpret_cast<char*>(this);
                for (const DATARUN& run : layout->runs) {
                    // total ends on the boundary of field n, so runs past it are skipped and a run
                    // crossing it is cut. Example: total 10 and a run at start 4 of 10 bytes
                    // copies 6.
                    if (run.start >= total) break;
                    CopyField(record + run.offset, bytes + run.start, std::min(run.bytes, total - run.start));
                }
            } else {
                for (std::size_t i = 0; i < n; ++i) {
                    const auto& field = layout->fields[i];
                    CopyField(field.Address(*this), bytes + layout->blockBytes[i], FieldBytes(field));
                }
            }
        } else {
            // Short: read up to the block the file ends in, which the failure names.
            for (std::size_t i = 0; i < n && !reader.Failed(); ++i) {
                const auto& field = layout->fields[i];
                reader.ReadBytes(field.Address(*this), FieldBytes(field));
            }
        }
    }
    // Runs even after a failed body; the reader then does nothing, and the tail loop stops on
    // Failed.
    ReadStrings(*layout, reader);
    for (std::size_t i = 0; i < layout->tail.size() && !reader.Failed(); ++i) {
        const DATATAIL entry = layout->tail[i].For(*this);
        entry.type->read(entry, reader);
    }
}

void cDataRecord::ReadStrings(const DATALAYOUT& layout, cDataReader& reader)
{
    int strings = 0;
    // Each string takes at least its 4-byte length word.
    if (!reader.ReadCount(strings, 4, "string count")) return;
    if (static_cast<std::size_t>(strings) > layout.strings.size()) {
        std::string why;
        FormatString(why, "string count %d is more than the %zu strings of version %u", strings,
                     layout.strings.size(), static_cast<unsigned>(reader.Version()));
        reader.Fail(why);
        return;
    }
    for (int i = 0; i < strings; ++i) {
        if (!reader.ReadString(*layout.strings[static_cast<std::size_t>(i)].For(*this).address)) return;
    }
    if (g_bStripCR) {
        // Strips every registered string, including those past the file's count.
        for (const auto& entry : layout.strings) StripCarriageReturns(*entry.For(*this).address);
    }
}

void cDataRecord::Write(cDataWriter& writer)
{
    const cRecordLayoutRef layout = Layout(g_nDataVersion);
    // Writes every field of the current version, so reading its own output always finds n equal to
    // the number of fields.
    writer.WriteInt32(static_cast<std::int32_t>(layout->fields.size()));
    for (const auto& field : layout->fields) writer.WriteBytes(field.Address(*this), FieldBytes(field));
    WriteStrings(*layout, writer);
    for (const auto& entry : layout->tail) {
        const DATATAIL resolved = entry.For(*this);
        resolved.type->write(resolved, writer);
    }
}

void cDataRecord::WriteStrings(const DATALAYOUT& layout, cDataWriter& writer)
{
    writer.WriteInt32(static_cast<std::int32_t>(layout.strings.size()));
    for (const auto& entry : layout.strings) WriteDataString(writer, *entry.For(*this).address);
}

std::unique_ptr<cDataRecord> cDataRecord::Duplicate() const
{
    // A class deriving without overriding this method is copied sliced; LoadFrom's typeid check
    // refuses it.
    return std::make_unique<cDataRecord>(*this);
}

void cDataRecord::TakeOver(cDataRecord&)
{
}

namespace {
// Thread-local, so a load on one thread never overwrites another thread's message.
thread_local std::string t_strLoadProblem;
}  // namespace

const std::string& LastLoadProblem() { return t_strLoadProblem; }

int cDataRecord::Load(const char* path)
{
    // Cleared first, so a load that succeeds leaves it empty.
    t_strLoadProblem.clear();
    cDataReader reader;
    if (!OpenDataFileRead(path, reader)) {
        t_strLoadProblem = plat::LastFileProblemForBox();
        return 0;
    }
    // The same "err" substitution as OpenDataFileRead, so the report names the file that was
    // actually opened.
    const std::string shown = plat::PathForPlayer((path && *path) ? path : "err");
    cRepairReport repairs(shown);
    if (LoadFrom(reader)) {
        repairs.Commit();
        // Bytes after the last value are not read, as the format has it: a newer editor's
        // file still loads, and the report says what was passed over.
        if (reader.Remaining() > 0)
            ReportLog("%s : %zu bytes after the last value were not read", shown.c_str(), reader.Remaining());
        return 1;
    }
    ReportLog("%s : %s", shown.c_str(), reader.Error().c_str());
    t_strLoadProblem = reader.Error();
    return 0;
}

int cDataRecord::LoadFrom(cDataReader& reader)
{
    std::unique_ptr<cDataRecord> copy = Duplicate();
    if (typeid(*copy) != typeid(*this)) {
        // A class that does not derive through cDataRecordOf would be read sliced.
        reader.Fail(std::string("cannot read a record of class ") + typeid(*this).name());
        return 0;
    }
    copy->Read(reader);
    // On failure the copy is dropped and this record stays untouched.
    if (reader.Failed()) return 0;
    TakeOver(*copy);
    return 1;
}

int cDataRecord::Save(const char* path)
{
    cDataWriter writer;
    if (!OpenDataFileWrite(path, writer)) return 0;
    Write(writer);
    return CloseDataFile(writer) ? 1 : 0;
}

void cDataRecord::Clear()
{
    const cRecordLayoutRef layout = Layout(g_nDataVersion);
    // Runs cover the same bytes as the fields with fewer calls; the tail is not cleared.
    if (!layout->runs.empty()) {
        char* record = reinterpret_cast<char*>(this);
        for (const DATARUN& run : layout->runs) ClearField(record + run.offset, run.bytes);
    } else {
        for (const auto& field : layout->fields) ClearField(field.Address(*this), FieldBytes(field));
    }
    for (const auto& entry : layout->strings) entry.For(*this).address->clear();
}

void cDataRecord::CopyFrom(const cDataRecord& other)
{
    // Returning on a self-copy skips needless work.
    if (&other == this) return;
    if (typeid(other) != typeid(*this)) {
        EcLogF("CopyFrom: %s from %s refused", typeid(*this).name(), typeid(other).name());
        return;
    }
    // Same class: one layout places the members of both.
    const cRecordLayoutRef layout = Layout(g_nDataVersion);
    const cRecordLayoutRef otherLayout = other.Layout(g_nDataVersion);
    // Bounded by the shorter table, with each field's size taken from this side.
    for (std::size_t i = 0; i < layout->fields.size() && i < otherLayout->fields.size(); ++i) {
        const auto& field = layout->fields[i];
        CopyField(field.Address(*this), otherLayout->fields[i].Address(other), FieldBytes(field));
    }
    for (std::size_t i = 0; i < layout->strings.size() && i < otherLayout->strings.size(); ++i)
        *layout->strings[i].For(*this).address = *otherLayout->strings[i].For(other).address;
}

void cDataRecord::CopyGroup(int group, const cDataRecord& other)
{
    if (&other == this) return;
    if (typeid(other) != typeid(*this)) {
        EcLogF("CopyGroup: %s from %s refused", typeid(*this).name(), typeid(other).name());
        return;
    }
    // The newest version registers every member a group has; both records of one class
    // register the same entries in the same order.
    const cRecordLayoutRef layout = Layout(kDataVersion);
    // A shared layout also places other's members, which saves a second lookup; an unshared one
    // points into this record, so other needs its own.
    const cRecordLayoutRef otherLayout = layout.Shared() ? cRecordLayoutRef(*layout) : other.Layout(kDataVersion);
    // A group outside the table copies nothing.
    if (group < kNoDataGroup || static_cast<std::size_t>(group - kNoDataGroup) >= layout->groups.size()) return;
    const DATAGROUP& members = layout->groups[static_cast<std::size_t>(group - kNoDataGroup)];
    for (std::size_t i : members.fields) {
        // Indices within a group ascend, so the first one out of range ends the loop.
        if (i >= otherLayout->fields.size()) break;
        const auto& field = layout->fields[i];
        CopyField(field.Address(*this), otherLayout->fields[i].Address(other), FieldBytes(field));
    }
    for (std::size_t i : members.strings) {
        if (i >= otherLayout->strings.size()) break;
        *layout->strings[i].For(*this).address = *otherLayout->strings[i].For(other).address;
    }
    for (std::size_t i : members.tail) {
        if (i >= otherLayout->tail.size()) break;
        const auto& entry = layout->tail[i];
        // Tail types without an assign function are skipped.
        if (entry.entry.type->assign) entry.entry.type->assign(entry.For(*this), otherLayout->tail[i].For(other));
    }
}

void cDataRecord::StripCR()
{
    const cRecordLayoutRef layout = Layout(g_nDataVersion);
    for (const auto& entry : layout->strings) StripCarriageReturns(*entry.For(*this).address);
}

void StripCarriageReturns(std::string& text)
{
    // Returns at once when no carriage return exists anywhere in the buffer.
    if (!std::memchr(text.data(), '\r', text.size())) return;
    // Only bytes before the first NUL are compacted; the erase closes the gap and keeps the rest.
    // Example: "a\rb\0c" gives end 3 and kept 2, leaving "ab\0c".
    std::size_t end = std::strlen(text.c_str());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] != '\r') text[kept++] = text[i];
    }
    text.erase(kept, end - kept);
}
