#pragma once
// Plays damaged files through the whole game: each case folder copied over a fresh copy of the
// demo, the game run headless under a harness script that goes to the file's first use, and
// the run's end read from what the game said.
#include <string>
#include <vector>

enum DAMAGEOUTCOME {
    DAMAGE_REFUSED,   // a box said the file cannot be used, and no bad index was met
    DAMAGE_PLAYED,    // the run went to its end without a box
    DAMAGE_CLOSED,    // the program met a bad index in play and closed
};

struct DAMAGERUN {
    std::string name;        // the case folder
    DAMAGEOUTCOME outcome = DAMAGE_CLOSED;
    int status = -1;         // the exit status, -1 when the run did not end by itself
    std::string boxes;       // the boxes' text the game wrote to standard error
};

// The outcome's word: "refused", "played" or "closed".
const char* OutcomeName(DAMAGEOUTCOME outcome);

// Whether a file of the case sits where the game reads a stage: such a case is chosen from
// the challenge list (the first challenge stage), every other case is played from a new story
// to the first stage.
bool CaseHoldsStage(const std::string& caseFolder);

// The harness script of a case's run.
std::string DamageRunScript(bool stage);

// Runs the game executable `game` once per case folder of `casesFolder` (or those named in
// `only`), each over a fresh copy of `demoFolder` made in `workFolder`. A run that does not end
// within boundSeconds is stopped and counts as closed. The runs in the order of the names.
std::vector<DAMAGERUN> RunDamageCases(const std::string& game, const std::string& demoFolder,
                                      const std::string& casesFolder, const std::string& workFolder,
                                      const std::vector<std::string>& only, int boundSeconds);
