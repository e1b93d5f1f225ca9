// The free-play and replay dialogs of the game executable played from the keyboard, under
// openbox, keys sent through the X server by xdotool, what they show read by its pixels: the
// focus starts in the empty name, Down goes into the list at its first file (not [..]), and
// Enter takes the file chosen.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app_window/box_screen.h"

namespace {

using namespace qbtest;

class FileDialogKeys : public cManagedBoxScreenTest {
protected:
    // Opens the title's item `downs` rows below はじめから with Z and waits for its dialog,
    // drawn whole (its name field found); false when none came.
    bool OpenFromTitle(cGameProcess& game, const std::vector<std::uint32_t>& title, int downs)
    {
        if (!WaitForTitle(game.Pid(), title)) return false;
        if (!TapGameKeys(game.Pid(), std::vector<std::string>(static_cast<std::size_t>(downs), "Down"))) return false;
        if (!SendTitleKeysUntilSeen(game.Pid(), {"mousemove", "512", "384", "keydown", "z", "sleep", "0.1", "keyup", "z"},
                                    [&] { return m_Screen.Dialog().right > 0; }))
            return false;
        return game.WaitFor(
            [&] {
                m_Screen.Shoot();
                m_Dialog = m_Screen.Dialog();
                if (m_Dialog.right <= 0) return false;
                m_Name = NameField(m_Screen, m_Dialog);
                return m_Name.right - m_Name.left > 100 && m_Name.bottom - m_Name.top > 10;
            },
            kChildBound);
    }

    // The name field holds the text (black on white).
    bool NameHolds(const char* cp932) const { return HoldsLine(m_Screen, m_Name, DrawLine(cp932), kInk, kWhite); }
    // The list's chosen row is the text (white on the highlight).
    bool ChosenRowIs(const char* cp932) const
    {
        return HoldsLine(m_Screen, m_Dialog, DrawLine(cp932), kWhite, kHighlight);
    }

    // Presses a key and waits until the screen shows what it should.
    template <class Shown>
    bool PressAndSee(cGameProcess& game, const std::string& key, Shown shown)
    {
        if (!PressKey(key)) return false;
        return game.WaitFor(
            [&] {
                m_Screen.Shoot();
                return shown();
            },
            kChildBound);
    }

    cRect m_Dialog, m_Name;
};

TEST_F(FileDialogKeys, FreePlayStartsAtTheFirstStageFileAndDownThenEnterPlaysTheOneChosen)
{
    const std::vector<std::uint32_t> title = HeadlessTitle();
    cGameProcess game(m_Runtime, m_Folder, XEnvironment());
    // はじめから, つづきから, チャレンジ, フリー.
    ASSERT_TRUE(OpenFromTitle(game, title, 3)) << "no free-play dialog on the screen";
    m_Screen.Save("free-play-keys-opened.png");
    // The list starts at its first file, past [..] and the folder, and the name is empty.
    EXPECT_TRUE(ChosenRowIs("Boss.stg4_001"));
    EXPECT_FALSE(ChosenRowIs("[..]"));
    EXPECT_FALSE(NameHolds("Boss.stg4_001"));

    EXPECT_TRUE(PressAndSee(game, "Down", [&] { return NameHolds("Boss.stg4_001"); }))
        << "Down from the name does not go into the list at its first file";
    m_Screen.Save("free-play-keys-down.png");
    EXPECT_TRUE(PressAndSee(game, "Down", [&] { return NameHolds("Caves.stg4_001") && ChosenRowIs("Caves.stg4_001"); }))
        << "Down in the list does not choose the next file";
    m_Screen.Save("free-play-keys-down-down.png");
    // Enter plays the stage chosen: the dialog goes and the game's window no longer shows the title.
    EXPECT_TRUE(PressAndSee(game, "Return", [&] {
        const cRect window = m_Screen.WindowOf(game.Pid(), "Quillbramwood demo");
        return m_Screen.Dialog().right <= 0 && window.right > 0 && !SameBesideTheRateCorner(m_Screen.Picture(window), title);
    })) << "Enter did not play the stage chosen";
    m_Screen.Save("free-play-keys-playing.png");
    EXPECT_TRUE(game.Alive());
    kill(game.Pid(), SIGTERM);
    EXPECT_TRUE(game.Ends(0, "the end of the game after SIGTERM"));
}

TEST_F(FileDialogKeys, EnterInTheEmptyNameOfTheReplayDialogTakesTheFileTheListStartsAt)
{
    m_Work.WriteFile("demo/user_data/rpl4/First.rpl4_692", "not a replay");
    m_Work.WriteFile("demo/user_data/rpl4/Second.rpl4_692", "not a replay");
    const std::vector<std::uint32_t> title = HeadlessTitle();
    cGameProcess game(m_Runtime, m_Folder, XEnvironment());
    // はじめから, つづきから, チャレンジ, フリー, リプレイ.
    ASSERT_TRUE(OpenFromTitle(game, title, 4)) << "no replay dialog on the screen";
    m_Screen.Save("replay-keys-opened.png");
    EXPECT_TRUE(ChosenRowIs("First.rpl4_692"));
    EXPECT_FALSE(ChosenRowIs("[..]"));
    // The file is taken: it cannot be read, and the box that says so names it.
    cRect box;
    EXPECT_TRUE(PressAndSee(game, "Return", [&] {
        box = m_Screen.Dialog();
        return box.right > 0 && HoldsLine(m_Screen, box, DrawLine("First.rpl4_692"));
    })) << "Enter did not take the file the list starts at";
    m_Screen.Save("replay-keys-enter.png");
    EXPECT_TRUE(PressAndSee(game, "Return", [&] { return m_Screen.Dialog().right <= 0; })) << "the box stays";
    kill(game.Pid(), SIGTERM);
    EXPECT_TRUE(game.Ends(0, "the end of the game after SIGTERM"));
}

}  // namespace
