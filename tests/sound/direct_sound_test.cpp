/*
 * Tests the sound-effect layer on a headless 44100 Hz device opened with DS_Init. WAVE files made
 * by the wave builder are loaded singly or as tables, played, and their rendered samples or buffer
 * positions measured. Single loads go through the fixture's vector, whose sounds TearDown releases
 * before DS_UnInit. A loaded table is remembered by the device for the direction-key sound, so
 * every test that loads one closes the device itself before the table is destroyed. The last test
 * runs without the fixture, so no device is open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "shell/game_requests.h"
#include "shell/log.h"
#include "sound/direct_sound.h"
#include "tests/data/allocation_probe.h"
#include "tests/sound/audio_test_support.h"
#include "tests/sound/wave_builder.h"
#include "tests/support/temp_folder.h"

namespace {

using qbtest::cWaveSpec;

// The headless device's rate, against which frequencies and buffer advances are measured.
constexpr int kDeviceRate = 44100;

// A headless device, sound initialised, a working folder for the WAVE files and the report.
class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder.ChangeInto();
        ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
        ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    }
    // Every sound is released before the device closes.
    void TearDown() override
    {
        for (DSSOUNDDATA& sound : m_Sounds) DS_ReleaseSound(sound);
        DS_UnInit();
    }
    // Returns a reference into m_Sounds. The reserve(16) in the constructor keeps these references
    // valid while a test loads no more than 16 sounds.
    DSSOUNDDATA& Load(const std::string& name, const std::string& bytes, int copies = 1, int volume = 0)
    {
        m_Folder.WriteFile(name, bytes);
        DSSOUNDDATA& sound = m_Sounds.emplace_back();
        DS_LoadSound(sound, name.c_str(), copies, volume);
        return sound;
    }

    qbtest::cHeadlessAudio m_Audio{kDeviceRate};
    qbtest::cTempFolder m_Folder;
    std::vector<DSSOUNDDATA> m_Sounds = std::vector<DSSOUNDDATA>(0);

public:
    DirectSoundTest() { m_Sounds.reserve(16); }  // Load hands out references into it
};

// A sound table of one entry a name, loaded at volume 0.
template <std::size_t N>
cSafeVector<DSSOUNDDATA> LoadNamed(const char* const (&names)[N])
{
    // The returned table is remembered by the device, so callers end with DS_UnInit before it is
    // destroyed.
    cSafeVector<DSSOUNDDATA> table(N);
    cSafeVector<DSSOUNDFILE> files(N);
    for (std::size_t i = 0; i < N; ++i) files[i].strFile = names[i];
    DS_LoadSoundTable(table, files, 0);
    return table;
}

// kSine8 holds one second at 22050 Hz in 8-bit mono, so its data is 22050 bytes. The cut-short
// test keeps half of it. kSine16 holds one second at the device's own rate.
const cWaveSpec kSine8{22050, 8, 1, 441.0, 0.5, 22050};
const cWaveSpec kSine16{44100, 16, 1, 441.0, 0.5, 44100};

TEST_F(DirectSoundTest, EachVolumeLevelGivesItsLevelInDecibels)
{
    for (const cWaveSpec& form : {kSine8, kSine16}) {
        DSSOUNDDATA& sound = Load("sine" + std::to_string(form.bits) + ".wav", qbtest::SineWave(form));
        ASSERT_FALSE(sound.lpBuffers.empty()) << form.bits;
        double fullRms = 0;
        // 8820 rendered frames are 0.2 s at 44100 Hz. The table holds hundredths of a decibel: an
        // entry of -1000 must measure -10 dB against the level-10 RMS.
        for (int level = 10; level >= 0; --level) {
            EXPECT_EQ(DS_SetVolume(sound, 0, DS_VolumeOfLevel(level), 0), kSoundVolumeTable[level]);
            DS_Play(sound, 0);
            const std::vector<float> out = qbtest::Render(8820);
            const double rms = qbtest::Rms(out, 0);
            if (level == 10) {
                fullRms = rms;
                // The sine's own level: amplitude / sqrt 2 (8-bit samples are a little coarser).
                EXPECT_NEAR(20 * std::log10(rms / (0.5 / std::sqrt(2.0))), 0.0, form.bits == 8 ? 0.2 : 0.01);
                EXPECT_NEAR(qbtest::ZeroCrossingFrequency(out, kDeviceRate), 441.0, 441.0 * 0.005) << form.bits;
            } else if (level == 0) {
                EXPECT_TRUE(qbtest::AllZero(out)) << "-10000 is exactly silent, " << form.bits << " bits";
            } else {
                EXPECT_NEAR(20 * std::log10(rms / fullRms), kSoundVolumeTable[level] / 100.0, 0.05)
                    << "level " << level << ", " << form.bits << " bits";
            }
            EXPECT_EQ(qbtest::Rms(out, 0), qbtest::Rms(out, 1)) << "a mono sound plays on both sides";
        }
    }
}

// Trace with 2 copies: the first play starts copy 0, then the next two start copy 1 and restart
// copy 0. Both of those start from sample 0, as the first render did, so each output sample is
// exactly twice the first render's.
TEST_F(DirectSoundTest, OverlappingCopiesAddUp)
{
    const cWaveSpec quiet{44100, 16, 1, 441.0, 0.25, 44100};
    DSSOUNDDATA& sound = Load("quiet.wav", qbtest::SineWave(quiet), 2);
    DS_Play(sound, 0);
    const std::vector<float> one = qbtest::Render(2000);
    DS_Play(sound, 0);
    DS_Play(sound, 0);
    const std::vector<float> two = qbtest::Render(2000);
    for (std::size_t i = 0; i < one.size(); ++i) ASSERT_EQ(two[i], 2 * one[i]) << i;
}

// The play cursor of one copy, in bytes.
DWORD Position(DSSOUNDDATA& sound, int copy)
{
    DWORD play = 0;
    sound.lpBuffers[static_cast<std::size_t>(copy)]->GetCurrentPosition(&play, nullptr);
    return play;
}

// 16-bit mono at the device rate advances 2 bytes a frame, so 100 rendered frames move a cursor by
// 200. Copy 0 has heard all three renders, which gives 600. The fourth play wraps round to copy 0,
// restarts it and moves the turn on to copy 1.
TEST_F(DirectSoundTest, CopiesPlayInTurnAndTheFourthPlayOfThreeRestartsCopyZero)
{
    DSSOUNDDATA& sound = Load("three.wav", qbtest::SineWave(kSine16), 3);
    ASSERT_EQ(sound.nCopies, 3);
    EXPECT_EQ(sound.lpBuffers[1]->SampleBlock(), sound.lpBuffers[0]->SampleBlock()) << "duplicates share samples";
    EXPECT_EQ(sound.lpBuffers[2]->SampleBlock(), sound.lpBuffers[0]->SampleBlock());
    for (int play = 0; play < 3; ++play) {
        DS_Play(sound, 0);
        qbtest::Render(100);
    }
    EXPECT_EQ(Position(sound, 0), 300u * 2);
    EXPECT_EQ(Position(sound, 1), 200u * 2);
    EXPECT_EQ(Position(sound, 2), 100u * 2);
    DS_Play(sound, 0);
    EXPECT_EQ(Position(sound, 0), 0u) << "the fourth play restarts copy 0";
    EXPECT_EQ(Position(sound, 1), 200u * 2);
    EXPECT_EQ(sound.nNextCopy, 1);
    for (int copy = 0; copy < 3; ++copy) {
        DWORD status = 0;
        sound.lpBuffers[static_cast<std::size_t>(copy)]->GetStatus(&status);
        EXPECT_EQ(status, DSBSTATUS_PLAYING) << copy;
    }
}

TEST_F(DirectSoundTest, OneCopyRestartsAndNoCopyCountsAsOne)
{
    // A count of 0 still makes one buffer. Each play restarts that buffer, so the turn stays at 0.
    DSSOUNDDATA& none = Load("none.wav", qbtest::SineWave(kSine16), 0);
    ASSERT_EQ(none.lpBuffers.size(), 1u);
    EXPECT_EQ(none.nCopies, 1);
    DS_Play(none, 0);
    qbtest::Render(100);
    DS_Play(none, 0);
    EXPECT_EQ(Position(none, 0), 0u);
    EXPECT_EQ(none.nNextCopy, 0);
    EXPECT_FALSE(qbtest::AllZero(qbtest::Render(100)));
}

TEST_F(DirectSoundTest, VolumesAreClampedAndRelativeChangesAdd)
{
    DSSOUNDDATA& sound = Load("v.wav", qbtest::SineWave(kSine16), 2, -500);
    EXPECT_EQ(DS_GetVolume(sound, 0), -500);
    EXPECT_EQ(DS_GetVolume(sound, 1), -500);
    // Worked from -500: relative -200 gives -700. Relative -9900 gives -10600, clamped to -10000.
    // An absolute 300 is clamped to 0, and -20000 to -10000. Relative INT_MAX from -10000 gives 0.
    struct Case { int volume, relative, expected; } cases[] = {
        {-200, 1, -700}, {-9900, 1, -10000}, {300, 0, 0}, {-20000, 0, -10000}, {2147483647, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DS_SetVolume(sound, 0, c.volume, c.relative), c.expected) << c.volume;
    EXPECT_EQ(DS_GetVolume(sound, 1), -500) << "other copies keep theirs";
    // A copy index without a buffer sets nothing and returns 0. DS_GetVolume of -1 also returns 0.
    EXPECT_EQ(DS_SetVolume(sound, 5, -100, 0), 0) << "a copy without buffer";
    EXPECT_EQ(DS_GetVolume(sound, -1), 0);
}

TEST_F(DirectSoundTest, ABadFileIsAbsentSilentAndReported)
{
    // Format code 3 is the WAVE code for float samples, which the loader refuses.
    DSSOUNDDATA& bad = Load("float.wav", qbtest::SineWave({22050, 16, 1, 441, 0.5, 100, 16, false, 3}));
    EXPECT_EQ(bad.nCopies, 0);
    EXPECT_TRUE(bad.lpBuffers.empty() || !bad.lpBuffers[0]);
    DS_Play(bad, 0);
    EXPECT_TRUE(qbtest::AllZero(qbtest::Render(256)));
    // An empty file is reported as "not a RIFF WAVE file" and plays silence.
    DSSOUNDDATA& missing = Load("x.wav", "");
    DS_Play(missing, 0);
    const std::string report = m_Folder.ReadFile("Report_Game.txt");
    EXPECT_NE(report.find("float.wav : 16-bit float: only 8- or 16-bit PCM is played"), std::string::npos) << report;
    EXPECT_NE(report.find("x.wav : not a RIFF WAVE file"), std::string::npos) << report;
}

TEST_F(DirectSoundTest, TheTableLoadsWithTheOptionVolumeAndDirectionKeysPlayTheCursorSound)
{
    m_Folder.WriteFile("wave/cursor.wav", qbtest::SineWave({44100, 16, 1, 441, 0.25, 44100}));
    cSafeVector<DSSOUNDDATA> table;
    table.resize(3);
    cSafeVector<DSSOUNDFILE> files(3);
    files[0].strFile = "wave\\cursor.wav";
    files[0].nCopies = 2;
    files[0].nVolume = -300;
    files[1].strFile = "wave\\cursor.wav";
    files[1].nVolume = -300;
    // Entry 0 gets 2 copies and entry 1 gets the default count, both at -300. Entry 2 names no
    // file.
    DS_LoadSoundTable(table, files, 0);  // level 10: each file's own volume
    EXPECT_EQ(DS_GetVolume(table[0], 1), -300);
    EXPECT_TRUE(table[2].lpBuffers.empty()) << "an entry without a file stays unloaded";
    DS_LoadSoundTable(table, files, -800);  // already loaded: unchanged
    EXPECT_EQ(DS_GetVolume(table[1], 0), -300);

    // Both copies of entry 0 get the same volume, so the two plays below add up to exactly twice
    // one play.
    DS_SetVolume(table[0], 0, 0, 0);
    DS_SetVolume(table[0], 1, 0, 0);
    // Arguments are the keys, then the menu's axes, then the table entry. Key 4 on a one-axis menu
    // plays nothing, and no key plays nothing either.
    DS_PlayOnDirectionKey(4, 1, 0);  // up on a left-right menu: nothing
    DS_PlayOnDirectionKey(0, 3, 0);
    EXPECT_TRUE(qbtest::AllZero(qbtest::Render(256)));
    DS_PlayOnDirectionKey(1, 1, 0);
    const std::vector<float> one = qbtest::Render(1000);
    // The turn is at copy 1 after the single play, so the diagonal starts copy 1 and restarts copy
    // 0. Both start from sample 0, so the output doubles.
    DS_PlayOnDirectionKey(2 | 8, 3, 0);  // a diagonal on a two-axis menu: two plays
    const std::vector<float> two = qbtest::Render(1000);
    for (std::size_t i = 0; i < one.size(); ++i) ASSERT_EQ(two[i], 2 * one[i]) << i;
    DS_UnInit();  // releases the remembered table before it goes
}

// The menus play their cursor sound themselves, without a request: the trace (the requests'
// observer) still sees each play, with a device or without one.
std::vector<int> s_NotedSounds;

TEST_F(DirectSoundTest, DirectionKeysNoteEachCursorSoundTheyPlayAsARequestWouldBe)
{
    cSafeVector<DSSOUNDDATA> table;
    table.resize(1);
    cSafeVector<DSSOUNDFILE> files(1);
    DS_LoadSoundTable(table, files, 0);
    s_NotedSounds.clear();
    // Records the sound argument of every play request the menus note.
    SetRequestObserver([](UINT msg, WPARAM wParam, LPARAM) {
        if (msg == WM_GAME_PLAYSE) s_NotedSounds.push_back(static_cast<int>(wParam));
    });
    DS_PlayOnDirectionKey(4, 1, kSoundCursor);   // up on a left-right menu: nothing
    DS_PlayOnDirectionKey(1, 1, kSoundCursor);
    DS_PlayOnDirectionKey(2 | 8, 3, kSoundCursor);   // a diagonal on a two-axis menu: two plays
    EXPECT_EQ(s_NotedSounds, (std::vector<int>{0, 0, 0}));
    DS_UnInit();
    // With the device closed, the play still reaches the observer, as the fourth entry shows.
    DS_PlayOnDirectionKey(8, 2, kSoundCursor);
    SetRequestObserver(nullptr);
    EXPECT_EQ(s_NotedSounds, (std::vector<int>{0, 0, 0, 0})) << "silent, as without a device";
}

TEST_F(DirectSoundTest, EntriesNamingOneFileShareItsSamplesButPlayAndSetTheirVolumeApart)
{
    m_Folder.WriteFile("wave/a.wav", qbtest::SineWave({44100, 16, 1, 441, 0.25, 44100}));
    m_Folder.WriteFile("wave/b.wav", qbtest::SineWave({44100, 16, 1, 882, 0.25, 44100}));
    cSafeVector<DSSOUNDDATA> table;
    table.resize(6);
    cSafeVector<DSSOUNDFILE> files(6);
    const char* names[] = {"wave\\a.wav", "wave\\a.wav", "wave\\b.wav", "wave\\gone.wav", "wave\\gone.wav", "wave\\a.wav"};
    for (int i = 0; i < 6; ++i) files[i].strFile = names[i];
    files[0].nCopies = 2;
    files[5].nVolume = -500;
    // Error-check logging is on only during the load, so the log holds only the lines the load
    // writes.
    SetEcLogFile(1, "EC_Game.txt");
    DS_LoadSoundTable(table, files, 0);
    SetEcLogFile(0, "EC_Game.txt");

    const plat::cSampleBlock* a = table[0].lpBuffers[0]->SampleBlock();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(table[0].nCopies, 2);
    EXPECT_EQ(table[1].nCopies, 1);
    // Entries 0, 1 and 5 name a.wav, so they share one sample block, while b.wav gets its own.
    // Volume, copies and play state stay per entry.
    EXPECT_EQ(table[1].lpBuffers[0]->SampleBlock(), a) << "read once, shared";
    EXPECT_EQ(table[5].lpBuffers[0]->SampleBlock(), a);
    EXPECT_NE(table[2].lpBuffers[0]->SampleBlock(), a);
    // Each entry its own volume: its own file setting, whatever the entry it shares with has.
    EXPECT_EQ(DS_GetVolume(table[1], 0), 0);
    EXPECT_EQ(DS_GetVolume(table[5], 0), -500);
    DS_SetVolume(table[1], 0, -2000, 0);
    EXPECT_EQ(DS_GetVolume(table[0], 0), 0);
    EXPECT_EQ(DS_GetVolume(table[0], 1), 0);
    // ... and its own play state and position.
    DS_Play(table[0], 0);
    qbtest::Render(300);
    DWORD status = 0;
    DWORD played = 0;
    DWORD written = 0;
    table[1].lpBuffers[0]->GetStatus(&status);
    table[1].lpBuffers[0]->GetCurrentPosition(&played, &written);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
    EXPECT_EQ(played, 0u);
    table[0].lpBuffers[0]->GetCurrentPosition(&played, &written);
    EXPECT_GT(played, 0u);
    // A file that cannot be read is looked for and reported once, and both entries stay silent;
    // the error-check log has the line of each entry.
    const std::string checked = m_Folder.ReadFile("EC_Game.txt");
    // The error-check line for a failed read. It must appear exactly twice, once for each of
    // entries 3 and 4, while the report names gone.wav only once.
    const std::string failed = "wave\\gone.wav読み込み失敗！";
    const std::size_t line = checked.find(failed);
    ASSERT_NE(line, std::string::npos) << checked;
    const std::size_t second = checked.find(failed, line + 1);
    ASSERT_NE(second, std::string::npos) << checked;
    EXPECT_EQ(checked.find(failed, second + 1), std::string::npos) << checked;
    EXPECT_EQ(checked.find("a.wav"), std::string::npos) << checked;
    for (int i : {3, 4}) {
        EXPECT_EQ(table[i].nCopies, 0) << i;
        EXPECT_TRUE(table[i].lpBuffers.empty() || !table[i].lpBuffers[0]) << i;
    }
    const std::string report = m_Folder.ReadFile("Report_Game.txt");
    const std::size_t first = report.find("gone.wav : ");
    ASSERT_NE(first, std::string::npos) << report;
    EXPECT_EQ(report.find("gone.wav : ", first + 1), std::string::npos) << report;
    // The device keeps the table it loaded until it closes: closed here, before the table goes.
    DS_UnInit();
}

// A file cut short (its header whole, half its data) plays what it holds and is said once a run,
// with the file's name, whatever the names its entries give it.
TEST_F(DirectSoundTest, AFileCutShortPlaysWhatItHoldsAndIsSaidOnce)
{
    std::string half = qbtest::SineWave(kSine8);
    // Keeps everything through the "data" tag and its 4-byte size, then 11025 of the 22050 data
    // bytes.
    half.resize(half.find("data") + 8 + 11025);
    m_Folder.WriteFile("wave/Cut.wav", half);
    // Both names differ only in case and lead to one file, so a single report line is written,
    // spelled as the first entry names it.
    const char* names[] = {"wave\\Cut.wav", "WAVE\\cut.wav"};
    cSafeVector<DSSOUNDDATA> table = LoadNamed(names);
    EXPECT_EQ(table[0].nCopies, 1);
    DS_Play(table[0], 0);
    EXPECT_FALSE(qbtest::AllZero(qbtest::Render(256))) << "what is there plays";
    EXPECT_EQ(m_Folder.ReadFile("Report_Game.txt"),
              "wave\\Cut.wav : cut short: its data chunk holds 11025 of 22050 bytes; what is there is played\n");
    DS_UnInit();
}

// What sound editors write: extensible 16-bit PCM plays; a float or 24-bit file is said once
// a run with its format, whatever the names its entries give it.
TEST_F(DirectSoundTest, ExtensiblePcmPlaysAndAFileItCannotPlayIsSaidOnceWithItsFormat)
{
    m_Folder.WriteFile("wave/Editor.wav", qbtest::SineWave(qbtest::Extensible(16, 2, 1, 4410)));
    m_Folder.WriteFile("wave/Float.wav", qbtest::SineWave(qbtest::Extensible(32, 2, 3)));
    m_Folder.WriteFile("wave/Deep.wav", qbtest::SineWave({22050, 24, 2, 441, 0.5, 100}));
    // Only Editor.wav plays. The other five entries name two files, and each of those files is
    // reported once, in the spelling first met.
    const char* names[] = {"wave\\Editor.wav", "wave\\Float.wav", "wave\\float.wav", "wave\\Deep.wav",
                           "WAVE\\DEEP.WAV", "wave\\Float.wav"};
    cSafeVector<DSSOUNDDATA> table = LoadNamed(names);
    EXPECT_EQ(table[0].nCopies, 1);
    DS_Play(table[0], 0);
    EXPECT_FALSE(qbtest::AllZero(qbtest::Render(256))) << "the extensible PCM file plays";
    for (std::size_t i = 1; i < std::size(names); ++i) EXPECT_EQ(table[i].nCopies, 0) << names[i];
    const std::string report = m_Folder.ReadFile("Report_Game.txt");
    EXPECT_EQ(report,
              "wave\\Float.wav : 32-bit float: only 8- or 16-bit PCM is played\n"
              "wave\\Deep.wav : 24 bits a sample: only 8- or 16-bit PCM is played\n");
    DS_UnInit();
}

// A database may name thousands of sounds whose files are gone: each is reported on a line of
// its own, and the entries cost no allocation each (the start of such a game was several times
// that of the game without them).
TEST_F(DirectSoundTest, MissingFilesAreReportedALineEachWithoutAnAllocationAnEntry)
{
    m_Folder.WriteFile("wave/here.wav", qbtest::SineWave(kSine8));
    std::size_t allocations[2] = {};
    // One present file plus 200, then 2000, missing ones. The allocation counts of the two runs
    // may differ by fewer than 100 despite the 1800 extra entries.
    const int counts[2] = {200, 2000};
    for (int run = 0; run < 2; ++run) {
        cSafeVector<DSSOUNDDATA> table(static_cast<std::size_t>(counts[run]) + 1);
        cSafeVector<DSSOUNDFILE> files(table.size());
        std::vector<std::string> names(table.size(), "wave\\here.wav");
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (i > 0) names[i] = "wave\\gone" + std::to_string(run) + "_" + std::to_string(i) + ".wav";
            files[i].strFile = names[i];
        }
        {
            qbtest::cAllocationProbe probe;
            DS_LoadSoundTable(table, files, 0);
            allocations[run] = probe.Count();
        }
        EXPECT_EQ(table[0].nCopies, 1) << run;
        for (std::size_t i = 1; i < table.size(); ++i) {
            // Each missing entry is left with one null buffer, which marks it as tried.
            ASSERT_EQ(table[i].lpBuffers.size(), 1u) << "tried, as a failed read leaves an entry: " << i;
            ASSERT_EQ(table[i].lpBuffers[0], nullptr) << i;
        }
        // Closing and reopening the device releases this run's table before it is destroyed, and
        // the next run starts from a fresh device.
        DS_UnInit();  // lets go of the table before it goes
        ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    }
    // The report's blocks and the tables the run makes grow with the table, but not a call an entry.
    EXPECT_LT(allocations[1], allocations[0] + 100) << allocations[0];
    const std::string report = m_Folder.ReadFile("Report_Game.txt");
    for (int run = 0; run < 2; ++run) {
        for (int i = 1; i <= counts[run]; ++i) {
            const std::string line = "wave\\gone" + std::to_string(run) + "_" + std::to_string(i) + ".wav : cannot open the file\n";
            const std::size_t at = report.find(line);
            ASSERT_NE(at, std::string::npos) << line;
            // Each line must start a line of the report and appear only once.
            ASSERT_TRUE(at == 0 || report[at - 1] == '\n') << line;
            ASSERT_EQ(report.find(line, at + 1), std::string::npos) << line;
        }
    }
}

TEST_F(DirectSoundTest, TwoThreadsPlayingOneSoundKeepTheCopyInRange)
{
    DSSOUNDDATA& sound = Load("t.wav", qbtest::SineWave(kSine8), 3);
    auto player = [&] {
        for (int i = 0; i < 2000; ++i) DS_Play(sound, 0);
    };
    std::thread window(player), game(player);
    std::vector<float> out(512);
    // The main thread renders 200 blocks of 256 frames while both threads play.
    for (int i = 0; i < 200; ++i) plat::RenderAudio(out.data(), 256);
    window.join();
    game.join();
    // 4000 plays over 3 copies move the turn 4000 times, leaving it at 4000 % 3 = 1, but only if
    // no move is lost between the threads.
    EXPECT_EQ(sound.nNextCopy, (4000 % 3));
}

TEST(DirectSound, WithoutInitEveryCallReturnsAtOnce)
{
    DSSOUNDDATA sound;
    // Without DS_Init, loading returns true and leaves the sound with no buffers, and every later
    // call does nothing.
    EXPECT_TRUE(DS_LoadSound(sound, "missing.wav", 3, -100));
    EXPECT_TRUE(sound.lpBuffers.empty());
    DS_Play(sound, 0);
    EXPECT_EQ(DS_SetVolume(sound, 0, -100, 0), 0);
    DS_PlayOnDirectionKey(1, 1, 0);
    DS_UnInit();
}

}  // namespace
