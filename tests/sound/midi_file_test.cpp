/*
 * Checks the MIDI file reader: ConvertMidiFile turns a standard MIDI file's bytes into one merged
 * image, and qbtest::ImageEvents reads that image back as events at absolute ticks for comparison
 * with what the test built. The tests cover variable-length numbers at every width, refusals with
 * their exact reason text, running status, merging of tracks by time, chunks that are skipped, and
 * damaged input for which FuzzMidi must return 0. The last test loads files from disk through
 * cMidiFile and looks for the report file's lines.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "shell/log.h"
#include "sound/midi_file.h"
#include "tests/sound/midi_builder.h"
#include "tests/sound/midi_image.h"
#include "tests/support/temp_folder.h"
#include "tools/lib/midi_fuzz.h"

namespace {

using qbtest::Ev;
using qbtest::kEndOfTrack;
using qbtest::MidiFile;
using qbtest::NoteOn;
using Events = std::vector<qbtest::cMidiEvent>;
using namespace std::string_literals;

// Passes the string's bytes and length to ConvertMidiFile; error may be null, as one test below
// passes nullptr.
bool Convert(const std::string& file, std::vector<BYTE>& image, std::string* error)
{
    return ConvertMidiFile(reinterpret_cast<const BYTE*>(file.data()), file.size(), image, error);
}

// Converts the file and returns the image's events. A refused file records a test failure with its
// reason, and the test then goes on.
Events Merged(const std::string& file)
{
    std::vector<BYTE> image;
    std::string error;
    EXPECT_TRUE(Convert(file, image, &error)) << error;
    return qbtest::ImageEvents(image);
}

// The end-of-track meta event FF 2F with a length byte of 0. The explicit length of 3 keeps the
// zero byte, which a plain literal would treat as the end of the string.
const std::string kEnd = std::string("\xFF\x2F\x00", 3);

TEST(MidiVarLen, WritesAndReadsEveryLengthAndRefusesWhatDoesNotFit)
{
    // Each pair sits on an edge of the 7-bits-per-byte encoding. 0x7F is the last one-byte value
    // and 0x80 the first two-byte one; 0x3FFF/0x4000 and 0x1FFFFF/0x200000 are the next edges.
    // kMidiMaxVarLen is written in four bytes, and one more is refused below.
    struct Case { DWORD value; int bytes; } cases[] = {
        {0, 1}, {0x7F, 1}, {0x80, 2}, {0x3FFF, 2}, {0x4000, 3}, {0x1FFFFF, 3}, {0x200000, 4}, {kMidiMaxVarLen, 4},
    };
    for (const Case& c : cases) {
        BYTE out[4] = {};
        ASSERT_EQ(WriteVarLen(out, c.value), c.bytes) << c.value;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), c.bytes), qbtest::Vlq(c.value)) << c.value;
        DWORD back = 0;
        EXPECT_EQ(ReadVarLen(out, 4, &back), c.bytes) << c.value;
        EXPECT_EQ(back, c.value);
        // A bound one byte shorter than the encoding must give 0, not a partial value.
        EXPECT_EQ(ReadVarLen(out, c.bytes - 1, &back), 0) << c.value << ": a number cut by its bound";
    }
    // Filled with 0xAA so the check below can show that the refused value wrote nothing.
    BYTE out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(WriteVarLen(out, kMidiMaxVarLen + 1), 0);
    EXPECT_EQ(out[0], 0xAA) << "nothing written";
    // Every byte but the last has its continuation bit set, so the number would need five bytes.
    // ReadVarLen must give 0 even though the whole array is its bound.
    const BYTE endless[] = {0x81, 0x82, 0x83, 0x84, 0x05};
    DWORD value = 0;
    EXPECT_EQ(ReadVarLen(endless, sizeof endless, &value), 0);
}

TEST(MidiFileReader, RefusesFilesThatBreakTheFormatWithAReason)
{
    const std::string track = Ev(0, NoteOn(0, 60, 100)) + Ev(10, kEnd);
    // Each case gives the fault, the file and the exact reason string, compared byte for byte. In
    // the SMPTE cases the division's high byte is the negative frame rate: 0xE9 is -23 and 0xE7 is
    // -25. The low byte is ticks per frame, 0 in 0xE700. In the last case, 22 is the 14-byte
    // header plus the 8-byte MTrk chunk head, so the file ends one byte inside the track.
    struct Case { const char* what; std::string file; const char* reason; } cases[] = {
        {"not MThd", "RIFF" + MidiFile(0, 96, {track}).substr(4), "標準MIDIでない(4)"},
        {"header length 7", qbtest::MidiHeader(0, 1, 96, 7) + std::string(1, '\0') + qbtest::MidiChunk("MTrk", track),
         "標準MIDIでない(6)"},
        {"format 2", qbtest::MidiHeader(2, 1, 96) + qbtest::MidiChunk("MTrk", track), "対応フォーマットが2でない"},
        {"format 3", qbtest::MidiHeader(3, 1, 96) + qbtest::MidiChunk("MTrk", track), "対応フォーマットが0または1でない"},
        {"no tracks", qbtest::MidiHeader(1, 0, 96), "the file has no tracks"},
        {"the header alone", qbtest::MidiHeader(0, 1, 96), "標準MIDIでない(4)"},
        {"a chunk cut short where the track belongs", qbtest::MidiHeader(0, 1, 96) + "MTr", "標準MIDIでない(4)"},
        {"another chunk and no track", qbtest::MidiHeader(0, 1, 96) + qbtest::MidiChunk("XFIH", "ab"), "標準MIDIでない(4)"},
        {"division 0", MidiFile(0, 0, {track}), "the time division is 0"},
        {"SMPTE at 23 frames", MidiFile(0, 0xE904, {track}), "the SMPTE frame rate is not 24, 25, 29 or 30"},
        {"SMPTE without ticks", MidiFile(0, 0xE700, {track}), "the SMPTE division has no ticks per frame"},
        {"a delta cut by its track", MidiFile(0, 96, {Ev(0, NoteOn(0, 60, 1)) + "\x81\x80"}),
         "a delta time runs past its track"},
        {"a note cut by its track", MidiFile(0, 96, {Ev(0, NoteOn(0, 60, 1).substr(0, 2))}),
         "an event runs past its track"},
        {"a meta longer than its track", MidiFile(0, 96, {Ev(0, "\xFF\x01\x10" "abc")}), "an event runs past its track"},
        {"a sysex length cut by its track", MidiFile(0, 96, {Ev(0, "\xF0\x85")}), "an event runs past its track"},
        {"a data byte first", MidiFile(0, 96, {Ev(0, "\x3C\x40") + Ev(0, kEnd)}), "a data byte without a status"},
        {"a data byte after a meta only", MidiFile(0, 96, {Ev(0, qbtest::Meta(1, "x")) + Ev(0, "\x3C\x40")}),
         "a data byte without a status"},
        {"fewer tracks than the header says", qbtest::MidiHeader(1, 2, 96) + qbtest::MidiChunk("MTrk", track),
         "a track is missing"},
        {"a track longer than the file", MidiFile(0, 96, {track}).substr(0, 22 + track.size() - 1),
         "a track runs past the end of the file"},
    };
    for (const Case& c : cases) {
        // The image starts with one byte so the check below proves that a refusal leaves it empty.
        std::vector<BYTE> image(1, 0);
        std::string error;
        EXPECT_FALSE(Convert(c.file, image, &error)) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
        EXPECT_TRUE(image.empty()) << c.what;
    }
}

TEST(MidiFileReader, RebuildsOneTrackWithAStatusOnEveryEvent)
{
    // Running status: 3C 00 after a note-on is a second note-on; a meta event between does
    // not end the channel's running status.
    const std::string track = Ev(0, NoteOn(1, 60, 64)) + Ev(0, "\x3C\x00"s) + Ev(5, qbtest::Meta(6, "mark")) +
                              Ev(7, "\x3E\x50") + Ev(3, "\xC2\x05") + Ev(1, "\x07") + Ev(2, qbtest::Sysex("\x41\x10\xF7")) +
                              Ev(4, qbtest::Tempo(400000)) + Ev(200, kEnd);
    // Times are absolute ticks summed from the deltas: 5+7 gives 12, then 15, 16, 18, 22 and 222.
    // Each running-status event comes back with its channel's status byte restored: 3C 00 becomes
    // a note-on of velocity 0, and 07 after C2 becomes C2 07.
    const Events expected = {
        {0, NoteOn(1, 60, 64)},
        {0, NoteOn(1, 60, 0)},
        {5, qbtest::Meta(6, "mark")},
        {12, NoteOn(1, 62, 80)},
        {15, "\xC2\x05"},
        {16, "\xC2\x07"},
        {18, qbtest::Sysex("\x41\x10\xF7")},
        {22, qbtest::Tempo(400000)},
        {222, kEnd},
    };
    EXPECT_EQ(Merged(MidiFile(0, 480, {track})), expected);
    std::vector<BYTE> image;
    ASSERT_TRUE(Convert(MidiFile(0, 480, {track}), image, nullptr));
    // Bytes 12 and 13 of the image hold the division big-endian: 480 is 0x01E0.
    EXPECT_EQ(image[12], 0x01);
    EXPECT_EQ(image[13], 0xE0) << "the time division is copied";
}

TEST(MidiFileReader, MergesTracksByTimeTakingTheLowerTrackFirstAndEndsAtTheLatestEnd)
{
    const Events merged = Merged(MidiFile(1, 96,
                                          {Ev(10, NoteOn(0, 60, 1)) + Ev(0, kEnd),
                                           Ev(10, NoteOn(1, 61, 1)) + Ev(20, NoteOn(1, 62, 1)) + Ev(500, kEnd),
                                           Ev(5, NoteOn(2, 63, 1)) + Ev(5, NoteOn(2, 64, 1)) + Ev(1, kEnd)}));
    // Events at the same tick come out in track order, tracks 0, 1 and 2 at tick 10. There is a
    // single end mark, at the latest track end: 10+20+500 = 530.
    const Events expected = {
        {5, NoteOn(2, 63, 1)},  {10, NoteOn(0, 60, 1)}, {10, NoteOn(1, 61, 1)},
        {10, NoteOn(2, 64, 1)}, {30, NoteOn(1, 62, 1)}, {530, kEnd},
    };
    EXPECT_EQ(merged, expected) << "the last track ends at 11, the song at 530";
}

TEST(MidiFileReader, ReadsEachTrackInsideItsChunkAndSkipsOtherChunks)
{
    const std::string first = Ev(0, NoteOn(0, 60, 1)) + Ev(4, kEnd) + "junk after the end";
    const std::string second = Ev(2, NoteOn(0, 61, 1)) + Ev(9, NoteOn(0, 62, 1));  // no end of track
    const std::string file = qbtest::MidiHeader(1, 2, 96) + qbtest::MidiChunk("XFIH", std::string("\x90\x3C", 2)) +
                             qbtest::MidiChunk("MTrk", first) + qbtest::MidiChunk("MTrx", "ignored") +
                             qbtest::MidiChunk("MTrk", second) + "trailing bytes";
    // The bytes after the first track's end mark are not read. The XFIH chunk is skipped even
    // though it holds note-on bytes, and so are the MTrx chunk and the trailing bytes. The second
    // track has no end mark, so the song ends with its last event at 2+9 = 11.
    const Events expected = {{0, NoteOn(0, 60, 1)}, {2, NoteOn(0, 61, 1)}, {11, NoteOn(0, 62, 1)}, {11, kEnd}};
    EXPECT_EQ(Merged(file), expected);
}

TEST(MidiFileReader, SurvivesEveryPrefixCountsAndLengthsAndRandomChanges)
{
    const std::string tracks[] = {
        Ev(0, qbtest::Tempo(500000)) + Ev(0, qbtest::Meta(3, "name")) + Ev(0, NoteOn(0, 60, 90)) + Ev(96, "\x3C\x00"s) +
            Ev(0, qbtest::Sysex("\x7E\x7F\x09\x01\xF7")) + Ev(48, "\xE0\x00\x40"s) + Ev(0, kEnd),
        Ev(24, "\xC9\x10") + Ev(0, NoteOn(9, 36, 100)) + Ev(0x3FFF, NoteOn(9, 36, 0)) + Ev(0, kEnd),
    };
    const std::string file = MidiFile(1, 96, {tracks[0], tracks[1]});
    // FuzzMidi must return 0 for every input built below, whether the reader accepts it or refuses
    // it.
    auto fuzz = [](const std::string& bytes) {
        return FuzzMidi(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    };
    // Every prefix is tried, from the empty string to the whole file.
    for (std::size_t n = 0; n <= file.size(); ++n) EXPECT_EQ(fuzz(file.substr(0, n)), 0) << n;
    // Track counts, chunk lengths and event lengths set to 0, -1 and huge values.
    const std::size_t firstTrack = 14, lengthOfSysex = file.find("\xF0\x05") + 1;
    // Offset 10 is the header's track count, 12 its division and firstTrack+4 the first MTrk
    // chunk's 4-byte length. lengthOfSysex is the byte after F0, the system-exclusive message's
    // length of 5.
    struct Field { std::size_t at; int bytes; } fields[] = {{10, 2}, {12, 2}, {firstTrack + 4, 4}, {lengthOfSysex, 1}};
    for (const Field& f : fields) {
        for (std::uint32_t value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x7Fu}) {
            std::string damaged = file;
            damaged.replace(f.at, f.bytes, qbtest::BigEndian(value, f.bytes));
            EXPECT_EQ(fuzz(damaged), 0) << f.at << " " << value;
        }
    }
    // A fixed seed makes the 3000 damaged files the same on every run.
    std::mt19937 random(20261210);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = file;
        // Between one and four random bytes are overwritten in each round.
        for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        EXPECT_EQ(fuzz(damaged), 0) << round;
    }
}

TEST(MidiFileReader, LoadLogsAMissingOrRefusedFileAndKeepsNoImage)
{
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    // The report file must be open before loading, because the refusals below are looked for as
    // lines in it.
    ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
    folder.WriteFile("bgm/Song.mid", MidiFile(1, 96, {Ev(0, NoteOn(0, 60, 1)) + Ev(1, kEnd)}));
    folder.WriteFile("bgm/Bad.mid", qbtest::MidiHeader(0, 1, 96, 7));
    struct Case { const char* name; bool image; const char* line; } cases[] = {
        {"bgm\\song.MID", true, nullptr},  // found whatever the case
        {"bgm\\Missing.mid", false, "Midi bgm\\Missing.mid Create ファイルが開けません"},
        {"bgm\\Bad.mid", false, "Midi bgm\\Bad.mid Init 標準MIDIでない(6)"},
    };
    for (const Case& c : cases) {
        // The name uses backslashes and other letter case than the file on disk. It is looked up
        // relative to the temporary folder, which ChangeInto made the current one.
        cMidiFile file(c.name);
        EXPECT_EQ(file.HasImage(), c.image) << c.name;
        if (c.line) {
            EXPECT_NE(folder.ReadFile("Report_Game.txt").find(c.line), std::string::npos) << c.name;
        }
    }
}

}  // namespace
