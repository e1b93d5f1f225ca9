// quillbramwood-damaged: plays damaged data files through the whole game.
//   quillbramwood-damaged make DEMO CASES [NAME...]
//     writes the demo game into DEMO and each damaged file into CASES/NAME/, under the path the
//     game reads it from (every case, or those named)
//   quillbramwood-damaged play GAME DEMO CASES WORK [NAME...]
//     for each folder of CASES (or those named): copies DEMO into WORK/NAME, the case's files
//     over it, and runs the game executable GAME there headless, through the challenge list to
//     the first challenge stage when the case holds a stage, else through a new story to the
//     first stage; prints one line per case, "NAME: refused", "played" or "closed", with the
//     boxes the game showed, then the counts
// Folders are Linux paths. Exit status: 0 no case closed the game, 1 one did or a file could
// not be written, 2 usage.
#include <cstdio>
#include <string>
#include <vector>

#include "app/program_hooks.h"
#include "tools/damaged-data/damage_cases.h"
#include "tools/damaged-data/damaged_run.h"

namespace {

// A run that takes longer than this is stopped and counts as closed: a run takes seconds.
constexpr int kRunBoundSeconds = 300;

int Usage()
{
    std::fprintf(stderr,
                 "usage: quillbramwood-damaged make DEMO CASES [NAME...]\n"
                 "       quillbramwood-damaged play GAME DEMO CASES WORK [NAME...]\n");
    return 2;
}

int Play(const std::vector<std::string>& args)
{
    const std::vector<std::string> only(args.begin() + 5, args.end());
    const std::vector<DAMAGERUN> runs = RunDamageCases(args[1], args[2], args[3], args[4], only, kRunBoundSeconds);
    int counts[3] = {0, 0, 0};
    for (const DAMAGERUN& run : runs) {
        ++counts[run.outcome];
        std::printf("%s: %s (status %d)\n", run.name.c_str(), OutcomeName(run.outcome), run.status);
        std::size_t start = 0;
        while (start < run.boxes.size()) {
            const std::size_t end = run.boxes.find('\n', start);
            std::printf("  %s\n", run.boxes.substr(start, end - start).c_str());
            start = end == std::string::npos ? run.boxes.size() : end + 1;
        }
    }
    std::printf("%zu files: %d refused, %d played, %d closed\n", runs.size(), counts[DAMAGE_REFUSED],
                counts[DAMAGE_PLAYED], counts[DAMAGE_CLOSED]);
    return runs.empty() || counts[DAMAGE_CLOSED] > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterProgramHooks();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "make") {
        const std::vector<std::string> only(args.begin() + 3, args.end());
        std::string error;
        if (WriteDamageCases(args[1], args[2], only, error)) return 0;
        std::fprintf(stderr, "quillbramwood-damaged: %s\n", error.c_str());
        return 1;
    }
    if (args.size() >= 5 && args[0] == "play") return Play(args);
    return Usage();
}
