#pragma once
// The play frames of a traced attempt and of its playback, compared field by field: a replay
// must give every play frame of the recorded attempt again, whatever the frames around them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "tests/app/trace_lines.h"

namespace qbtest {

// What a play frame of a playback must reproduce.
inline constexpr std::initializer_list<const char*> kReplayedFields = {"seed", "x",     "y",    "vx",     "vy",
                                                                       "hp",   "charas", "items", "shots", "hash",
                                                                       "lives"};

// The play frames of one attempt of a trace (its set-up count), by play-frame number, from the
// frame `from` up to the frame before `until` (the frame of a save: what the file holds).
inline std::map<std::string, TRACELINE> PlayFrames(const std::vector<TRACELINE>& trace, const char* setups = "1",
                                                   int until = 1 << 30, int from = 1)
{
    std::map<std::string, TRACELINE> frames;
    for (const TRACELINE& line : trace) {
        const int frame = std::stoi(line.at("frame"));
        if (frame >= until) break;
        if (frame < from || !line.count("state") || line.at("state") != "2" || line.at("setups") != setups) continue;
        frames.emplace(line.at("pframe"), line);
    }
    return frames;
}

// Every play frame of the recorded attempt comes back in the playback with the same values of
// the fields.
inline void ExpectPlaysAsRecorded(const std::map<std::string, TRACELINE>& attempt,
                                  const std::map<std::string, TRACELINE>& playback,
                                  std::initializer_list<const char*> fields = kReplayedFields)
{
    EXPECT_EQ(playback.size(), attempt.size());
    for (const auto& [pframe, line] : attempt) {
        const auto found = playback.find(pframe);
        ASSERT_NE(found, playback.end()) << "play frame " << pframe;
        for (const char* field : fields) {
            if (!line.count(field)) continue;
            EXPECT_EQ(found->second.at(field), line.at(field)) << "play frame " << pframe << " " << field;
        }
    }
}

}  // namespace qbtest
