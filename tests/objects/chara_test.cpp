/*
 * Exercises cChara: set-up from a definition, the animation patterns it builds from the global
 * database's animation sets, placement on block cells, landing and ceiling contacts with the flows
 * they trigger, HP changes, and the lists of charas aiming at a target as charas are copied and
 * destroyed. Most tests place each chara in a small world first, and the stage and view fixtures
 * supply the surroundings some calls use. The helper below rewrites g_Database's animation sets,
 * which later SetAnimeSet calls read, so each test that uses sets builds them before its charas.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "data/command_data.h"
#include "data/database.h"
#include "data/move_part.h"
#include "objects/chara.h"
#include "tests/objects/chara_fixture.h"
#include "tests/objects/stage_speed_fixture.h"
#include "tests/stage/small_stage.h"

namespace {

// An animation-set database of `sets` entries; entry n has n + 1 animations of 3 frames of
// 2 tenths each, frame numbers 10 * animation + frame.
void SetUpAnimeSets(int sets)
{
    // Cleared first so sets from an earlier test never add to the count.
    g_Database.m_AnimeSets.clear();
    for (int n = 0; n < sets; ++n) {
        cAnimeSetData set;
        // Slots and frames are cleared before filling so set n holds exactly n + 1 animations of
        // exactly 3 frames.
        set.m_Slots.clear();
        for (int a = 0; a <= n; ++a) {
            cAnimeData animation;
            animation.m_Frames.clear();
            for (int f = 0; f < 3; ++f) {
                cAnimeFrameData frame;
                frame.m_nFrame = 10 * a + f;
                frame.m_nDuration = 2;
                animation.m_Frames.push_back(frame);
            }
            set.m_Slots.push_back(animation);
        }
        g_Database.m_AnimeSets.push_back(set);
    }
}

}  // namespace

TEST(CharaSetUp, TemplateGivesHpSpAndTheDerivedValues)
{
    SetUpAnimeSets(1);
    const STAGESPEED speed = SpeedOfLevel(2);
    cCharaData definition = CharaTemplate(120, 30);
    definition.m_bSyncAutoScroll = 1;
    definition.m_nSightRange = 3;
    definition.m_nEaseOfStopping = 40;

    cChara hero;
    qbtest::PlaceInSmallWorld(hero);
    cChara chara;
    qbtest::PlaceInSmallWorld(chara);
    // The HP set here is overwritten by the template's 120.
    chara.SetHp(7);
    chara.InitFromDefinition(&definition, 100.5, 200, 2, &hero, speed);
    EXPECT_EQ(chara.Hp(), 120);
    EXPECT_EQ(chara.Sp(), 30);
    EXPECT_EQ(chara.ScrollRelative(), 1);
    // A sight range of 3 gives a radius of 48, 16 per unit.
    EXPECT_EQ(chara.SightRadius(), 48);
    // 40 × 0.01 / 4 = 0.1.
    EXPECT_EQ(chara.Deceleration(), 40 * 0.01 / 4.0);
    EXPECT_EQ(chara.m_sCopyIndex, 2);
    EXPECT_EQ(chara.HomeX(), 100.5);
    EXPECT_EQ(chara.WallSide(), -1);
    EXPECT_EQ(chara.Falling(), 1);
    EXPECT_EQ(chara.Variables().size(), 9u);
    chara.MarkGroupStarted(26);   // every group has its flags
    EXPECT_EQ(chara.GroupStarted(26), 1);
    EXPECT_EQ(chara.GroupStarted(0), 0);
    EXPECT_EQ(chara.Target(), &hero);

    cChara bare;
    qbtest::PlaceInSmallWorld(bare);
    bare.m_Def.m_nMaxHp = 55;
    // With no definition the set-up leaves HP and SP at 0 and keeps m_Def as it was, so a max HP
    // set beforehand survives.
    bare.InitFromDefinition(nullptr, 0, 0, 0, &hero, speed);
    EXPECT_EQ(bare.Hp(), 0);
    EXPECT_EQ(bare.Sp(), 0);
    EXPECT_EQ(bare.m_Def.m_nMaxHp, 55);   // the definition is not touched

    // Placed twice from one template, each chara is registered once.
    chara.InitFromDefinition(&definition, 0, 0, 0, &hero, speed);
    // The second set-up of chara adds no entry, and the list keeps the order of first
    // registration: chara before bare.
    EXPECT_EQ(hero.TargetedBy(), (cSafeVector<cChara*>{&chara, &bare}));
}

TEST(CharaAnimeSet, PatternsComeFromTheSetInFramesWithARestart)
{
    SetUpAnimeSets(3);
    cChara chara;
    qbtest::PlaceInSmallWorld(chara);
    // Set 1 was built with two animations, so two patterns come out.
    chara.SetAnimeSet(1, 1);
    ASSERT_EQ(chara.m_Animator.Patterns().size(), 2u);
    const cSafeVector<ANIMEFRAME>& pattern = chara.m_Animator.Patterns()[1];
    ASSERT_EQ(pattern.size(), 4u);
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(pattern[f].frame, 10 + f);
        // Each stored duration of 2 tenths plays as 12, and every entry, the closing restart one
        // included, is locked.
        EXPECT_EQ(pattern[f].duration, 12);
        EXPECT_EQ(pattern[f].bLock, 1);
    }
    EXPECT_EQ(pattern[3].frame, kAnimeRestart);
    EXPECT_EQ(pattern[3].duration, 0);
    EXPECT_EQ(pattern[3].bLock, 1);

    // Charas of one set play one copy of its patterns.
    cChara other;
    qbtest::PlaceInSmallWorld(other);
    other.SetAnimeSet(1, 1);
    // Both charas hold the same pattern storage, not equal copies.
    EXPECT_EQ(&other.m_Animator.Patterns(), &chara.m_Animator.Patterns());

    // The current set without force changes nothing; with force the patterns are built again,
    // from the set as it now stands, and the pattern played stays.
    g_Database.m_AnimeSets[1].m_Slots.push_back(g_Database.m_AnimeSets[1].m_Slots.front());
    // Pattern 1 is chosen so the check after the forced rebuild can see it kept.
    chara.m_Animator.m_nPattern = 1;
    chara.SetAnimeSet(1, 0);
    EXPECT_EQ(chara.m_Animator.Patterns().size(), 2u);
    chara.SetAnimeSet(1, 1);
    EXPECT_EQ(chara.m_Animator.Patterns().size(), 3u);
    EXPECT_EQ(chara.m_Animator.m_nPattern, 1);
    EXPECT_EQ(other.m_Animator.Patterns().size(), 2u) << "a chara that set it up before keeps its patterns";

    // Sets 0 to 2 exist; 3, 0x8000 and -1 fall back to set 0 with its one pattern, yet the
    // requested number is still stored, cut to 16 bits, and the entry played returns to 0.
    struct Case { int set; std::size_t patterns; } cases[] = {
        {2, 3u}, {3, 1u}, {0x8000, 1u}, {-1, 1u}, {0, 1u},   // out of range: entry 0
    };
    for (const auto& c : cases) {
        chara.SetAnimeSet(c.set, 1);
        EXPECT_EQ(chara.m_Animator.Patterns().size(), c.patterns) << c.set;
        EXPECT_EQ(chara.m_Animator.m_nEntry, 0);
        EXPECT_EQ(chara.m_Def.m_nAnimeSet, static_cast<std::int16_t>(c.set));
    }
}

TEST(CharaPlacement, BlockCellsAndCentres)
{
    qbtest::cSmallViewStage view;
    // Each column moves x by 32 and each row moves y by 32 from the cell (0, 0) result: column 5,
    // row 2 adds 160 and 64.
    struct Case { int scale; int column; int row; double x; double y; } cases[] = {
        {1, 0, 0, 320 + 4 + 0.5, 320 + 6},
        {1, 5, 2, 480 + 4 + 0.5, 384 + 6},
        {2, 5, 2, 480 + 4 + 0.5 - 10, 384 + 6 - 32 + 6},   // x by half the base width, y by the drawing
        {0, 5, 2, 480 + 4 + 0.5, 384 + 6},                 // a scale of 0 is 1
    };
    for (const auto& c : cases) {
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        chara.m_Def.m_nGiantScale = static_cast<BYTE>(c.scale);
        chara.InitCommon(1, 1, 1, 0, 0, nullptr, 0, 4, 6, 20, 32, 32, 32, 1, 0, 0);
        chara.PlaceAtBlock(c.column, c.row);
        EXPECT_EQ(chara.m_dX, c.x) << c.scale << " " << c.column;
        EXPECT_EQ(chara.m_dY, c.y) << c.scale << " " << c.column;
    }

    cChara chara;
    qbtest::PlaceInSmallWorld(chara);
    chara.m_ScreenRect.left = 100;
    chara.m_ScreenRect.top = 50;
    chara.m_nDrawWidth = 32;
    chara.m_nDrawHeight = 33;
    chara.m_dX = 1000;
    chara.m_dY = 1000;
    cFlowCommandEntry state;
    state.m_dVX = 3;
    state.m_dVY = 4;
    chara.SnapCenter(320, 240, state);
    EXPECT_EQ(chara.m_dX, 1204);   // right by 320 - (100 + 16)
    EXPECT_EQ(chara.m_dY, 1174);   // down by 240 - (50 + 16)
    // SnapCenter also zeroes the velocity held in the flow state.
    EXPECT_EQ(state.m_dVX, 0);
    EXPECT_EQ(state.m_dVY, 0);
}

TEST(CharaPlacement, BodyBoxIsCentredOrStandsOnTheCell)
{
    cChara chara;
    qbtest::PlaceInSmallWorld(chara);
    chara.m_nDrawOffsetX = 4;
    chara.m_nDrawOffsetY = 6;
    // A first argument of 1 stands the box on the cell bottom; 0 centres it vertically, as the
    // second call shows.
    chara.SetBodyBox(1, 20, 24);
    EXPECT_EQ(chara.m_BodyBox.nOffsetX, 2);     // 16 - 4 - 10
    EXPECT_EQ(chara.m_BodyBox.nOffsetY, 2);     // 32 - 6 - 24
    EXPECT_EQ(chara.m_BodyBox.nBaseWidth, 20);
    chara.SetBodyBox(0, 20, 24);
    EXPECT_EQ(chara.m_BodyBox.nOffsetY, -2);    // 16 - 6 - 12
}

TEST(CharaLanding, LandingAndCeilingSnapToTheBlockLineAndRaiseTheirTriggers)
{
    qbtest::cSmallViewStage view;
    cChara chara;
    qbtest::PlaceInSmallWorld(chara);
    chara.m_nSerial = 7;
    // One flow for each block trigger; a trigger raised starts its flow.
    const int triggers[] = {9, 13, 14, 15};
    for (int trigger : triggers) {
        cFlowData flow;
        flow.m_nTrigger = static_cast<std::int8_t>(trigger);
        flow.m_Commands.resize(1);
        flow.m_Commands[0].m_nTime = 10;
        chara.m_Def.m_Flows.push_back(flow);
    }
    chara.LoadFlows(chara.m_Def.m_Flows, 1, 0, 0);
    const auto running = [&chara] {
        std::vector<int> flags;
        for (const cRunningFlow& flow : chara.RunningFlows()) flags.push_back(flow.m_bRunning);
        return flags;
    };
    chara.m_nKind = 1;
    chara.m_dY = 100;
    chara.m_dBottom = 131.5;      // 131 mod 32 = 3: up by 4, the bottom rests on row 127
    chara.SetVelocityY(3);
    chara.StartFalling();
    chara.StopJumpAtCeiling();   // the jump used, rising, stopped by a ceiling
    for (int i = 0; i < 9; ++i) chara.LeaveFloor();
    // The knockback set here is cleared by the landing.
    chara.SetKnockback(KNOCKBACK{0, 0, 1, 0});
    chara.LandOnFloor();
    // After the landing every flow but the one on trigger 14 runs; the ceiling hit below starts
    // that one.
    EXPECT_EQ(running(), (std::vector<int>{1, 1, 0, 1}));
    EXPECT_EQ(chara.m_dY, 96);
    EXPECT_EQ(chara.VY(), 0);
    EXPECT_EQ(chara.ContactDown(), 1);
    // Landing clears falling, the used jump, the rise and the airborne state together.
    EXPECT_EQ(chara.Falling() + chara.JumpUsed() + chara.JumpRise() + chara.Airborne(), 0);
    // The ceiling stop set before the landing is cleared for this chara of kind 1.
    EXPECT_EQ(chara.CeilingStop(), 0);
    EXPECT_EQ(chara.Knockback().bKnocked, 0);

    chara.m_dY = 70.25;           // 70 mod 32 = 6: down by 26
    chara.HitCeiling();
    EXPECT_EQ(chara.m_dY, 96.25);
    EXPECT_EQ(chara.CeilingStop(), 1);
    EXPECT_EQ(chara.ContactUp(), 1);
    EXPECT_EQ(running(), (std::vector<int>{1, 1, 1, 1}));

    cChara hero;
    qbtest::PlaceInSmallWorld(hero);
    // Kind 0, unlike the kind 1 chara above, keeps its ceiling stop through LandOnFloor.
    hero.m_nKind = 0;
    hero.StopJumpAtCeiling();
    hero.LandOnFloor();
    EXPECT_EQ(hero.CeilingStop(), 1);   // the hero's own frame resets it
}

TEST(CharaHpOfTemplate, InvincibilityComesFromTheDefinition)
{
    // Invincibility 1 and 2 both block the -50, force 1 lets it through at level 1, and a delta of
    // 0 changes nothing; AddHp returns 0 in every case.
    struct Case { int invincible; int delta; int force; int hp; } cases[] = {
        {0, -50, 0, 50}, {1, -50, 0, 100}, {2, -50, 0, 100}, {1, -50, 1, 50}, {1, 0, 0, 100},
    };
    for (const auto& c : cases) {
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        chara.m_Def.m_nMaxHp = 100;
        chara.m_Def.m_nInvincible = static_cast<BYTE>(c.invincible);
        chara.SetHp(100);
        EXPECT_EQ(chara.AddHp(c.delta, c.force, 1), 0);
        EXPECT_EQ(chara.Hp(), c.hp) << c.invincible << " " << c.force;
    }
}

TEST(CharaTargets, ACharaInItsListNodeLeavesNoAddressBehind)
{
    const STAGESPEED speed = SpeedOfLevel(1);
    const cCharaData definition = CharaTemplate();
    auto hero = std::make_unique<cChara>();
    std::list<cChara> charas;
    for (int i = 0; i < 3; ++i) {
        charas.emplace_back();
        qbtest::PlaceInSmallWorld(charas.back());
        charas.back().InitFromDefinition(&definition, 0, 0, i, hero.get(), speed);
    }
    EXPECT_EQ(hero->TargetedBy().size(), 3u);
    // Destroying a chara in its list node removes its one entry from the hero's TargetedBy list.
    charas.pop_front();
    EXPECT_EQ(hero->TargetedBy().size(), 2u);
    charas.clear();
    EXPECT_TRUE(hero->TargetedBy().empty());
    hero.reset();

    // The other way round: the hero goes first and the charas lose their target.
    hero = std::make_unique<cChara>();
    charas.emplace_back();
    qbtest::PlaceInSmallWorld(charas.back());
    charas.back().InitFromDefinition(&definition, 0, 0, 0, hero.get(), speed);
    // Destroying the target clears the aim of each chara that was registered with it.
    hero.reset();
    EXPECT_EQ(charas.back().Target(), nullptr);
    charas.clear();
}

TEST(CharaTargets, ACopyAimsAtTheSameTargetAndIsRegisteredThere)
{
    const STAGESPEED speed = SpeedOfLevel(1);
    const cCharaData definition = CharaTemplate();
    cChara hero;
    qbtest::PlaceInSmallWorld(hero);
    auto source = std::make_unique<cChara>();
    qbtest::PlaceInSmallWorld(*source);
    source->InitFromDefinition(&definition, 0, 0, 0, &hero, speed);
    {
        // A copy joins the source's target's list but takes none of the charas aiming at the
        // source.
        cChara copy(*source);
        qbtest::PlaceInSmallWorld(copy);
        EXPECT_EQ(copy.Target(), &hero);
        EXPECT_EQ(hero.TargetedBy().size(), 2u);
        EXPECT_TRUE(copy.TargetedBy().empty());
    }
    // Leaving the scope removes the copy again, and only source stays.
    EXPECT_EQ(hero.TargetedBy(), (cSafeVector<cChara*>{source.get()}));
    source.reset();
    EXPECT_TRUE(hero.TargetedBy().empty());

    // A copy of the hero has nobody aiming at it yet.
    cChara other;
    qbtest::PlaceInSmallWorld(other);
    other.InitFromDefinition(&definition, 0, 0, 0, &hero, speed);
    // Though other aims at the hero, the hero's copy starts with an empty TargetedBy list.
    cChara heroCopy(hero);
    qbtest::PlaceInSmallWorld(heroCopy);
    EXPECT_TRUE(heroCopy.TargetedBy().empty());
}

// The contact and ride state is a part of its own and the screen pin is private: a copy and an
// assignment carry them, and a new set-up resets the contacts but for the bounds saved at the
// start of the sub-step.
TEST(CharaContacts, CopiesCarryTheContactRideAndPinStateAndASetUpResetsIt)
{
    const STAGESPEED speed = SpeedOfLevel(1);
    const cCharaData definition = CharaTemplate();
    const cBlockData floor;
    const DBLRECT ride{10, 20, 41, 35};
    cChara source;
    qbtest::PlaceInSmallWorld(source);
    source.InitFromDefinition(&definition, 0, 0, 0, nullptr, speed);
    source.TouchWall(1);
    source.Touch(CONTACT_DOWN);
    source.StandOnCell(&floor);
    source.Land(true);
    source.Mount();
    source.TakeRide(21, ride);
    source.SaveBounds(ride);
    source.m_ScreenRect.left = 5;
    source.PinToScreen();
    auto expectCarried = [&](const cChara& chara, const char* how) {
        EXPECT_EQ(chara.ContactRight() + chara.ContactDown(), 2) << how;
        EXPECT_EQ(chara.WallSide(), 1) << how;
        EXPECT_EQ(chara.FloorCell(), &floor) << how;
        EXPECT_EQ(chara.Falling(), 0) << how;
        EXPECT_EQ(chara.Riding(), 1) << how;
        EXPECT_EQ(chara.RideSerial(), 21) << how;
        EXPECT_EQ(chara.RideRect().right, 41) << how;
        EXPECT_EQ(chara.FixedScreenX(), 1) << how;
        EXPECT_EQ(chara.FixedScreenLeft(), 5) << how;
    };
    const cChara copy(source);
    expectCarried(copy, "copy");
    cChara assigned;
    qbtest::PlaceInSmallWorld(assigned);
    assigned = source;
    expectCarried(assigned, "assignment");

    // A new set-up clears contacts and ride and restores wall side -1, no floor cell and falling,
    // but the saved bounds with bottom 35 survive.
    assigned.InitFromDefinition(&definition, 0, 0, 0, nullptr, speed);
    EXPECT_EQ(assigned.ContactRight() + assigned.ContactDown() + assigned.Riding() + assigned.RideSerial(), 0);
    EXPECT_EQ(assigned.WallSide(), -1);
    EXPECT_EQ(assigned.FloorCell(), nullptr);
    EXPECT_EQ(assigned.Falling(), 1);
    EXPECT_EQ(assigned.SavedBounds().bottom, 35);
}

TEST(CharaErase, AnErasedCharaIsNoLongerTheSceneCurrentOne)
{
    qbtest::cSmallViewStage view;
    cCharaData definition = CharaTemplate();
    AddFlow(definition, 1, 2);
    auto chara = std::make_unique<cChara>();
    chara->PlaceIn(view.World());
    chara->m_Def = definition;
    MirrorFlows(*chara);
    // The flow context is pointed at this chara, its first flow and that flow's entry 1 before the
    // chara is destroyed.
    view.World().FlowContext().RunChara(chara.get());
    view.World().FlowContext().RunFlow(&chara->RunningFlows()[0]);
    view.World().FlowContext().RunEntry(&chara->RunningFlows()[0].m_Entries[1]);
    chara.reset();
    // Destruction clears all three current pointers.
    EXPECT_EQ(view.World().FlowContext().CurChara(), nullptr);
    EXPECT_EQ(view.World().FlowContext().CurFlow(), nullptr);
    EXPECT_EQ(view.World().FlowContext().CurEntry(), nullptr);
}

TEST(CharaMoveToward, TargetPointAxesAndArrivalSnap)
{
    qbtest::cSmallStage stage;   // charas move and run flows on a stage
    cChara chara;
    qbtest::PlaceInSmallWorld(chara);
    chara.m_ScreenRect.left = 100;
    chara.m_ScreenRect.top = 200;
    chara.m_nDrawWidth = 32;
    chara.m_nDrawHeight = 32;
    cCommandData command;
    command.m_pMove = std::make_shared<cEdMove>();
    cFlowCommandEntry state;
    state.Bind(&command);
    state.m_nTargetX = 5;
    state.m_nTargetY = -7;
    // With the screen centre (116, 216) and the target offset (5, -7), the point is (121, 209);
    // keep-X alone leaves x at its -1, keep-Y alone leaves y at -1, and with both set only y is
    // left.
    struct Case { int noX, noY; double x, y; } cases[] = {
        {0, 0, 121, 209}, {1, 0, -1, 209}, {0, 1, 121, -1}, {1, 1, 121, -1},
    };
    for (const auto& c : cases) {
        command.m_pMove->m_bKeepX = static_cast<BYTE>(c.noX);
        command.m_pMove->m_bKeepY = static_cast<BYTE>(c.noY);
        double x = -1;
        double y = -1;
        chara.MoveTargetPoint(x, y, state);
        EXPECT_EQ(x, c.x) << c.noX << c.noY;
        EXPECT_EQ(y, c.y) << c.noX << c.noY;
    }

    // Three pixels left of the centre at speed 5 with the arrival test: velocity, facing
    // request, then the snap onto the point, which stops the motion.
    state.m_dSpeed = 5;
    chara.m_dX = 1000;
    // Last argument 0: the point (113, 216) is 3 left of the centre, so speed 5 gives vx -5 and
    // facing request 1 while the chara stays put.
    chara.MoveToward(state, &chara, 113, 216, 0, 0);
    EXPECT_EQ(state.m_dVX, -5);
    EXPECT_EQ(state.m_nFacingRequest, 1);
    EXPECT_EQ(chara.m_dX, 1000);
    // With the arrival test the 3-pixel gap is within one step of 5, so the chara snaps 3 left to
    // 997 and vx drops to 0.
    chara.MoveToward(state, &chara, 113, 216, 0, 1);
    EXPECT_EQ(chara.m_dX, 997);
    EXPECT_EQ(state.m_dVX, 0);
    chara.MoveTowardX(state, &chara, 200.5, 0, 1);
    // A target to the right gives vx +5 and facing request 2.
    EXPECT_EQ(state.m_dVX, 5);
    EXPECT_EQ(state.m_nFacingRequest, 2);
}
