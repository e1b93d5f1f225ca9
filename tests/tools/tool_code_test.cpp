// The tools library (dumps, file kinds, fuzzer entries) stays out of the game executable, and
// the programs out of the libraries they do not use at start.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/whole_file.h"

namespace {

// What a command writes on its standard output; empty when it could not run.
[[maybe_unused]] std::string OutputOf(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    std::string output;
    if (!pipe) return output;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;) output.append(chunk, n);
    return output;
}

// The NEEDED lines of a program's dynamic section; empty when readelf could not read it.
[[maybe_unused]] std::string NeededLibraries(const std::string& program)
{
    std::istringstream dynamic(OutputOf("readelf -d '" + program + "' 2>/dev/null"));
    std::string needed;
    for (std::string line; std::getline(dynamic, line);)
        if (line.find("(NEEDED)") != std::string::npos) needed += line + "\n";
    return needed;
}

}  // namespace

#ifdef QB_GAME_EXECUTABLE

TEST(ToolCode, TheGameExecutableHoldsNoFuzzOrDumpSymbol)
{
    const std::string symbols = OutputOf(std::string("nm -C '") + QB_GAME_EXECUTABLE + "' 2>/dev/null");
    if (symbols.empty()) GTEST_SKIP() << "nm gave no symbols";
    EXPECT_NE(symbols.find("WinMain"), std::string::npos);
    for (const char* name : {"Fuzz", "DumpRecord", "cRecordDump", "DataFileKind", "cDataFile", "LoadDataChecks", "mkdtemp"}) {
        EXPECT_EQ(symbols.find(name), std::string::npos) << name;
    }
}

// FreeType, libpng and the Ogg decoder read files from outside: the game takes them, with the
// libraries they use and the C++ runtime, from the system's shared libraries, so that a
// security update of the system reaches it, and holds no copy of its own.
TEST(ToolCode, TheGameTakesTheSystemsSharedFontOggAndRuntimeLibraries)
{
    const std::string needed = NeededLibraries(QB_GAME_EXECUTABLE);
    if (needed.empty()) GTEST_SKIP() << "readelf named no needed library";
    for (const char* library : {"libfreetype.so", "libvorbisfile.so", "libstdc++.so", "libgcc_s.so"})
        EXPECT_NE(needed.find(library), std::string::npos) << library << " in\n" << needed;
    const std::string symbols = OutputOf(std::string("nm '") + QB_GAME_EXECUTABLE + "' 2>/dev/null");
    if (symbols.empty()) GTEST_SKIP() << "nm gave no symbols";
    for (const char* name : {"FT_Init_FreeType", "png_create_read_struct", "inflate", "BrotliDecoderCreateInstance",
                             "ov_open_callbacks", "vorbis_synthesis", "ogg_sync_init", "__cxa_throw", "_Unwind_Resume"})
        for (const char* kind : {" T ", " t "})
            EXPECT_EQ(symbols.find(kind + std::string(name) + "\n"), std::string::npos) << name << " is linked in";
}

// FluidSynth and the libraries it brings (glib, jack, sndfile, ...) cost every start several
// milliseconds: the game loads it when it first plays a MIDI song, and so do the test programs.
TEST(ToolCode, NoProgramLoadsFluidSynthAtStart)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();  // this test program
    for (const std::string& program : {std::string(QB_GAME_EXECUTABLE), self}) {
        const std::string needed = NeededLibraries(program);
        if (needed.empty()) GTEST_SKIP() << "readelf named no needed library";
        EXPECT_NE(needed.find("libSDL2"), std::string::npos) << program << "\n" << needed;
        EXPECT_EQ(needed.find("libfluidsynth"), std::string::npos) << program << "\n" << needed;
    }
    EXPECT_NE(qbtest::ReadWholeFile(QB_GAME_EXECUTABLE).find("libfluidsynth.so."), std::string::npos)
        << "the game names the library it loads";
}

#endif

#ifdef QB_DATA_TOOL

// The data tool converts files: it takes only the data records' layers, and those none of the
// libraries that open windows, draw text or play sound, so that it runs where they are missing.
TEST(ToolCode, TheDataToolNeedsNoWindowFontOrSoundLibrary)
{
    const std::string needed = NeededLibraries(QB_DATA_TOOL);
    if (needed.empty()) GTEST_SKIP() << "readelf named no needed library";
    EXPECT_NE(needed.find("libc.so"), std::string::npos) << needed;
    for (const char* library : {"libSDL2", "libfreetype", "libvorbis", "libogg", "libfluidsynth"})
        EXPECT_EQ(needed.find(library), std::string::npos) << library << " in\n" << needed;
    // Nor does it hold the synthesiser's code, which would load FluidSynth when it runs.
    EXPECT_EQ(qbtest::ReadWholeFile(QB_DATA_TOOL).find("libfluidsynth"), std::string::npos);
}

#endif
