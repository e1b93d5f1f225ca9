// The harness's record of MIDI events: every event still reaches the sink it was sent to, and is
// written as a line with the frame and the sample it played at.
#include "platform/audio/midi_recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sound/midi_recording_sink.h"

namespace {

// std::getline drops each newline, so the text's final newline adds no empty line.
std::vector<std::string> RecordedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(MidiRecorder, WritesEachEventWithItsFrameAndSampleAndHandsItOn)
{
    auto inner = std::make_shared<qbtest::cRecordingSink>();
    auto recorder = std::make_shared<plat::cMidiRecorder>();
    const std::shared_ptr<plat::cMidiSink> sink = plat::MakeRecordingMidiSink(inner, recorder);
    // The buffer is sized for the larger of the two Render calls below.
    float out[2 * 100] = {};
    const std::string sysex = std::string("\xF0\x7E\x7F\x09\x01\xF7", 6);
    // A 60-byte sysex (0xF0, 58 filler bytes, 0xF7), longer than the recorder writes out whole.
    const std::string longSysex = "\xF0" + std::string(58, '\x11') + "\xF7";

    // Short messages carry the status in the low byte, so 0x643C90 is the bytes 90 3C 64, in that
    // order. An event before any SetFrame is stamped frame 0, sample 0.
    sink->ShortMessage(0x05C0);            // before the first frame
    recorder->SetFrame(3);
    // Sample counts add up across Render calls: 100 after this one, 160 after the next. Each event
    // takes the count in effect when it arrives.
    sink->Render(out, 100, 48000);
    sink->ShortMessage(0x643C90);          // note on
    sink->ShortMessage(0x003C90);          // note on at velocity 0
    sink->ShortMessage(0x2000E1);          // pitch bend
    recorder->SetFrame(4);
    sink->Render(out, 60, 48000);
    sink->LongMessage(reinterpret_cast<const std::uint8_t*>(sysex.data()), sysex.size());
    sink->LongMessage(reinterpret_cast<const std::uint8_t*>(longSysex.data()), longSysex.size());

    const std::vector<std::string> lines = RecordedLines(recorder->TakeLines());
    // Only 48 bytes of the long sysex are written (F0 then 47 fillers), followed by size=60 for
    // its real length.
    const std::string kept = "F0" + [] {
        std::string hex;
        for (int i = 0; i < 47; ++i) hex += "11";
        return hex;
    }();
    const std::vector<std::string> expected = {
        "frame=0 sample=0 event=C005",
        "frame=3 sample=100 event=903C64",
        "frame=3 sample=100 event=903C00",
        "frame=3 sample=100 event=E10020",
        "frame=4 sample=160 event=F07E7F0901F7",
        "frame=4 sample=160 event=" + kept + " size=60",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(recorder->TakeLines(), "") << "lines are taken once";

    // The inner sink got every message whole, and every rendered frame.
    const std::vector<qbtest::cSinkRecord> got = inner->Records();
    // The inner sink got six messages: index 1 is the first note on, index 5 the long sysex uncut.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[1].bytes, std::string("\x90\x3C\x64", 3));
    EXPECT_EQ(got[5].bytes, longSysex);
    // 100 + 60 frames reached the inner sink, so rendering passes through the wrapper.
    EXPECT_EQ(inner->Frames(), 160);
}

TEST(MidiRecorder, AFullRecordCountsWhatItDropsAndGoesOnOnceTaken)
{
    auto recorder = std::make_shared<plat::cMidiRecorder>();
    const std::uint8_t noteOn[3] = {0x90, 0x40, 0x50};
    // Five events more than fit are recorded. The record keeps kCapacity lines and ends with a
    // count of the dropped ones.
    for (std::size_t i = 0; i < plat::cMidiRecorder::kCapacity + 5; ++i) recorder->Record(noteOn, 3);
    std::vector<std::string> lines = RecordedLines(recorder->TakeLines());
    ASSERT_EQ(lines.size(), plat::cMidiRecorder::kCapacity + 1);
    EXPECT_EQ(lines.back(), "dropped=5");
    // After TakeLines empties the record, recording resumes and the dropped count starts over, so
    // only the one event line comes back.
    recorder->Record(noteOn, 3);
    lines = RecordedLines(recorder->TakeLines());
    EXPECT_EQ(lines, std::vector<std::string>{"frame=0 sample=0 event=904050"});
}

TEST(MidiRecorder, NewStreamsShareOneRecordingSinkWhileARecorderIsSet)
{
    auto inner = std::make_shared<qbtest::cRecordingSink>();
    auto recorder = std::make_shared<plat::cMidiRecorder>();
    plat::UseMidiSink(inner);
    plat::RecordMidiEvents(recorder);
    // While a recorder is set, every new stream gets one wrapper around the sink set with
    // UseMidiSink. Clearing the recorder gives new streams the plain sink again.
    const std::shared_ptr<plat::cMidiSink> first = plat::MidiSinkForNewStreams(48000, nullptr);
    const std::shared_ptr<plat::cMidiSink> second = plat::MidiSinkForNewStreams(48000, nullptr);
    plat::RecordMidiEvents(nullptr);
    const std::shared_ptr<plat::cMidiSink> after = plat::MidiSinkForNewStreams(48000, nullptr);
    plat::UseMidiSink(nullptr);

    // One sink, so that the stream open check still lets one stream at a time play on it.
    EXPECT_EQ(first, second);
    EXPECT_NE(first, inner);
    EXPECT_EQ(after, inner);
    first->ShortMessage(0x643C90);
    EXPECT_EQ(inner->Records().size(), 1u);
    // An event sent through the shared wrapper reaches the inner sink and is recorded. Frame and
    // sample are still 0 because no SetFrame or Render ran.
    EXPECT_EQ(recorder->TakeLines(), "frame=0 sample=0 event=903C64\n");
}

}  // namespace
