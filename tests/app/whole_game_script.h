#pragma once
// The whole demo played under the harness in one run of the executable: the title, a new story,
// the story menu's save with automatic saving on, the journey from the world map (its greeting,
// a volley and a sword swing, a fall into the pit and a retry from the continue screen, the
// ride over the pit, a walker shot down, two gems, the goal), the clear with its extra life and
// ranking entry, the automatic save on the map, the story menu's save, the title's replay item
// playing the attempt saved with F1, and the options' volume changed.
#include <string>
#include <utility>
#include <vector>

namespace qbtest {

// From `frame` on exactly these keys are held (none: all up); a tap holds them for one frame.
struct WHOLEKEYS {
    int frame;
    const char* keys;
    bool tap;
};

// The dialogs' answers, in the order the dialogs open: F2's replay, F1's replay, the ranking
// name (typed: the entry keeps three letters) and the title's replay item.
inline constexpr const char* kWholeDeathReplay = "death.rpl4_692";
inline constexpr const char* kWholeClearReplay = "journey.rpl4_692";
inline constexpr const char* kWholeRankingName = "QBRX";

// The frames of the run (virtual clock, fade speed 10).
inline constexpr int kWholeJourneyEntered = 410;  // "ステージに挑む" on the journey's point
inline constexpr int kWholeGreeting = 511;        // the sign's key-wait message, the first play frame
inline constexpr int kWholeFall = 555;            // walking into the pit, the platform away
inline constexpr int kWholeRetry = 660;           // the continue screen's "つづける"
inline constexpr int kWholeSecondGreeting = 741;  // the retry's greeting
inline constexpr int kWholeF2 = 800;              // saves the fall's attempt
inline constexpr int kWholeF1 = 1070;             // saves the attempt being played
inline constexpr int kWholeClear = 1104;          // the goal: the clear with its extra life
inline constexpr int kWholeRankingEntry = 1200;   // F3: the name, then the ranking display
inline constexpr int kWholeMapAgain = 1271;       // the map's first frame: its automatic save
inline constexpr int kWholeReplayChosen = 1470;   // the title's "リプレイ"
inline constexpr int kWholeReplayGreeting = 1571; // the playback's first play frame
inline constexpr int kWholeReplayQuit = 2010;     // the pause menu's "しゅうりょう"
inline constexpr int kWholeOptions = 2105;
inline constexpr int kWholeOptionsLeft = 2170;    // X: back to the title, saving the options
inline constexpr int kWholeClose = 2260;

inline constexpr WHOLEKEYS kWholeKeys[] = {
    {60, "Z", true},                                                   // title: new story
    {180, "X", true},                                                  // map: the story menu
    {250, "Z", true},                                                  // save: the slot list
    {260, "DOWN", true}, {262, "DOWN", true}, {264, "DOWN", true},     // slot 3
    {270, "Z", true}, {275, "UP", true}, {280, "Z", true},             // "セーブする": Story04.dat
    {290, "X", true},                                                  // back to the items
    {300, "DOWN", true}, {305, "Z", true}, {310, "UP", true}, {315, "Z", true},  // automatic saving on
    {325, "X", true},                                                  // back to the map
    {390, "LEFT", true},                                               // (2, 7): the journey
    {400, "Z", true}, {405, "UP", true}, {kWholeJourneyEntered, "Z", true},
    // The first attempt: the greeting closed, a volley, a sword swing, then into the pit.
    {525, "Z", true}, {535, "C", true}, {545, "X", true},
    {kWholeFall, "RIGHT", false}, {640, "", false},
    {kWholeRetry, "Z", true},
    // The second: the greeting closed, F2, onto the platform at the pit's near end and off it at
    // the far end, two volleys at the walker, F1 after the gems, on to the goal.
    {755, "Z", true}, {kWholeF2, "F2", true},
    {854, "RIGHT", false}, {875, "", false}, {927, "RIGHT", false},
    {985, "RIGHT C", false}, {987, "RIGHT", false}, {1000, "RIGHT C", false}, {1002, "RIGHT", false},
    {kWholeF1, "RIGHT F1", false}, {kWholeF1 + 1, "RIGHT", false}, {1120, "", false},
    // The clear: the name, the ranking display left, the clear left.
    {kWholeRankingEntry, "F3", true}, {1230, "Z", true}, {1260, "Z", true},
    // The map again: the story menu's save into slot 3, then back to the title.
    {1300, "X", true}, {1350, "Z", true}, {1360, "Z", true}, {1365, "UP", true}, {1370, "Z", true},
    {1375, "X", true}, {1380, "DOWN", true}, {1382, "DOWN", true}, {1384, "DOWN", true},
    {1390, "Z", true}, {1395, "UP", true}, {1400, "Z", true},
    // The title's replay item: the F1 attempt plays; its greeting closed in the first loop and
    // the second, then quit from the pause menu.
    {1460, "DOWN", true}, {1462, "DOWN", true}, {1464, "DOWN", true}, {1466, "DOWN", true},
    {kWholeReplayChosen, "Z", true}, {1585, "Z", true}, {1994, "Z", true},
    {2000, "SPACE", true}, {2005, "UP", true}, {kWholeReplayQuit, "Z", true},
    // The options: the volume from 7 up to 8, kept; X back to the title.
    {2100, "DOWN", true}, {kWholeOptions, "Z", true},
    {2145, "DOWN", true}, {2147, "DOWN", true}, {2150, "Z", true}, {2155, "UP", true}, {2160, "Z", true},
    {kWholeOptionsLeft, "X", true},
};

// The script: the dialogs' answers, the keys up to the close, these dumps and the close.
inline std::string WholeGameScript(const std::vector<std::pair<int, std::string>>& dumps,
                                   int closeFrame = kWholeClose)
{
    std::string script = "clock virtual\ntrace trace.txt\n";
    for (const char* answer : {kWholeDeathReplay, kWholeClearReplay, kWholeRankingName, kWholeClearReplay})
        script += std::string("dialog ") + answer + "\n";
    for (const WHOLEKEYS& step : kWholeKeys) {
        if (step.frame >= closeFrame) break;
        script += "keys " + std::to_string(step.frame) + (*step.keys ? " " : "") + step.keys + "\n";
        if (step.tap) script += "keys " + std::to_string(step.frame + 1) + "\n";
    }
    for (const auto& [frame, file] : dumps) script += "dump " + std::to_string(frame) + " " + file + "\n";
    return script + "close " + std::to_string(closeFrame) + "\n";
}

}  // namespace qbtest
