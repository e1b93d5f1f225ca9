#pragma once
// The demo played to its end under the harness: a new story whose every stage is cleared in
// turn from the world map, the last one, the boss, clearing the world with the ending before it
// and the title after it; and the twelve challenge stages cleared one after another from the
// challenge list. Each stage is played by keys counted from its first play frame; the frames
// where the stages start and clear are those the runs trace (virtual clock, fade speed 10).
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/story_script.h"

namespace qbtest {

// How a stage is played, from its first play frame.
enum STAGEROUTE {
    ROUTE_STRETCHES,  // the stretches' run of jumps to the goal at the stage's end
    ROUTE_SIGNPOST,   // the sign's two messages closed, then the stretches' run
    ROUTE_JOURNEY,    // the greeting closed, a ride over the pit, two volleys at the walker, the goal
    ROUTE_BOSS,       // twelve volleys at the boss, which fires back, then its ending's two messages closed
};

struct STAGEPLAY {
    const char* name;
    const char* keys;  // tapped 10 frames apart from `walk`: the walk on the map or the list, and the choice
    int walk;
    int play;          // the first play frame
    STAGEROUTE route;
    int stretches;
    int clear;         // the frame the clear state begins (the series' last part for the ridge)
};

// A series' first part: its clear, left like any other, loads the second part, played from
// `secondPlay` by the stretches' run.
struct SERIESPART {
    int firstClear;
    int secondPlay;
};

// The clear's result window is left with Z this many frames after the clear begins.
inline constexpr int kLeaveClearAfter = 60;
// The boss is defeated this many frames after its stage's first play frame, and its burst has
// taken it away when, a second and a half later, its ending's first message shows; the second
// message, then its THE END picture for three seconds, come before the clear.
inline constexpr int kBossDefeatAfter = 214;
inline constexpr int kBossEndingAfter = kBossDefeatAfter + 91;

// The story: the taps of the title and the story menu (a new story, automatic saving into slot
// 3, as story_script.h has them), then each stage from the map. The first walk tries the barrier
// below the start; the second goes right into the barrier of the stage beyond the first one,
// which the second stage's clear opens, then back and down to the second stage.
inline constexpr STORYTAP kStoryEndMenuTaps[] = {
    {60, "Z"}, {180, "X"}, {250, "Z"}, {260, "DOWN"}, {262, "DOWN"}, {264, "DOWN"}, {270, "Z"}, {275, "UP"},
    {280, "Z"}, {290, "X"}, {300, "DOWN"}, {305, "Z"}, {310, "UP"}, {315, "Z"}, {325, "X"},
};
inline constexpr STAGEPLAY kStoryStages[] = {
    {"Meadow", "DOWN RIGHT RIGHT UP Z", 350, 490, ROUTE_STRETCHES, 3, 921},
    {"Caves", "RIGHT RIGHT LEFT LEFT LEFT DOWN Z UP Z", 1006, 1265, ROUTE_STRETCHES, 5, 1882},
    {"Hills", "UP LEFT LEFT Z UP Z", 1967, 2117, ROUTE_STRETCHES, 4, 2626},
    {"Journey", "RIGHT Z UP Z", 2711, 2841, ROUTE_JOURNEY, 0, 3234},
    {"Platforms", "RIGHT RIGHT RIGHT RIGHT RIGHT Z UP Z", 3319, 3568, ROUTE_STRETCHES, 3, 3999},
    {"Darkness", "RIGHT RIGHT Z UP Z", 4084, 4224, ROUTE_STRETCHES, 3, 4655},
    {"Signpost", "RIGHT RIGHT Z UP Z", 4740, 4959, ROUTE_SIGNPOST, 3, 5469},
    {"Ridge", "RIGHT RIGHT Z UP Z", 5554, 5773, ROUTE_STRETCHES, 3, 6874},
    {"Boss", "RIGHT RIGHT Z UP Z", 6959, 7178, ROUTE_BOSS, 0, 7683},
};
inline constexpr SERIESPART kStoryRidge = {6204, 6443};
// The world clear: F3 enters the boss's ranking under the name, Z closes the ranking display and
// Z leaves the result window for the title.
inline constexpr const char* kStoryEndName = "END";
inline constexpr int kStoryRankingEntry = 7683 + 60;
inline constexpr int kStoryTitle = 7813;   // the title's first frame
inline constexpr int kStoryEndClose = kStoryTitle + 40;

// The challenge: "チャレンジ" on the title, then each stage of the list in turn, the next row
// chosen on coming back to the list.
inline constexpr STAGEPLAY kChallengeStages[] = {
    {"c01", "Z", 85, 185, ROUTE_STRETCHES, 3, 616},
    {"c02", "DOWN Z", 701, 890, ROUTE_STRETCHES, 5, 1507},
    {"c03", "DOWN Z", 1592, 1702, ROUTE_STRETCHES, 4, 2211},
    {"c04", "DOWN Z", 2296, 2485, ROUTE_STRETCHES, 3, 2916},
    {"c05", "DOWN Z", 3001, 3111, ROUTE_STRETCHES, 3, 3542},
    {"c06", "DOWN Z", 3627, 3816, ROUTE_SIGNPOST, 3, 4326},
    {"c07", "DOWN Z", 4411, 4600, ROUTE_STRETCHES, 3, 5031},
    {"c08", "DOWN Z", 5116, 5305, ROUTE_BOSS, 0, 5810},
    {"c09", "DOWN Z", 5895, 6005, ROUTE_JOURNEY, 0, 6368},
    {"c10", "DOWN Z", 6453, 6563, ROUTE_STRETCHES, 3, 6994},
    {"c11", "DOWN Z", 7079, 7268, ROUTE_STRETCHES, 5, 7885},
    {"c12", "DOWN Z", 7970, 8080, ROUTE_STRETCHES, 4, 8589},
};
inline constexpr int kChallengeEndClose = 8589 + 120;

inline std::string Tap(int frame, const std::string& key)
{
    return "keys " + std::to_string(frame) + " " + key + "\nkeys " + std::to_string(frame + 1) + "\n";
}

// The keys that play a stage from its first play frame.
inline std::string RouteKeys(STAGEROUTE route, int play, int stretches)
{
    switch (route) {
    case ROUTE_STRETCHES: return StretchRunKeys(play, stretches);
    case ROUTE_SIGNPOST:
        // The greeting after its 10 frames, the chained message at once; the play frames go on
        // after the second's wait, 79 frames after the first play frame.
        return Tap(play + 12, "Z") + Tap(play + 20, "Z") + StretchRunKeys(play + 79, stretches);
    case ROUTE_JOURNEY: {
        // As the whole game's second attempt: onto the platform at the pit's near end, off at
        // its far end, two volleys at the walker, on to the goal.
        const int g = play + 1;
        std::string keys = Tap(g + 14, "Z");
        const std::pair<int, const char*> holds[] = {{113, "RIGHT"}, {134, ""}, {186, "RIGHT"}, {244, "RIGHT C"},
                                                      {246, "RIGHT"}, {259, "RIGHT C"}, {261, "RIGHT"}, {379, ""}};
        for (const auto& [after, held] : holds) keys += "keys " + std::to_string(g + after) + (*held ? " " : "") + held + "\n";
        return keys;
    }
    case ROUTE_BOSS: {
        std::string keys;
        for (int k = 0; k < 12; ++k) keys += Tap(play + 50 + 12 * k, "C");
        return keys + Tap(play + kBossEndingAfter + 12, "Z") + Tap(play + kBossEndingAfter + 20, "Z");
    }
    }
    return {};
}

// The walk, the stage's keys and the clear left, for each stage of the table.
template <std::size_t N>
std::string StagePlayKeys(const STAGEPLAY (&stages)[N], bool leaveLast)
{
    std::string keys;
    for (std::size_t i = 0; i < N; ++i) {
        const STAGEPLAY& stage = stages[i];
        int frame = stage.walk;
        const std::string walk = stage.keys;
        for (std::size_t at = 0; at < walk.size();) {
            const std::size_t end = std::min(walk.find(' ', at), walk.size());
            keys += Tap(frame, walk.substr(at, end - at));
            frame += 10;
            at = end + 1;
        }
        keys += RouteKeys(stage.route, stage.play, stage.stretches);
        if (std::string(stage.name) == "Ridge") {
            keys += Tap(kStoryRidge.firstClear + kLeaveClearAfter, "Z");
            keys += StretchRunKeys(kStoryRidge.secondPlay, stage.stretches);
        }
        if (i + 1 < N || leaveLast) keys += Tap(stage.clear + kLeaveClearAfter, "Z");
    }
    return keys;
}

// The story's script: the ranking name, the taps, every stage, the world clear's ranking, these
// dumps and the close.
inline std::string StoryEndScript(const std::vector<std::pair<int, std::string>>& dumps)
{
    std::string script = "clock virtual\ntrace trace.txt\ndialog " + std::string(kStoryEndName) + "\n";
    for (const STORYTAP& tap : kStoryEndMenuTaps) script += Tap(tap.frame, tap.key);
    script += StagePlayKeys(kStoryStages, false);
    script += Tap(kStoryRankingEntry, "F3") + Tap(kStoryRankingEntry + 30, "Z") + Tap(kStoryRankingEntry + 60, "Z");
    for (const auto& [frame, file] : dumps) script += "dump " + std::to_string(frame) + " " + file + "\n";
    return script + "close " + std::to_string(kStoryEndClose) + "\n";
}

// The challenge's script: the title's third item, every stage, these dumps and the close.
inline std::string ChallengeEndScript(const std::vector<std::pair<int, std::string>>& dumps)
{
    std::string script = "clock virtual\ntrace trace.txt\n" + Tap(50, "DOWN") + Tap(55, "DOWN") + Tap(60, "Z");
    script += StagePlayKeys(kChallengeStages, true);
    for (const auto& [frame, file] : dumps) script += "dump " + std::to_string(frame) + " " + file + "\n";
    return script + "close " + std::to_string(kChallengeEndClose) + "\n";
}

}  // namespace qbtest
