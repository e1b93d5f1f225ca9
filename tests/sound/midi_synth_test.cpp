// A real song through FluidSynth with the TimGM6mb sound font, rendered in the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "shell/log.h"
#include "platform/audio/midi_synth.h"
#include "sound/midi.h"
#include "tests/sound/audio_test_support.h"
#include "tests/sound/midi_builder.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// Rate of the headless mixer, and the frame count per second that the window and render lengths
// below are measured in.
constexpr int kSynthRate = 48000;

// Level in dBFS of the loudest 100 ms window (root mean square over both channels).
double LoudestWindowDb(const std::vector<float>& stereo)
{
    // At 48,000 frames a second this is 4,800 frames, or 100 ms.
    const std::size_t window = kSynthRate / 10;
    double loudest = 0;
    // Frames are counted as half the interleaved samples, and a partial window at the end is left
    // out: 6 s gives 288,000 frames, or 60 whole windows.
    for (std::size_t start = 0; start + window <= stereo.size() / 2; start += window) {
        double sum = 0;
        // Frame f sits at samples 2f and 2f + 1, so both channels are summed.
        for (std::size_t i = 2 * start; i < 2 * (start + window); ++i) sum += double(stereo[i]) * stereo[i];
        // The mean is taken over 2 * window samples, both channels together.
        loudest = std::max(loudest, std::sqrt(sum / (2 * window)));
    }
    // -400 dB marks pure silence and keeps log10 away from zero.
    return loudest > 0 ? 20 * std::log10(loudest) : -400;
}

// Level in dBFS of the single loudest sample in either channel.
double PeakDb(const std::vector<float>& stereo)
{
    float peak = 0;
    for (float v : stereo) peak = std::max(peak, std::fabs(v));
    return peak > 0 ? 20 * std::log10(peak) : -400;
}

std::vector<float> RenderSeconds(cMidi& midi, double seconds)
{
    std::vector<float> all;
    // Renders in blocks of at most kAudioMaxFrames, with a shorter last block. After each block it
    // waits up to 5 s on the stream's callbacks, and the test fails if that wait runs out.
    for (int left = static_cast<int>(seconds * kSynthRate); left > 0; left -= plat::kAudioMaxFrames) {
        const std::vector<float> block = qbtest::Render(std::min(left, plat::kAudioMaxFrames));
        all.insert(all.end(), block.begin(), block.end());
        EXPECT_TRUE(plat::MidiStreamWaitCallbacks(midi.Stream(), 5s));
    }
    return all;
}

TEST(MidiSynth, ARealSongIsHeardAndFallsSilentWithinHalfASecondOfStop)
{
    const std::string song = "/usr/share/games/openttd/baseset/openmsx/be_sharp_bw_redfarn.mid";
    ASSERT_TRUE(std::filesystem::exists(song)) << "install openttd-openmsx";
    ASSERT_TRUE(std::filesystem::exists(plat::kMidiSoundFont)) << "install timgm6mb-soundfont";
    qbtest::cHeadlessAudio audio(kSynthRate);
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
    cMidi midi(qbtest::ProgramPath(song).c_str());
    ASSERT_TRUE(midi.HasImage());
    ASSERT_NE(midi.Stream(), nullptr) << folder.ReadFile("Report_Game.txt");
    midi.Play(0, 1, 1);
    // Six seconds in, some 100 ms window must be louder than -40 dBFS.
    EXPECT_GT(LoudestWindowDb(RenderSeconds(midi, 6.0)), -40.0);
    midi.Stop(0);
    // The first half second after the stop is thrown away; only the half second after it must stay
    // below -90 dBFS.
    RenderSeconds(midi, 0.5);
    EXPECT_LT(PeakDb(RenderSeconds(midi, 0.5)), -90.0) << "the tail after half a second";
}

// Synthesisers made while it lives load FluidSynth from another library.
class cFluidSynthFrom {
public:
    explicit cFluidSynthFrom(const char* library) { plat::UseFluidSynthLibrary(library); }
    // A null library in the destructor sets the loading back, so the last check expects a stream
    // again.
    ~cFluidSynthFrom() { plat::UseFluidSynthLibrary(nullptr); }
};

// FluidSynth is loaded by the first song: a library that is missing or is not FluidSynth leaves
// the song silent with the reason in the report, as a missing sound font does, and the game
// goes on.
TEST(MidiSynth, WithoutAUsableFluidSynthASongIsSilentAndTheReportSaysWhy)
{
    qbtest::cHeadlessAudio audio(kSynthRate);
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
    using qbtest::Ev;
    // One note held for 96 * 8 ticks, then a note-on of zero velocity, which MIDI treats as its
    // release.
    folder.WriteFile("bgm/Song.mid", qbtest::MidiFile(0, 96, {Ev(0, qbtest::NoteOn(0, 60, 100)) +
                                                              Ev(96 * 8, qbtest::NoteOn(0, 60, 0)) +
                                                              Ev(0, qbtest::kEndOfTrack)}));
    // One library that cannot be loaded at all, and one that loads but lacks FluidSynth's
    // functions.
    struct Case { const char* library; const char* reason; } cases[] = {
        {"libquillbramwood-absent.so.0", "(cannot load FluidSynth (libquillbramwood-absent.so.0: "},
        {"libm.so.6", "(FluidSynth in libm.so.6 lacks fluid_set_log_function, new_fluid_settings, "},
    };
    for (const Case& c : cases) {
        {
            // The inner block destroys the song and restores the library before the report is
            // read.
            cFluidSynthFrom from(c.library);
            cMidi midi("bgm\\Song.mid");
            ASSERT_TRUE(midi.HasImage());
            EXPECT_EQ(midi.Stream(), nullptr) << c.library;
            midi.Play(0, 1, 1);
            // Eight device blocks must all render as exact zeros.
            for (int block = 0; block < 8; ++block)
                EXPECT_TRUE(qbtest::AllZero(qbtest::Render(plat::kAudioMaxFrames))) << c.library;
            midi.Stop(0);
        }
        const std::string report = folder.ReadFile("Report_Game.txt");
        EXPECT_NE(report.find(std::string("Midi bgm\\Song.mid Open ")), std::string::npos) << report;
        EXPECT_NE(report.find(c.reason), std::string::npos) << report;
    }
    cMidi midi("bgm\\Song.mid");
    EXPECT_NE(midi.Stream(), nullptr) << "the installed library again\n" << folder.ReadFile("Report_Game.txt");
}

}  // namespace
