// Starts of the game executable that cannot go on, or that a leftover of an earlier run must
// not stop: each says what failed, in a box (on standard error, headless) and where it can in
// the report, and ends with the status scripts tell failures by.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/support/demo_game.h"
#include "tests/support/temp_folder.h"

namespace {

using qbtest::cGameProcess;

const char* const kLockFileName = u8"Quillbramwood-ゲーム.lock";

// The id of a process that has ended (and been reaped), as a leftover lock file would hold.
pid_t EndedProcessId()
{
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

class StartFailures : public ::testing::Test {
protected:
    // A working folder holding the demo game.
    std::filesystem::path DemoFolder(const std::string& name)
    {
        const std::filesystem::path folder = m_Work.Path() / name;
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(qbtest::WriteDemoGame(folder));
        return folder;
    }
    std::string ScriptVariable(const std::string& name, const std::string& text) const
    {
        m_Work.WriteFile(name, text);
        return "QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / name).string();
    }
    std::string Errors(const std::string& folder) const { return m_Work.ReadFile(folder + "/stderr.txt"); }
    qbtest::cTempFolder m_Runtime;
    qbtest::cTempFolder m_Work;
};

TEST_F(StartFailures, ALeftoverLockFileOfAnEndedProcessDoesNotBlockTheStart)
{
    // Without a session folder the lock lives in a folder of the user's own inside the shared
    // temporary folder, where another user's file must not count either.
    qbtest::cTempFolder shared;
    ASSERT_EQ(chmod(shared.Path().c_str(), 01777), 0);
    const std::filesystem::path ownFolder = shared.Path() / ("quillbramwood-" + std::to_string(geteuid()));
    struct Case { const char* name; bool session; } cases[] = {
        {"session", true},
        {"no-session", false},
    };
    const std::string leftover = std::to_string(EndedProcessId()) + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path lockFile = m_Runtime.Path() / kLockFileName;
        std::vector<std::string> environment = {ScriptVariable("close.txt", "clock virtual\nclose 30\n")};
        if (!c.session) {
            shared.WriteFile(kLockFileName, "1\n");   // another user's, in the shared folder
            ASSERT_EQ(chmod((shared.Path() / kLockFileName).c_str(), 0400), 0);
            std::filesystem::create_directory(ownFolder);
            ASSERT_EQ(chmod(ownFolder.c_str(), 0700), 0);
            lockFile = ownFolder / kLockFileName;
            environment.push_back("XDG_RUNTIME_DIR=");
            environment.push_back("TMPDIR=" + shared.Path().string());
        }
        m_Work.WriteFile("leftover", leftover);
        std::filesystem::copy_file(m_Work.Path() / "leftover", lockFile, std::filesystem::copy_options::overwrite_existing);

        cGameProcess game(m_Runtime, DemoFolder(c.name), environment);
        EXPECT_TRUE(game.Ends(0, "a run of 30 frames"));
        EXPECT_EQ(Errors(c.name).find(u8"二重起動"), std::string::npos) << Errors(c.name);
        EXPECT_NE(m_Work.ReadFile(std::string(c.name) + "/Report_Game.txt").find("\nMode : "), std::string::npos);
        // The game took that file's lock: it wrote its own id there and emptied it at the end.
        EXPECT_TRUE(std::filesystem::exists(lockFile));
        EXPECT_EQ(std::filesystem::file_size(lockFile), 0u);
    }
}

TEST_F(StartFailures, AStartThatCannotHoldTheLockSaysWhyAndEndsWithOne)
{
    const std::string question = u8"既に起動しています。";
    struct Case { const char* name; bool folderInPlace; const char* box; bool asked; } cases[] = {
        // Held by a process whose id the file does not hold: answering Yes ends nothing, and
        // the start must not go on without the lock.
        {"held", false, u8"プログラムの終了に失敗しました。", true},
        // No lock can be taken at all: not another instance, so nothing is asked.
        {"unusable", true, u8"二重起動を防ぐロックファイルが使えません。", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::cTempFolder runtime;
        const std::filesystem::path lockFile = runtime.Path() / kLockFileName;
        int held = -1;
        if (c.folderInPlace) {
            std::filesystem::create_directory(lockFile);
        } else {
            held = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(held, 0);
            ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        }
        cGameProcess game(runtime, DemoFolder(c.name),
                          {ScriptVariable("yes.txt", "box yes\nclock virtual\nclose 30\n")});
        EXPECT_TRUE(game.Ends(1, "the lock's box"));
        if (held >= 0) close(held);
        const std::string errors = Errors(c.name);
        EXPECT_NE(errors.find(c.box), std::string::npos) << errors;
        EXPECT_EQ(errors.find(question) != std::string::npos, c.asked) << errors;
        if (c.folderInPlace) {
            EXPECT_NE(errors.find(lockFile.string()), std::string::npos) << errors;
        }
        EXPECT_FALSE(m_Work.Exists(std::string(c.name) + "/Report_Game.txt")) << "the game never ran";
    }
}

TEST_F(StartFailures, AGameFolderThatCannotBeWrittenSaysSoAndWhere)
{
    struct Case { const char* name; mode_t folderMode; bool oldReport; } cases[] = {
        {"read-only", 0555, false},               // installed for all users
        {"read-only-old-report", 0555, true},     // with a report of the installer's run
        {"writable-old-report", 0777, true},      // the folder could be written, its report not
    };
    // The game runs bound by file modes, as a player is (see cGameProcess).
    const std::string script = ScriptVariable("close.txt", "clock virtual\nclose 30\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const std::filesystem::path folder = DemoFolder(name);
        m_Work.WriteFile(name + "/stderr.txt", "");
        ASSERT_EQ(chmod((folder / "stderr.txt").c_str(), 0666), 0);
        if (c.oldReport) {
            m_Work.WriteFile(name + "/Report_Game.txt", "old\n");
            ASSERT_EQ(chmod((folder / "Report_Game.txt").c_str(), 0444), 0);
        }
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        cGameProcess game(m_Runtime, folder, {script}, {}, true);
        const bool ended = game.Ends(1, "the unwritable folder's box");
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        EXPECT_TRUE(ended);
        const std::string errors = Errors(name);
        EXPECT_NE(errors.find("quillbramwood: cannot write in the game folder " + folder.string() +
                              " (Report_Game.txt: Permission denied)"),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find("user_data/"), std::string::npos) << errors;
        EXPECT_NE(errors.find(u8"ゲームのフォルダに書き込めません。\n" + folder.string()), std::string::npos) << errors;
        EXPECT_EQ(m_Work.Exists(name + "/Report_Game.txt") ? m_Work.ReadFile(name + "/Report_Game.txt") : "",
                  c.oldReport ? "old\n" : "");
        EXPECT_FALSE(m_Work.Exists(name + "/user_data")) << "nothing was started";
    }
}

TEST_F(StartFailures, AStageNamedAtStartSaysWhatItLookedForOrEndsWithOneWhenItCannotStart)
{
    // base: the numbered files looked for (base_000..base_999, then the name itself) when no
    // file matches; the game then runs from its title. A name that exists but has no numbered
    // file (a folder, a file of another kind) is no stage either: the same messages say so.
    // Otherwise the stage starts, or its set-up fails with its box and the program ends with
    // status 1. ini: the stage comes from this FreeStage value of System.ini instead of the
    // command line, where a '/' ends the value and leaves the argument's name; the messages
    // then write every path with backslashes, as System.ini needs them. english: System.ini
    // says English=1, and the box is in English.
    struct Case {
        const char* name;
        const char* argument;
        const char* base;
        const char* removed;
        int status;
        const char* box;
        bool exists;
        const char* ini;
        bool english;
    } cases[] = {
        {"bare", "Meadow", "Meadow", nullptr, 0, nullptr, false, nullptr, false},
        {"extension", "Meadow.stg4", "Meadow.stg4", nullptr, 0, nullptr, false, nullptr, false},
        {"folder", "data/stg4/Meadow", "data/stg4/Meadow", nullptr, 0, nullptr, false, nullptr, false},
        {"existing-folder", "data", "data", nullptr, 0, nullptr, true, nullptr, false},
        {"existing-file", "System.ini", "System.stg4", nullptr, 0, nullptr, true, nullptr, false},
        {"ini-cut-at-slash", "data", "data", nullptr, 0, nullptr, true, "data/stg4/Meadow.stg4", false},
        {"ini-backslashes", "data\\stg4\\Nope.stg4", "data\\stg4\\Nope.stg4", nullptr, 0, nullptr, false,
         "data\\stg4\\Nope.stg4", false},
        {"english", "data/stg4/Nope.stg4", "data/stg4/Nope.stg4", nullptr, 0, nullptr, false, nullptr, true},
        {"english-ini", "data", "data", nullptr, 0, nullptr, true, "data/stg4/Meadow.stg4", true},
        {"found", "data/stg4/Meadow.stg4", nullptr, nullptr, 0, nullptr, false, nullptr, false},
        {"no-picture", "data/stg4/Meadow.stg4", nullptr, "bmp/Character1.bmp", 1, u8"bmp\\Character1.bmp の読み込みに失敗！",
         false, nullptr, false},
    };
    const std::string script = ScriptVariable("close.txt", "clock virtual\nclose 30\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const std::filesystem::path folder = DemoFolder(name);
        if (c.removed) std::filesystem::remove(folder / c.removed);
        std::vector<std::string> arguments = {c.argument};
        std::string ini = m_Work.ReadFile(name + "/System.ini");
        if (c.ini) {
            const std::size_t at = ini.find("FreeStage=\n");
            ASSERT_NE(at, std::string::npos) << ini;
            ini.insert(at + 10, c.ini);
            arguments.clear();
        }
        if (c.english) {
            const std::size_t at = ini.find("English=0");
            ASSERT_NE(at, std::string::npos) << ini;
            ini[at + 8] = '1';
        }
        m_Work.WriteFile(name + "/System.ini", ini);
        cGameProcess game(m_Runtime, folder, {script}, arguments);
        EXPECT_TRUE(game.Ends(c.status, "a run of 30 frames"));
        const std::string errors = Errors(name);
        const std::string report = m_Work.ReadFile(name + "/Report_Game.txt");
        const std::string argument = c.argument;
        if (c.base) {
            const std::string base = c.base;
            const std::string candidates = base + "_000.." + base + "_999";
            // How a stage is named, in the form of the place that named it, as a world-map
            // point's name that matches no file says it.
            const std::string advice =
                c.ini ? u8"ステージは番号（_NNN）を除いたファイル名で指定します。System.ini ではフォルダを \\ で区切ります（/ "
                        u8"から後はコメントです）：FreeStage=data\\stg4\\NAME.stg4 は番号の最も大きい data\\stg4\\NAME.stg4_NNN です。"
                      : u8"ステージは番号（_NNN）を除いたファイル名で指定します：data/stg4/NAME.stg4 は番号の最も大きい "
                        u8"data/stg4/NAME.stg4_NNN です。";
            const std::string englishAdvice =
                c.ini ? "A stage is named by its file without the _NNN number, relative to the game folder, with "
                        "backslashes between folders in System.ini (a / starts a comment there): "
                        "FreeStage=data\\stg4\\NAME.stg4 plays the highest data\\stg4\\NAME.stg4_NNN."
                      : "A stage is named by its file without the _NNN number, relative to the game folder: "
                        "data/stg4/NAME.stg4 plays the highest data/stg4/NAME.stg4_NNN.";
            const std::string english =
                c.exists ? " (" + argument + " is there, but is not a numbered stage file)" : " or " + argument;
            if (c.english) {
                // The box (on standard error, headless) and the report line.
                const std::string box = "The stage \"" + argument + "\" could not be read!\nNo stage file " + candidates +
                                        english + ".\nGame folder: " + folder.string() + "\n" + englishAdvice;
                EXPECT_NE(errors.find("[Error] " + box), std::string::npos) << errors;
                EXPECT_NE(report.find(box.substr(0, box.find("\nGame folder: "))), std::string::npos) << report;
                EXPECT_EQ(errors.find(u8"の読み込みに失敗しました"), std::string::npos) << errors;
            } else {
                // The box on standard error (UTF-8) and the report line (CP932) name them.
                const std::string lookedFor =
                    c.exists ? "（" + argument + " は番号の付いたステージファイルではありません）" : "、" + argument;
                const std::string lookedForUtf8 =
                    c.exists ? u8"（" + argument + u8" は番号の付いたステージファイルではありません）" : u8"、" + argument;
                EXPECT_NE(errors.find(u8"「" + argument + u8"」の読み込みに失敗しました！\n探したファイル：" + candidates +
                                      lookedForUtf8 + u8"\nゲームのフォルダ：" + folder.string() + u8"\n" + advice),
                          std::string::npos)
                    << errors;
                EXPECT_NE(report.find("「" + argument + "」の読み込みに失敗しました！\n探したファイル：" + candidates + lookedFor),
                          std::string::npos)
                    << report;
            }
            EXPECT_NE(errors.find("quillbramwood: no stage file " + candidates + english + " in the game folder " +
                                  folder.string() + ". " + englishAdvice),
                      std::string::npos)
                << errors;
        } else {
            EXPECT_EQ(report.find("の読み込みに失敗しました！"), std::string::npos) << report;
        }
        if (c.box) {
            EXPECT_NE(errors.find(c.box), std::string::npos) << errors;
        } else if (!c.base) {
            EXPECT_EQ(errors, "") << "the stage played without a word";
        }
    }
}

TEST_F(StartFailures, WithoutASoundCardTheGameRunsSilentWithOneReportLineAndAQuietTerminal)
{
    // SDL's ALSA driver on a machine without a sound card (most test machines): ALSA's own
    // messages stay off the terminal. Where a card exists, nothing fails and nothing is said.
    cGameProcess game(m_Runtime, DemoFolder("alsa"),
                      {"SDL_AUDIODRIVER=alsa", ScriptVariable("close.txt", "clock virtual\nclose 30\n")});
    EXPECT_TRUE(game.Ends(0, "a run of 30 frames"));
    const std::string errors = Errors("alsa");
    EXPECT_EQ(errors.find("ALSA lib"), std::string::npos) << errors;
    const std::string report = m_Work.ReadFile("alsa/Report_Game.txt");
    std::size_t lines = 0;
    for (std::size_t at = report.find("\nSound : "); at != std::string::npos; at = report.find("\nSound : ", at + 1)) {
        ++lines;
        const std::string line = report.substr(at + 1, report.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find("the game runs without sound"), std::string::npos) << line;
    }
    EXPECT_LE(lines, 1u) << report;
}

}  // namespace

namespace {

// Starts the game with the close signals blocked, so that a signal sent at once is pending
// from the game's first instruction on; the calling thread's own mask comes back afterwards.
class cBlockedCloseSignals {
public:
    cBlockedCloseSignals()
    {
        sigemptyset(&m_Set);
        sigaddset(&m_Set, SIGTERM);
        sigaddset(&m_Set, SIGINT);
        sigaddset(&m_Set, SIGHUP);
        pthread_sigmask(SIG_BLOCK, &m_Set, &m_Old);
    }
    ~cBlockedCloseSignals() { pthread_sigmask(SIG_SETMASK, &m_Old, nullptr); }

private:
    sigset_t m_Set;
    sigset_t m_Old;
};

}  // namespace

// A start removes what saves cut short left, and never a file of the player's: a replay saved as
// best-run.tmp is still there after the next start.
TEST_F(StartFailures, AStartRemovesTheTemporariesOfCutShortSavesButNoPlayersFile)
{
    const std::filesystem::path folder = DemoFolder("leftovers");
    const std::string cutShort = "user_data/rpl4/Meadow_00.rpl4_692" + std::string(u8"\u29D7") + "0123456789abcdef";
    m_Work.WriteFile("leftovers/user_data/rpl4/best-run.tmp", "the player's replay");
    m_Work.WriteFile("leftovers/" + cutShort, "torn");
    cGameProcess game(m_Runtime, folder, {ScriptVariable("close.txt", "clock virtual\nclose 30\n")});
    EXPECT_TRUE(game.Ends(0, "a run of 30 frames"));
    EXPECT_EQ(m_Work.ReadFile("leftovers/user_data/rpl4/best-run.tmp"), "the player's replay");
    EXPECT_FALSE(m_Work.Exists("leftovers/" + cutShort));
}

// A close signal at the very start, long before the window exists, ends the start as soon as
// it is seen: status 0, never the signal's status, and no step of the start-up is taken.
TEST_F(StartFailures, ASignalAtTheStartEndsTheStartAtOnceWithZero)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string name = "signal" + std::to_string(signal);
        std::optional<cGameProcess> game;
        {
            cBlockedCloseSignals blocked;
            game.emplace(m_Runtime, DemoFolder(name), std::vector<std::string>{});
            ASSERT_EQ(kill(game->Pid(), signal), 0);
        }
        EXPECT_TRUE(game->Ends(0, "the end the signal asked for"));
        EXPECT_FALSE(m_Work.Exists(name + "/Report_Game.txt")) << "the start-up went on";
        EXPECT_NE(Errors(name).find("during the start-up: the start ends"), std::string::npos) << Errors(name);
    }
}

// A scripted run that cannot start runs no frame: a test driving it must not read that as a
// pass, so it ends with a status that is not 0 and says why.
TEST_F(StartFailures, AScriptedRunWhileAnotherGameHoldsTheLockEndsWithoutZeroAndSaysWhy)
{
    const std::filesystem::path lockFile = m_Runtime.Path() / kLockFileName;
    const int held = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    const std::string owner = std::to_string(getpid()) + "\n";
    ASSERT_EQ(write(held, owner.data(), owner.size()), static_cast<ssize_t>(owner.size()));
    cGameProcess game(m_Runtime, DemoFolder("locked"), {ScriptVariable("close.txt", "clock virtual\nclose 30\n")});
    const int status = game.Wait();
    close(held);
    ASSERT_NE(status, -1) << "the run did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    const std::string errors = Errors("locked");
    EXPECT_NE(errors.find(u8"既に起動しています。"), std::string::npos) << errors;
    EXPECT_NE(errors.find("quillbramwood: the scripted run ended before its first frame: another game of this user "
                          "holds the single-instance lock"),
              std::string::npos)
        << errors;
}

// What is no file at the report's name (a named pipe would hold the start for ever with no
// window and no word) stops the start with a box that names what is there, and status 1.
TEST_F(StartFailures, AReportNameThatIsNoFileGetsABoxNamingWhatIsThereInsteadOfAHang)
{
    struct Case { const char* name; const char* kind; } cases[] = {
        {"fifo", "a named pipe, not a file"},
        {"folder", "a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = DemoFolder(c.name);
        if (std::string(c.name) == "fifo") ASSERT_EQ(mkfifo((folder / "Report_Game.txt").c_str(), 0600), 0);
        else std::filesystem::create_directory(folder / "Report_Game.txt");
        cGameProcess game(m_Runtime, folder, {ScriptVariable("close.txt", "clock virtual\nclose 30\n")});
        EXPECT_TRUE(game.Ends(1, "the box about the report"));
        const std::string errors = Errors(c.name);
        EXPECT_NE(errors.find(u8"レポート（Report_Game.txt）がファイルではありません（" + std::string(c.kind) + u8"）。"),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find("quillbramwood: Report_Game.txt in the game folder " + folder.string() + " is " + c.kind),
                  std::string::npos)
            << errors;
        EXPECT_FALSE(m_Work.Exists(std::string(c.name) + "/user_data")) << "nothing was started";
    }
}

// A report named by a link whose file cannot be made (its folder is gone): the game folder can be
// written, so the box and standard error name the link and its target instead.
TEST_F(StartFailures, AReportNamedByADanglingLinkNamesTheLinksTargetNotTheFolder)
{
    const std::filesystem::path folder = DemoFolder("dangling");
    const std::filesystem::path target = m_Work.Path() / "gone" / "Report_Game.txt";
    std::filesystem::create_symlink(target, folder / "Report_Game.txt");
    cGameProcess game(m_Runtime, folder, {ScriptVariable("close.txt", "clock virtual\nclose 30\n")});
    EXPECT_TRUE(game.Ends(1, "the box about the report's link"));
    const std::string errors = Errors("dangling");
    const std::string link = "a link to " + target.string() + ", which cannot be made or opened (No such file or directory)";
    EXPECT_NE(errors.find("quillbramwood: Report_Game.txt in the game folder " + folder.string() + " is " + link),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find(u8"レポート（Report_Game.txt）のリンク先に書き込めません。\n" + folder.string() + "\n" + link),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("cannot write in the game folder"), std::string::npos) << errors;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "Report_Game.txt"));
    EXPECT_FALSE(m_Work.Exists("dangling/user_data")) << "nothing was started";
}

// A common way to silence the logs: the report and the error-check log linked to /dev/null.
// The game starts, plays and closes as it would with files there.
TEST_F(StartFailures, LogsLinkedToDevNullLetTheGameRunAndAnUnwritableLogIsReported)
{
    const std::filesystem::path folder = DemoFolder("null");
    std::filesystem::create_symlink("/dev/null", folder / "Report_Game.txt");
    std::filesystem::create_symlink("/dev/null", folder / "EC_Game.txt");
    cGameProcess game(m_Runtime, folder,
                      {"QUILLBRAMWOOD_ECLOG=1", ScriptVariable("close.txt", "clock virtual\nclose 30\n")});
    EXPECT_TRUE(game.Ends(0, "a run of 30 frames"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "Report_Game.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "EC_Game.txt"));

    // An error-check log that cannot be written does not stop silently: the report says why.
    const std::filesystem::path piped = DemoFolder("piped");
    ASSERT_EQ(mkfifo((piped / "EC_Game.txt").c_str(), 0600), 0);
    cGameProcess logged(m_Runtime, piped, {"QUILLBRAMWOOD_ECLOG=1", ScriptVariable("close.txt", "clock virtual\nclose 30\n")});
    EXPECT_TRUE(logged.Ends(0, "a run of 30 frames"));
    const std::string report = m_Work.ReadFile("piped/Report_Game.txt");
    EXPECT_NE(report.find("EC_Game.txt : the error-check log is not written: a named pipe, not a file"), std::string::npos)
        << report;
}
