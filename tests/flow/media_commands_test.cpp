/*
 * Checks the flow commands that touch a chara's looks and the stage around it: screen colour, the
 * second status operation, graphic and anime-set changes, animations, backgrounds, sounds and
 * music, and item actions that reach the same commands. Some tests run a command through a flow
 * with SetFlows, StartFlow and StepFlow; others call the Exec function directly on the fixture's
 * stage chara or its player 1. Global stage, save and anime tables are set inside a test where its
 * cases need them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/game_wide_objects.h"
#include "data/role_accessors.h"
#include "flow/item_actions.h"
#include "flow/media_commands.h"
#include "flow/running_flow.h"
#include "objects/database_working_tables.h"
#include "tests/flow/flow_fixture.h"
#include "tests/support/restore.h"

namespace {

// A command of `kind` with its first parameters set.
cCommandData MediaCommand(int kind, std::initializer_list<int> params)
{
    // FlowCommand sizes the parameters to the kind's count, then the given values fill them from
    // index 0.
    cCommandData command = FlowCommand(kind);
    std::size_t i = 0;
    for (int value : params) command.m_Params.At(static_cast<int>(i++)) = value;
    return command;
}

// A stage chara (kind 1) aiming at player 1, on the one flow stage.
class MediaCommandsTest : public ::testing::Test {
protected:
    // Player 1's definition is reset and the stage chara aims at it, so subject 1 of a command run
    // by the chara means the hero.
    MediaCommandsTest()
    {
        m_Hero.m_Def.Reset();
        m_Chara.AimAt(&m_Hero);
    }

    // m_Stage must stay declared first: m_Hero and m_Chara are references into it, bound in
    // declaration order.
    FlowStageFixture m_Stage;
    cHero& m_Hero{m_Stage.AddPlayerOne()};
    cChara& m_Chara{m_Stage.Chara()};
};

}  // namespace

TEST(MediaCommands, TheScreenColourCommandSetsTheStagesScreenColourFromItsEightValues)
{
    FlowStageFixture stage;
    cCommandData command = FlowCommand(COMMAND_SCREEN_COLOR);
    command.m_Params.assign({200, 100, 50, 40, 0, 3, 1, 2});
    stage.SetFlows({FlowOf(TRIGGER_NONE, {command})});
    cRunningFlow& running = stage.Chara().RunningFlows()[0];
    StartFlow(qbtest::SmallWorldFlows(), running, stage.Chara());
    const bool finished = StepFlow(qbtest::SmallWorldFlows(), running, stage.Chara());
    // Red, green, blue, strength, restore, tenths, mode and repeats, as the stage's screen is asked.
    EXPECT_EQ(stage.World().m_ScreenColor, (std::vector<int>{200, 100, 50, 40, 0, 3, 1, 2}));
    EXPECT_TRUE(finished) << "the command ran in its one step and the flow went on to its end";
}

TEST_F(MediaCommandsTest, VanishingEndsTheHerosHpOrAsksForAnotherCharasRemoval)
{
    // Selector 0 with value 55, as the cases show: a chara vanishing asks for its removal and the
    // hero vanishing loses its HP, and the world's status flag is raised only where the subject is
    // the target rather than the runner.
    struct Case {
        const char* what;
        int subject;          // 0 the running chara, 1 its target
        bool runnerIsHero;
        int heroHp, removeRequest, statusChanged;
    } cases[] = {
        {"a chara on itself", 0, false, 10, 1, 0},
        {"a chara on its target, the hero", 1, false, 0, 0, 1},
        {"the hero on itself", 0, true, 0, 0, 0},
        {"the hero on its target, a chara", 1, true, 10, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restores the hero's HP, the chara's removal, the status flag and the hero's
        // aim, since one fixture serves all four cases.
        m_Hero.SetHp(10);
        m_Chara.CancelRemoval();
        m_Stage.World().ClearStatusChanged();
        m_Hero.AimAt(&m_Chara);
        cChara& runner = c.runnerIsHero ? static_cast<cChara&>(m_Hero) : m_Chara;
        cCommandData command = MediaCommand(COMMAND_STATUS2, {c.subject, 0, 55});
        ExecCmdStatusOperation2(runner, command);
        EXPECT_EQ(m_Hero.Hp(), c.heroHp);
        EXPECT_EQ(m_Chara.RemoveRequested(), c.removeRequest);
        EXPECT_EQ(m_Stage.World().StatusChanged(), c.statusChanged);
        m_Hero.AimAt(nullptr);
    }
}

TEST_F(MediaCommandsTest, SwitchesOfTheDefinitionKeepTheValuesLowByte)
{
    struct Case {
        const char* what;
        int selector;
        std::function<int(const cCharaData&)> read;
    } cases[] = {
        {"invisible", 1, CharaInvisible},
        {"fixed facing", 2, CharaFixedFacing},
        {"invincibility", 4, CharaInvincibility},
        {"scroll synchronisation", 6, CharaScrollRelative},
    };
    // Each selector gets 0x102, 0 and -1, which keep 2, 0 and 255 after value & 0xFF; 0x102 shows
    // the upper byte is dropped.
    for (const Case& c : cases) {
        for (int value : {0x102, 0, -1}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(value));
            cCommandData command = MediaCommand(COMMAND_STATUS2, {0, c.selector, value});
            ExecCmdStatusOperation2(m_Chara, command);
            EXPECT_EQ(c.read(m_Chara.m_Def), value & 0xFF);
        }
    }
    // The object's own flag takes the byte unsigned as well.
    cCommandData sync = MediaCommand(COMMAND_STATUS2, {0, 6, -1});
    ExecCmdStatusOperation2(m_Chara, sync);
    EXPECT_EQ(m_Chara.ScrollRelative(), 255);
}

TEST_F(MediaCommandsTest, FlyingChangesOnlyTheHero)
{
    // Selector 3 with value 1 on the running chara itself: the stage chara's move type stays 0,
    // while the hero's becomes 1 and it flies.
    cCommandData command = MediaCommand(COMMAND_STATUS2, {0, 3, 1});
    ExecCmdStatusOperation2(m_Chara, command);
    EXPECT_EQ(CharaMoveType(m_Chara.m_Def), 0) << "a stage chara is left as it is";
    EXPECT_EQ(m_Chara.Flying(), 0);
    ExecCmdStatusOperation2(m_Hero, command);
    EXPECT_EQ(CharaMoveType(m_Hero.m_Def), 1);
    EXPECT_EQ(m_Hero.Flying(), 1);
    // Through the target: the chara's target is player 1.
    cCommandData walk = MediaCommand(COMMAND_STATUS2, {1, 3, 0});
    // Subject 1 reaches the hero through the chara's aim, and value 0 ends its flying.
    ExecCmdStatusOperation2(m_Chara, walk);
    EXPECT_EQ(m_Hero.Flying(), 0);
}

TEST_F(MediaCommandsTest, GrowingScalesTheCharaFromItsStoredScale)
{
    m_Chara.m_nBaseWidth = 20;
    m_Chara.m_nBaseHeight = 30;
    m_Chara.m_nWidth = 20;
    m_Chara.m_nHeight = 30;
    // With a base of 20 by 30 and a stored scale of 1, value 3 stores scale 3 and sets the size to
    // the base times 3, 60 by 90.
    SetCharaStoredScale(m_Chara.m_Def, 1);
    cCommandData command = MediaCommand(COMMAND_STATUS2, {0, 5, 3});
    ExecCmdStatusOperation2(m_Chara, command);
    EXPECT_EQ(CharaStoredScale(m_Chara.m_Def), 3);
    EXPECT_EQ(m_Chara.m_nWidth, 60);
    EXPECT_EQ(m_Chara.m_nHeight, 90);
    // The hero's box overlays follow its new size.
    m_Hero.m_nBaseWidth = 16;
    m_Hero.m_nBaseHeight = 16;
    // The hero's base of 16 scaled by 3 gives 48, which the bounds overlay of kind 0 must show in
    // both directions.
    ExecCmdStatusOperation2(m_Hero, command);
    ASSERT_FALSE(m_Hero.m_Overlays.empty());
    bool boundsShown = false;
    for (const HEROOVERLAY& overlay : m_Hero.m_Overlays) {
        if (overlay.nKind != 0) continue;
        boundsShown = true;
        EXPECT_EQ(overlay.nWidth, 48);
        EXPECT_EQ(overlay.nHeight, 48);
    }
    EXPECT_TRUE(boundsShown);
}

TEST_F(MediaCommandsTest, TheSystemSubjectSwitchesTheStagesAutoScroll)
{
    // Speeds are given before the switches; subject 2 then turns auto-scroll on per axis, selector
    // 0 horizontal and 1 vertical, in both the stage data and the world's scroll state.
    g_StageData.m_nAutoScrollSpeedX = 10;
    g_StageData.m_nAutoScrollSpeedY = 20;
    cCommandData horizontal = MediaCommand(COMMAND_STATUS2, {2, 0, 1});
    ExecCmdStatusOperation2(m_Chara, horizontal);
    EXPECT_EQ(g_StageData.m_bAutoScrollX, 1);
    EXPECT_EQ(m_Stage.World().ScrollX().m_bAuto, 1);
    EXPECT_EQ(m_Stage.World().ScrollY().m_bAuto, 0);
    cCommandData vertical = MediaCommand(COMMAND_STATUS2, {2, 1, 1});
    ExecCmdStatusOperation2(m_Chara, vertical);
    EXPECT_EQ(g_StageData.m_bAutoScrollY, 1);
    EXPECT_EQ(m_Stage.World().ScrollY().m_bAuto, 1);
    cCommandData off = MediaCommand(COMMAND_STATUS2, {2, 0, 0});
    ExecCmdStatusOperation2(m_Chara, off);
    EXPECT_EQ(m_Stage.World().ScrollX().m_bAuto, 0);
}

TEST_F(MediaCommandsTest, AMissingTargetOrAnUnknownSelectorChangesNothing)
{
    // With no aim, subject 1 has no target; selectors 7 and -1 on the chara and 2 on the system
    // subject lie outside the ones used above. None of the five commands may change the removal
    // request, the definition's invisibility, the status flag or either auto-scroll switch.
    m_Chara.AimAt(nullptr);
    const cCharaData before = m_Chara.m_Def;
    for (const auto& params : {std::vector<int>{1, 0, 0}, std::vector<int>{1, 1, 1}, std::vector<int>{0, 7, 1},
                               std::vector<int>{0, -1, 1}, std::vector<int>{2, 2, 1}}) {
        cCommandData command = FlowCommand(COMMAND_STATUS2);
        command.m_Params.assign(params.begin(), params.end());
        ExecCmdStatusOperation2(m_Chara, command);
    }
    EXPECT_EQ(m_Chara.RemoveRequested(), 0);
    EXPECT_EQ(CharaInvisible(m_Chara.m_Def), CharaInvisible(before));
    EXPECT_EQ(m_Stage.World().StatusChanged(), 0);
    EXPECT_EQ(g_StageData.m_bAutoScrollX + g_StageData.m_bAutoScrollY, 0);
}

TEST_F(MediaCommandsTest, TheGraphicChangeCutsEachValueToItsSignedWidth)
{
    // 0x1FF keeps its low byte 0xFF, read signed as -1; 0x18000 keeps 0x8000, or -32768 as a
    // signed 16-bit value; 0x2FFFF keeps 0xFFFF, so the base image is -1.
    cCommandData command = MediaCommand(COMMAND_CHANGE_GRAPHIC, {0x1FF, 0x18000, 0x2FFFF});
    ExecCmdChangeGraphic(m_Chara, command);
    EXPECT_EQ(m_Chara.ImageKind(), -1) << "the kind's low byte, signed";
    EXPECT_EQ(static_cast<std::int8_t>(CharaImageKind(m_Chara.m_Def)), -1);
    EXPECT_EQ(m_Chara.Image(), -32768) << "the number's low 16 bits, signed";
    EXPECT_EQ(CharaImageNumber(m_Chara.m_Def), -32768);
    EXPECT_EQ(CharaBaseImage(m_Chara.m_Def), -1);

    cCommandData plain = MediaCommand(COMMAND_CHANGE_GRAPHIC, {4, 7, 2});
    ExecCmdChangeGraphic(m_Chara, plain);
    EXPECT_EQ((std::vector<int>{m_Chara.ImageKind(), CharaImageKind(m_Chara.m_Def), m_Chara.Image(),
                                CharaImageNumber(m_Chara.m_Def), CharaBaseImage(m_Chara.m_Def)}),
              (std::vector<int>{4, 4, 7, 7, 2}));
}

TEST_F(MediaCommandsTest, TheAnimeSetChangeTakesTheLow16BitsAndSkipsTheCurrentSet)
{
    // Two empty sets, the second given two slots, so the load shows in the animator's pattern
    // count.
    g_Database.m_AnimeSets.assign(2, cAnimeSetData{});
    g_Database.m_AnimeSets[1].m_Slots.resize(2);
    // 0x10001 keeps its low 16 bits, naming set 1.
    cCommandData command = MediaCommand(COMMAND_CHANGE_ANIMESET, {0x10001});
    ExecCmdChangeAnimeSet(m_Chara, command);
    EXPECT_EQ(CharaAnimeSet(m_Chara.m_Def), 1);
    EXPECT_EQ(m_Chara.m_Animator.Patterns().size(), 2u) << "the set's two slots";
    // A tick set by hand survives the repeated command, showing the animator was not rebuilt.
    m_Chara.m_Animator.m_nTick = 5;
    ExecCmdChangeAnimeSet(m_Chara, command);
    EXPECT_EQ(m_Chara.m_Animator.m_nTick, 5) << "the current set is not loaded again";
}

TEST_F(MediaCommandsTest, AnAnimeRunsAtTheFrontForTheFlowThatStartedIt)
{
    qbtest::cRestore<cSafeVector<cSafeVector<ANIMEFRAME>>> patterns{g_AnimePatterns};
    // Every pattern is one frame before the end mark, except that pattern 2 gets frames 7 and 8,
    // so the started anime can be told apart.
    g_AnimePatterns.assign(3, cSafeVector<ANIMEFRAME>{{1, 6, 0}, {kAnimeEnd, 0, 0}});
    g_AnimePatterns[2] = {{7, 6, 0}, {8, 6, 0}, {kAnimeEnd, 0, 0}};
    // An animation owned by serial 42 stands for one started earlier, which must end up behind the
    // new one.
    cCharaAnimation older;
    older.nAnime = 1;
    older.nOwner = 42;
    m_Chara.m_Animations.push_back(older);

    m_Stage.SetFlows({FlowOf(TRIGGER_NONE, {MediaCommand(COMMAND_ANIME, {2})})});
    cRunningFlow& running = m_Chara.RunningFlows()[0];
    StartFlow(qbtest::SmallWorldFlows(), running, m_Chara);
    StepFlow(qbtest::SmallWorldFlows(), running, m_Chara);

    ASSERT_EQ(m_Chara.m_Animations.size(), 2u);
    const cCharaAnimation& started = m_Chara.m_Animations.front();
    EXPECT_EQ(started.nOwner, running.m_nSerial);
    EXPECT_EQ((std::vector<int>{started.bScheduled, started.nPlay, started.nCommandFrames, started.bStopped}),
              (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(started.bBegun, 1) << "started at once with force";
    ASSERT_EQ(started.animator.m_Patterns.size(), 1u);
    EXPECT_EQ(started.animator.m_Patterns[0][0].frame, 7) << "the anime's own pattern";
    EXPECT_EQ(m_Chara.CurrentFrame(1), 7) << "drawn ahead of the one started before it";
    // Stopping by the flow's serial removes only its anime; the older one, owned by 42, is left.
    m_Chara.StopAnimation(running.m_nSerial);
    EXPECT_EQ(m_Chara.m_Animations.size(), 1u) << "its flow's stop takes it away";
}

TEST_F(MediaCommandsTest, AnAnimeStartedOutsideTheFlowsBelongsToNoFlow)
{
    qbtest::cRestore<cSafeVector<cSafeVector<ANIMEFRAME>>> patterns{g_AnimePatterns};
    g_AnimePatterns.assign(1, cSafeVector<ANIMEFRAME>{{3, 6, 0}, {kAnimeEnd, 0, 0}});
    // No flow is running while the item action runs, so the anime it starts gets owner -1.
    m_Stage.World().FlowContext().RunFlow(nullptr);
    cCommandData action = MediaCommand(COMMAND_ANIME, {0});
    // An item action's kind is the command kind less kItemActionCommandOffset, and RunItemAction
    // is given that shifted kind.
    action.m_nKind = static_cast<std::int8_t>(COMMAND_ANIME - kItemActionCommandOffset);
    RunItemAction(qbtest::SmallWorldFlows(), m_Hero, action);
    ASSERT_EQ(m_Hero.m_Animations.size(), 1u);
    EXPECT_EQ(m_Hero.m_Animations.front().nOwner, -1);
    // No flow's serial is -1: stopping the animations of the hero's flows leaves it playing.
    for (int serial = 0; serial < 4; ++serial) m_Hero.StopAnimation(serial);
    EXPECT_EQ(m_Hero.m_Animations.size(), 1u);
}

TEST_F(MediaCommandsTest, TheBackgroundCommandShowsHidesOrTogglesTheNumberedBackground)
{
    struct Case {
        const char* what;
        int number, action;
        std::vector<int> shown;
    } cases[] = {
        {"show the second", 2, 0, {1, 1}},
        {"hide the first", 1, 1, {0, 0}},
        {"toggle the first", 1, 2, {0, 0}},
        {"toggle the second", 2, 2, {1, 1}},
        {"number 0 names none", 0, 2, {1, 0}},
        {"a negative number names none", -1, 2, {1, 0}},
        {"a number past the list names none", 3, 2, {1, 0}},
        {"an unknown action does nothing", 1, 3, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from two backgrounds, the first shown and the second hidden; numbers
        // count from 1, and action 0 shows, 1 hides and 2 toggles.
        g_StageData.m_Backgrounds.assign(2, cBackgroundData{});
        g_StageData.m_Backgrounds[1].m_bShow = 0;
        cCommandData command = MediaCommand(COMMAND_BACKGROUND, {c.number, c.action});
        ExecCmdChangeBackground(m_Chara, command);
        EXPECT_EQ((std::vector<int>{g_StageData.m_Backgrounds[0].m_bShow, g_StageData.m_Backgrounds[1].m_bShow}),
                  c.shown);
    }
    // Toggling twice restores the switch.
    cCommandData toggle = MediaCommand(COMMAND_BACKGROUND, {2, 2});
    // After the last case the second background is hidden, and two toggles leave it hidden again.
    ExecCmdChangeBackground(m_Chara, toggle);
    ExecCmdChangeBackground(m_Chara, toggle);
    EXPECT_EQ(g_StageData.m_Backgrounds[1].m_bShow, 0);
}

TEST_F(MediaCommandsTest, TheSoundCommandPlaysTheLow16BitsUnlessItsCharaIsOffScreen)
{
    // In these cases the played table entry is 16 above the sound number: 5 gives 21, and 0x10003
    // keeps 3 and gives 19.
    struct Case {
        const char* what;
        int onScreenOnly, onScreen, number;
        std::vector<int> played;   // sound-table entries
    } cases[] = {
        {"on screen", 1, 1, 5, {21}},
        {"off screen, on-screen only", 1, 0, 5, {}},
        {"off screen, anywhere", 0, 0, 5, {21}},
        {"the low 16 bits", 0, 1, 0x10003, {19}},
        {"number 0 plays nothing", 0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qbtest::cRequestLog log;
        cCommandData command = MediaCommand(COMMAND_SOUND, {c.number});
        command.m_bSoundOnScreenOnly = static_cast<BYTE>(c.onScreenOnly);
        m_Chara.Activate(c.onScreen);
        ExecCmdPlaySound(command, m_Chara);
        EXPECT_EQ(qbtest::cRequestLog::s_Sounds, c.played);
    }
}

TEST_F(MediaCommandsTest, AFlowsBgmCommandIsAStageBgmRequestWithItsLoopOption)
{
    qbtest::cRequestLog log;
    // The flow's two BGM commands are track 7 without loop and track 0 with loop, run by one step
    // each.
    m_Stage.SetFlows({FlowOf(TRIGGER_NONE, {MediaCommand(COMMAND_BGM, {7, 0}), MediaCommand(COMMAND_BGM, {0, 1})})});
    cRunningFlow& running = m_Chara.RunningFlows()[0];
    StartFlow(qbtest::SmallWorldFlows(), running, m_Chara);
    StepFlow(qbtest::SmallWorldFlows(), running, m_Chara);
    EXPECT_EQ(qbtest::cRequestLog::s_StageBgm, (std::vector<int>{7}));
    // Each request is also kept in the save data's stage track and loop switch.
    EXPECT_EQ(g_SaveData.m_bStageBgmLoop, 0);
    EXPECT_EQ(g_SaveData.m_nStageBgm, 7);
    StepFlow(qbtest::SmallWorldFlows(), running, m_Chara);
    EXPECT_EQ(qbtest::cRequestLog::s_StageBgm, (std::vector<int>{7, 0})) << "0 stops the music";
    EXPECT_EQ(g_SaveData.m_bStageBgmLoop, 1);
}

TEST_F(MediaCommandsTest, ItemActionsReachTheCommandsWithTheHero)
{
    qbtest::cRequestLog log;
    // One background and an activated hero with HP 10, so the background, sound and vanishing
    // actions have something to change.
    g_StageData.m_Backgrounds.assign(1, cBackgroundData{});
    m_Hero.Activate(1);
    m_Hero.SetHp(10);
    struct Case {
        int command;
        std::initializer_list<int> params;
    } cases[] = {
        {COMMAND_CHANGE_GRAPHIC, {1, 9, 0}},
        {COMMAND_BACKGROUND, {1, 1}},
        {COMMAND_SOUND, {2}},
        {COMMAND_BGM, {3, 1}},
        {COMMAND_STATUS2, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        cCommandData action = MediaCommand(c.command, c.params);
        action.m_nKind = static_cast<std::int8_t>(c.command - kItemActionCommandOffset);
        EXPECT_EQ(RunItemAction(qbtest::SmallWorldFlows(), m_Hero, action), 0) << c.command;
    }
    // The effects match the direct commands: image 9, background 1 hidden, sound 2 as entry 18,
    // track 3, and selector 0 on the hero itself leaving it at HP 0.
    EXPECT_EQ(m_Hero.Image(), 9);
    EXPECT_EQ(g_StageData.m_Backgrounds[0].m_bShow, 0);
    EXPECT_EQ(qbtest::cRequestLog::s_Sounds, (std::vector<int>{18}));
    EXPECT_EQ(qbtest::cRequestLog::s_StageBgm, (std::vector<int>{3}));
    EXPECT_EQ(m_Hero.Hp(), 0);
}
