/*
 * Tests plat::ReadWave against files built by the wave builder: 8- and 16-bit PCM in plain,
 * longer-format-chunk and extensible layouts must come back with their format fields and exact
 * sample bytes, and every other file must be refused with a reason. Refusals are checked for a
 * non-empty reason and empty samples, and files of a known but unplayed format for the exact
 * message. Sample data cut short by the end of the file must be trimmed to whole blocks while the
 * chunk's declared size is kept. Every prefix and thousands of seeded mutations of one file go
 * through FuzzWave.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/audio/wave_reader.h"
#include "tools/lib/wave_fuzz.h"
#include "tests/sound/wave_builder.h"

namespace {

using qbtest::cWaveSpec;

// Hands the string's bytes and length to ReadWave, which fills error through the pointer when it
// refuses.
bool Read(const std::string& bytes, plat::cWaveData& wave, std::string& error)
{
    return plat::ReadWave(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), wave, &error);
}

TEST(WaveReader, ReadsPcmInTheCommonLayouts)
{
    struct Case { const char* name; cWaveSpec form; } cases[] = {
        {"8-bit mono 22050", {22050, 8, 1, 441, 0.5, 1001}},
        {"16-bit stereo 44100", {44100, 16, 2, 441, 0.5, 1000}},
        {"LIST chunk of odd size first", {11025, 8, 1, 441, 0.5, 999, 16, true}},
        {"18-byte format chunk", {48000, 16, 1, 441, 0.5, 100, 18}},
        {"40-byte format chunk", {32000, 16, 2, 441, 0.5, 100, 40}},
        {"extensible 16-bit stereo PCM", qbtest::Extensible(16, 2, 1)},
        {"extensible 8-bit mono PCM", qbtest::Extensible(8, 1, 1)},
    };
    for (const Case& c : cases) {
        const std::string samples = qbtest::SineSamples(c.form);
        plat::cWaveData wave;
        std::string error;
        // ASSERT stops the test at the first unread case, since the checks after it would compare
        // against an empty wave.
        ASSERT_TRUE(Read(qbtest::WaveFile(c.form, samples), wave, error)) << c.name << ": " << error;
        EXPECT_EQ(wave.format.nChannels, c.form.channels) << c.name;
        EXPECT_EQ(wave.format.wBitsPerSample, c.form.bits) << c.name;
        EXPECT_EQ(wave.format.nSamplesPerSec, static_cast<DWORD>(c.form.rate)) << c.name;
        // Extensible cases must come back as plain PCM with no extra format bytes, so callers see
        // one format shape whatever the file used.
        EXPECT_EQ(wave.format.cbSize, 0) << c.name;
        EXPECT_EQ(wave.format.wFormatTag, WAVE_FORMAT_PCM) << c.name;
        // Byte-for-byte equality also proves that chunks before the data, such as the odd-sized
        // LIST chunk, were stepped over exactly.
        EXPECT_EQ(std::string(wave.samples.begin(), wave.samples.end()), samples) << c.name;
    }
}

TEST(WaveReader, RefusesWhatItCannotPlayAndSaysWhy)
{
    cWaveSpec base{22050, 16, 1, 441, 0.5, 100};
    // Each case breaks one rule of a valid file. "no data chunk" keeps 36 bytes: the 12-byte RIFF
    // header, the 8-byte format chunk header and its 16 bytes, so the file ends right after the
    // format chunk. "no format chunk" renames the chunk at offset 12.
    struct Case { const char* name; std::string bytes; } cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + qbtest::SineWave(base).substr(4)},
        {"not WAVE", qbtest::SineWave(base).replace(8, 4, "AVI ")},
        {"format tag 3 (float)", qbtest::SineWave({22050, 16, 1, 441, 0.5, 100, 16, false, 3})},
        {"no channels", qbtest::SineWave({22050, 16, 0, 441, 0.5, 100})},
        {"three channels", qbtest::SineWave({22050, 16, 3, 441, 0.5, 100})},
        {"12 bits", qbtest::SineWave({22050, 12, 1, 441, 0.5, 100, 16, false, 1, 2})},
        {"block alignment 4 for 16-bit mono", qbtest::SineWave({22050, 16, 1, 441, 0.5, 100, 16, false, 1, 4})},
        {"block alignment 0", qbtest::SineWave({22050, 8, 1, 441, 0.5, 100, 16, false, 1, 0})},
        {"rate 0", qbtest::SineWave({0, 8, 1, 441, 0.5, 0})},
        {"format chunk of 14 bytes", qbtest::SineWave({22050, 16, 1, 441, 0.5, 100, 14})},
        {"no data chunk", qbtest::SineWave(base).substr(0, 36)},
        {"no format chunk", qbtest::WaveFile(base, "").replace(12, 4, "junk")},
        {"empty data", qbtest::WaveFile(base, "")},
    };
    for (const Case& c : cases) {
        plat::cWaveData wave;
        std::string error;
        // A refusal must give a reason and leave no samples behind.
        EXPECT_FALSE(Read(c.bytes, wave, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(wave.samples.empty()) << c.name;
    }
}

TEST(WaveReader, NamesTheFormatOfWhatItDoesNotPlay)
{
    // The float spec uses tag 3 with an 18-byte format chunk. ADPCM uses tag 2 with 4 bits and
    // block alignment 256. The unknown tag must be named in hex in the message.
    cWaveSpec float32{22050, 32, 1, 441, 0.5, 100, 18, false, 3};
    cWaveSpec pcm24{22050, 24, 2, 441, 0.5, 100};
    cWaveSpec adpcm{22050, 4, 1, 441, 0.5, 100, 20, false, 2, 256};
    cWaveSpec unknown{22050, 16, 1, 441, 0.5, 100, 16, false, 0x1234};
    cWaveSpec shortExtensible = qbtest::Extensible(16, 2, 1);
    // An extensible format declared in 18 bytes has no room for the sub-format, which ends at byte
    // 40 of the chunk.
    shortExtensible.formatChunkSize = 18;
    cWaveSpec moreValidBits = qbtest::Extensible(16, 1, 1);
    // 20 valid bits in a 16-bit container.
    moreValidBits.validBits = 20;
    struct Case { const char* name; cWaveSpec form; const char* why; } cases[] = {
        {"32-bit float", float32, "32-bit float: only 8- or 16-bit PCM is played"},
        {"extensible 32-bit float", qbtest::Extensible(32, 2, 3), "32-bit float: only 8- or 16-bit PCM is played"},
        {"extensible 64-bit float", qbtest::Extensible(64, 1, 3), "64-bit float: only 8- or 16-bit PCM is played"},
        {"24-bit PCM", pcm24, "24 bits a sample: only 8- or 16-bit PCM is played"},
        {"extensible 24-bit PCM", qbtest::Extensible(24, 2, 1), "24 bits a sample: only 8- or 16-bit PCM is played"},
        {"extensible 32-bit PCM", qbtest::Extensible(32, 1, 1), "32 bits a sample: only 8- or 16-bit PCM is played"},
        {"ADPCM", adpcm, "Microsoft ADPCM: only 8- or 16-bit PCM is played"},
        {"extensible A-law", qbtest::Extensible(8, 1, 6), "A-law: only 8- or 16-bit PCM is played"},
        {"an unknown tag", unknown, "format 0x1234: only 8- or 16-bit PCM is played"},
        {"extensible without its sub-format", shortExtensible, "the extensible format chunk is shorter than 40 bytes"},
        {"more valid bits than the container", moreValidBits, "more valid bits than bits a sample"},
    };
    for (const Case& c : cases) {
        plat::cWaveData wave;
        std::string error;
        EXPECT_FALSE(Read(qbtest::SineWave(c.form), wave, error)) << c.name;
        EXPECT_EQ(error, c.why) << c.name;
    }
    // An extensible sub-format that is not of the standard family is not taken for its first bytes.
    std::string foreign = qbtest::SineWave(qbtest::Extensible(16, 2, 1));
    // The sub-format starts 24 bytes into the format chunk's body, after its 8-byte header. Byte
    // 26 is its third byte, so its first two bytes still read 1 (PCM), and the reader must compare
    // the rest to refuse it.
    foreign[foreign.find("fmt ") + 8 + 26] = 1;
    plat::cWaveData wave;
    std::string error;
    EXPECT_FALSE(Read(foreign, wave, error));
    EXPECT_EQ(error, "an extensible format of an unknown kind");
}

TEST(WaveReader, CutsSampleDataAtTheEndOfTheFileToWholeBlocks)
{
    cWaveSpec form{22050, 16, 2, 441, 0.5, 100};
    std::string file = qbtest::SineWave(form);
    // Sample bytes start after the "data" tag and its 4-byte size.
    const std::size_t dataStart = file.find("data") + 8;
    file.resize(dataStart + 401);  // 100 frames of 4 bytes and one stray byte
    plat::cWaveData wave;
    std::string error;
    ASSERT_TRUE(Read(file, wave, error)) << error;
    // 16-bit stereo blocks are 4 bytes, so the 400 bytes the chunk declares are all kept and the
    // stray byte beyond them is dropped.
    EXPECT_EQ(wave.samples.size(), 400u);
    // The wave variable is reused below; the second read must set declaredBytes itself rather than
    // keep this result.
    EXPECT_EQ(wave.declaredBytes, 0u) << "the data chunk is whole";

    // Cut inside the data chunk: what the chunk said it held is kept for the report.
    file.resize(dataStart + 201);
    ASSERT_TRUE(Read(file, wave, error)) << error;
    // 201 bytes of data are cut to 200, 50 whole blocks.
    EXPECT_EQ(wave.samples.size(), 200u);
    EXPECT_EQ(wave.declaredBytes, 400u);
}

// Every prefix of a valid file and seeded mutations of it: no crash, no read outside the
// input (under the sanitizer build), a reason for each refusal (the fuzz entry checks it).
TEST(WaveReader, SurvivesEveryPrefixAndMutations)
{
    // The LIST chunk first and an 18-byte format chunk give the prefixes more chunk boundaries to
    // cut through.
    cWaveSpec form{22050, 16, 2, 441, 0.5, 64, 18, true};
    const std::string file = qbtest::SineWave(form);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    // n runs from 0 through the full size, so the empty input and the whole file are both fed.
    for (std::size_t n = 0; n <= file.size(); ++n) FuzzWave(bytes, n);

    // A fixed seed makes the same 4000 mutations each run.
    std::mt19937 random(19);
    const std::uint32_t specials[] = {0, 1, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 17};
    for (int round = 0; round < 4000; ++round) {
        std::string mutated = file;
        if (round % 2 == 0) {
            // A word somewhere (a size, a count, a format field) set to an edge value.
            const std::size_t at = random() % (mutated.size() - 3);
            const std::uint32_t v = specials[random() % std::size(specials)];
            // Written low byte first, as RIFF stores its words.
            for (int i = 0; i < 4; ++i) mutated[at + i] = static_cast<char>(v >> (8 * i));
        } else {
            // One to eight single-bit flips, which may hit the same byte more than once.
            for (int flips = 1 + random() % 8; flips > 0; --flips)
                mutated[random() % mutated.size()] ^= static_cast<char>(1 << (random() % 8));
        }
        FuzzWave(reinterpret_cast<const std::uint8_t*>(mutated.data()), mutated.size());
    }
}

}  // namespace
