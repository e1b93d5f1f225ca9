// The tools library (dumps, file kinds, fuzzer entries) stays out of the game executable, and
// the data tool out of the libraries it does not use.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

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

#endif

#ifdef QB_DATA_TOOL

// The data tool converts files: it takes only the data records' layers, and those none of the
// libraries that open windows, draw text or play sound, so that it runs where they are missing.
TEST(ToolCode, TheDataToolNeedsNoWindowFontOrSoundLibrary)
{
    std::istringstream dynamic(OutputOf(std::string("readelf -d '") + QB_DATA_TOOL + "' 2>/dev/null"));
    std::string needed;
    for (std::string line; std::getline(dynamic, line);)
        if (line.find("(NEEDED)") != std::string::npos) needed += line + "\n";
    if (needed.empty()) GTEST_SKIP() << "readelf named no needed library";
    EXPECT_NE(needed.find("libc.so"), std::string::npos) << needed;
    for (const char* library : {"libSDL2", "libfreetype", "libvorbis", "libogg", "libfluidsynth"})
        EXPECT_EQ(needed.find(library), std::string::npos) << library << " in\n" << needed;
}

#endif
