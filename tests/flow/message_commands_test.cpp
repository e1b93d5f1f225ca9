// The message and game-wait commands on the message list: what they place, how a message with
// an ID is replaced or removed, and which message leaves the list once a wait is over. Messages
// are measured by a font on a pitch of 16 (a half-width character is 16 wide).
#include "tests/graphics/font_test_support.h"

#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "flow/control_commands.h"
#include "graphics/fill.h"
#include "graphics/font.h"
#include "graphics/stage_picture_surfaces.h"
#include "objects/message.h"
#include "tests/flow/flow_fixture.h"

namespace {

// Gives each test a fresh stage fixture whose chara has serial 77, with g_Font[1] created so the
// message command can measure text. TearDown empties the message list and releases the message
// surfaces before the stage is dropped, then releases the font.
class MessageCommands : public qbtest::cFontWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qbtest::cFontWindowTest::SetUp());
        // The widths the tests expect come out as 16 for each half-width character plus 2: "hi" is
        // 34 and "abc" is 50.
        ASSERT_TRUE(g_Font[1].Create("ＭＳ ゴシック", 0, 16, 16, 16, kInk, &m_Window, 2, kBackground, nullptr, TRUE));
        m_Stage.emplace();
        // Serial 77 lets the placement test tell the command's own chara apart from player one and
        // from no chara at all.
        m_Stage->Chara().m_nSerial = 77;
    }
    void TearDown() override
    {
        // The list is emptied and its surfaces released here, so the Off_Msg counts that later
        // tests check see only their own messages.
        Messages().clear();
        m_Stage->World().Messages().ClearMessageSurfaces(m_Stage->World().Surfaces());
        m_Stage.reset();
        g_Font[1].Release();
        qbtest::cFontWindowTest::TearDown();
    }
    // Tests read and empty the message list directly through this reference.
    std::list<cMessage>& Messages() { return m_Stage->World().Messages().m_Messages; }
    // A message command showing `text` until removed, with the ID `id` when it is given.
    static cCommandData Message(const char* text, std::optional<int> id = std::nullopt, bool erase = false)
    {
        cCommandData command = FlowCommand(COMMAND_MESSAGE);
        command.m_strCode = text;
        // Display mode 1 is used; the first test's cases show that such a message never grows in.
        command.m_Params.At(6) = 1;
        if (id) {
            // Parameter 12 switches the ID on, and parameter 13 holds its value.
            command.m_Params.At(12) = 1;
            command.m_Params.At(13) = *id;
        }
        // Parameter 15 is the delete switch: the command removes the message with that ID instead
        // of placing one.
        command.m_Params.At(15) = erase ? 1 : 0;
        return command;
    }
    // The chain value is passed straight through; the first test shows that chain 1 stops a
    // display-mode-0 message from growing in.
    void Run(cCommandData command, int chain = 0) { ExecCmdMessage(m_Stage->World().FlowContext(), m_Stage->Chara(), command, chain); }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        // Item icons have no text, so they show as "icon" and whole lists can be compared as
        // strings.
        for (const cMessage& m : Messages()) texts.push_back(m.m_nKind == kMessageText ? m.m_strText : "icon");
        return texts;
    }

    std::optional<FlowStageFixture> m_Stage;
};

}  // namespace

TEST_F(MessageCommands, AMessageTakesItsValuesFromTheCommandsParameters)
{
    cCommandData command = FlowCommand(COMMAND_MESSAGE);
    command.m_strCode = "hi";
    // 0 placement, 1 to 5 cells, offsets and clamp, 6 display mode, 7 time, 9 expansion,
    // 10 fixed, 11 refresh, 12 and 13 the ID, 14 window, 16 refresh interval.
    command.m_Params.assign({7, 11, 12, 13, 14, 1, 2, 5, 0, 1, 1, 1, 1, 9, 1, 0, 4});
    // The command runs with chain 1, so the grow-in case in the expected values does not arise.
    Run(command, 1);
    ASSERT_EQ(Messages().size(), 1u);
    const cMessage& m = Messages().front();
    // Parameter 7, 5 tenths, becomes 30 frames left (5 × 6). Parameter 8 is 0, so the timer does
    // not run while paused. Placement 7 follows no chara, which gives serial 0.
    EXPECT_EQ((std::vector<int>{m.m_nKind, m.m_nPosMode, m.m_nCellX, m.m_nCellY, m.m_nOffsetX, m.m_nOffsetY, m.m_bClamp,
                                m.m_nDisplayMode, m.m_nFramesLeft, m.m_bTimerWhilePaused, m.m_bExpand, m.m_bFixed,
                                m.m_bRefresh, m.m_bHasId, m.m_nId, m.m_bWindow, m.m_nRefreshInterval, m.m_nCharaSerial}),
              (std::vector<int>{kMessageText, 7, 11, 12, 13, 14, 1, 2, 30, 0, 1, 1, 1, 1, 9, 1, 4, 0}));
    EXPECT_EQ(m.m_strText, "hi");
    EXPECT_EQ(m.m_nWidth, 34);
    // The first message placed takes the first record of Off_Msg as its surface.
    EXPECT_EQ(m.m_lpSurface, &Off_Msg.front());

    cCommandData endless = Message("x");
    endless.m_Params.At(6) = 2;
    // Worked through: 0x40000000 × 6 is 0x180000000, and its low 32 bits, 0x80000000, read as
    // INT_MIN.
    endless.m_Params.At(7) = 0x40000000;
    Run(endless);
    EXPECT_EQ(Messages().back().m_nFramesLeft, INT_MIN) << "tenths times 6 wrap as a 32-bit word";

    // A message grows in only with chain 0 and display mode 0; either a chain or display mode 1
    // turns it off.
    struct Case { int chain, displayMode, growIn; } cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        cCommandData keyWait = Message("x");
        keyWait.m_Params.At(6) = c.displayMode;
        Run(keyWait, c.chain);
        EXPECT_EQ(Messages().back().m_bGrowIn, c.growIn) << c.chain << " " << c.displayMode;
    }
}

TEST_F(MessageCommands, AMessageFollowsItsOwnCharaOrPlayerOne)
{
    // Player one is added so that placements 4 to 6 have a chara to follow.
    const int player = m_Stage->AddPlayerOne().m_nSerial;
    // Placement 0 follows no chara, placements 1 to 3 follow the command's own chara (77),
    // placements 4 to 6 follow player one, and placements 7 to 9 follow none.
    const int serials[] = {0, 77, 77, 77, player, player, player, 0, 0, 0};
    for (int placement = 0; placement < 10; ++placement) {
        cCommandData command = Message("x");
        command.m_Params.At(0) = placement;
        Run(command);
        EXPECT_EQ(Messages().back().m_nCharaSerial, serials[placement]) << "placement " << placement;
    }
}

TEST_F(MessageCommands, AMessageWithTheIdOfOneOfTheSameSizeIsSetUpAgainInItsPlace)
{
    Run(Message("ab", 3));
    Run(Message("x", 5));
    cMessage* first = &Messages().front();
    DDSURFACEDATA* surface = first->m_lpSurface;
    // The surface record is tagged, so later checks can tell whether it was reused or replaced.
    std::strcpy(surface->szSurfaceType, "first");

    // "cd" measures the same as "ab" (34), so the list node and its surface are reused as they
    // were, and no surface is added.
    Run(Message("cd", 3));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"cd", "x"}));
    EXPECT_EQ(&Messages().front(), first);
    EXPECT_EQ(Messages().front().m_lpSurface, surface);
    EXPECT_STREQ(surface->szSurfaceType, "first");
    EXPECT_EQ(Off_Msg.size(), 2u);

    // "abc" measures 50, not 34, so a new message takes the old one's place. Its old surface is
    // released and the count stays at 2.
    Run(Message("abc", 3));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"abc", "x"})) << "a new message at the old one's place";
    EXPECT_EQ(Messages().front().m_nWidth, 50);
    ASSERT_EQ(Off_Msg.size(), 2u) << "the old surface went";
    for (const DDSURFACEDATA& record : Off_Msg) EXPECT_STRNE(record.szSurfaceType, "first");

    // The unknown ID 4 matches nothing, so the message is appended after the others.
    Run(Message("y", 4));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"abc", "x", "y"})) << "an ID not found appends";
}

TEST_F(MessageCommands, TheDeleteSwitchRemovesOnlyAMessagePlacedWithThatId)
{
    // Player one shows an item icon first, so the deletes must be seen to pass over it.
    m_Stage->AddPlayerOne().ShowItemMessage(2, 1, 0);
    Run(Message("a", 0));
    Run(Message("b", 6));
    // Deleting ID 0 removes only "a", leaving one record in Off_Msg.
    Run(Message("", 0, true));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"icon", "b"}));
    EXPECT_EQ(Off_Msg.size(), 1u);
    // With no text message of ID 0 left, a second delete removes nothing, and the icon stays.
    Run(Message("", 0, true));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"icon", "b"})) << "ID 0 never names an item icon";
    // A delete without an ID, and one with the unknown ID 7, both leave the list unchanged.
    Run(Message("", std::nullopt, true));
    Run(Message("", 7, true));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"icon", "b"})) << "nothing to delete places nothing";
}

TEST_F(MessageCommands, NothingHappensWhileTheStageIsQuitting)
{
    // With a quit request set, neither the message command nor the game wait places or changes
    // anything.
    m_Stage->World().m_nQuitRequest = 1;
    Run(Message("a"));
    cCommandData wait = FlowCommand(COMMAND_GAME_WAIT);
    ExecCmdGameWait(m_Stage->World().FlowContext(), m_Stage->Chara(), wait);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Off_Msg.empty());
}

TEST_F(MessageCommands, AfterItsWaitAMessageTakesOutTheOneItShowedNotTheLast)
{
    Run(Message("ab", 3));
    Run(Message("x", 5));
    cCommandData timed = Message("cd", 3);
    timed.m_Params.At(6) = 2;  // for a time of 0 tenths, waiting
    timed.m_Params.At(8) = 1;
    // After this run only "x" remains: the ID-3 message and its surface are gone. The world is in
    // wait mode 1 without a key wait, and no message is held.
    Run(timed);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"x"}));
    EXPECT_EQ(Off_Msg.size(), 1u);
    EXPECT_EQ(m_Stage->World().m_Wait.nMode, 1);
    EXPECT_EQ(m_Stage->World().m_Wait.bKeyWait, 0);
    EXPECT_EQ(m_Stage->World().Messages().m_lpHeld, nullptr);

    cCommandData wait = FlowCommand(COMMAND_GAME_WAIT);
    // The game wait ends the wait, returning the mode to 0, and "x", the last message in the list,
    // stays.
    ExecCmdGameWait(m_Stage->World().FlowContext(), m_Stage->Chara(), wait);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"x"})) << "the wait's own timer message went";
    EXPECT_EQ(m_Stage->World().m_Wait.nMode, 0);
}
