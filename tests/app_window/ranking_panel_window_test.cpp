// The challenge list's ranking as a player sees it under openbox, keys sent through the X server
// by xdotool: the ranking's window stands over the column of best values, and nothing of that
// column shows below it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app_window/box_screen.h"

namespace {

using namespace qbtest;

class ChallengeRankingWindow : public cManagedBoxScreenTest {};

TEST_F(ChallengeRankingWindow, TheChallengeListsRankingLeavesNoBestValueShowingBelowIt)
{
    const std::vector<std::uint32_t> title = HeadlessTitle();
    cGameProcess game(m_Runtime, m_Folder, XEnvironment());
    ASSERT_TRUE(WaitForTitle(game.Pid(), title)) << "the game did not reach its title";
    // チャレンジ; once its list has faded in and stands still, C for the ranking of the stage
    // under the cursor.
    ASSERT_TRUE(TapGameKeys(game.Pid(), {"Down", "Down", "z"}));
    cRect window;
    std::vector<std::uint32_t> last;
    ASSERT_TRUE(game.WaitFor(
        [&] {
            m_Screen.Shoot();
            window = m_Screen.WindowOf(game.Pid(), "Quillbramwood demo");
            const std::vector<std::uint32_t> picture = m_Screen.Picture(window);
            const bool still = window.right > 0 && SameBesideTheRateCorner(picture, last) &&
                               !SameBesideTheRateCorner(picture, title);
            last = picture;
            return still;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }))
        << "the challenge list does not come to rest";
    ASSERT_TRUE(TapGameKeys(game.Pid(), {"c"}));
    m_Screen.Shoot();
    m_Screen.Save("challenge-ranking.png");
    window = m_Screen.WindowOf(game.Pid(), "Quillbramwood demo");
    ASSERT_GT(window.right, 0) << "no game window";
    // Below the ranking's window (which ends at y 459 of the game's screen), where the tenth
    // row's best value stood at x 320: the page's plain face, up to its frame, left of the
    // frame-rate corner.
    const cRect below{window.left + 296, window.top + 461, window.left + 470, window.top + 476};
    const std::uint32_t face = m_Screen.At(below.left, below.top);
    const int area = (below.right - below.left) * (below.bottom - below.top);
    EXPECT_EQ(m_Screen.Count(below, face), area) << "something shows below the ranking in " << below;
    kill(game.Pid(), SIGTERM);
    EXPECT_TRUE(game.Ends(0, "the end of the game after SIGTERM"));
}

}  // namespace
