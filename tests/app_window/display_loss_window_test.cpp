// The display going away under the game (its window killed from outside as xkill and xdotool
// windowkill kill it, or the X server ending): a close, with status 1, a line saying why, and
// every file whole; never Xlib's exit(1) with the game's threads still running.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app_window/box_screen.h"
#include "tests/app_window/x_desktop.h"

namespace {

using namespace qbtest;

class DisplayLossWindow : public cBoxWindowTest {
protected:
    // Kills the connection of the process that made its shown window, as xkill does.
    bool KillClientOf(pid_t pid)
    {
        XSync(m_Screen.X(), False);
        const Window window = FindWindowOf(m_Screen.X(), DefaultRootWindow(m_Screen.X()), pid, true);
        if (!window) return false;
        XKillClient(m_Screen.X(), window);
        XSync(m_Screen.X(), False);
        return true;
    }

    // What a run that lost its display must have said and left: the line on standard error and
    // in the report (when the run had opened it), and the window's place kept whole by the close.
    void ExpectClosedForTheLostDisplay(bool reported, bool placeKept)
    {
        EXPECT_NE(m_Work.ReadFile("demo/stderr.txt").find("quillbramwood: the display went away"), std::string::npos)
            << m_Work.ReadFile("demo/stderr.txt");
        if (reported) {
            EXPECT_NE(m_Work.ReadFile("demo/Report_Game.txt").find("Display : the display went away"), std::string::npos);
        }
        if (placeKept) {
            const std::string place = m_Work.ReadFile("demo/user_data/Window.dat");
            ASSERT_EQ(place.size(), 32u) << "the window's place is not whole";
            EXPECT_EQ(place.substr(16, 8), std::string("\x80\x02\0\0\xE0\x01\0\0", 8));
        }
    }
};

TEST_F(DisplayLossWindow, TheGameClosesWithOneWhenItsWindowIsKilledOrTheServerEnds)
{
    enum class eLoss { WindowKilled, ServerEnded };
    struct Case { const char* name; eLoss loss; bool openbox; const char* stage; bool box; } cases[] = {
        {"window killed at the title", eLoss::WindowKilled, false, nullptr, false},
        {"window killed in a stage, under openbox", eLoss::WindowKilled, true, "data/stg4/Meadow.stg4", false},
        {"window killed while the game thread's box waits, under openbox", eLoss::WindowKilled, true, nullptr, true},
        {"server ended at the title", eLoss::ServerEnded, false, nullptr, false},
        {"server ended in a stage", eLoss::ServerEnded, false, "data/stg4/Meadow.stg4", false},
        {"server ended while the game thread's box waits", eLoss::ServerEnded, false, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_Folder / "user_data" / "Window.dat");
        std::filesystem::remove(m_Folder / "shown.png");
        std::filesystem::remove(m_Folder / "user_data" / "story" / "Story01.dat.bad");
        std::unique_ptr<cXServer> server;
        std::vector<std::string> environment;
        if (c.loss == eLoss::ServerEnded) {
            server = std::make_unique<cXServer>("1024x768x24", kChildBound);
            ASSERT_TRUE(server->Open()) << "no X server of the test's own";
            environment.push_back("DISPLAY=" + server->Name());
        }
        const std::unique_ptr<cOpenbox> manager = OpenboxIf(c.openbox, m_Screen.X(), std::getenv("DISPLAY"), kChildBound);
        if (manager) {
            ASSERT_TRUE(manager->Ready()) << "openbox did not start managing windows";
        }
        // Without a box, a script that only says when the game has run a while in its window.
        if (c.box) {
            environment = ToTheDamagedSlot(XEnvironment(environment));
        } else {
            m_Work.WriteFile("shown.txt", "dump 120 shown.png\n");
            environment.push_back("QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / "shown.txt").string());
            environment = XEnvironment(environment);
        }
        std::vector<std::string> arguments;
        if (c.stage) arguments.push_back(c.stage);
        qbtest::cGameProcess game(m_Runtime, m_Folder, environment, arguments);
        if (c.box) {
            cXScreen serverScreen(server ? server->Name().c_str() : nullptr);
            cXScreen& screen = server ? serverScreen : m_Screen;
            ASSERT_TRUE(game.WaitFor([&] {
                screen.Shoot();
                return screen.Dialog().right > 0;
            })) << "no box on the screen";
        } else {
            ASSERT_TRUE(game.WaitFor([&] { return m_Work.Exists("demo/shown.png"); })) << "the game did not run";
        }
        if (server) server->End();
        else ASSERT_TRUE(KillClientOf(game.Pid())) << "no window of the game";
        EXPECT_TRUE(game.Ends(1, "the close after the display went away"));
        ExpectClosedForTheLostDisplay(true, true);
    }
}

// Before the game window exists, the start ends at once: nothing is running yet to close.
TEST_F(DisplayLossWindow, AStartWhoseBoxLosesItsWindowEndsWithOne)
{
    m_Work.WriteFile("shown.txt", "dump 60 shown.png\n");
    qbtest::cGameProcess first(m_Runtime, m_Folder,
                               XEnvironment({"QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / "shown.txt").string()}));
    ASSERT_TRUE(first.WaitFor([&] { return m_Work.Exists("demo/shown.png"); })) << "the first game did not run";
    qbtest::cGameProcess second(m_Runtime, m_Folder, XEnvironment());
    ASSERT_GT(WaitForDialogOf(second.Pid()).right, 0) << "no box on the screen";
    ASSERT_TRUE(KillClientOf(second.Pid()));
    EXPECT_TRUE(second.Ends(1, "the end of the start after its box's window was killed"));
    ExpectClosedForTheLostDisplay(false, false);
    EXPECT_TRUE(first.Alive());
    kill(first.Pid(), SIGTERM);
    EXPECT_TRUE(first.Ends(0, "the end of the first game after SIGTERM"));
}

}  // namespace
