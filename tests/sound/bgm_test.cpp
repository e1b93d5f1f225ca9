/*
 * Tests the BGM manager on a headless 44100 Hz device. The fixture changes into a temporary folder
 * holding a real Ogg song under two names and a 12-byte WAVE header, copies the global slot-name
 * tables so that the manager writes into its own copies, and opens the report file. SetSlotFile
 * sets a slot's kind and names from the file's extension. Play's second argument names the slot
 * and its last one forces a restart; a failed Play leaves no current slot and adds a report line.
 * Before Init, every call returns at once. Later tests run Init/UnInit against playing on another
 * thread, check the device's close order with the sound effects, and check a song still playing at
 * program exit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "shell/log.h"
#include "sound/bgm.h"
#include "sound/direct_sound.h"
#include "tests/sound/audio_test_support.h"
#include "tests/sound/midi_builder.h"
#include "tests/sound/midi_recording_sink.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace {

using namespace std::chrono_literals;

// A manager of its own with its own slot names, a headless device, a working folder holding a
// real Ogg song under several names, and the report file.
class BgmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder.ChangeInto();
        ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
        const std::string song = qbtest::ReadWholeFile(qbtest::kOgg44Stereo);
        ASSERT_FALSE(song.empty()) << "test package sound-theme-freedesktop";
        m_Folder.WriteFile("bgm/Title.ogg", song);
        m_Folder.WriteFile("bgm/Loud.OGG", song);
        // A RIFF/WAVE header with no chunks, which neither the Ogg player nor the MIDI player
        // accepts.
        m_Folder.WriteFile("bgm/Song.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
        // The manager is given these copies, so the names SetSlotFile writes land here and the
        // global tables stay as they were for the other tests.
        std::memcpy(m_OggNames, g_BgmOggNames, sizeof m_OggNames);
        std::memcpy(m_MidiNames, g_BgmMidiNames, sizeof m_MidiNames);
    }
    // UnInit runs at the end of every test, including the one that never calls Init.
    void TearDown() override { m_Bgm.UnInit(); }

    // Init with 1 leaves a single player in m_Vox, as InitOnARunningManagerStopsItsSongFirst
    // checks.
    int Init() { return m_Bgm.Init(1, m_OggNames, m_MidiNames, kBgmSlots); }
    bool Sounding()
    {
        // Waits up to 10 s for channel 0's player to hold 2048 buffered frames before rendering,
        // so that the 1024 rendered frames see decoded audio. Any nonzero sample counts as sound.
        if (auto& player = m_Bgm.m_Vox.m_Players.At(0)) player->WaitBuffered(2048, 10s);
        return !qbtest::AllZero(qbtest::Render(1024));
    }

    // Declared before m_Bgm, so it is destroyed after the manager's players are gone.
    qbtest::cHeadlessAudio m_Audio{44100};
    qbtest::cTempFolder m_Folder;
    char m_OggNames[kBgmSlots][MAX_PATH];
    char m_MidiNames[kBgmSlots][kMidiNameSize];
    cBgm m_Bgm;
};

TEST_F(BgmTest, TheExtensionDecidesTheSlotKindAndNames)
{
    ASSERT_EQ(Init(), 1);
    // The cases run in order on slot 4, so each one sees the names the case before it left. An Ogg
    // file sets kind 1 and the Ogg name, and the MIDI name keeps what it had. A .MID file sets
    // kind 2 and a MIDI name with its extension in lower case. A .wav file gives result 0 and kind
    // 0 and writes its name into both tables. No extension, or an empty name, clears both names.
    struct Case { const char* file; int result, kind; const char* ogg; const char* midi; } cases[] = {
        {"bgm\\a.ogg", 1, 1, "bgm\\a.ogg", "bgm\\Stage.mid"},
        {"bgm\\b.OGG", 1, 1, "bgm\\b.OGG", "bgm\\Stage.mid"},
        {"bgm\\c.MID", 1, 2, "bgm\\b.OGG", "bgm\\c.mid"},
        {"bgm\\d.mid", 1, 2, "bgm\\b.OGG", "bgm\\d.mid"},
        {"bgm\\e.wav", 0, 0, "bgm\\e.wav", "bgm\\e.wav"},
        {"bgm\\none", 0, 0, "", ""},
        {"", 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_Bgm.SetSlotFile(4, c.file), c.result) << c.file;
        EXPECT_EQ(m_Bgm.m_SlotKind[4], c.kind) << c.file;
        EXPECT_STREQ(m_OggNames[4], c.ogg) << c.file;
        EXPECT_STREQ(m_MidiNames[4], c.midi) << c.file;
    }
    EXPECT_STREQ(m_OggNames[0], "bgm\\Title.ogg") << "other slots keep their files";
}

TEST_F(BgmTest, BeforeInitEveryOperationReturnsAtOnce)
{
    // SetSlotFile still works before Init and returns 1, while Play returns 0 and no slot becomes
    // current.
    EXPECT_EQ(m_Bgm.SetSlotFile(0, "bgm\\Title.ogg"), 1);
    EXPECT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 0);
    m_Bgm.Stop();
    EXPECT_EQ(m_Bgm.m_nCurSlot, -1);
    EXPECT_TRUE(qbtest::AllZero(qbtest::Render(1024)));
}

TEST_F(BgmTest, AnOggSlotPlaysAndStopKeepsTheCurrentSlot)
{
    ASSERT_EQ(Init(), 1);
    for (const char* file : {"bgm\\Title.ogg", "bgm\\Loud.OGG"}) {
        m_Bgm.SetSlotFile(1, file);
        EXPECT_EQ(m_Bgm.Play(0, 1, 1, 0, 1), 1) << file;
        EXPECT_EQ(m_Bgm.m_nCurSlot, 1);
        EXPECT_EQ(m_Bgm.m_ChannelKind[0], 1);
        EXPECT_TRUE(Sounding()) << file;
    }
    m_Bgm.Stop();
    EXPECT_TRUE(qbtest::AllZero(qbtest::Render(1024)));
    // After the loop, slot 1 holds Loud.OGG, and it stays current through Stop.
    EXPECT_EQ(m_Bgm.m_nCurSlot, 1) << "BGM 0 stops the music but keeps the slot";
}

TEST_F(BgmTest, TheCurrentSlotIsNotRestartedUnlessForced)
{
    ASSERT_EQ(Init(), 1);
    m_Bgm.SetSlotFile(0, "bgm\\Title.ogg");
    ASSERT_EQ(m_Bgm.Play(0, 0, 0, 0, 1), 1);
    ASSERT_TRUE(Sounding());
    m_Bgm.Stop();
    // Same slot and no force: Play still returns 1 but does nothing, so the stopped song stays
    // silent.
    EXPECT_EQ(m_Bgm.Play(0, 0, 0, 0, 0), 1);
    EXPECT_TRUE(qbtest::AllZero(qbtest::Render(1024))) << "same slot, not forced: nothing done";
    EXPECT_EQ(m_Bgm.Play(0, 0, 0, 0, 1), 1);
    EXPECT_TRUE(Sounding());
}

TEST_F(BgmTest, AFileNeitherPlayerTakesLeavesSilenceNoSlotAndAReportLine)
{
    ASSERT_EQ(Init(), 1);
    m_Bgm.SetSlotFile(0, "bgm\\Title.ogg");
    ASSERT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 1);
    // The MIDI case is reported as "Song.mid" because SetSlotFile stores the MIDI name with its
    // extension in lower case.
    struct Case { const char* file; const char* report; } cases[] = {
        {"bgm\\Song.wav", "BGM bgm\\Song.wav : not an Ogg Vorbis file"},  // Ogg first, then MIDI
        {"bgm\\Missing.ogg", "BGM bgm\\Missing.ogg : cannot open the file"},
        {"bgm\\Song.MID", "BGM bgm\\Song.mid : the MIDI player could not load it"},
    };
    for (const Case& c : cases) {
        m_Bgm.SetSlotFile(2, c.file);
        // Every failure stops the song playing before it, clears the current slot to -1 and sets
        // channel 0's kind to 0.
        EXPECT_EQ(m_Bgm.Play(0, 2, 1, 0, 1), 0) << c.file;
        EXPECT_EQ(m_Bgm.m_nCurSlot, -1) << c.file;
        EXPECT_EQ(m_Bgm.m_ChannelKind[0], 0) << c.file;
        EXPECT_TRUE(qbtest::AllZero(qbtest::Render(1024))) << c.file << ": the song before is stopped";
        EXPECT_NE(m_Folder.ReadFile("Report_Game.txt").find(c.report), std::string::npos) << c.file;
    }
    // With no current slot, the same slot is tried again even without force.
    m_Bgm.SetSlotFile(2, "bgm\\Title.ogg");
    // The current slot is -1, so slot 2 does not count as current and plays without force.
    EXPECT_EQ(m_Bgm.Play(0, 2, 1, 0, 0), 1);
}

TEST_F(BgmTest, TheReportLineNamesWhatAskedForTheSongAndAnEntryWithoutAFileOnce)
{
    ASSERT_EQ(Init(), 1);
    const char* stage = "entry 3 of the BGM list, for the stage data\\stg4\\A.stg4_000";
    struct Case { const char* file; const char* requester; std::vector<std::string> lines; } cases[] = {
        {"", stage, {"BGM entry 3 of the BGM list, for the stage data\\stg4\\A.stg4_000 : no file name"}},
        {"bgm\\Missing.ogg", stage,
         {"BGM bgm\\Missing.ogg (entry 3 of the BGM list, for the stage data\\stg4\\A.stg4_000) : cannot open the file"}},
        {"", nullptr, {"BGM  : no file name"}},
    };
    for (const Case& c : cases) {
        // Only the part of the report written after this point is compared, so each case must add
        // exactly the expected lines. A null requester leaves two blanks between "BGM" and the
        // colon.
        const std::size_t before = m_Folder.ReadFile("Report_Game.txt").size();
        m_Bgm.SetSlotFile(4, c.file);
        EXPECT_EQ(m_Bgm.Play(0, 4, 1, 0, 1, c.requester), 0) << c.file;
        std::string expected;
        for (const std::string& line : c.lines) expected += line + "\n";
        EXPECT_EQ(m_Folder.ReadFile("Report_Game.txt").substr(before), expected) << c.file;
    }
}

TEST_F(BgmTest, InitOnARunningManagerStopsItsSongFirst)
{
    ASSERT_EQ(Init(), 1);
    m_Bgm.SetSlotFile(0, "bgm\\Title.ogg");
    ASSERT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 1);
    ASSERT_TRUE(Sounding());
    // A second Init on a running manager must stop the song: 2048 rendered frames are all zero and
    // only one player is left.
    ASSERT_EQ(Init(), 1);
    EXPECT_TRUE(qbtest::AllZero(qbtest::Render(2048))) << "the old players are gone with their song";
    EXPECT_EQ(m_Bgm.m_Vox.m_Players.size(), 1u);
    m_Bgm.SetSlotFile(0, "bgm\\Title.ogg");
    EXPECT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 1);
    EXPECT_TRUE(Sounding());
}

TEST_F(BgmTest, OptionsOnTheGameThreadAndCloseOnTheWindowThreadDoNotMeetHalfWay)
{
    ASSERT_EQ(Init(), 1);
    // The game thread reinitialises 30 times while the window thread sets, plays and stops 100
    // times. The test passes when both threads finish and the manager ends initialised.
    std::thread game([&] {
        for (int i = 0; i < 30; ++i) {
            m_Bgm.UnInit();
            Init();
        }
    });
    std::thread window([&] {
        for (int i = 0; i < 100; ++i) {
            m_Bgm.SetSlotFile(0, "bgm\\Title.ogg");
            m_Bgm.Play(0, 0, 1, 0, 1);
            m_Bgm.Stop();
        }
    });
    game.join();
    window.join();
    EXPECT_EQ(m_Bgm.m_bInit, 1);
}

TEST_F(BgmTest, TheDeviceClosesOnlyAfterTheLastBgmVoiceLetsGo)
{
    // Opens the device for the sound effects as well, so two users hold it.
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    ASSERT_EQ(Init(), 1);
    m_Bgm.SetSlotFile(0, "bgm\\Title.ogg");
    ASSERT_EQ(m_Bgm.Play(0, 0, 1, 0, 1), 1);
    DS_UnInit();  // shutdown releases sound effects before the BGM
    EXPECT_TRUE(plat::IsAudioDeviceOpen());
    EXPECT_TRUE(Sounding()) << "the song still plays on the device";
    m_Bgm.UnInit();
    // The device closes only after the BGM's own UnInit.
    EXPECT_FALSE(plat::IsAudioDeviceOpen());
}

// The program's own BGM manager still playing at the exit (a path that skips UnInitGame): its
// player ends after the lists of players and streams it leaves, which are built before it. Under
// the address sanitizer, a player that leaves a list already destroyed ends the exit with a
// report and a failing status.
TEST(BgmAtTheExit, ASongStillPlayingEndsWithTheProgram)
{
    qbtest::cTempFolder folder;
    const std::string song = qbtest::ReadWholeFile(qbtest::kOgg44Stereo);
    ASSERT_FALSE(song.empty()) << "test package sound-theme-freedesktop";
    folder.WriteFile("bgm/Title.ogg", song);
    folder.WriteFile("bgm/Title.mid", qbtest::MidiFile(0, 96, {qbtest::Ev(0, qbtest::NoteOn(0, 60, 100)) +
                                                               qbtest::Ev(960, qbtest::NoteOn(0, 60, 0)) +
                                                               qbtest::Ev(0, qbtest::kEndOfTrack)}));
    for (const char* file : {"bgm\\Title.ogg", "bgm\\Title.mid"}) {
        // EXPECT_EXIT runs the block in a child process, so the global manager's state and its
        // exit stay out of this process. std::exit runs the destructors of static objects, which
        // is the order under test. Codes 3 and 4 tell which step failed. Code 5 applies only to
        // the Ogg song (kind 1): the MIDI song goes to the recording sink, so its render stays
        // silent.
        EXPECT_EXIT(
            {
                folder.ChangeInto();
                plat::UseHeadlessAudio(44100);
                plat::UseMidiSink(std::make_shared<qbtest::cRecordingSink>());
                if (g_Bgm.Init(1, g_BgmOggNames, g_BgmMidiNames, kBgmSlots) != 1) std::exit(3);
                g_Bgm.SetSlotFile(0, file);
                if (g_Bgm.Play(0, 0, 1, 0, 1) != 1) std::exit(4);
                if (auto& player = g_Bgm.m_Vox.m_Players.At(0)) player->WaitBuffered(2048, 10s);
                if (qbtest::AllZero(qbtest::Render(1024)) && g_Bgm.m_ChannelKind[0] == 1) std::exit(5);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << file;
    }
}

}  // namespace
