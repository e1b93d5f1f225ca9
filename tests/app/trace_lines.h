#pragma once
// The harness's trace lines, read back by the tests that run the executable.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qbtest {

// One trace line's fields by name.
using TRACELINE = std::map<std::string, std::string>;

inline std::vector<TRACELINE> ParseTrace(const std::string& text)
{
    std::vector<TRACELINE> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        TRACELINE fields;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            const std::size_t eq = word.find('=');
            if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
        lines.push_back(fields);
    }
    return lines;
}

// A traced position or speed: the exact bits of the double, in hex.
inline double TracedDouble(const TRACELINE& line, const std::string& field)
{
    const std::uint64_t bits = std::stoull(line.at(field), nullptr, 16);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The first frame (from 1) whose stage-play state is `state`; 0 when none.
inline int FirstFrameInState(const std::vector<TRACELINE>& trace, const char* state)
{
    for (std::size_t f = 0; f < trace.size(); ++f)
        if (trace[f].count("state") && trace[f].at("state") == state) return static_cast<int>(f) + 1;
    return 0;
}

// A field of the line of a frame (from 1): "(no frame)" past the trace's end, "(none)" when the
// line has no such field.
inline std::string FieldAt(const std::vector<TRACELINE>& trace, int frame, const char* name)
{
    if (frame < 1 || static_cast<std::size_t>(frame) > trace.size()) return "(no frame)";
    const TRACELINE& line = trace[static_cast<std::size_t>(frame - 1)];
    return line.count(name) ? line.at(name) : std::string("(none)");
}

// What the trace says at a step of a script: the field's value at the frame, and why.
struct TRACESTEP {
    int frame;
    const char* field;
    std::string value;
    const char* what;
};

inline void ExpectSteps(const std::vector<TRACELINE>& trace, const std::vector<TRACESTEP>& steps)
{
    for (const TRACESTEP& step : steps)
        EXPECT_EQ(FieldAt(trace, step.frame, step.field), step.value) << "frame " << step.frame << ": " << step.what;
}

}  // namespace qbtest
