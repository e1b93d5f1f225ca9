/*
 * Records and replays two input streams, direction and button, each kept as a list of values and a
 * parallel list of run lengths. Record pushes one frame into both streams. Playback takes one
 * frame from each and moves the shared play position only when both streams gave one. Read and
 * Write handle the seed and then the four lists in a fixed order.
 */
#include "data/replay_data.h"

#include <algorithm>

namespace {

// The runs list is resized to match the values list before the new run of 1 is added. Runs missing
// after an uneven load are padded with 0, and extra ones are dropped. Example: values {5}, runs
// {3}; recording 5 gives runs {4}, and then 7 gives values {5, 7}, runs {4, 1}.
void RecordRun(cSafeVector<std::uint16_t>& values, cSafeVector<std::uint32_t>& runs, std::uint16_t value)
{
    // The runs are kept as long as the values; a run that cannot grow starts a new entry.
    if (!values.empty() && values.size() == runs.size() && values.back() == value && runs.back() != UINT32_MAX) {
        ++runs.back();
        return;
    }
    values.push_back(value);
    runs.resize(values.size() - 1, 0);
    runs.push_back(1);
}

// The next frame of one stream: false when it has ended. Runs are counted in unsigned terms,
// so no stored length can overflow the count.
bool PlayRun(const cSafeVector<std::uint16_t>& values, const cSafeVector<std::uint32_t>& runs, int& index, int& used,
             std::uint16_t& out)
{
    const std::size_t end = std::min(values.size(), runs.size());
    while (index >= 0 && static_cast<std::size_t>(index) < end && runs[static_cast<std::size_t>(index)] == 0) {
        ++index;
        used = 0;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= end) return false;
    const auto at = static_cast<std::size_t>(index);
    out = values[at];
    const std::uint32_t frames = static_cast<std::uint32_t>(used) + 1u;
    // With a run of 3, used goes 0 to 1 to 2. On the third call frames is 3, which reaches the
    // run, so the index moves on: the value is given three times.
    if (frames >= runs[at]) {
        used = 0;
        ++index;
    } else {
        used = static_cast<int>(frames);
    }
    return true;
}

template <class T>
void ReadStream(cDataReader& reader, cSafeVector<T>& stream, const char* what)
{
    int count = 0;
    // When the count is refused, the stream is left as it was. The entries are the raw bytes of T,
    // laid out as WriteStream puts them.
    if (!reader.ReadCount(count, sizeof(T), what)) return;
    stream.assign(static_cast<std::size_t>(count), T{});
    if (count > 0) reader.ReadBytes(stream.data(), stream.size() * sizeof(T));
}

template <class T>
void WriteStream(cDataWriter& writer, const cSafeVector<T>& stream)
{
    writer.WriteInt32(static_cast<std::int32_t>(stream.size()));
    if (!stream.empty()) writer.WriteBytes(stream.data(), stream.size() * sizeof(T));
}

}  // namespace

bool cReplayData::HasPlayableFrame() const
{
    // The test plays from a copy, so this record's own play position is not moved by it.
    cReplayData copy(*this);
    copy.Rewind();
    std::uint16_t direction = 0;
    std::uint16_t button = 0;
    return copy.Playback(direction, button) == 0;
}

cReplayData::cReplayData()
{
    Clear();
}

cReplayData& cReplayData::operator=(const cReplayData& source)
{
    if (this == &source) return *this;
    cDataRecord::operator=(source);
    m_DirectionValues = source.m_DirectionValues;
    m_ButtonValues = source.m_ButtonValues;
    m_DirectionRuns = source.m_DirectionRuns;
    m_ButtonRuns = source.m_ButtonRuns;
    m_nSeed = source.m_nSeed;
    return *this;
}

void cReplayData::RegisterFields(DWORD)
{
    // Every version registers the same single field, the seed, which the base reads and writes
    // before the streams.
    ClearTables();
    AddField4(&m_nSeed, 1, "nSeed");
}

void cReplayData::Read(cDataReader& reader)
{
    cDataRecord::Read(reader);
    // The order is seed, direction values, button values, direction runs, button runs; Write keeps
    // the same order.
    ReadStream(reader, m_DirectionValues, "direction values");
    ReadStream(reader, m_ButtonValues, "button values");
    ReadStream(reader, m_DirectionRuns, "direction runs");
    ReadStream(reader, m_ButtonRuns, "button runs");
}

void cReplayData::Write(cDataWriter& writer)
{
    cDataRecord::Write(writer);
    WriteStream(writer, m_DirectionValues);
    WriteStream(writer, m_ButtonValues);
    WriteStream(writer, m_DirectionRuns);
    WriteStream(writer, m_ButtonRuns);
}

void cReplayData::Clear()
{
    cDataRecord::Clear();
    m_DirectionValues.clear();
    m_ButtonValues.clear();
    m_DirectionRuns.clear();
    m_ButtonRuns.clear();
    Rewind();
}

void cReplayData::Rewind()
{
    std::fill(std::begin(m_nPlayPosition), std::end(m_nPlayPosition), 0);
}

void cReplayData::Record(std::uint16_t direction, std::uint16_t button)
{
    // Each stream is encoded on its own, so the two value lists can end up with different lengths.
    RecordRun(m_DirectionValues, m_DirectionRuns, direction);
    RecordRun(m_ButtonValues, m_ButtonRuns, button);
}

int cReplayData::Playback(std::uint16_t& direction, std::uint16_t& button)
{
    // Both streams are tested before either moves, so an ended replay gives nothing.
    int dirIndex = m_nPlayPosition[0], buttonIndex = m_nPlayPosition[1];
    int dirUsed = m_nPlayPosition[2], buttonUsed = m_nPlayPosition[3];
    std::uint16_t d = 0, b = 0;
    if (!PlayRun(m_DirectionValues, m_DirectionRuns, dirIndex, dirUsed, d)) return 1;
    if (!PlayRun(m_ButtonValues, m_ButtonRuns, buttonIndex, buttonUsed, b)) return 1;
    m_nPlayPosition[0] = dirIndex;
    m_nPlayPosition[1] = buttonIndex;
    m_nPlayPosition[2] = dirUsed;
    m_nPlayPosition[3] = buttonUsed;
    direction = d;
    button = b;
    return 0;
}
