// Boxes and dialogs of the game executable in every locale a player may start it in, and what
// becomes of an open box when the game is asked to close or is killed: under an X server, with
// keys sent through it by xdotool and the boxes checked by their pixels.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app_window/box_screen.h"

namespace {

using namespace qbtest;

// C, POSIX and C.UTF-8 are always there; en_US.UTF-8 and ja_JP.UTF-8 may be missing, as on a
// fresh system (a locale that is named but missing is a case of its own).
constexpr const char* kLocales[] = {"C", "C.UTF-8", "POSIX", "en_US.UTF-8", "ja_JP.UTF-8"};

std::vector<std::string> LocaleEnvironment(const std::string& locale, std::vector<std::string> extra = {})
{
    extra.insert(extra.begin(), {"LANG=" + locale, "LC_ALL=" + locale, "LANGUAGE="});
    return XEnvironment(extra);
}

class BoxLocaleWindow : public cBoxWindowTest {};

TEST_F(BoxLocaleWindow, BoxesShowTheirTextInTheProgramsOwnFontInEveryLocale)
{
    for (const char* locale : kLocales) {
        SCOPED_TRACE(locale);
        // From a menu, over the game window: raised by the game thread, under a script too.
        qbtest::cGameProcess game(m_Runtime, m_Folder, ToTheDamagedSlot(LocaleEnvironment(locale)));
        const cRect box = WaitForDialog(game.Pid());
        m_Screen.Save(std::string("box-slot-") + locale + ".png");
        ASSERT_GT(box.right, 0) << "no box on the screen";
        ExpectShownInside(m_Screen, box, m_Screen.WindowOf(game.Pid(), "Quillbramwood demo"), 200);
        EXPECT_TRUE(HoldsLine(m_Screen, box, DrawLine("スロット 01 のセーブデータ")));
        ASSERT_TRUE(PressKey("Return"));
        EXPECT_TRUE(WaitForNoDialog(game.Pid())) << "Return does not close the box";

        // At the start, before the game window exists: a yes/no box in a window of its own.
        qbtest::cGameProcess second(m_Runtime, m_Folder, LocaleEnvironment(locale));
        const cRect asked = WaitForDialogOf(second.Pid());
        m_Screen.Save(std::string("box-already-running-") + locale + ".png");
        ASSERT_GT(asked.right, 0) << "no box on the screen";
        ExpectShownInside(m_Screen, asked, m_Screen.Whole(), 200);
        EXPECT_TRUE(HoldsLine(m_Screen, asked, DrawLine("既に起動しています。")));
        ASSERT_TRUE(PressKey("Escape"));
        EXPECT_TRUE(second.Ends(0, "the end of the second start after Escape (No)"));

        kill(game.Pid(), SIGTERM);
        EXPECT_TRUE(game.Ends(0, "the end of the game after SIGTERM"));
    }
}

TEST_F(BoxLocaleWindow, DialogsShowTheirTextInTheProgramsOwnFontInEveryLocale)
{
    const std::string ini = m_Work.ReadFile("demo/System.ini");
    const std::size_t at = ini.find("Direct3D=1");
    ASSERT_NE(at, std::string::npos);
    m_Work.WriteFile("demo/System.ini", ini.substr(0, at) + "Direct3D=2" + ini.substr(at + 10));
    for (const char* locale : kLocales) {
        SCOPED_TRACE(locale);
        std::filesystem::remove(m_Folder / "user_data" / "Boot.dat");
        qbtest::cGameProcess game(m_Runtime, m_Folder, LocaleEnvironment(locale), {"data/stg4/Meadow.stg4"});
        // At the start, in a window of its own: the drawing mode.
        const cRect asked = WaitForDialogOf(game.Pid());
        m_Screen.Save(std::string("dialog-drawing-mode-") + locale + ".png");
        ASSERT_GT(asked.right, 0) << "no drawing-mode dialog on the screen";
        ExpectShownInside(m_Screen, asked, m_Screen.Whole(), 300);
        EXPECT_TRUE(HoldsLine(m_Screen, asked, DrawLine("次回からこのダイアログを表示しない")));
        ASSERT_TRUE(PressKey("Return"));

        // In the stage, over the game window: F1's replay save dialog, once the stage plays.
        ASSERT_TRUE(game.WaitFor(
            [&] {
                m_Screen.Shoot();
                const cRect window = m_Screen.WindowOf(game.Pid(), "Quillbramwood demo");
                return window.right > 0 && m_Screen.Dialog().right <= 0 && m_Screen.Count(window, kInk) < 640 * 480 / 2;
            },
            kChildBound))
            << "the stage did not start";
        cRect dialog;
        game.WaitFor(
            [&] {
                m_Screen.Shoot();
                dialog = m_Screen.Dialog();
                return dialog.right > 0;
            },
            [] { PressKey("F1"); }, kChildBound);
        dialog = WaitForDialog(game.Pid());
        m_Screen.Save(std::string("dialog-replay-save-") + locale + ".png");
        ASSERT_GT(dialog.right, 0) << "no replay save dialog on the screen";
        ExpectShownInside(m_Screen, dialog, m_Screen.WindowOf(game.Pid(), "Quillbramwood demo"), 300);
        EXPECT_TRUE(HoldsLine(m_Screen, dialog, DrawLine("ファイルの種類:")));
        ASSERT_TRUE(PressKey("Escape"));
        kill(game.Pid(), SIGTERM);
        EXPECT_TRUE(game.Ends(0, "the end of the stage after SIGTERM"));
    }
}

// The processes the game has started (its threads' children), as the system lists them.
std::vector<pid_t> ChildrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream list(task.path() / "children");
        for (pid_t child = 0; list >> child;) children.push_back(child);
    }
    return children;
}

// A close signal while a box waits for the player closes the box as Escape would and closes the
// game as its close box does: status 0, at once, its files whole.
TEST_F(BoxLocaleWindow, ACloseSignalWhileABoxIsOpenClosesItAndTheGameEndsWithZero)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove(m_Folder / "user_data" / "Window.dat");
        qbtest::cGameProcess game(m_Runtime, m_Folder, ToTheDamagedSlot(XEnvironment()));
        ASSERT_GT(WaitForDialog(game.Pid()).right, 0) << "no box on the screen";
        ASSERT_EQ(kill(game.Pid(), signal), 0);
        EXPECT_TRUE(game.Ends(0, "the end of the game after the signal", std::chrono::milliseconds(3000)));
        // The close sequence ran: the window's place was kept, whole (the version, the count of
        // five values, the place, 640 × 480, not maximised, the end), beside the slot set aside.
        const std::string place = m_Work.ReadFile("demo/user_data/Window.dat");
        ASSERT_EQ(place.size(), 32u);
        EXPECT_EQ(place.substr(16, 8), std::string("\x80\x02\0\0\xE0\x01\0\0", 8));
        EXPECT_TRUE(m_Work.Exists("demo/user_data/story/Story01.dat.bad"));
    }
}

// A box is drawn by the game itself: killed while a box is open, the game leaves no process
// behind to hold its single-instance lock, and the next start runs.
TEST_F(BoxLocaleWindow, AGameKilledWhileABoxIsOpenLeavesNothingThatHoldsItsLock)
{
    qbtest::cGameProcess game(m_Runtime, m_Folder, ToTheDamagedSlot(XEnvironment()));
    ASSERT_GT(WaitForDialog(game.Pid()).right, 0) << "no box on the screen";
    const std::vector<pid_t> children = ChildrenOf(game.Pid());
    EXPECT_TRUE(children.empty()) << "the box is shown by another process";
    ASSERT_EQ(kill(game.Pid(), SIGKILL), 0);
    game.Wait();

    const int lock = open((m_Runtime.Path() / u8"Quillbramwood-ゲーム.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    EXPECT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0) << "the lock is still held";
    close(lock);
    for (pid_t child : children) kill(child, SIGKILL);

    const std::vector<std::uint32_t> title = HeadlessTitle();
    qbtest::cGameProcess next(m_Runtime, m_Folder, XEnvironment());
    EXPECT_TRUE(WaitForTitle(next.Pid(), title)) << "the next start did not reach its title";
    kill(next.Pid(), SIGTERM);
    EXPECT_TRUE(next.Ends(0, "the end of the next game after SIGTERM"));
}

}  // namespace
