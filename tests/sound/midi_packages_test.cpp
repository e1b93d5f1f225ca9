// Every MIDI song of two Debian packages read by our reader and by midicsv, merged into one
// track: the events must be the same, in the same order, at the same times.
#include <gtest/gtest.h>

#include <iterator>

#include "sound/midi_file.h"
#include "tests/sound/midicsv.h"
#include "tests/support/whole_file.h"

namespace {

// Each packaged song is converted and compared event by event with midicsv's events. The division
// in image bytes 12 and 13 must match midicsv's header too.
TEST(MidiPackagedSongs, EveryEventEqualsWhatMidicsvReads)
{
    const std::vector<std::string> files = qbtest::PackagedMidiFiles();
    EXPECT_GE(files.size(), 40u) << "install openttd-openmsx and planetblupi-music-midi";
    // Adds up the compared events over all files, so that a thin install fails the check at the
    // end.
    std::size_t total = 0;
    for (const std::string& path : files) {
        const std::string file = qbtest::ReadWholeFile(path);
        const std::vector<BYTE> bytes(file.begin(), file.end());
        std::vector<BYTE> image;
        std::string error;
        ASSERT_TRUE(ConvertMidiFile(bytes.data(), bytes.size(), image, &error)) << path << ": " << error;
        int division = 0;
        const std::vector<qbtest::cMidiEvent> expected = qbtest::MidicsvEvents(path, &division);
        const std::vector<qbtest::cMidiEvent> ours = qbtest::ImageEvents(image);
        EXPECT_EQ((image[12] << 8) | image[13], division) << path;
        EXPECT_EQ(ours.size(), expected.size()) << path;
        // With both ends given, std::mismatch stops at the first differing event or at the end of
        // the shorter list. A length difference is then shown with "none" on one side.
        const auto mismatch = std::mismatch(ours.begin(), ours.end(), expected.begin(), expected.end());
        if (mismatch.first != ours.end() || mismatch.second != expected.end()) {
            ADD_FAILURE() << path << ": event " << (mismatch.first - ours.begin()) << " differs: ours "
                          << (mismatch.first != ours.end() ? ::testing::PrintToString(*mismatch.first) : "none")
                          << ", midicsv "
                          << (mismatch.second != expected.end() ? ::testing::PrintToString(*mismatch.second) : "none");
        }
        total += ours.size();
    }
    EXPECT_GT(total, 500000u) << "all the songs' events compared";
}

}  // namespace
