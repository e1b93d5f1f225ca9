#pragma once
// A record of the MIDI events that streams send to the synthesiser, for the harness: the events
// still reach the synthesiser, and each is also kept with the sample at which the stream
// delivered it and the frame the program was in, until the harness takes them as text lines.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/midi_synth.h"

namespace plat {

class cMidiRecorder {
public:
    cMidiRecorder();

    // The frame that events recorded from now on belong to (0 before the first).
    void SetFrame(int frame) { m_nFrame.store(frame, std::memory_order_relaxed); }

    // From the sink, with the audio device locked: never allocates or waits. An event that
    // finds the record full is counted as dropped.
    void Record(const std::uint8_t* bytes, std::size_t size);
    void AddSamples(int frames) { m_nSample += frames; }

    // The events recorded since the last call, one line each: "frame=F sample=S event=HEX"
    // (the bytes in hex, status first; a system-exclusive message longer than the record
    // keeps its first bytes and adds "size=N"), then "dropped=N" when events were lost since.
    // Any thread but the mixer's.
    std::string TakeLines();

    static constexpr std::size_t kMaxBytes = 48;
    static constexpr std::size_t kCapacity = 8192;

private:
    struct cEvent {
        std::int64_t sample;
        int frame;
        std::uint32_t size;
        std::uint8_t bytes[kMaxBytes];
    };

    std::vector<cEvent> m_Events;            // a ring of kCapacity, made once
    std::atomic<std::size_t> m_nWritten{0};
    std::atomic<std::size_t> m_nRead{0};
    std::atomic<std::size_t> m_nDropped{0};
    std::size_t m_nDroppedTold = 0;          // taken under m_TakeMutex
    std::int64_t m_nSample = 0;              // changed with the audio device locked
    std::atomic<int> m_nFrame{0};
    std::mutex m_TakeMutex;
};

// A sink that hands every call on to `inner` and records its events in `recorder`.
std::shared_ptr<cMidiSink> MakeRecordingMidiSink(std::shared_ptr<cMidiSink> inner,
                                                 std::shared_ptr<cMidiRecorder> recorder);

}  // namespace plat
