/*
 * These tests check how shots and summons are placed and launched in formations around an owner
 * chara. FireShotVolley fills the world's shot lists, and SummonChara/Item/BlockVolley hand
 * places, pictures, facings and layers to the small test world's m_Summons. The Volley fixture
 * sets up one owner, a camera and a default shot definition m_Def, which reaches the volley
 * through m_Entry bound to m_Command. Each test edits m_Def, clears, fires, then reads the shot
 * list or the summons. SummonVolley fills the common and stage palettes with distinct pictures so
 * a test can tell which entry was summoned. Speeds are compared bit for bit, and srand/rand pin
 * how many random numbers a volley draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "data/command_data.h"
#include "data/command_info.h"
#include "data/role_accessors.h"
#include "flow/running_flow.h"
#include "flow/volley.h"
#include "objects/shot.h"
#include "shell/game_arithmetic.h"
#include "shell/log.h"
#include "shell/root_two.h"
#include "tests/stage/small_stage.h"
#include "tests/support/index_reports.h"
#include "tests/support/temp_folder.h"

namespace {

bool SameDoubleBits(double a, double b)
{
    // Comparing the bytes is stricter than ==: it tells -0.0 from 0.0, so a speed is matched only
    // if it is computed exactly as the test computes it.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct PLACED {
    int x, y;
    bool operator==(const PLACED&) const = default;
};

// gtest uses PrintTo to show PLACED values in failure messages.
void PrintTo(const PLACED& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

// A chara at screen (100, 200), 32 x 32, under a camera at (320.5, 320.25), firing 16-dot
// shots at one sub-step per frame.
class Volley : public qbtest::cSmallStageTest {
protected:
    Volley()
    {
        g_StageData.SetSpeedLevel(1);
        m_Owner = &m_Stage.AddChara(1, 1, CharaTemplate());
        m_Owner->m_nDrawOffsetX = m_Owner->m_nDrawOffsetY = 0;
        m_Owner->m_nDrawWidth = m_Owner->m_nDrawHeight = 32;
        // Stage (420, 520) under the camera below is where the formulas in these tests put the
        // owner's screen rectangle at (100, 200).
        m_Owner->m_dX = 420;
        m_Owner->m_dY = 520;
        // Face(0) faces the owner left, which the straight-B case comments rely on.
        m_Owner->Face(0);
        // Shots with m_bOwnersForce set go to this layer's list, as
        // EveryShotEntersTheListOfItsLayerWithTheNextSerial reads.
        m_Owner->m_nPassLayer = 2;
        World().ScrollX().m_dPos = 320.5;
        World().ScrollY().m_dPos = 320.25;
        SetKind(COMMAND_SHOT);
        m_Def.m_nFormationCount = 1;
        // Speed is in tenths: 40 gives the 4 seen in the speed tests, just as 13 gives 1.3 in
        // RepetitionsAddTheSpeedStepToARunningSum.
        m_Def.m_nSpeed = 40;
        m_Def.m_bMirrorAngle = 0;
        m_Def.m_bMirrorOffsetX = 0;
        Clear();
    }

    void FireVolley() { FireShotVolley(World().ShotLists(), *m_Owner, m_Entry, m_Def, nullptr); }

    std::vector<PLACED> Placed() const
    {
        std::vector<PLACED> placed;
        for (const cShot& shot : m_Stage.World().ShotLists().m_Shots)
            placed.push_back({TruncToInt(shot.m_dX), TruncToInt(shot.m_dY)});
        return placed;
    }
    std::vector<cShot*> Shots()
    {
        std::vector<cShot*> shots;
        for (cShot& shot : World().ShotLists().m_Shots) shots.push_back(&shot);
        return shots;
    }
    void Clear()
    {
        // Each case starts from empty lists, which is why the tests for nothing fired can check
        // for an empty shot list.
        World().ShotLists().Reset(8);
    }

    // The command's kind, bound again as a flow binds its finished commands.
    void SetKind(int kind)
    {
        m_Command.m_nKind = static_cast<std::int8_t>(kind);
        // The entry is bound again after the kind changes, so the volley reads the new kind.
        m_Entry.Bind(&m_Command);
    }

    cStageChara* m_Owner = nullptr;
    cCommandData m_Command;
    cFlowCommandEntry m_Entry;
    cEdShot m_Def;
};

TEST_F(Volley, TheStraightFormationsPlaceTheirRowsBesideTheOwner)
{
    // Direction choices 2 "左", 3 "右", 6 "上", 7 "下", 8 "左上"; spacing 1 hbl.
    struct Case { int formation, choice, n; std::vector<PLACED> placed; } cases[] = {
        {kFormationStraightA, 2, 3, {{405, 496}, {405, 528}, {405, 560}}},
        {kFormationStraightA, 3, 3, {{452, 496}, {452, 528}, {452, 560}}},
        {kFormationStraightA, 6, 3, {{396, 504}, {428, 504}, {460, 504}}},
        {kFormationStraightA, 7, 3, {{396, 552}, {428, 552}, {460, 552}}},
        {kFormationStraightA, 8, 1, {{411, 511}}},
        {kFormationStraightA, 8, 2, {{399, 522}, {431, 490}}},
        {kFormationStraightA, 9, 2, {{399, 532}, {431, 564}}},
        {kFormationStraightA, 10, 2, {{432, 499}, {464, 531}}},
        {kFormationStraightA, 11, 2, {{432, 555}, {464, 523}}},
        {kFormationStraightA, 2, 1, {{405, 528}}},
        {kFormationStraightA, 2, 0, {}},
        {kFormationStraightB, 2, 2, {{405, 536}, {405, 504}}},
        {kFormationStraightB, 6, 1, {{405, 536}}},   // facing left: the left side
        {kFormationStraightB, 3, 2, {{452, 536}, {452, 504}}},
        {kFormationStraightB, 10, 1, {{452, 536}}},
        {kFormationStraightB, 9, 1, {{405, 536}}},
        {kFormationStraightB, 7, 3, {{405, 536}, {405, 504}, {405, 472}}},
        {kFormationSpread, 2, 1, {{405, 528}}},
        {kFormationSpread, 7, 1, {{428, 552}}},
        {kFormationSpread, 8, 1, {{411, 511}}},
        {kFormationSpread, 9, 1, {{411, 544}}},
        {kFormationSpread, 10, 1, {{444, 511}}},
        {kFormationSpread, 11, 1, {{444, 544}}},
        {kFormationSpread, 11, 0, {}},
        {kFormationSpread, 3, 1, {{452, 528}}},
        {kFormationSpread, 6, 1, {{428, 504}}},
        {kFormationExplosion, 2, 2, {{428, 528}, {428, 528}}},
    };
    for (const auto& c : cases) {
        Clear();
        m_Def.m_nFormation = static_cast<BYTE>(c.formation);
        m_Def.m_nDirection = static_cast<BYTE>(c.choice);
        m_Def.m_nFormationCount = static_cast<BYTE>(c.n);
        // The spread's first parameter is its angle, and for the other formations here it is the
        // spacing in hbl. One hbl is 16 dots: with 16-dot shots, the rows of straight A stand 32
        // apart, as in 496, 528, 560.
        m_Def.m_nFormationParams[0] = (c.formation == kFormationSpread) ? 30 : 1;
        FireVolley();
        // Straight A to the left, with n 3, centres its column on the owner's middle. 320 + 200 +
        // 16 - 8 gives 528 for the middle shot, and the others lie 32 above and below it. With n 0
        // nothing is placed, and the explosion stacks every shot at the owner's centre.
        EXPECT_EQ(Placed(), c.placed) << "formation " << c.formation << " choice " << c.choice << " n " << c.n;
    }
}

TEST_F(Volley, ARotatedFormationStartsOnTheRingAroundTheOwner)
{
    // Angle 0 to the left: 225 degrees round the ring of radius c × 24 on both axes.
    m_Def.m_nFormation = kFormationSpread;
    m_Def.m_nDirection = 2;
    m_Def.m_bRotateAboutOwner = 1;
    FireVolley();
    EXPECT_EQ(Placed(), (std::vector<PLACED>{{404, 528}}));
    // 90 degrees on: right above the owner, level with its top.
    Clear();
    // Only the angle changes, so the single shot moves round the same ring.
    m_Def.m_nAngle = 90;
    FireVolley();
    EXPECT_EQ(Placed(), (std::vector<PLACED>{{428, 504}}));
}

TEST_F(Volley, TheStraightFormationsFlyByTheirTableWithoutAnAngle)
{
    const double c = g_dInvSqrt2;
    struct Case { int choice; double vx, vy; } cases[] = {
        {2, -4, 0}, {3, 4, 0}, {6, 0, -4}, {7, 0, 4}, {8, -c * 4, -c * 4}, {11, c * 4, c * 4},
    };
    for (const auto& k : cases) {
        Clear();
        m_Def.m_nDirection = static_cast<BYTE>(k.choice);
        FireVolley();
        ASSERT_EQ(Shots().size(), 1u);
        // The axis choices give exactly ±4, and the diagonals give g_dInvSqrt2 × 4 on both axes,
        // not a cosine.
        EXPECT_TRUE(SameDoubleBits(Shots()[0]->OwnVX(), k.vx)) << k.choice;
        EXPECT_TRUE(SameDoubleBits(Shots()[0]->OwnVY(), k.vy)) << k.choice;
    }
}

TEST_F(Volley, ASpreadOfTwoFiresHalfItsAngleEitherSideOfTheCentre)
{
    m_Def.m_nFormation = kFormationSpread;
    m_Def.m_nDirection = 2;
    m_Def.m_nFormationCount = 2;
    m_Def.m_nFormationParams[0] = 30;
    FireVolley();
    const std::vector<cShot*> shots = Shots();
    ASSERT_EQ(shots.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        // Two shots over 30 degrees sit at -15 and +15. A speed is -cos and -sin of the angle
        // times 4, so angle 0 flies left.
        const double angle = (k == 0) ? -15.0 : 15.0;
        EXPECT_TRUE(SameDoubleBits(shots[k]->OwnVX(), -GameCos(DegToRad(angle)) * 4)) << k;
        EXPECT_TRUE(SameDoubleBits(shots[k]->OwnVY(), -GameSin(DegToRad(angle)) * 4)) << k;
    }
}

TEST_F(Volley, RepetitionsAddTheSpeedStepToARunningSum)
{
    m_Def.m_nDirection = 2;
    m_Def.m_nRepeat = 2;
    m_Def.m_nSpeed = 13;
    m_Def.m_nSpeedStep = 7;
    FireVolley();
    const std::vector<cShot*> shots = Shots();
    ASSERT_EQ(shots.size(), 3u);
    double s = 13 * 0.1;
    for (int i = 0; i < 3; ++i) {
        // The step is added to a running double sum, not computed as (13 + 7i) × 0.1. The bit
        // comparison holds the volley to that order: 1.3, then 2.0, then 2.7 for the three shots
        // (repeat 2 plus the first).
        if (i > 0) s += 7 * 0.1;
        EXPECT_TRUE(SameDoubleBits(shots[i]->OwnVX(), -s)) << i;
        EXPECT_EQ(shots[i]->m_sCopyIndex, i);
    }
}

TEST_F(Volley, TheMirroredAngleOfACharaFacingRightComesBeforeTheSpread)
{
    m_Owner->Face(1);
    m_Def.m_nFormation = kFormationSpread;
    m_Def.m_nDirection = 0;   // "前": right
    m_Def.m_nAngle = 30;
    m_Def.m_bMirrorAngle = 1;
    m_Def.m_nSpread = 5;
    m_Def.m_nRepeat = 2;
    srand(1234);
    int draws[3];
    // Spread 5 draws rand() % 11 - 5, from -5 to 5, once per shot. Three shots draw three times,
    // and the rand() after the volley must be the fourth value in the sequence.
    for (int& d : draws) d = rand() % 11 - 5;
    const int after = rand();
    srand(1234);
    FireVolley();
    EXPECT_EQ(rand(), after);
    const std::vector<cShot*> shots = Shots();
    ASSERT_EQ(shots.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Facing right mirrors the angle 30 to 330 before the spread's draw is added. The 180 then
        // turns the front direction (choice 0) to the right, given that angle 0 flies left.
        const double angle = 180 + (330 + draws[i]);
        EXPECT_TRUE(SameDoubleBits(shots[i]->OwnVX(), -GameCos(DegToRad(angle)) * 4)) << i;
        EXPECT_TRUE(SameDoubleBits(shots[i]->OwnVY(), -GameSin(DegToRad(angle)) * 4)) << i;
    }
}

TEST_F(Volley, NoSpreadDrawsNoRandomNumber)
{
    m_Def.m_nRepeat = 4;
    srand(99);
    const int next = rand();
    srand(99);
    FireVolley();
    // With no spread, five shots leave the random sequence untouched.
    EXPECT_EQ(rand(), next);
}

TEST_F(Volley, AFormationOrDirectionOutsideTheTablesPlacesNothing)
{
    // The formation numbers 6, 200 and 255 are each paired with a valid choice, and the choices
    // 13, 200 and 14 with valid formations, so each case tests one table edge.
    struct Case { int formation, choice; } cases[] = {{6, 2}, {200, 2}, {255, 3}, {0, 13}, {1, 200}, {2, 14}};
    for (const auto& c : cases) {
        Clear();
        m_Def.m_nFormation = static_cast<BYTE>(c.formation);
        m_Def.m_nDirection = static_cast<BYTE>(c.choice);
        FireVolley();
        EXPECT_TRUE(Shots().empty()) << c.formation << " " << c.choice;
    }
}

TEST_F(Volley, TheLightningCentresItsColumnsOnTheTarget)
{
    // Player 1 at screen (300, 100): its centre is (316, 116). Falling shots (choice 7).
    m_Player.m_ScreenRect = INTRECT{300, 100, 331, 131};
    m_Def.m_nFormation = kFormationLightning;
    m_Def.m_nFormationTarget = 1;
    m_Def.m_nDirection = 7;
    m_Def.m_nFormationCount = 2;
    m_Def.m_nFormationParams[0] = 1;
    // Both the spacing (parameter 0) and the column spacing (parameter 2) are 2 hbl, 32 dots.
    m_Def.m_nFormationParams[2] = 2;   // columns 32 dots apart
    struct Case { int columns; int spacingSwitch; std::vector<PLACED> placed; } cases[] = {
        {1, 0, {{628, 320}, {628, 288}}},
        {1, 1, {{628, 320}, {628, 304}}},
        {2, 0, {{612, 320}, {644, 320}, {612, 288}, {644, 288}}},
        {3, 0, {{596, 320}, {628, 320}, {660, 320}, {596, 288}, {628, 288}, {660, 288}}},
    };
    for (const auto& c : cases) {
        Clear();
        g_SystemData.m_bSummonSwitch = c.spacingSwitch;
        m_Def.m_nFormationParams[1] = static_cast<std::int16_t>(c.columns);
        FireVolley();
        // The target's screen centre x is 316, and the camera adds 320; taking half the 16-dot
        // shot off gives 628 for one column. Two columns sit 16 either side, and rows start at the
        // camera's top, 320. With m_bSummonSwitch set, the second row trails by 16 instead of 32.
        EXPECT_EQ(Placed(), c.placed) << c.columns << " columns, switch " << c.spacingSwitch;
    }
}

TEST_F(Volley, TheLightningWithoutAnAngleFliesByTheStraightTable)
{
    // The table's diagonal is exactly c × speed on both axes, which -cos and -sin of 225
    // degrees are not.
    const double c = g_dInvSqrt2;
    m_Player.m_ScreenRect = INTRECT{300, 100, 331, 131};
    m_Def.m_nFormation = kFormationLightning;
    m_Def.m_nFormationTarget = 1;
    m_Def.m_nDirection = 11;
    m_Def.m_nFormationParams[1] = 1;
    FireVolley();
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_TRUE(SameDoubleBits(Shots()[0]->OwnVX(), c * 4));
    EXPECT_TRUE(SameDoubleBits(Shots()[0]->OwnVY(), c * 4));
    // With an angle, the base angle and the angle give it.
    Clear();
    m_Def.m_nAngle = 10;
    FireVolley();
    ASSERT_EQ(Shots().size(), 1u);
    // Choice 11's base angle is 225, so angle 10 flies at 235 degrees.
    EXPECT_TRUE(SameDoubleBits(Shots()[0]->OwnVX(), -GameCos(DegToRad(235.0)) * 4));
}

TEST_F(Volley, SurroundingATargetThatIsNotThereFiresNothing)
{
    m_Def.m_nFormation = kFormationSurround;
    m_Def.m_nFormationTarget = 0;
    m_Def.m_nFormationCount = 4;
    m_Def.m_nFormationParams[0] = 6;
    m_Owner->AimAt(nullptr);
    // Target 0 with no aim target gives nowhere to surround, so no shot is made.
    FireVolley();
    EXPECT_TRUE(Shots().empty());
    m_Def.m_nFormationTarget = 2;   // the owner itself: four shots around it, flying inward
    FireVolley();
    const std::vector<cShot*> shots = Shots();
    ASSERT_EQ(shots.size(), 4u);
    // 428 is the owner's centre less half a shot, and 6 hbl puts the first shot 96 dots to its
    // right. Its speed points back toward the owner.
    EXPECT_EQ(TruncToInt(shots[0]->m_dX), 428 + 96);
    EXPECT_LT(shots[0]->OwnVX(), 0);
}

TEST_F(Volley, TheAimFlagAimsOnceFromThePlacedStartsCentre)
{
    // The target's centre (636, 520) is level with the start's centre (413, 520), to its right.
    cStageChara& target = m_Stage.AddChara(2, 2, CharaTemplate());
    target.m_nDrawOffsetX = target.m_nDrawOffsetY = 0;
    target.m_nDrawWidth = target.m_nDrawHeight = 32;
    target.m_dX = 620;
    target.m_dY = 504;
    m_Owner->AimAt(&target);
    m_Def.m_nDirection = 2;
    m_Def.m_bAim = 1;
    m_Def.m_nFormationCount = 2;
    m_Def.m_nFormationParams[0] = 1;
    // Two shots in a row, with the aim taken once from the first shot's placed centre.
    FireVolley();
    const std::vector<cShot*> shots = Shots();
    ASSERT_EQ(shots.size(), 2u);
    for (cShot* shot : shots) {
        // 180 degrees for both: the second object does not aim again from its own place.
        EXPECT_TRUE(SameDoubleBits(shot->OwnVX(), -GameCos(DegToRad(180.0)) * 4));
        EXPECT_TRUE(SameDoubleBits(shot->OwnVY(), -GameSin(DegToRad(180.0)) * 4));
    }
}

TEST_F(Volley, OnlyShotsAimingAtTheTargetKeepIt)
{
    cStageChara& target = *m_Owner;
    // The first owner becomes the target of a new owner, so Target() can be compared with a known
    // address.
    m_Owner = &m_Stage.AddChara(2, 2, CharaTemplate());
    m_Owner->AimAt(&target);
    for (int trajectory = 0; trajectory < 10; ++trajectory) {
        Clear();
        m_Def.m_nTrajectory = static_cast<BYTE>(trajectory);
        FireVolley();
        ASSERT_EQ(Shots().size(), 1u);
        // Only trajectories 3 and 6 keep the owner's target; any other leaves the shot with none.
        const bool keeps = trajectory == 3 || trajectory == 6;
        EXPECT_EQ(Shots()[0]->Target(), keeps ? &target : nullptr) << trajectory;
    }
}

TEST_F(Volley, EveryShotEntersTheListOfItsLayerWithTheNextSerial)
{
    m_Def.m_nFormationCount = 3;
    m_Def.m_bOwnersForce = 1;
    World().ShotLists().m_nShotSerial = 40;
    FireVolley();
    // Each shot takes the serial counter's value before it is raised, giving 40, 41 and 42 and
    // leaving 43.
    EXPECT_EQ(World().ShotLists().m_nShotSerial, 43);
    // With m_bOwnersForce set, all three shots enter the list of the owner's pass layer, 2.
    EXPECT_EQ(World().ShotLists().m_ShotLayers.At(2).size(), 3u);
    int serial = 40;
    for (cShot* shot : Shots()) EXPECT_EQ(shot->m_nSerial, serial++);
}

// The volley's owner summoning from the palettes: charas of size byte 1 and 2 (pictures 11,
// 12; the stage's 21, 22) on layer 4; items of scale 1 and 3 (31, 32; the stage's 41, 42);
// blocks: the empty block, then solid blocks 7 and 8 (the stage's 9 and 10).
class SummonVolley : public Volley {
protected:
    // The owner's screen rectangle and the camera, as the formations read them.
    static constexpr int kL = 100;
    static constexpr int kT = 200;
    static constexpr int kR = 131;
    static constexpr int kB = 231;
    static constexpr int kW = 32;
    static constexpr int kH = 32;
    static constexpr double kSx = 320.5;
    static constexpr double kSy = 320.25;
    static constexpr int kIsx = 320;   // trunc(kSx)
    static constexpr int kIsy = 320;
    // The same value as 1/√2, used by the diagonal formulas in the cases below.
    static constexpr double kC = 0.7071067811865476;

    // Truncates toward zero, the same way Places reads the summoned positions.
    static int Trunc(double v) { return static_cast<int>(v); }

    SummonVolley()
    {
        // The second common chara has size byte 2 and the second common item has scale 3. The
        // kinds table reads these as 64 and 96 dots.
        g_CommonPalette.m_Charas = {Chara(11, 1), Chara(12, 2)};
        g_StageData.m_PaletteCharas = {Chara(21, 1), Chara(22, 1)};
        g_CommonPalette.m_Items = {Item(31, 1), Item(32, 3)};
        g_StageData.m_PaletteItems = {Item(41, 1), Item(42, 1)};
        // The first common block is left empty, so index 1 and 2 are the solid blocks 7 and 8.
        g_CommonPalette.m_Blocks.resize(1);
        g_CommonPalette.m_Blocks.push_back(SolidBlock(7));
        g_CommonPalette.m_Blocks.push_back(SolidBlock(8));
        g_StageData.m_PaletteBlocks = {SolidBlock(9), SolidBlock(10)};
    }

    static cCharaData Chara(int picture, int size)
    {
        cCharaData chara = CharaTemplate();
        chara.m_nImageNumber = static_cast<std::int16_t>(picture);
        SetCharaStoredScale(chara, size);
        SetCharaLayer(chara, 4);
        return chara;
    }
    static cItemData Item(int picture, int scale)
    {
        cItemData item = ItemTemplate();
        item.m_nImageNumber = static_cast<std::int16_t>(picture);
        item.m_nGiantScale = static_cast<BYTE>(scale);
        return item;
    }

    void Summon(int kind)
    {
        SetKind(kind);
        // Each summon command goes to its own volley function, and any other kind is treated as a
        // block summon.
        if (kind == COMMAND_CHARA_SUMMON) SummonCharaVolley(*m_Owner, m_Entry, m_Def, nullptr);
        else if (kind == COMMAND_ITEM_SUMMON) SummonItemVolley(*m_Owner, m_Entry, m_Def, nullptr);
        else SummonBlockVolley(*m_Owner, m_Entry, m_Def, nullptr);
    }

    // What the summons asked the stage for, forgotten.
    void ClearSummons() { World().m_Summons.clear(); }

    // The places handed to the stage, in the order asked.
    std::vector<PLACED> Places()
    {
        std::vector<PLACED> places;
        for (const qbtest::cSmallWorld::SUMMON& summon : World().m_Summons)
            places.push_back({Trunc(summon.x), Trunc(summon.y)});
        return places;
    }
    // The pictures of the definitions summoned, in the order asked.
    std::vector<int> Pictures()
    {
        std::vector<int> pictures;
        for (const qbtest::cSmallWorld::SUMMON& summon : World().m_Summons) pictures.push_back(summon.picture);
        return pictures;
    }
};

TEST_F(SummonVolley, EachSummonPlacesItsThingsWhereTheFormationPutsThem)
{
    // The places for a summoned thing of s x s dots, from the placement formulas.
    struct Case {
        const char* what;
        int formation, choice, n;
        std::int16_t params[3];
        int target = 0, rotate = 0, facing = 0, offsetX = 0, offsetY = 0;
        // Each case gives its places as a function of the summoned size s. For straight A to the
        // left with a 64-dot chara: x = trunc(320.5 + 100 + 1 - 64) = 357 and y = 320 + 200 + 16 -
        // 8 - 64 = 464, and the next place is 16 + 64 lower.
        std::vector<PLACED> (*places)(int s);
    } cases[] = {
        {.what = "straight row A, left", .formation = kFormationStraightA, .choice = 2, .n = 2, .params = {1},
         .places = [](int s) {
             const int x = Trunc(kSx + kL + 1 - s);
             const int y = kIsy + kT + kH / 2 - (2 - 1) * 8 - 2 * (s / 2);
             return std::vector<PLACED>{{x, y}, {x, y + 16 + s}};
         }},
        {.what = "straight row A, right", .formation = kFormationStraightA, .choice = 3, .n = 2, .params = {1},
         .places = [](int s) {
             const int x = Trunc(kSx + kR + 1);
             const int y = kIsy + kT + kH / 2 - (2 - 1) * 8 - 2 * (s / 2);
             return std::vector<PLACED>{{x, y}, {x, y + 16 + s}};
         }},
        {.what = "straight row A, down", .formation = kFormationStraightA, .choice = 7, .n = 3, .params = {0},
         .places = [](int s) {
             const int x = kIsx + kL + kW / 2 - (3 - 1) * 0 - 3 * (s / 2);
             const int y = kIsy + kB + 1;
             return std::vector<PLACED>{{x, y}, {x + s, y}, {x + 2 * s, y}};
         }},
        {.what = "straight row A, down-left", .formation = kFormationStraightA, .choice = 9, .n = 2, .params = {1},
         .places = [](int s) {
             // The diagonal row is built from the up-left x and the down-left y. kC scales each
             // distance from the owner's centre.
             const int x8 = Trunc(kIsx + kL + kW / 2 + kC * (1 - kW / 2 - s / 2) - s / 2);
             const int y9 = Trunc(kIsy + kT + kH / 2 + kC * (kB + s / 2 - kT - kH / 2 + 1) - s / 2);
             const int x = Trunc(x8 - kC * (2 - 1) * (8 + s / 2));
             const int y = Trunc(y9 - kC * (2 - 1) * (8 + s / 2));
             // The next place along the diagonal is 16 + s further on each axis.
             return std::vector<PLACED>{{x, y}, {x + 16 + s, y + 16 + s}};
         }},
        {.what = "straight column B, up, owner facing left", .formation = kFormationStraightB, .choice = 6, .n = 2,
         .params = {1},
         .places = [](int s) {
             const int x = Trunc(kSx + kL + 1 - s);
             const int y = kIsy + kB - s + 1;
             return std::vector<PLACED>{{x, y}, {x, y - 16 - s}};
         }},
        {.what = "spread, up-right", .formation = kFormationSpread, .choice = 10, .n = 2, .params = {30},
         .places = [](int s) {
             const int x10 = Trunc(kIsx + kL + kW / 2 + kC * (kR + s / 2 - kW / 2 - kL + 1) - s / 2);
             const int y8 = Trunc(kIsy + kT + kH / 2 - kC * (kH / 2 + s / 2) - s / 2);
             // The spread leaves every summon at the same start, since the spread angle turns only
             // shots.
             return std::vector<PLACED>{{x10, y8}, {x10, y8}};
         }},
        {.what = "spread turned about the owner", .formation = kFormationSpread, .choice = 2, .n = 1, .params = {30},
         .rotate = 1,
         .places = [](int s) {
             const double theta = DegToRad(0 + 225);
             const double r = kC * (kB + s / 2 - kT - kH / 2 + 1);
             const double t = kC * (s / 2 + kR - kL - kW / 2 + 1);
             // The ring is turned by the base angle 225 plus angle 0. The two radii r and t are
             // the distances to the owner's lower and right edges plus half the thing and one dot.
             const int x = Trunc(kL + kW / 2 + kSx + r * GameSin(theta) + t * GameCos(theta) - s / 2);
             const int y = Trunc(kT + kH / 2 + kSy + t * GameSin(theta) - r * GameCos(theta) - s / 2);
             return std::vector<PLACED>{{x, y}};
         }},
        {.what = "explosion", .formation = kFormationExplosion, .choice = 2, .n = 3, .params = {},
         .places = [](int s) {
             const PLACED centre{kIsx + kL + kW / 2 - s / 2, kIsy + kT + kH / 2 - s / 2};
             return std::vector<PLACED>{centre, centre, centre};
         }},
        {.what = "explosion at the first offsets, mirrored for an owner facing right", .formation = kFormationExplosion,
         .choice = 2, .n = 1, .params = {}, .facing = 1, .offsetX = 5, .offsetY = -3,
         .places = [](int s) {
             // A facing-right owner mirrors the x offset, so +5 becomes -5, while the y offset -3
             // is used as given.
             return std::vector<PLACED>{{kIsx + kL + kW / 2 - s / 2 - 5, kIsy + kT + kH / 2 - s / 2 - 3}};
         }},
        {.what = "surrounding the owner at 6 hbl", .formation = kFormationSurround, .choice = 3, .n = 4, .params = {6},
         .target = 2,
         .places = [](int s) {
             // From 180 degrees a quarter turn each, 96 dots out: D cos u + 0.5 cut toward zero
             // puts the left and upper places 95 dots from the centre.
             const int x = kIsx + kL + kW / 2 - s / 2;
             const int y = kIsy + kT + kH / 2 - s / 2;
             return std::vector<PLACED>{{x - 95, y}, {x, y - 95}, {x + 96, y}, {x, y + 96}};
         }},
        {.what = "lightning down on player 1 in 2 columns 2 hbl apart", .formation = kFormationLightning, .choice = 7,
         .n = 2, .params = {1, 2, 2}, .target = 1,
         .places = [](int s) {
             // Player 1's centre on the screen is (316, 116): the columns straddle it by half
             // their spacing; the second row trails the first by its height and 1 hbl.
             const int x = kIsx + 316 - s / 2 - 16;
             const int y = kIsy;
             // A summon's height s, not the shot's 16, sets how far the second row trails.
             return std::vector<PLACED>{{x, y}, {x + 32, y}, {x, y - s - 16}, {x + 32, y - s - 16}};
         }},
        {.what = "lightning up-left on player 1 in 2 columns, from the right edge", .formation = kFormationLightning,
         .choice = 8, .n = 2, .params = {1, 2, 2}, .target = 1,
         .places = [](int s) {
             // G = 640 - 316 is less than E = 480 - 116: the start is on the right edge, and the
             // columns lie trunc(c x 16) dots either side of it on each axis.
             const int x = Trunc(kSx + 640 - s) - Trunc(kC * 16);
             const int y = Trunc(kSy + 116 + (640 - 316) - s) + Trunc(kC * 16);
             // Rows run along the diagonal by kC × (s + 16). The second column steps across it by
             // kC × 32.
             const int along = Trunc(kC * (s + 16));
             const int across = Trunc(kC * 32);
             return std::vector<PLACED>{{x, y}, {x + across, y - across}, {x + along, y + along},
                                        {x + along + across, y + along - across}};
         }},
        {.what = "lightning down-left on player 1, from the top edge", .formation = kFormationLightning, .choice = 9,
         .n = 2, .params = {1, 1, 0}, .target = 1,
         .places = [](int s) {
             // G = 640 - 316 is not less than E = 116: the start is on the top edge.
             const int x = Trunc(kSx + 316 + 116 - s);
             const int along = Trunc(kC * (s + 16));
             // With one column, the second place is one row along the diagonal from the top-edge
             // start.
             return std::vector<PLACED>{{x, kIsy}, {x + along, kIsy - along}};
         }},
    };
    // Summons take the second entry of the common palette: a chara of size byte 2, an item of
    // scale 3, a block.
    struct Kind { int command; int size; } kinds[] = {
        {COMMAND_CHARA_SUMMON, 64}, {COMMAND_ITEM_SUMMON, 96}, {COMMAND_BLOCK_SUMMON, 32}};
    m_Player.m_ScreenRect = INTRECT{300, 100, 331, 131};
    m_Def.m_nSummonPalette = 0;
    m_Def.m_nSummonIndex = 1;
    // A summon runs its formation once, at angle 0: the shot part's repetitions and angle are
    // the shot command's.
    m_Def.m_nRepeat = 2;
    m_Def.m_nAngle = 45;
    m_Def.m_bMirrorOffsetX = 1;
    // The offset steps, like the repetitions and the angle, leave no trace on the places: each
    // case's places use at most the first offsets.
    m_Def.m_nOffsetXStep = 7;
    m_Def.m_nOffsetYStep = 9;
    for (const Kind& kind : kinds) {
        for (const Case& c : cases) {
            ClearSummons();
            m_Def.m_nFormation = static_cast<BYTE>(c.formation);
            m_Def.m_nDirection = static_cast<BYTE>(c.choice);
            m_Def.m_nFormationCount = static_cast<BYTE>(c.n);
            std::copy(std::begin(c.params), std::end(c.params), m_Def.m_nFormationParams);
            m_Def.m_nFormationTarget = static_cast<BYTE>(c.target);
            m_Def.m_bRotateAboutOwner = static_cast<BYTE>(c.rotate);
            m_Def.m_nOffsetX = static_cast<std::int16_t>(c.offsetX);
            m_Def.m_nOffsetY = static_cast<std::int16_t>(c.offsetY);
            m_Owner->Face(c.facing);
            // Left as an earlier frame drew it: the summon measures its owner afresh.
            m_Owner->m_ScreenRect = INTRECT{0, 0, 31, 31};
            Summon(kind.command);
            // Every case is checked against all three kinds, each with its own size s.
            EXPECT_EQ(Places(), c.places(kind.size)) << c.what << ", command " << kind.command;
        }
    }
}

TEST_F(SummonVolley, TheSummonedThingIsThePaletteEntryTheShotPartNames)
{
    struct Case { int command, palette, index, picture; } cases[] = {
        {COMMAND_CHARA_SUMMON, 0, 0, 11}, {COMMAND_CHARA_SUMMON, 0, 1, 12}, {COMMAND_CHARA_SUMMON, 1, 1, 22},
        {COMMAND_ITEM_SUMMON, 0, 0, 31},  {COMMAND_ITEM_SUMMON, 1, 0, 41},  {COMMAND_ITEM_SUMMON, 1, 1, 42},
        {COMMAND_BLOCK_SUMMON, 0, 2, 8},  {COMMAND_BLOCK_SUMMON, 1, 0, 9},  {COMMAND_BLOCK_SUMMON, 1, 1, 10},
    };
    m_Def.m_nFormation = kFormationExplosion;
    for (const auto& c : cases) {
        ClearSummons();
        m_Def.m_nSummonPalette = static_cast<BYTE>(c.palette);
        m_Def.m_nSummonIndex = static_cast<std::int16_t>(c.index);
        Summon(c.command);
        EXPECT_EQ(Pictures(), std::vector<int>{c.picture})
            << c.command << " palette " << c.palette << " index " << c.index;
    }
}

TEST_F(SummonVolley, ASummonedCharaFacesAndTakesItsLayerAsTheShotPartChooses)
{
    // Layer choices: 0 the chara template's (4), 1 the owner's (2), 2 the shot part's number.
    struct Case { int ownerFacing, reversed, layerChoice, facing, layer; } cases[] = {
        {0, 0, 0, 0, 4}, {1, 0, 0, 1, 4}, {0, 1, 0, 1, 4}, {1, 1, 0, 0, 4},
        {0, 0, 1, 0, 2}, {0, 0, 2, 0, 6},
    };
    m_Def.m_nFormation = kFormationExplosion;
    // With layer choice 2, m_nForce is the layer number.
    m_Def.m_nForce = 6;
    for (const auto& c : cases) {
        ClearSummons();
        m_Owner->Face(c.ownerFacing);
        m_Def.m_bSummonReversed = static_cast<BYTE>(c.reversed);
        m_Def.m_nForceRule = static_cast<BYTE>(c.layerChoice);
        Summon(COMMAND_CHARA_SUMMON);
        const std::vector<qbtest::cSmallWorld::SUMMON>& summons = World().m_Summons;
        ASSERT_EQ(summons.size(), 1u);
        // Reversing flips the owner's facing, so a left-facing owner gives a right-facing chara
        // and the other way round.
        EXPECT_EQ(summons[0].facing, c.facing) << c.ownerFacing << " " << c.reversed;
        EXPECT_EQ(summons[0].layer, c.layer) << c.layerChoice;
    }
}

TEST_F(SummonVolley, AnEntryOutsideThePaletteOrAHeroTemplateSummonsNothingAndReportsNothing)
{
    // Making the first common chara a hero's template makes the chara case for palette 0, index 0
    // summon nothing.
    g_CommonPalette.m_Charas[0].m_nOperator = 0;   // a hero's template
    struct Case { int command, palette, index; } cases[] = {
        {COMMAND_CHARA_SUMMON, 0, 2},  {COMMAND_CHARA_SUMMON, 1, 2}, {COMMAND_CHARA_SUMMON, 0, -1},
        {COMMAND_CHARA_SUMMON, 2, 1},  {COMMAND_CHARA_SUMMON, 0, 0},
        {COMMAND_ITEM_SUMMON, 0, 2},   {COMMAND_ITEM_SUMMON, 1, 2},  {COMMAND_ITEM_SUMMON, 1, -1},
        {COMMAND_ITEM_SUMMON, 2, 1},
        {COMMAND_BLOCK_SUMMON, 0, 3},  {COMMAND_BLOCK_SUMMON, 1, 2}, {COMMAND_BLOCK_SUMMON, 0, -1},
        {COMMAND_BLOCK_SUMMON, 2, 1},
    };
    qbtest::cIndexReports reports;
    m_Def.m_nFormation = kFormationExplosion;
    for (const auto& c : cases) {
        m_Def.m_nSummonPalette = static_cast<BYTE>(c.palette);
        m_Def.m_nSummonIndex = static_cast<std::int16_t>(c.index);
        Summon(c.command);
        EXPECT_TRUE(World().m_Summons.empty()) << c.command << " palette " << c.palette << " index " << c.index;
    }
    // Turned-away entries are not counted as index reports.
    EXPECT_EQ(reports.Count(), 0);
}

TEST_F(SummonVolley, EachToggleSummonStartsWithNoCellSwitchedAndHandsItsModeOn)
{
    // Three places in the one cell at the owner's centre; a toggle summon starts with no cell
    // switched, so that the stage switches each cell once (the play tests hold the switching).
    m_Def.m_nFormation = kFormationExplosion;
    m_Def.m_nFormationCount = 3;
    m_Def.m_nSummonIndex = 1;
    // A 32-dot block at the owner's centre, so all three places fall in one cell.
    const PLACED centre{kIsx + kL + kW / 2 - 16, kIsy + kT + kH / 2 - 16};
    struct Case { int mode, toggleStarts; } cases[] = {{2, 1}, {0, 0}, {1, 0}};
    for (const Case& c : cases) {
        ClearSummons();
        World().m_nToggleStarts = 0;
        m_Def.m_nBlockSummonMode = static_cast<BYTE>(c.mode);
        Summon(COMMAND_BLOCK_SUMMON);
        EXPECT_EQ(Places(), (std::vector<PLACED>{centre, centre, centre})) << c.mode;
        // Only mode 2 starts a toggle, once for the whole volley. Modes 0 and 1 start none.
        EXPECT_EQ(World().m_nToggleStarts, c.toggleStarts) << c.mode;
        for (const qbtest::cSmallWorld::SUMMON& summon : World().m_Summons)
            EXPECT_EQ(summon.command->m_nBlockSummonMode, c.mode);
    }
}

TEST_F(SummonVolley, ABlockPlaceOutsideTheGridIsHandedOnWithTheRestOfTheFormation)
{
    // A column of three stacked upward from an owner near the top of the stage: its bottom at
    // stage y 71, the places at y 40, 8 and -24. The last rounds to row -1, before the grid:
    // the stage reports it (the play tests hold the report), the volley reports nothing.
    m_Owner->m_dY = 40;
    m_Def.m_nFormation = kFormationStraightB;
    m_Def.m_nDirection = 2;
    m_Def.m_nFormationCount = 3;
    m_Def.m_nSummonIndex = 1;
    // Straight B to the left puts a 32-dot block's x at trunc(320.5 + 100 + 1 - 32) = 389.
    const int x = Trunc(kSx + kL + 1 - 32);
    qbtest::cIndexReports reports;
    Summon(COMMAND_BLOCK_SUMMON);
    EXPECT_EQ(Places(), (std::vector<PLACED>{{x, 40}, {x, 8}, {x, -24}}));
    // The place off the grid is still handed on, and the volley itself files no index report.
    EXPECT_EQ(reports.Count(), 0);
}

}  // namespace
