/*
 * Records MIDI traffic through a sink that wraps another: each message is copied into the
 * recorder's single-writer ring before it is passed on, and each rendered block advances the
 * recorder's sample count after the inner render. TakeLines drains the ring under a mutex into
 * text lines and reports the events dropped since its previous call.
 */
#include "platform/audio/midi_recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {

// The bytes of a short message by its status, as they go on the wire.
std::size_t ShortMessageSize(int status)
{
    if (status < 0x80) return 1;
    // For example 0x90 (note on) or 0xE0 (pitch bend) give 3, 0xC0 or 0xD0 give 2, and 0xF8 gives
    // 1.
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0) || status == 0xF2) return 3;
    if (status < 0xE0 || status == 0xF1 || status == 0xF3) return 2;
    return 1;
}

class cRecordingMidiSink : public cMidiSink {
public:
    cRecordingMidiSink(std::shared_ptr<cMidiSink> inner, std::shared_ptr<cMidiRecorder> recorder)
        : m_Inner(std::move(inner)), m_Recorder(std::move(recorder))
    {
    }

    void ShortMessage(std::uint32_t message) override
    {
        // The message is packed low byte first, so bytes[0] is the status.
        const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(message), static_cast<std::uint8_t>(message >> 8),
                                       static_cast<std::uint8_t>(message >> 16)};
        m_Recorder->Record(bytes, ShortMessageSize(bytes[0]));
        m_Inner->ShortMessage(message);
    }
    void LongMessage(const std::uint8_t* bytes, std::size_t size) override
    {
        m_Recorder->Record(bytes, size);
        m_Inner->LongMessage(bytes, size);
    }
    void Render(float* out, int frames, int rate) override
    {
        m_Inner->Render(out, frames, rate);
        // Counting after the inner render means an event gets the number of frames rendered before
        // it arrived.
        m_Recorder->AddSamples(frames);
    }
    void Reset() override { m_Inner->Reset(); }
    void SoundOff() override { m_Inner->SoundOff(); }

private:
    std::shared_ptr<cMidiSink> m_Inner;
    std::shared_ptr<cMidiRecorder> m_Recorder;
};

}  // namespace

cMidiRecorder::cMidiRecorder() : m_Events(kCapacity) {}

void cMidiRecorder::Record(const std::uint8_t* bytes, std::size_t size)
{
    const std::size_t written = m_nWritten.load(std::memory_order_relaxed);
    // The counters only grow and indices are taken modulo kCapacity, so the difference is the
    // number of unread events.
    if (written - m_nRead.load(std::memory_order_acquire) == kCapacity) {
        m_nDropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    cEvent& event = m_Events[written % kCapacity];
    event.sample = m_nSample;
    event.frame = m_nFrame.load(std::memory_order_relaxed);
    event.size = static_cast<std::uint32_t>(size);
    // The size is kept whole while only the first kMaxBytes bytes are copied, which lets TakeLines
    // report the true length.
    std::memcpy(event.bytes, bytes, std::min(size, kMaxBytes));
    m_nWritten.store(written + 1, std::memory_order_release);
}

std::string cMidiRecorder::TakeLines()
{
    std::lock_guard<std::mutex> lock(m_TakeMutex);
    std::string lines;
    const std::size_t written = m_nWritten.load(std::memory_order_acquire);
    std::size_t read = m_nRead.load(std::memory_order_relaxed);
    char field[64];
    for (; read != written; ++read) {
        const cEvent& event = m_Events[read % kCapacity];
        std::snprintf(field, sizeof field, "frame=%d sample=%lld event=", event.frame,
                      static_cast<long long>(event.sample));
        lines += field;
        for (std::size_t i = 0; i < std::min<std::size_t>(event.size, kMaxBytes); ++i) {
            std::snprintf(field, sizeof field, "%02X", event.bytes[i]);
            lines += field;
        }
        // Only messages longer than the record get the size field.
        if (event.size > kMaxBytes) lines += " size=" + std::to_string(event.size);
        lines += '\n';
        // Handed back one at a time, so that the mixer can fill the ring while the text grows.
        m_nRead.store(read + 1, std::memory_order_release);
    }
    const std::size_t dropped = m_nDropped.load(std::memory_order_relaxed);
    if (dropped != m_nDroppedTold) {
        // Reports the difference since the last report, so each lost event is counted once.
        lines += "dropped=" + std::to_string(dropped - m_nDroppedTold) + "\n";
        m_nDroppedTold = dropped;
    }
    return lines;
}

std::shared_ptr<cMidiSink> MakeRecordingMidiSink(std::shared_ptr<cMidiSink> inner,
                                                 std::shared_ptr<cMidiRecorder> recorder)
{
    return std::make_shared<cRecordingMidiSink>(std::move(inner), std::move(recorder));
}

}  // namespace plat
