// Boxes and file dialogs of the game executable as a player sees them (under xvfb-run): each is
// left open until a picture of the whole X screen is taken, checked by its pixels (on the screen
// and over the game window, its text drawn, not the game's frame), then answered with keys sent
// through the X server by xdotool, after which the game goes on as it should.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/app/demo_stage_variants.h"
#include "tests/app/game_process.h"
#include "tests/app_window/box_screen.h"
#include "tests/app_window/x_desktop.h"

namespace {

using namespace qbtest;

// Each box and dialog of the game as a player sees it.
class BoxWindow : public cBoxWindowTest {};

TEST_F(BoxWindow, ABoxRaisedOnceTheGameWindowExistsIsDrawnOverItAndEnterAnswersIt)
{
    // Raised by the window thread at start-up (a stage that is not there: on to the title), and
    // by the game thread (a stage too large for its block grid, found at its set-up: the run
    // ends with status 1).
    struct Case { const char* name; const char* stage; bool title; int status; } cases[] = {
        {"window-thread", "data/stg4/Nope.stg4", true, 0},
        {"game-thread", "data/stg4/Vast.stg4", false, 1},
    };
    qbtest::WriteStageAs(m_Folder, "data\\stg4\\Meadow.stg4_001", "data\\stg4\\Vast.stg4_001", [](cStageData& stage) {
        stage.m_nWidth = 5000;
        stage.m_nHeight = 5000;
    });
    const std::vector<std::uint32_t> title = HeadlessTitle();
    ASSERT_EQ(title.size(), 640u * 480u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::cGameProcess game(m_Runtime, m_Folder, XEnvironment(), {c.stage});
        const cRect box = WaitForDialog(game.Pid());
        m_Screen.Save(std::string("box-") + c.name + ".png");
        ASSERT_GT(box.right, 0) << "no box on the screen";
        const cRect window = m_Screen.WindowOf(game.Pid(), "Quillbramwood demo");
        ASSERT_GT(window.right, 0) << "no game window";
        ExpectShownInside(m_Screen, box, window, 100);
        ASSERT_TRUE(PressKey("Return"));
        if (c.title) {
            EXPECT_TRUE(WaitForTitle(game.Pid(), title)) << "Enter did not take the game to its title";
            kill(game.Pid(), SIGTERM);
        }
        EXPECT_TRUE(game.Ends(c.status, "the end of the run after Enter"));
    }
}


// The caret of an edit: one pixel wide, the text's height and a pixel above and below.
constexpr int kCaretHeight = 14;

// The column of the caret in an edit's white field (its left when none is found).
int CaretColumn(const cXScreen& screen, const cRect& field)
{
    for (int x = field.right - 1; x > field.left; --x) {
        int ink = 0;
        for (int y = field.top; y < field.bottom; ++y) ink += screen.At(x, y) == kInk;
        if (ink >= kCaretHeight) return x;
    }
    return field.left;
}

TEST_F(BoxWindow, AKeyPressedJustAfterTheOneThatOpensFreePlayStaysOutOfItsName)
{
    // Q tapped a few milliseconds after the Z that chooses フリー, while Z is held.
    struct Case { const char* name; const char* afterZ; } cases[] = {
        {"at once", "0"},
        {"5 ms after", "0.005"},
        {"10 ms after", "0.01"},
    };
    const std::vector<std::uint32_t> title = HeadlessTitle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::cGameProcess game(m_Runtime, m_Folder, XEnvironment());
        ASSERT_TRUE(WaitForTitle(game.Pid(), title)) << "the game did not reach its title";
        ASSERT_TRUE(TapGameKeys(game.Pid(), {"Down", "Down", "Down"}));   // はじめから to フリー
        // The dialog, drawn whole: its name field found.
        cRect dialog, field;
        auto drawn = [&] {
            m_Screen.Shoot();
            dialog = m_Screen.Dialog();
            if (dialog.right <= 0) return false;
            field = NameField(m_Screen, dialog);
            return field.right - field.left > 100 && field.bottom - field.top > 10;
        };
        const bool opened = SendTitleKeysUntilSeen(
            game.Pid(),
            {"mousemove", "512", "384", "keydown", "z", "sleep", c.afterZ, "keydown", "q", "keyup", "q", "sleep", "0.1",
             "keyup", "z"},
            [&] { return m_Screen.Dialog().right > 0; });
        if (opened) game.WaitFor(drawn, kChildBound);
        m_Screen.Save(std::string("free-play-opened-") + c.afterZ + ".png");
        ASSERT_GT(dialog.right, 0) << "no file dialog on the screen";
        ASSERT_GT(field.right - field.left, 100) << field;
        ASSERT_GT(field.bottom - field.top, 10) << field;
        // Tab pressed once the dialog is there moves the focus on to the buttons, after what
        // came before it: once the name has lost its caret, it shows all it holds, nothing.
        ASSERT_TRUE(PressKey("Tab"));
        EXPECT_TRUE(game.WaitFor(
            [&] {
                m_Screen.Shoot();
                return CaretColumn(m_Screen, field) == field.left;
            },
            kChildBound))
            << "Tab does not take the focus from the name";
        m_Screen.Save(std::string("free-play-q-") + c.afterZ + ".png");
        EXPECT_EQ(m_Screen.Count(field, kInk), 0) << "something was typed into the name " << field;
        kill(game.Pid(), SIGTERM);
        EXPECT_TRUE(game.Ends(0, "the end of the game after SIGTERM"));
    }
}

TEST_F(BoxWindow, AlreadyRunningIsAskedInTheProgramsOwnFontOutsideAJapaneseLocaleAndYesRestarts)
{
    const std::vector<std::uint32_t> title = HeadlessTitle();
    qbtest::cGameProcess first(m_Runtime, m_Folder, XEnvironment());
    ASSERT_TRUE(WaitForTitle(first.Pid(), title)) << "the first game did not reach its title";

    qbtest::cGameProcess second(m_Runtime, m_Folder, XEnvironment({"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
    const cRect box = WaitForDialog(second.Pid());
    m_Screen.Save("box-already-running.png");
    ASSERT_GT(box.right, 0) << "no box on the screen";
    ExpectShownInside(m_Screen, box, m_Screen.Whole(), 200);
    const cDrawnLine line = DrawLine("既に起動しています。");
    ASSERT_GT(line.width, 0) << "the font cannot be opened";
    EXPECT_TRUE(HoldsLine(m_Screen, box, line)) << "the Japanese line is not drawn by the program's font";
    const cDrawnLine english = DrawLine("Running this program now. Restart?");
    EXPECT_TRUE(HoldsLine(m_Screen, box, english));

    // Yes (the default button): the first game is ended and the second starts in its place.
    ASSERT_TRUE(PressKey("Return"));
    const int firstStatus = first.WaitEndedBy(second.Pid());
    EXPECT_TRUE(firstStatus != -1 && WIFSIGNALED(firstStatus) && WTERMSIG(firstStatus) == SIGKILL);
    EXPECT_TRUE(WaitForTitle(second.Pid(), title)) << "the second game did not start";
    kill(second.Pid(), SIGTERM);
    EXPECT_TRUE(second.Ends(0, "the end of the second game after SIGTERM"));
}

// Without a window manager nobody gives the focus back to the game once another program's box
// has gone: the test does, as a window manager or the player's click would.
bool FocusWindowOf(pid_t pid)
{
    return Xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid), "--name", "Quillbramwood", "windowfocus"});
}

TEST_F(BoxWindow, AnArrowMovesAlreadyRunningsFocusToNoAndReturnThenLeavesTheRunningGameAlone)
{
    const std::vector<std::uint32_t> title = HeadlessTitle();
    qbtest::cGameProcess first(m_Runtime, m_Folder, XEnvironment());
    ASSERT_TRUE(WaitForTitle(first.Pid(), title)) << "the first game did not reach its title";
    // Each arrow moves the focus from はい (the default) to いいえ: Left goes round from the first.
    for (const char* arrow : {"Right", "Down", "Left"}) {
        SCOPED_TRACE(arrow);
        qbtest::cGameProcess second(m_Runtime, m_Folder, XEnvironment());
        const cRect box = WaitForDialog(second.Pid());
        ASSERT_GT(box.right, 0) << "no box on the screen";
        ASSERT_TRUE(PressKeys({arrow}));
        m_Screen.Shoot();
        m_Screen.Save(std::string("already-running-") + arrow + ".png");
        ASSERT_TRUE(PressKey("Return"));
        EXPECT_TRUE(second.Ends(0, "the second start answered No"));
        EXPECT_TRUE(first.Alive()) << "the running game was ended";
        ASSERT_TRUE(FocusWindowOf(first.Pid()));
        EXPECT_TRUE(WaitForTitle(first.Pid(), title)) << "the running game does not go on";
    }
    kill(first.Pid(), SIGTERM);
    EXPECT_TRUE(first.Ends(0, "the end of the first game after SIGTERM"));
}

TEST_F(BoxWindow, ADamagedStorySlotChosenToContinueSaysSoInABoxNamingTheSlotAndWhereItWasKept)
{
    const std::vector<std::uint32_t> title = HeadlessTitle();
    m_Work.WriteFile("demo/user_data/story/Story01.dat", "damaged");
    qbtest::cGameProcess game(m_Runtime, m_Folder, XEnvironment());
    ASSERT_TRUE(WaitForTitle(game.Pid(), title)) << "the game did not reach its title";
    // つづきから, then its first slot.
    ASSERT_TRUE(TapGameKeys(game.Pid(), {"Down", "z", "z"}));
    const cRect box = WaitForDialog(game.Pid());
    m_Screen.Save("damaged-slot.png");
    ASSERT_GT(box.right, 0) << "no box on the screen";
    const cRect window = m_Screen.WindowOf(game.Pid(), "Quillbramwood demo");
    ExpectShownInside(m_Screen, box, window, 200);
    EXPECT_TRUE(HoldsLine(m_Screen, box, DrawLine("スロット 01 のセーブデータ")));
    EXPECT_TRUE(HoldsLine(m_Screen, box, DrawLine("user_data/story/Story01.dat.bad として残しました。")));
    EXPECT_TRUE(m_Work.Exists("demo/user_data/story/Story01.dat.bad"));
    ASSERT_TRUE(PressKey("Return"));
    EXPECT_TRUE(WaitForNoDialog(game.Pid())) << "Return does not close the box";
    EXPECT_TRUE(game.Alive());
    kill(game.Pid(), SIGTERM);
    EXPECT_TRUE(game.Ends(0, "the end of the game after SIGTERM"));
}

// A close signal while a second start asks whether to restart ends that start at once, with
// status 0, and the running game goes on as it was.
TEST_F(BoxWindow, ACloseSignalAtTheAlreadyRunningBoxEndsThatStartAndLeavesTheRunningGame)
{
    const std::vector<std::uint32_t> title = HeadlessTitle();
    qbtest::cGameProcess first(m_Runtime, m_Folder, XEnvironment());
    ASSERT_TRUE(WaitForTitle(first.Pid(), title)) << "the first game did not reach its title";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        qbtest::cGameProcess second(m_Runtime, m_Folder, XEnvironment());
        ASSERT_GT(WaitForDialogOf(second.Pid()).right, 0) << "no box on the screen";
        ASSERT_EQ(kill(second.Pid(), signal), 0);
        EXPECT_TRUE(second.Ends(0, "the end of the start after the signal", std::chrono::milliseconds(3000)));
        EXPECT_TRUE(first.Alive());
        // The running game still holds the lock: a later start finds it.
        EXPECT_EQ(ReadLockOwner(), std::to_string(first.Pid()) + "\n");
    }
    kill(first.Pid(), SIGTERM);
    EXPECT_TRUE(first.Ends(0, "the end of the first game after SIGTERM"));

    // A dialog of the start-up once the game window exists (the drawing mode asked at start).
    const std::string ini = m_Work.ReadFile("demo/System.ini");
    const std::size_t at = ini.find("Direct3D=1");
    ASSERT_NE(at, std::string::npos);
    m_Work.WriteFile("demo/System.ini", ini.substr(0, at) + "Direct3D=2" + ini.substr(at + 10));
    qbtest::cGameProcess asking(m_Runtime, m_Folder, XEnvironment());
    ASSERT_GT(WaitForDialogOf(asking.Pid()).right, 0) << "no drawing-mode dialog on the screen";
    m_Screen.Save("dialog-drawing-mode-at-start.png");
    ASSERT_EQ(kill(asking.Pid(), SIGTERM), 0);
    EXPECT_TRUE(asking.Ends(0, "the end of the start after SIGTERM", std::chrono::milliseconds(3000)));
}

// A property of 32-bit items of a window (CARDINAL or ATOM); empty when it has none.
std::vector<unsigned long> LongsOf(Display* display, Window window, const char* name)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) == Success && data && format == 32) {
        const unsigned long* longs = reinterpret_cast<unsigned long*>(data);
        values.assign(longs, longs + items);
    }
    if (data) XFree(data);
    return values;
}

// The arrows move the choice within the drawing-mode dialog's radio group, Right and Left as
// Down and Up do (round from one end to the other); under openbox the dialog's window has one
// caption (its own: the manager draws no title bar) and cannot be maximised.
TEST_F(BoxWindow, TheDrawingModeDialogsArrowsMoveInItsRadioGroupAndUnderOpenboxItHasOneCaptionAndNoMaximise)
{
    const std::string ini = m_Work.ReadFile("demo/System.ini");
    const std::size_t at = ini.find("Direct3D=1");
    ASSERT_NE(at, std::string::npos);
    m_Work.WriteFile("demo/System.ini", ini.substr(0, at) + "Direct3D=2" + ini.substr(at + 10));
    // Each arrow once from Direct3D (checked when the dialog opens) to DirectDraw; Enter then
    // starts the game, which keeps the choice in Boot.dat (version, count, mode, tick).
    for (const char* arrow : {"Right", "Left", "Down", "Up"}) {
        SCOPED_TRACE(arrow);
        std::filesystem::remove(m_Folder / "user_data" / "Boot.dat");
        qbtest::cGameProcess game(m_Runtime, m_Folder, XEnvironment());
        ASSERT_GT(WaitForDialogOf(game.Pid()).right, 0) << "no drawing-mode dialog on the screen";
        // Tab twice from Start: past Cancel to the radio group.
        ASSERT_TRUE(PressKeys({"Tab", "Tab", arrow, "Return"}));
        std::string boot;
        EXPECT_TRUE(game.WaitFor(
            [&] {
                boot = m_Work.Exists("demo/user_data/Boot.dat") ? m_Work.ReadFile("demo/user_data/Boot.dat") : "";
                return boot.size() >= 16;
            },
            kChildBound))
            << "Enter did not start the game";
        if (boot.size() >= 16) {
            EXPECT_EQ(boot.substr(8, 4), std::string("\0\0\0\0", 4)) << "the choice is not DirectDraw";
        }
        kill(game.Pid(), SIGTERM);
        EXPECT_TRUE(game.Ends(0, "the end of the game after SIGTERM"));
    }

    if (std::system("command -v openbox >/dev/null") != 0) GTEST_SKIP() << "openbox is missing";
    qbtest::cOpenbox manager(m_Screen.X(), std::getenv("DISPLAY"), kChildBound);
    ASSERT_TRUE(manager.Ready()) << "openbox did not start managing windows";
    std::filesystem::remove(m_Folder / "user_data" / "Boot.dat");
    qbtest::cGameProcess game(m_Runtime, m_Folder, XEnvironment());
    Window dialog = 0;
    std::vector<unsigned long> extents;
    ASSERT_TRUE(game.WaitFor(
        [&] {
            XSync(m_Screen.X(), False);
            dialog = qbtest::FindWindowOf(m_Screen.X(), DefaultRootWindow(m_Screen.X()), game.Pid(), true);
            extents = dialog ? LongsOf(m_Screen.X(), dialog, "_NET_FRAME_EXTENTS") : std::vector<unsigned long>();
            m_Screen.Shoot();
            return extents.size() == 4 && m_Screen.Dialog().right > 0;
        },
        kChildBound))
        << "no managed drawing-mode dialog on the screen";
    m_Screen.Save("dialog-drawing-mode-openbox.png");
    // Left, right, top, bottom: a border all round, no title bar above the dialog's own caption.
    EXPECT_EQ(extents[2], extents[0]) << "the window manager drew a title bar";
    EXPECT_LE(extents[2], 4u);
    const Atom maximiseH = XInternAtom(m_Screen.X(), "_NET_WM_ACTION_MAXIMIZE_HORZ", False);
    const Atom maximiseV = XInternAtom(m_Screen.X(), "_NET_WM_ACTION_MAXIMIZE_VERT", False);
    const Atom close = XInternAtom(m_Screen.X(), "_NET_WM_ACTION_CLOSE", False);
    const std::vector<unsigned long> actions = LongsOf(m_Screen.X(), dialog, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_NE(std::find(actions.begin(), actions.end(), close), actions.end()) << "the dialog cannot be closed";
    EXPECT_EQ(std::find(actions.begin(), actions.end(), maximiseH), actions.end()) << "the dialog can be maximised";
    EXPECT_EQ(std::find(actions.begin(), actions.end(), maximiseV), actions.end()) << "the dialog can be maximised";
    // The dialog still takes the keys under the manager.
    ASSERT_TRUE(PressKeys({"Tab", "Tab", "Right", "Return"}));
    EXPECT_TRUE(game.WaitFor([&] { return m_Work.Exists("demo/user_data/Boot.dat"); }, kChildBound));
    kill(game.Pid(), SIGTERM);
    EXPECT_TRUE(game.Ends(0, "the end of the game after SIGTERM"));
}

// The descriptor of a process's lock file, duplicated into this process: the lock then stays
// held after that process is gone, as when the kernel is slow to let it go. -1 when it fails.
int DuplicateLockOf(pid_t pid, const std::filesystem::path& lockFile)
{
    const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError) != lockFile) continue;
        const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        if (process < 0) return -1;
        const int copy = static_cast<int>(syscall(SYS_pidfd_getfd, process, std::stoi(entry.path().filename().string()), 0));
        close(process);
        return copy;
    }
    return -1;
}

// Yes ends the running game; while its lock is not yet free, the new start shows that it waits,
// then starts once the lock comes free.
TEST_F(BoxWindow, TheRestartShowsThatItWaitsForTheEndedGamesLock)
{
    const std::vector<std::uint32_t> title = HeadlessTitle();
    qbtest::cGameProcess first(m_Runtime, m_Folder, XEnvironment());
    ASSERT_TRUE(WaitForTitle(first.Pid(), title)) << "the first game did not reach its title";
    const int held = DuplicateLockOf(first.Pid(), m_Runtime.Path() / u8"Quillbramwood-ゲーム.lock");
    ASSERT_GE(held, 0) << "the first game's lock cannot be shared";

    qbtest::cGameProcess second(m_Runtime, m_Folder, XEnvironment());
    ASSERT_GT(WaitForDialogOf(second.Pid()).right, 0) << "no box on the screen";
    ASSERT_TRUE(PressKey("Return"));
    const int firstStatus = first.WaitEndedBy(second.Pid());
    EXPECT_TRUE(firstStatus != -1 && WIFSIGNALED(firstStatus) && WTERMSIG(firstStatus) == SIGKILL);
    const cDrawnLine waiting = DrawLine("実行中のプログラムの終了を待っています…");
    ASSERT_GT(waiting.width, 0) << "the font cannot be opened";
    cRect box;
    EXPECT_TRUE(second.WaitFor(
        [&] {
            m_Screen.Shoot();
            box = m_Screen.Dialog();
            return box.right > 0 && HoldsLine(m_Screen, box, waiting);
        },
        kChildBound))
        << "no box says that the start waits";
    m_Screen.Save("box-restart-waits.png");
    EXPECT_TRUE(second.Alive());

    close(held);
    EXPECT_TRUE(WaitForTitle(second.Pid(), title)) << "the second game did not start once the lock came free";
    kill(second.Pid(), SIGTERM);
    EXPECT_TRUE(second.Ends(0, "the end of the second game after SIGTERM"));
}

// The player closes the box that says the restart waits (the window's close button): that is the
// player's choice, so the start ends with status 0 and says that the running game was ended.
TEST_F(BoxWindow, ClosingTheRestartsWaitingBoxEndsThatStartWithZeroAndSaysWhatHappened)
{
    const std::vector<std::uint32_t> title = HeadlessTitle();
    qbtest::cGameProcess first(m_Runtime, m_Folder, XEnvironment());
    ASSERT_TRUE(WaitForTitle(first.Pid(), title)) << "the first game did not reach its title";
    const int held = DuplicateLockOf(first.Pid(), m_Runtime.Path() / u8"Quillbramwood-ゲーム.lock");
    ASSERT_GE(held, 0) << "the first game's lock cannot be shared";

    qbtest::cGameProcess second(m_Runtime, m_Folder, XEnvironment());
    ASSERT_GT(WaitForDialogOf(second.Pid()).right, 0) << "no box on the screen";
    ASSERT_TRUE(PressKey("Return"));
    const int firstStatus = first.WaitEndedBy(second.Pid());
    EXPECT_TRUE(firstStatus != -1 && WIFSIGNALED(firstStatus) && WTERMSIG(firstStatus) == SIGKILL);
    const cDrawnLine waiting = DrawLine("実行中のプログラムの終了を待っています…");
    ASSERT_GT(waiting.width, 0) << "the font cannot be opened";
    EXPECT_TRUE(second.WaitFor(
        [&] {
            m_Screen.Shoot();
            const cRect box = m_Screen.Dialog();
            return box.right > 0 && HoldsLine(m_Screen, box, waiting);
        },
        kChildBound))
        << "no box says that the start waits";

    ASSERT_TRUE(m_Screen.CloseWindowOf(second.Pid()));
    // Had the wait gone on, it would run out (the lock is still held here) and ask for OK.
    EXPECT_TRUE(second.Ends(0, "the end of the start after its box was closed"));
    close(held);
    const std::string errors = m_Work.ReadFile("demo/stderr.txt");
    EXPECT_NE(errors.find("quillbramwood: the running game was ended, and the box that waited for it to let go of the "
                          "single-instance lock was closed: this start ends."),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find(u8"プログラムの終了に失敗しました"), std::string::npos) << errors;
}

TEST_F(BoxWindow, TheReplaySaveDialogLiesOnTheGameWindowAndKeepsTheHeldKeyOutOfItsName)
{
    // A stage named with '/' beside a replay of it that is already there: F1 offers the next.
    m_Work.WriteFile("demo/user_data/rpl4/Meadow_00.rpl4_692", "kept");
    qbtest::cGameProcess game(m_Runtime, m_Folder, XEnvironment(), {"data/stg4/Meadow.stg4"});
    ASSERT_TRUE(game.WaitFor(
        [&] {
            m_Screen.Shoot();
            const cRect window = m_Screen.WindowOf(game.Pid(), "Quillbramwood demo");
            return window.right > 0 && m_Screen.Count(window, kInk) < 640 * 480 / 2;
        },
        kChildBound))
        << "the stage did not start";
    // Z (jump) held while F1 opens the dialog, and on for a second of the X server's repeats.
    // F1 counts once the stage plays (after its opening): pressed until the dialog is there.
    ASSERT_TRUE(Xdotool({"mousemove", "512", "384", "keydown", "z"}));
    cRect opened;
    game.WaitFor(
        [&] {
            m_Screen.Shoot();
            opened = m_Screen.Dialog();
            return opened.right > 0;
        },
        [] { PressKey("F1"); }, kChildBound);
    ASSERT_TRUE(Xdotool({"sleep", "1", "keyup", "z"}));
    ASSERT_GT(opened.right, 0) << "no dialog on the screen";
    const cRect dialog = WaitForDialog(game.Pid());
    m_Screen.Save("replay-save-dialog.png");
    const cRect window = m_Screen.WindowOf(game.Pid(), "Quillbramwood demo");
    ExpectShownInside(m_Screen, dialog, window, 300);   // the folder, the file list, the name

    // Enter saves under the name offered, untouched by the held key.
    ASSERT_TRUE(PressKey("Return"));
    EXPECT_TRUE(game.WaitFor([&] { return m_Work.Exists("demo/user_data/rpl4/Meadow_01.rpl4_692"); }, kChildBound))
        << "no replay Meadow_01.rpl4_692";
    EXPECT_EQ(m_Work.ReadFile("demo/user_data/rpl4/Meadow_00.rpl4_692"), "kept");
    EXPECT_TRUE(game.Alive());
    kill(game.Pid(), SIGTERM);
    EXPECT_TRUE(game.Ends(0, "the end of the stage after SIGTERM"));
}

}  // namespace
