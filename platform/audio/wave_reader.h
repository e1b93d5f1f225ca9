#pragma once
// Our reader of RIFF/WAVE files: PCM, 8-bit unsigned or 16-bit signed, mono or stereo, at any
// rate from 1,000 to 192,000 Hz, in the plain format or in the extensible one (which many sound
// editors write), read as the plain format. Chunks it does not need (LIST, fact, cue ...) and
// the pad byte after an odd-sized chunk are skipped; the format chunk is read bounded (at most
// the 40 bytes of the extensible record); sample data that runs past the end of the file is cut
// to what is there, and the bytes its chunk said it held are kept for the caller to report.
// Anything else is refused with a reason that names its format ("32-bit
// float", "24 bits a sample").
#include <cstdint>
#include <string>
#include <vector>
#include "platform/os/windows_types.h"

// The PCM format record of a WAVE file.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

constexpr WORD WAVE_FORMAT_PCM = 1;

namespace plat {

struct cWaveData {
    WAVEFORMATEX format{};
    std::vector<BYTE> samples;  // whole blocks only
    // What the data chunk said it held when the file ends before it does (a file cut short),
    // else 0.
    std::uint64_t declaredBytes = 0;
};

constexpr DWORD kWaveMinRate = 1000;
constexpr DWORD kWaveMaxRate = 192000;

// Files beyond this are refused before they are read.
constexpr std::size_t kWaveMaxFileBytes = std::size_t{256} << 20;

bool ReadWave(const BYTE* data, std::size_t size, cWaveData& wave, std::string* error = nullptr);
// Reads a WAVE file by program path (through OpenRegularFile).
bool ReadWaveFile(const char* path, cWaveData& wave, std::string* error = nullptr);

}  // namespace plat
