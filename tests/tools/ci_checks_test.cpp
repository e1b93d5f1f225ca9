// The CI checks in .ci, run on small trees and on the repository itself: each fails on what it
// checks for, and passes only having read all it checks (a check whose list of files or tests
// comes back empty, or whose tool is missing, fails).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using CHECKRUN = qbtest::COMMANDRUN;

// Runs a check of .ci with its arguments, its standard error joined to its output; with a
// search path when one is given.
CHECKRUN RunCiCheck(const std::string& check, const std::vector<std::string>& arguments, const std::string& path = {})
{
    // The search path is set for the check's shell alone by prefixing the command, and each part
    // is put in single quotes so a path with spaces stays one word.
    std::string command = path.empty() ? std::string() : "PATH='" + path + "' ";
    // The check is handed to /bin/sh by absolute path, so it runs even when the given search path
    // holds no shell, and the script needs no execute bit.
    command += std::string("/bin/sh '") + QB_CI_DIR + "/" + check + "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    // The status is -1 when the shell was ended by a signal, so no case expecting 0 or 1 can pass
    // that way.
    return qbtest::RunCommand(command);
}

const fs::path& Repository()
{
    // Made once, on first call: the folder above .ci, with the '..' resolved by weakly_canonical
    // so the path names the root itself.
    static const fs::path root = fs::weakly_canonical(fs::path(QB_CI_DIR) / "..");
    return root;
}

// The .cpp and .h files of the repository under its folders for which keep(top folder) holds,
// build folders aside.
template <class Keep>
int CountSources(Keep keep)
{
    int count = 0;
    // Only top-level folders are filtered: files at the root are skipped, and a folder whose name
    // starts with build is left out whole, but a build folder deeper down is still counted.
    for (const fs::directory_entry& top : fs::directory_iterator(Repository())) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name.rfind("build", 0) == 0 || name == ".git" || !keep(name)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path())) {
            const std::string extension = entry.path().extension().string();
            // Only .cpp and .h count, and is_regular_file follows links, so a link to such a file
            // counts as one.
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) ++count;
        }
    }
    return count;
}

// The folder of a program on the search path, or empty.
fs::path ToolFolder(const std::string& tool)
{
    // With no PATH set, the usual system folders are searched.
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // The loop runs while start <= size, so a trailing colon yields one last empty part, which
    // makes the candidate a bare relative name. For PATH /usr/bin:/bin and awk, /usr/bin/awk is
    // tried, then /bin/awk.
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / tool;
        // The program's full path is returned, not its folder, which is what a link made to it
        // needs.
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// A tree of a plain runtime file and one file of the case: the check's status, and the file
// named in its output when it fails.
struct TREECASE {
    // Shown in the trace of the case's failures.
    const char* name;
    // Where in the tree the case's text is written, and what the check's output must name when it
    // fails.
    const char* file;
    const char* text;
    // The exit status the check must give: 0 to pass, 1 to fail.
    int status;
};

void ExpectTreeVerdicts(const char* check, std::initializer_list<TREECASE> cases)
{
    // Each case gets its own fresh tree, so no case's file is seen by another.
    for (const TREECASE& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::cTempFolder tree;
        // Every tree holds a plain runtime file, so the check has something to read even when the
        // case's file lies where it does not look; a check that finds nothing fails.
        tree.WriteFile("app/main.cpp", "int main() {}\n");
        tree.WriteFile(c.file, c.text);
        // The tree's root is the check's only argument, the place the repository's root takes in
        // the tests run on the repository.
        const CHECKRUN run = RunCiCheck(check, {tree.Path().string()});
        EXPECT_EQ(run.status, c.status) << run.output;
        // Only a failure must name the case's file; the output of a pass is not searched.
        if (c.status != 0) {
            EXPECT_NE(run.output.find(c.file), std::string::npos) << run.output;
        }
    }
}

}  // namespace

TEST(StandInCheck, FailsOnAStandInOutsideTheTestsAndPassesOtherwise)
{
    // Both runtime cases must fail while the same name in a comment under tests/ passes: tests/
    // lies outside what this check reads.
    ExpectTreeVerdicts("check-stand-ins", {
        {"a stand-in call in the runtime", "play/stage.cpp", "void F() { LogNotBuiltYet(\"x\"); }\n", 1},
        {"the command counter in a header", "flow/stubs.h", "extern int g_NotBuiltCommandActs[3];\n", 1},
        {"a mention inside the tests", "tests/play/old_test.cpp", "// LogNotBuiltYet was here\n", 0},
        {"a plain runtime file", "play/stage.cpp", "void F() {}\n", 0},
    });
}

// The repository must pass as it stands; the output is shown on failure so the file it names can
// be found.
TEST(StandInCheck, TheRepositoryHasNoStandInLeft)
{
    const CHECKRUN run = RunCiCheck("check-stand-ins", {Repository().string()});
    EXPECT_EQ(run.status, 0) << run.output;
}

// From the cases: shell may not include app, flow may include objects but objects may include
// neither flow nor play, flow and session may not include play, and play may include flow and
// session. A library's angle-bracket header fails in play and app but passes in platform.
TEST(LayerCheck, FailsOnAnIncludeOfAHigherLayerOrAForeignHeaderAndPassesOtherwise)
{
    ExpectTreeVerdicts("check-layers", {
        {"shell including app", "shell/a.cpp", "#include \"app/b.h\"\n", 1},
        {"play including SDL", "play/a.cpp", "#include <SDL2/SDL.h>\n", 1},
        {"platform including SDL", "platform/a.cpp", "#include <SDL2/SDL.h>\n", 0},
        {"play including flow, a layer below", "play/a.cpp", "#include \"flow/b.h\"\n#include <vector>\n", 0},
        {"flow including objects", "flow/a.cpp", "#include \"objects/b.h\"\n", 0},
        {"objects including flow", "objects/a.cpp", "#include \"flow/b.h\"\n", 1},
        {"objects including play", "objects/a.cpp", "#include \"play/b.h\"\n", 1},
        {"flow including play", "flow/a.cpp", "#include \"play/b.h\"\n", 1},
        {"session including play", "session/a.cpp", "#include \"play/b.h\"\n", 1},
        {"play including session", "play/a.cpp", "#include \"session/b.h\"\n", 0},
        {"app including SDL", "app/a.cpp", "#include <SDL2/SDL.h>\n", 1},
    });
}

// Comments, and names that only begin like a listed one, pass, so the check matches whole names in
// code; graphics/, the start-up screen's file and tests/ are exempt.
TEST(LayerCheck, FailsAboveGraphicsOnAnAskForTheBackEndOrADeviceObjectOutsideTheStartUp)
{
    ExpectTreeVerdicts("check-layers", {
        {"play asking which back end draws", "play/a.cpp", "bool b = DDBackEnd().Direct3D();\n", 1},
        {"session setting the palette object", "session/a.cpp", "void F() { g_lpDDPalette->SetEntries(0, 0, 1, e); }\n", 1},
        {"objects reading a surface's DirectDraw part", "objects/a.cpp", "bool b = sd.lpDDraw != nullptr;\n", 1},
        {"app holding a DirectDraw surface", "app/main_window.cpp", "IDirectDrawSurface7* s = nullptr;\n", 1},
        {"flow reading the Direct3D record", "flow/a.cpp", "bool b = lpDTCon->bVirBackBuffer;\n", 1},
        {"data reading a surface's texture part", "data/a.cpp", "void F() { sd->lpDT = nullptr; }\n", 1},
        {"play asking the drawing device", "play/a.cpp", "int n = DDDevice().PictureLayout().nLargeWork;\n", 0},
        {"a comment above graphics naming a record", "play/a.cpp", "int a;  // not lpDTCon itself\n", 0},
        {"a name that only begins like one", "objects/a.cpp", "int lpDTable = 0;\n", 0},
        {"the start-up that chooses the device", "app/start_up_screen.cpp", "bool b = g_bDirect3D && g_lpDDPalette;\n", 0},
        {"graphics reading its own records", "graphics/a.cpp", "bool b = lpDTCon != nullptr;\n", 0},
        {"a test setting a record", "tests/app/a.cpp", "void F() { lpDDCon = nullptr; }\n", 0},
    });
}

// Each failing case puts one call or include in data/; ReportLog, a comment, names that only begin
// like one, and the same calls in session/ pass.
TEST(LayerCheck, FailsWhenDataShowsABoxRunsAThreadOrServesMessages)
{
    // data/ reads and checks; what follows a failed read is its caller's to decide.
    ExpectTreeVerdicts("check-layers", {
        {"data showing an error box", "data/a.cpp", "void F() { ErrorBoxF(\"%s\", \"x\"); }\n", 1},
        {"data asking the player", "data/a.cpp", "int F() { return MessageBoxA(nullptr, \"?\", \"\", 4); }\n", 1},
        {"data showing a debugging box", "data/a.cpp", "void F() { DebugErrorBoxF(\"x\"); }\n", 1},
        {"data starting the loading thread", "data/a.cpp", "bool F() { return thStageLoad.Start(Body, nullptr); }\n", 1},
        {"data holding a thread of its own", "data/a.h", "#include <thread>\nstd::thread t;\n", 1},
        {"data serving messages", "data/a.cpp", "void F(MSG* m) { while (PeekMessageA(m, nullptr, 0, 0, 1)) DispatchMessageA(m); }\n", 1},
        {"data posting a close", "data/a.cpp", "void F() { PostMessageA(g_hWnd.load(), WM_CLOSE, 0, 0); }\n", 1},
        {"data including the box header", "data/a.cpp", "#include \"shell/error_box.h\"\n", 1},
        {"data including the thread header", "data/a.h", "#include \"shell/thread.h\"\n", 1},
        {"data writing a report line", "data/a.cpp", "void F() { ReportLog(\"%s\", \"x\"); }\n", 0},
        {"a comment in data naming a box", "data/a.cpp", "int a;  // the caller shows ErrorBoxF\n", 0},
        {"names that only begin like one", "data/a.cpp", "int ErrorBoxes = 0, cThreadCount = 0, thGameCount = 0;\n", 0},
        {"session showing the box", "session/a.cpp", "void F() { ErrorBoxF(\"%s\", \"x\"); }\n", 0},
        {"session starting the loading thread", "session/a.cpp", "#include \"shell/thread.h\"\nbool F() { return thStageLoad.Start(Body, nullptr); }\n", 0},
    });
}

// The repository's own tree must pass every layer rule tested here.
TEST(LayerCheck, TheRepositoryPasses)
{
    const CHECKRUN run = RunCiCheck("check-layers", {Repository().string()});
    EXPECT_EQ(run.status, 0) << run.output;
}

// Below play/ each listed program-wide surface or font fails in code, while play/ may build with
// them and objects/ may draw from what World() hands it.
TEST(LayerCheck, FailsBelowPlayOnAProgramWideSurfaceOrFont)
{
    ExpectTreeVerdicts("check-layers", {
        {"objects drawing from a standard surface", "objects/a.cpp", "void F() { Draw(&g_StdSurface[43]); }\n", 1},
        {"objects reading a picture list", "objects/a.h", "int n = g_CharaSurface.size();\n", 1},
        {"objects taking a sword picture", "objects/a.cpp", "auto* s = &g_SwordSurface[0];\n", 1},
        {"objects taking an effect picture", "objects/a.cpp", "auto* s = &g_EffectSurface[0];\n", 1},
        {"flow adding a message text surface", "flow/a.cpp", "DDAddSurfaceList(&Off_Msg, &Off_MsgInfo, 1, 1);\n", 1},
        {"flow measuring in a font", "flow/a.cpp", "cFont& f = g_Font[1];\n", 1},
        {"flow showing a picture", "flow/a.cpp", "g_PictureSurface.clear();\n", 1},
        {"play building the stage's surfaces", "play/a.cpp", "Make(g_StdSurface, g_CharaSurface, Off_Msg, g_Font[1]);\n", 0},
        {"objects with a comment naming one", "objects/a.cpp", "int a;  // once g_StdSurface\n", 0},
        {"objects with a name that only begins like one", "objects/a.cpp", "int g_FontCount = kStdSurfaceCount;\n", 0},
        {"objects drawing from what it is handed", "objects/a.cpp", "Draw(World().Surfaces().Standard(43));\n", 0},
    });
}

// Key and joystick reads and their headers fail in play, session, objects and flow; the frame's
// input word, shell/input_poll.cpp, scenes/, comments and names that only end like the call all
// pass.
TEST(LayerCheck, FailsWhenTheGameReadsTheKeyboardOrAJoystickPastTheFramesInput)
{
    ExpectTreeVerdicts("check-layers", {
        {"play asking the key table for space", "play/a.cpp", "bool b = GetAsyncKeyState(0x20) & 0x8000;\n", 1},
        {"session asking for a function key", "session/a.cpp", "bool F() { return (GetAsyncKeyState(VK_F1) & 0x8000) != 0; }\n", 1},
        {"objects reading a joystick", "objects/a.cpp", "void F(JOYINFOEX* j) { joyGetPosEx(0, j); }\n", 1},
        {"flow including the keyboard header", "flow/a.cpp", "#include \"platform/input/keyboard.h\"\n", 1},
        {"play including the joystick header", "play/a.h", "#include \"platform/input/joystick.h\"\n", 1},
        {"play reading player 1's input", "play/a.cpp", "bool b = input.m_wSystemKeys & SYSKEY_PAUSE;\n", 0},
        {"a comment in play naming the reader", "play/a.cpp", "int a;  // once GetAsyncKeyState\n", 0},
        {"a name that only ends like one", "play/a.cpp", "int MyGetAsyncKeyStateCount = 0;\n", 0},
        {"the shell's one poll", "shell/input_poll.cpp", "bool b = GetAsyncKeyState(0x20) & 0x8000;\n", 0},
        {"the front-end scenes", "scenes/a.cpp", "bool b = GetAsyncKeyState(0x20) & 0x8000;\n", 0},
    });
}

// Naming a command kind in data/ fails except in the kinds' table, data/command_info.cpp;
// COMMAND_KINDS in data/index_checks.cpp and a data file naming no kind pass.
TEST(OnePlaceCheck, FailsOnACommandKindNamedInDataOutsideItsTableAndPassesOtherwise)
{
    ExpectTreeVerdicts("check-one-place", {
        {"a switch by kind in a data record", "data/command_data.cpp", "void F(int k) { if (k == COMMAND_SWORD) {} }\n", 1},
        {"a fix-up by kind", "data/command_fixups.cpp", "bool b = kind == COMMAND_MESSAGE;\n", 1},
        {"the table of kinds", "data/command_info.cpp", "{COMMAND_SWORD, {\"x\", 0}},\n", 0},
        {"the count of kinds", "data/index_checks.cpp", "int n = COMMAND_KINDS;\n", 0},
        {"a plain data file", "data/stage_data.cpp", "void F() {}\n", 0},
    });
}

// The repository must pass this check as it stands.
TEST(OnePlaceCheck, TheRepositoryKeepsEachFactInItsPlace)
{
    const CHECKRUN run = RunCiCheck("check-one-place", {Repository().string()});
    EXPECT_EQ(run.status, 0) << run.output;
}

// Ceilings are exact: a count below its ceiling fails as surely as one above, asking for the
// ceiling to be lowered. Comment and blank lines in the ceilings file are skipped, so the first
// case reports two counts.
TEST(CountCheck, FailsOnACountAboveOrBelowItsCeilingOrWithoutOneAndPassesOnlyAtIt)
{
    struct Case {
        const char* name;
        // The lines the counting tool of the case prints, one key and value each.
        const char* counts;    // what the counting tool prints with --values
        const char* ceilings;  // .ci/count-ceilings
        int status;
        // Text the output must hold, whether the case passes or fails.
        const char* named;     // in the output
    } cases[] = {
        {"every count at its ceiling", "public-members.cChara 50\nwide-objects-taken.play 0\n",
         "# comment\npublic-members.cChara 50\n\nwide-objects-taken.play 0\n", 0, "passed (2 counts"},
        {"a count that rises", "public-members.cChara 51\nwide-objects-taken.play 0\n",
         "public-members.cChara 50\nwide-objects-taken.play 0\n", 1,
         "public-members.cChara is 51, above its ceiling 50"},
        {"a count held at 0 that rises", "public-members.cChara 50\nwide-objects-taken.play 1\n",
         "public-members.cChara 50\nwide-objects-taken.play 0\n", 1, "wide-objects-taken.play is 1, above its ceiling 0"},
        {"a count that falls", "public-members.cChara 48\nwide-objects-taken.play 0\n",
         "public-members.cChara 50\nwide-objects-taken.play 0\n", 1, "lower the ceiling to 48"},
        {"a count without a ceiling", "public-members.cChara 50\nwide-objects-taken.play 0\n",
         "public-members.cChara 50\n", 1, "wide-objects-taken.play is 0 and has no ceiling"},
        {"a ceiling whose count is gone", "public-members.cChara 50\n",
         "public-members.cChara 50\nwide-objects-taken.play 0\n", 1, "wide-objects-taken.play has a ceiling"},
        {"a ceiling that is no number", "public-members.cChara 50\n", "public-members.cChara fifty\n", 1,
         "not a key and a whole number"},
        {"a tool that counts nothing", "", "public-members.cChara 50\n", 1, "counted nothing"},
    };
    // Each case gets a fresh tree holding only the tool and the ceilings file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::cTempFolder tree;
        // A counting tool that prints the case's counts, only when asked for its values of a build.
        tree.WriteFile("tools/house_counts.py",
                       std::string("import os, sys\n"
                                   "if sys.argv[1] != '--values' or not os.path.isdir(sys.argv[2]): sys.exit(2)\n"
                                   "sys.stdout.write(\"\"\"") + c.counts + "\"\"\")\n");
        // The ceilings go under .ci/ of the tree given as the repository.
        tree.WriteFile(".ci/count-ceilings", c.ceilings);
        // The tree is passed both as the build folder, which the tool requires to exist, and as
        // the repository holding tools/ and .ci/; the tool exits 2 unless called with --values and
        // that folder, so a pass shows the check called it that way.
        const CHECKRUN run = RunCiCheck("check-counts", {tree.Path().string(), tree.Path().string()});
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    }
}

TEST(CountCheck, FailsWhenTheToolFailsOrTheCeilingsAreMissing)
{
    qbtest::cTempFolder tree;
    // sys.exit with a string prints it to standard error and exits with status 1.
    tree.WriteFile("tools/house_counts.py", "import sys\nsys.exit('not found: objects/chara.h')\n");
    tree.WriteFile(".ci/count-ceilings", "public-members.cChara 50\n");
    EXPECT_NE(RunCiCheck("check-counts", {tree.Path().string(), tree.Path().string()}).status, 0);
    qbtest::cTempFolder bare;
    // This tool prints a valid count, so only the absent ceilings file can make the check fail.
    bare.WriteFile("tools/house_counts.py", "print('public-members.cChara 50')\n");
    const CHECKRUN run = RunCiCheck("check-counts", {bare.Path().string(), bare.Path().string()});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("cannot read .ci/count-ceilings"), std::string::npos) << run.output;
}

TEST(CountCheck, TheRepositoryHoldsEachCountAtItsCeiling)
{
    // The counts of the archives this suite was built with, by the repository's tool.
    const CHECKRUN run = RunCiCheck("check-counts", {QB_BUILD_DIR, Repository().string()});
    // Beyond a zero status the output must hold the check's closing words, so the check must have
    // reached its comparison.
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("counts at their ceilings"), std::string::npos) << run.output;
}

TEST(FloorObjectsCheck, FailsOnAFloorThatTakesAnObjectItsLineDoesNotListOrNoLongerTakesOneItDoes)
{
    // Two program-wide objects and a function are defined by the units; objects/ leaves Player
    // and a function of its own undefined, play/ Player and g_StageData.
    const char* nm = "#!/bin/sh\n"
                     "case \"$*\" in\n"
                     "*--defined-only*) printf '0000000000000000 B Player\\n0000000000000008 D g_StageData\\n"
                     "0000000000000010 T InitGame()\\n' ;;\n"
                     "*libqb_objects.a*) printf 'a.o:\\n                 U Player\\n                 U InitGame()\\n' ;;\n"
                     "*libqb_play.a*) printf 'b.o:\\n                 U Player\\n                 U g_StageData\\n' ;;\n"
                     "esac\n";
    // Each case changes only the list. For the first: objects/ leaves Player, a defined object,
    // and InitGame(), a defined function, undefined; only Player counts, so "objects Player" is
    // exact, and with "play Player g_StageData" two floors pass.
    struct Case {
        const char* name;
        const char* list;   // .ci/floor-objects
        int status;
        // Text the output must hold.
        const char* named;  // in the output
    } cases[] = {
        {"each floor takes what its line lists", "# comment\nobjects Player\n\nplay Player g_StageData\n", 0,
         "passed (2 floors)"},
        {"a floor that takes an object its line leaves out", "objects\nplay Player g_StageData\n", 1,
         "objects/ takes Player, a program-wide object"},
        {"a floor that takes one object more than its line", "objects Player\nplay Player\n", 1,
         "play/ takes g_StageData"},
        {"a listed object no longer taken", "objects Player g_StageData\n", 1,
         "objects/ no longer takes g_StageData: remove it"},
        {"a list that names no floor", "# nothing\n", 1, "names no floor"},
    };
    // Each case gets a fresh tree with the same nm, built files and folders; only the list
    // differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::cTempFolder tree;
        // The nm answers by its arguments: with --defined-only it lists the three defined symbols,
        // and for each library the names its unit leaves undefined.
        tree.WriteFile("bin/nm", nm);
        // owner_all makes the script executable, and its bin folder comes first on the check's
        // search path, so the check runs this nm.
        fs::permissions(tree.Path() / "bin/nm", fs::perms::owner_all);
        // The built files are empty; only their paths matter, since this nm reads none of them.
        tree.WriteFile("build/CMakeFiles/qb_data_objects.dir/app/data_wide_objects.cpp.o", "");
        tree.WriteFile("build/libqb_objects.a", "");
        tree.WriteFile("build/libqb_play.a", "");
        tree.WriteFile(".ci/floor-objects", c.list);
        // The first argument is the build folder with the unit and the libraries, the second the
        // tree holding .ci/floor-objects.
        const CHECKRUN run = RunCiCheck("check-floor-objects", {(tree.Path() / "build").string(), tree.Path().string()},
                                        (tree.Path() / "bin").string() + ":/usr/bin:/bin");
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    }
}

TEST(FloorObjectsCheck, FailsWithoutItsListTheBuiltUnitsOrAFloorsLibrary)
{
    struct Case {
        const char* name;
        const char* file;   // the one file the tree holds besides the list
        // Whether .ci/floor-objects is written.
        bool list;
        const char* named;
    } cases[] = {
        {"no list", "build/libqb_objects.a", false, "cannot read .ci/floor-objects"},
        {"no unit built", "build/libqb_objects.a", true, "build it first"},
        {"no library of the floor", "build/CMakeFiles/qb_data_objects.dir/app/data_wide_objects.cpp.o", true,
         "not built"},
    };
    // Each case lacks exactly one of the list, the built unit and the floor's library, and the
    // check must fail naming what it lacks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::cTempFolder tree;
        // An nm that lists one defined object whatever it is asked, so only what the case leaves
        // out can fail the check.
        tree.WriteFile("bin/nm", "#!/bin/sh\nprintf '0000000000000000 B Player\\n'\n");
        fs::permissions(tree.Path() / "bin/nm", fs::perms::owner_all);
        tree.WriteFile(c.file, "");
        // build/CMakeFiles is made in every case, so its own absence is not what fails the no-unit
        // case.
        fs::create_directories(tree.Path() / "build/CMakeFiles");
        if (c.list) tree.WriteFile(".ci/floor-objects", "objects\n");
        const CHECKRUN run = RunCiCheck("check-floor-objects", {(tree.Path() / "build").string(), tree.Path().string()},
                                        (tree.Path() / "bin").string() + ":/usr/bin:/bin");
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    }
}

TEST(FloorObjectsCheck, TheRepositorysFloorsTakeOnlyWhatTheirLinesList)
{
    // The archives this suite was built with.
    const CHECKRUN run = RunCiCheck("check-floor-objects", {QB_BUILD_DIR, Repository().string()});
    // A floor added to or taken from .ci/floor-objects changes the number this run must report.
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("passed (3 floors)"), std::string::npos) << run.output;
}

TEST(CiChecks, FindingNothingToCheckFails)
{
    qbtest::cTempFolder tree;
    // Neither docs/ nor a tree whose only source lies under tests/ gives these checks a file to
    // read, so each must fail rather than pass on an empty list.
    tree.WriteFile("docs/notes.md", "no source here\n");
    tree.WriteFile("tests/play/old_test.cpp", "// only tests\n");
    // The layer check is pointed at docs/ alone, which holds no source.
    EXPECT_NE(RunCiCheck("check-layers", {(tree.Path() / "docs").string()}).status, 0);
    // Both these checks read outside tests/, and tests/ holds the tree's only source file.
    EXPECT_NE(RunCiCheck("check-stand-ins", {tree.Path().string()}).status, 0);
    EXPECT_NE(RunCiCheck("check-one-place", {tree.Path().string()}).status, 0);
}

TEST(CiChecks, EachPassesOnlyHavingReadEveryFileItChecksWhicheverToolIsMissing)
{
    // A fresh system may lack a tool (git, for one): a check that cannot list or read what it
    // checks must fail, never pass on an empty list.
    const std::set<std::string> layerFolders = {"platform", "shell", "graphics", "data", "sound", "session", "objects",
                                                "play", "flow", "scenes", "app", "tests", "tools", "bench"};
    // Each check's expected file count is made here by walking the repository in C++, apart from
    // any tool the check uses.
    struct Check { const char* script; int files; } checks[] = {
        {"check-layers", CountSources([&](const std::string& top) { return layerFolders.count(top) != 0; })},
        {"check-stand-ins", CountSources([](const std::string& top) { return top != "tests"; })},
        // data/ but its table of command kinds, the source and the header
        {"check-one-place", CountSources([](const std::string& top) { return top == "data"; }) - 2},
    };
    // For each tool in turn the check runs with a search path holding links to all the others; a
    // tool the host lacks is never linked, so such a run lacks it too.
    const std::vector<std::string> tools = {"awk", "dirname", "find", "git", "grep", "sed", "wc"};
    for (const Check& check : checks) {
        // A zero count would let a check that read nothing agree with it, so it stops the test.
        ASSERT_GT(check.files, 0) << check.script;
        for (const std::string& missing : tools) {
            SCOPED_TRACE(std::string(check.script) + " without " + missing);
            qbtest::cTempFolder bin;
            for (const std::string& tool : tools) {
                const fs::path found = ToolFolder(tool);
                if (tool != missing && !found.empty()) fs::create_symlink(found, bin.Path() / tool);
            }
            // Only the linked tools are found on this search path; the shell itself is reached by
            // absolute path.
            const CHECKRUN run = RunCiCheck(check.script, {Repository().string()}, bin.Path().string());
            // Failing without a tool is allowed; only a pass is checked, and it must report
            // exactly the counted files.
            if (run.status != 0) continue;
            std::smatch counted;
            // A pass that does not report its file count fails the test.
            ASSERT_TRUE(std::regex_search(run.output, counted, std::regex("passed \\((\\d+) files\\)"))) << run.output;
            EXPECT_EQ(std::stoi(counted[1]), check.files) << run.output;
        }
    }
}

// A test passes when any of its labels, split at semicolons, is one the labels file names;
// alphabet does not match alpha, so labels are matched whole, and lines starting with # are
// skipped.
TEST(LabelCheck, FailsOnATestWithoutALabelCiRunsOrABuildWithoutTests)
{
    struct Case {
        const char* name;
        const char* tests;     // the build's test list
        const char* labels;    // .ci/labels
        int status;
        const char* named;     // in the output
    } cases[] = {
        {"every test labelled", "add_test(one /bin/true)\nset_tests_properties(one PROPERTIES LABELS alpha)\n"
                                "add_test(two /bin/true)\nset_tests_properties(two PROPERTIES LABELS \"beta;other\")\n",
         "alpha tsan\nbeta\n", 0, "passed (2 tests)"},
        {"a test without a label", "add_test(one /bin/true)\nset_tests_properties(one PROPERTIES LABELS alpha)\n"
                                   "add_test(bare /bin/true)\n",
         "alpha tsan\n", 1, "bare: no label that CI runs"},
        {"a test whose label no step names", "add_test(odd /bin/true)\nset_tests_properties(odd PROPERTIES LABELS alphabet)\n",
         "# alpha only\nalpha tsan\n", 1, "odd: no label that CI runs"},
        {"a build without tests", "", "alpha\n", 1, "lists no test"},
        {"a labels file without labels", "add_test(one /bin/true)\n", "# none\n", 1, "names no label"},
    };
    // The ctest of this build first on the search path.
    const char* searchPath = std::getenv("PATH");
    // This build's ctest folder goes first on the search path, so the check lists tests with the
    // ctest of this build.
    const std::string path = fs::path(QB_CTEST_COMMAND).parent_path().string() + ":" + (searchPath ? searchPath : "/usr/bin:/bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::cTempFolder build;
        // ctest reads CTestTestfile.cmake to list a build folder's tests and their labels, so
        // these add_test and set_tests_properties lines are read as a real build's.
        build.WriteFile("CTestTestfile.cmake", c.tests);
        build.WriteFile("labels", c.labels);
        // The arguments are the build folder and the labels file, here written inside it.
        const CHECKRUN run = RunCiCheck("check-labels", {build.Path().string(), (build.Path() / "labels").string()}, path);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    }
}
