/*
 * Tests of the contact pass, each building a small scene through the ContactsTest fixture, running
 * ProcessContacts and checking its result, the ordered log of triggers and sounds, the HP left and
 * the serials of the shots left. The larger tests compare the broad phase with the full walk that
 * SetContactsFullScan selects, or with a pair-by-pair model written out in the test. Tests that
 * loop over cases share one fixture, so each case removes its shots and unlinks its charas before
 * the next; serials keep growing, which is why later cases build the expected log from the chara's
 * own serial.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "play/contact_sweep.h"
#include "tests/play/contacts_fixture.h"

namespace {

using Log = std::vector<std::string>;

// The sound number every hit asks for in these logs, compared through Sound(kHit).
constexpr int kHit = 7;

// The crowds of the tests that compare with a full walk: the same numbers on every run.
class cPlanNumbers {
public:
    // The seed fixes the whole sequence, so a plan built twice from the same seed is the same
    // plan.
    explicit cPlanNumbers(std::uint32_t seed) : m_nSeed(seed) {}
    // A linear congruential step, wrapping modulo 2^32 as unsigned arithmetic does, returning a
    // value in [0, n); n must not be zero. Example from seed 1: 1 * 1103515245 + 12345 =
    // 1103527590, shifted right by 8 gives 4310654, and with n 4 that gives 2.
    std::uint32_t operator()(std::uint32_t n)
    {
        m_nSeed = m_nSeed * 1103515245u + 12345u;
        return (m_nSeed >> 8) % n;
    }

private:
    std::uint32_t m_nSeed;
};
// The sound of a defeat; in the logs it follows the hit sound and comes before the defeated
// chara's trigger.
constexpr int kCharaDeath = 9;

// Each test starts from the fixture's scene: player 1 alone on layer 0 at (0, 0) with 10 HP.
class Contacts : public ContactsTest {};

TEST_F(Contacts, ObjectsOfTheSameLayerNeverHitEachOther)
{
    // Charas and shot all on layer 2 and all overlapping, with power on both charas: sharing a
    // layer alone keeps every pair apart.
    cStageChara& a = AddChara(2, 200, 10, 5);
    cStageChara& b = AddChara(2, 200, 10, 5);
    AddShot(2, 200, 5, 1);
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(a.Hp(), 10);
    EXPECT_EQ(b.Hp(), 10);
    EXPECT_EQ(ShotSerials(), (std::vector<int>{1}));
}

TEST_F(Contacts, TwoCharasThatTouchBothTakeTheirHitBeforeEitherTurnsInvincibleWithOneSound)
{
    // With an immunity of 30 sub-steps, the second pass still finds both charas immune to each
    // other.
    g_StageData.m_nCharaImmunity = 30;
    cStageChara& a = AddChara(0, 200, 10, 1);
    cStageChara& b = AddChara(3, 210, 10, 1);
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    // The first chara added in a test has serial 0 and the next 1; both damage lines come before
    // the single hit sound.
    EXPECT_EQ(TakeLog(), (Log{"T4 #0 hp10", "T4 #1 hp10", "T1 #0 hp9", "T1 #1 hp9", Sound(kHit)}));
    // Each is now immune to the other: the touch goes on, the hits do not.
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    EXPECT_EQ(TakeLog(), (Log{"T4 #0 hp9", "T4 #1 hp9"}));
    EXPECT_EQ(a.Hp(), 9);
    EXPECT_EQ(b.Hp(), 9);
}

TEST_F(Contacts, ACharaTouchKilledByTheOtherIsDefeatedWithItsSoundAfterTheHitSound)
{
    cStageChara& weak = AddChara(1, 200, 1, 0);
    AddChara(2, 200, 10, 3);
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    // Only the weak chara takes damage, since it has no body power; the defeat sound and its
    // trigger come after the hit sound.
    EXPECT_EQ(TakeLog(), (Log{"T4 #0 hp1", "T4 #1 hp10", "T1 #0 hp0", Sound(kHit), Sound(kCharaDeath), "T3 #0 hp0"}));
    EXPECT_EQ(weak.Dead(), 1);
    // Dead, it touches nobody any more.
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(Contacts, TheHeroKilledByATouchEndsTheContactsWithTheDeathResult)
{
    Hero().SetHp(1);
    AddChara(1, 0, 10, 5);
    // Result 2 when player 1's HP reaches 0, and the log ends there.
    EXPECT_EQ(Scene().ProcessContacts(), 2);
    EXPECT_EQ(TakeLog(), (Log{"T4 #1000 hp1", "T4 #0 hp10", "T1 #1000 hp0", Sound(kHit)}));
    EXPECT_EQ(Hero().Dead(), 0) << "the caller kills the player";
}

TEST_F(Contacts, AHarmlessShotTellsTheCharaEverySubStepAndStays)
{
    cStageChara& chara = AddChara(1, 200, 10);
    AddShot(0, 200, 0, 1);
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(Scene().ProcessContacts(), 0);
        // Power 0 does no damage and does not use up the shot, so the same trigger comes on every
        // pass.
        EXPECT_EQ(TakeLog(), Log{Trigger(TRIGGER_HIT_SHOT, chara)}) << step;
    }
    EXPECT_EQ(ShotSerials(), (std::vector<int>{1}));
}

TEST_F(Contacts, AShotThatDoesNotPierceHitsEveryCharaOfTheLayerItTouchesThenVanishes)
{
    AddChara(1, 200, 10);
    AddChara(1, 205, 10);
    AddChara(2, 205, 10);
    // Power 4 on the layer-0 shot takes each layer-1 chara from 10 to 6; the layer-2 chara
    // overlaps too, but the shot is already gone.
    AddShot(0, 200, 4, 1);
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    // Then the charas of layers 1 and 2 touch, harmlessly: the shot did not reach layer 2.
    EXPECT_EQ(TakeLog(), (Log{"T7 #0 hp10", "T1 #0 hp6", Sound(kHit), "T7 #1 hp10", "T1 #1 hp6", Sound(kHit),
                              "T4 #0 hp6", "T4 #2 hp10", "T4 #1 hp6", "T4 #2 hp10"}));
    EXPECT_TRUE(ShotSerials().empty());
    // Removal takes the shot out of both the main list and its layer's list.
    EXPECT_TRUE(Scene().ShotLists().m_ShotLayers.At(0).empty());
}

TEST_F(Contacts, PiercingShotsAndSwordsHitEachCharaOnceForAsLongAsTheyExist)
{
    struct Case {
        const char* name;
        int shot;
        int pierceCharas;
        int pierceBlockCharas;
        int blockChara;
    };
    const Case cases[] = {
        {"sword", 0, 0, 0, 0},
        {"piercing shot", 1, 1, 0, 0},
        {"shot piercing block charas", 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cStageChara& chara = AddChara(1, 200, 10);
        // Per the case table, 1 makes the chara a block chara, which only the third case's shot
        // pierces.
        chara.m_Def.m_bWholeCellBoxes = static_cast<BYTE>(c.blockChara);
        cEdShot settings;
        settings.m_bPierceCharas = static_cast<std::int8_t>(c.pierceCharas);
        settings.m_bPierceBlockCharas = static_cast<std::int8_t>(c.pierceBlockCharas);
        cShot& shot = AddShot(0, 200, 1, 1, settings, c.shot ? kShotObjectShot : kShotObjectSword);
        EXPECT_EQ(Scene().ProcessContacts(), 0);
        EXPECT_EQ(Scene().ProcessContacts(), 0);
        const std::string serial = std::to_string(chara.m_nSerial);
        // Two passes, one hit: the shot remembers the chara it already hit.
        EXPECT_EQ(TakeLog(), (Log{"T7 #" + serial + " hp10", "T1 #" + serial + " hp9", Sound(kHit)}));
        EXPECT_EQ(ShotSerials(), (std::vector<int>{1}));
        // Next case on a clean stage.
        Scene().ShotLists().Remove(shot);
        Scene().UnlinkChara(std::prev(Scene().m_Charas.end()));
    }
}

TEST_F(Contacts, ABlockCharaStopsAShotThatPiercesOnlyOrdinaryCharas)
{
    cStageChara& block = AddChara(1, 200, 10);
    // A block chara, which a shot that pierces only ordinary charas cannot pass.
    block.m_Def.m_bWholeCellBoxes = 1;
    cEdShot piercing;
    piercing.m_bPierceCharas = 1;
    AddShot(0, 200, 1, 1, piercing);
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    EXPECT_TRUE(ShotSerials().empty());
}

TEST_F(Contacts, AShotPassesThroughAnInvincibleCharaAndCanHitItLater)
{
    cStageChara& chara = AddChara(1, 200, 10);
    // A timer of 1 lets the shot through once; one TickInvincibility below is enough to end it.
    chara.SetInvincibleTimer(1);
    AddShot(0, 200, 3, 1);
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    EXPECT_EQ(TakeLog(), Log{"T7 #0 hp10"});
    EXPECT_EQ(ShotSerials(), (std::vector<int>{1}));
    chara.TickInvincibility();
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    EXPECT_EQ(TakeLog(), (Log{"T7 #0 hp10", "T1 #0 hp7", Sound(kHit)}));
    EXPECT_TRUE(ShotSerials().empty());
}

TEST_F(Contacts, ShotsPassThroughCharasWhoseInvincibilityLetsShotsPass)
{
    cStageChara& chara = AddChara(1, 200, 10);
    // Unlike the timer case, this setting leaves no trigger at all: the shot does not even touch
    // the chara.
    chara.m_Def.m_nInvincible = 2;
    AddShot(0, 200, 3, 1);
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(ShotSerials(), (std::vector<int>{1}));
}

TEST_F(Contacts, WithAHitTestRateShotsHitCharasOnlyInTheMarkedSubStepsButTouchesAlways)
{
    // By the results below, sub-step 1 is marked and sub-step 2 is not: shots hit charas only in
    // sub-step 1, while the touch between the charas of layers 2 and 3 is logged in both.
    g_StageData.m_nContactLevel = 1;
    Scene().m_SubStepActive = cSafeVector<int>{1, 0};
    cStageChara& shotAt = AddChara(1, 200, 10);
    AddShot(0, 200, 0, 1);
    cStageChara& toucher = AddChara(2, 300, 10);
    cStageChara& touched = AddChara(3, 300, 10);
    Scene().BeginSubStep(2);
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    EXPECT_EQ(TakeLog(), (Log{Trigger(TRIGGER_HIT_CHARA, toucher), Trigger(TRIGGER_HIT_CHARA, touched)}));
    Scene().BeginSubStep(1);
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    EXPECT_EQ(TakeLog(), (Log{Trigger(TRIGGER_HIT_SHOT, shotAt), Trigger(TRIGGER_HIT_CHARA, toucher),
                              Trigger(TRIGGER_HIT_CHARA, touched)}));
}

TEST_F(Contacts, OffScreenObjectsTakeNoPartWithTheOnScreenOnlySwitch)
{
    for (int onScreenOnly : {1, 0}) {
        SCOPED_TRACE(onScreenOnly);
        // With the switch on, the inactive chara logs nothing; with it off, the shot's one
        // trigger.
        g_StageData.m_bOnScreenOnly = onScreenOnly;
        cStageChara& chara = AddChara(1, 200, 10);
        chara.Activate(0);
        cShot& shot = AddShot(0, 200, 0, 1);
        Scene().ProcessContacts();
        EXPECT_EQ(TakeLog().size(), onScreenOnly ? 0u : 1u);
        Scene().ShotLists().Remove(shot);
        Scene().UnlinkChara(std::prev(Scene().m_Charas.end()));
    }
}

TEST_F(Contacts, AShotThatKillsTheHeroEndsTheContactsBeforeAnyOtherShot)
{
    // The layer-1 shot at x 0 with power 5 overlaps player 1, whose 2 HP cannot take it.
    Hero().SetHp(2);
    cShot& killer = AddShot(1, 0, 5, 1);
    AddChara(2, 200, 10);
    AddShot(1, 200, 5, 2);
    EXPECT_EQ(Scene().ProcessContacts(), 2);
    EXPECT_EQ(TakeLog(), (Log{"T7 #1000 hp2", "T1 #1000 hp0"}));
    // Nothing after the kill ran: the killer was not taken out either.
    EXPECT_EQ(ShotSerials(), (std::vector<int>{1, 2}));
    // The kill stopped the pass before the killer recorded player 1's serial as hit.
    EXPECT_FALSE(killer.HasHit(kHeroSerial));
}

TEST_F(Contacts, ADefeatThatClearsTheStageEndsTheContactsWithTheClearResult)
{
    // A result already set before the pass: the defeat returns it and leaves the chara alive.
    Scene().m_nResult = 1;
    cStageChara& boss = AddChara(1, 200, 1);
    AddShot(0, 200, 5, 1);
    EXPECT_EQ(Scene().ProcessContacts(), 1);
    EXPECT_EQ(TakeLog(), (Log{"T7 #0 hp1", "T1 #0 hp0", Sound(kCharaDeath), "T3 #0 hp0"}));
    EXPECT_EQ(boss.Dead(), 0) << "a defeat after the clear leaves the chara as it is";
}

TEST_F(Contacts, BreakableShotsBreakOnShotsOfOtherLayersByStrength)
{
    struct Case {
        const char* name;
        int breakable[2];
        int strength[2];
        std::vector<int> left;
    };
    // Breakable and strength are indexed by shot, and the shots sit on layers 0 and 4; the
    // strength is stored as a signed byte, so 200 becomes -56 and loses to 5.
    const Case cases[] = {
        {"equal strengths break both", {1, 1}, {4, 4}, {}},
        {"the weaker lower breaks", {1, 1}, {3, 5}, {2}},
        {"the weaker upper breaks", {1, 1}, {5, 3}, {1}},
        {"a strength byte of 128 or more is negative", {1, 1}, {200, 5}, {2}},
        {"a breakable lower breaks on an unbreakable", {1, 0}, {9, 0}, {2}},
        {"a breakable upper breaks on an unbreakable", {0, 1}, {0, 9}, {1}},
        {"unbreakable shots pass", {0, 0}, {0, 0}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 2; ++i) {
            AddShot(i * 4, 100, 0, i + 1, BreakableSettings(c.breakable[i], c.strength[i]));
        }
        EXPECT_EQ(Scene().ProcessContacts(), 0);
        EXPECT_EQ(ShotSerials(), c.left);
        while (!Scene().ShotLists().m_Shots.empty()) Scene().ShotLists().Remove(Scene().ShotLists().m_Shots.front());
    }
}

TEST_F(Contacts, AMarkedShotBreaksOnlyAfterMeetingEveryShotOfTheOtherLayer)
{
    // Shot 1 meets both layer-1 shots at equal strength: it breaks each of them and still breaks
    // itself, so its own break waits until it has met them all.
    AddShot(0, 100, 0, 1, BreakableSettings(1, 1));
    for (int serial : {2, 3}) {
        AddShot(1, 100, 0, serial, BreakableSettings(1, 1));
    }
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    EXPECT_TRUE(ShotSerials().empty());
}

// Crowds of shots on four layers, a few breakable ones among them: the shots that break, and
// the order of what is left, are those of the walk over every pair of shots of two layers.
TEST_F(Contacts, ShotsBreakAsTheWalkOverEveryPairOfShotsBreaksThem)
{
    struct Model {
        int serial, layer;
        double x;
        int breakable, strength;
    };
    // The whole walk, pair by pair, written out on a copy.
    auto fullScan = [](std::vector<Model> shots) {
        // Layer pairs j < k over layers 0 to 3; each surviving shot u of layer j walks the
        // surviving shots of layer k. A shot v broken in that walk is skipped by later u's, while
        // u's own break waits until its walk ends, so it can still break every v it meets.
        std::vector<bool> gone(shots.size());
        for (int j = 0; j < 4; ++j)
            for (int k = j + 1; k < 4; ++k)
                for (std::size_t u = 0; u < shots.size(); ++u) {
                    if (gone[u] || shots[u].layer != j) continue;
                    bool uBreaks = false;
                    for (std::size_t v = 0; v < shots.size(); ++v) {
                        if (gone[v] || shots[v].layer != k) continue;
                        const Model &a = shots[u], &b = shots[v];
                        // AddShot gives every shot the same 16-wide box at the same height, so two
                        // shots overlap when their x values differ by at most 15.
                        if ((a.breakable == 0 && b.breakable == 0) || std::abs(a.x - b.x) > 15) continue;
                        const bool both = a.breakable != 0 && b.breakable != 0;
                        // When both break, the lower-layer shot breaks if the other is at least as
                        // strong and the upper if it is at most as strong. Example: strengths 3
                        // and 5 break only u; 4 and 4 break both.
                        if (a.breakable != 0 && (!both || b.strength >= a.strength)) uBreaks = true;
                        if (b.breakable != 0 && (!both || b.strength <= a.strength)) gone[v] = true;
                    }
                    if (uBreaks) gone[u] = true;
                }
        std::vector<int> left;
        for (std::size_t i = 0; i < shots.size(); ++i)
            if (!gone[i]) left.push_back(shots[i].serial);
        return left;
    };
    cPlanNumbers next(12345u);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::vector<Model> shots;
        // From 20 shots in round 0 up to 185 in round 11.
        const int count = 20 + round * 15;
        // Cycles through one in 2, 7, 12 and 17 shots being breakable.
        const std::uint32_t breakableOneIn = 2 + static_cast<std::uint32_t>(round % 4) * 5;
        for (int serial = 1; serial <= count; ++serial) {
            // A braced initializer evaluates its parts left to right, so the next() calls run in
            // the written order and the plan is the same on every run.
            Model m{serial, static_cast<int>(next(4)), static_cast<double>(next(300)), next(breakableOneIn) == 0 ? 1 : 0,
                    static_cast<int>(next(4))};
            shots.push_back(m);
            AddShot(m.layer, m.x, 0, m.serial, BreakableSettings(m.breakable, m.strength));
        }
        EXPECT_EQ(Scene().ProcessContacts(), 0);
        EXPECT_EQ(ShotSerials(), fullScan(shots));
        while (!Scene().ShotLists().m_Shots.empty()) Scene().ShotLists().Remove(Scene().ShotLists().m_Shots.front());
    }
}

// Crowds of charas and shots of every width on five layers, some charas hurting by touch, some
// shots hurting, some charas weak enough to fall: the broad phase meets the same pairs in the
// same order as the walk over every pair, so the log of triggers and sounds, the HP left and
// the shots left are the same.
TEST_F(Contacts, TheBroadPhaseMeetsThePairsTheFullWalkMeetsInItsOrder)
{
    // Player 1 moved far off so that it meets nothing.
    SetBoxes(Hero(), -10000, 0);
    struct PLAN {
        int layer;
        double x, width;
        int value;   // HP of a chara, power of a shot
        int power;   // a chara's body power
        double y = 0, height = 0;   // from the rounds that spread them over rows
    };
    cPlanNumbers next(777u);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        std::vector<PLAN> charas, shots;
        for (int i = 0; i < 10 + round * 6; ++i)
            charas.push_back({1 + static_cast<int>(next(4)), static_cast<double>(next(600)), 4.0 + next(round % 3 == 0 ? 200 : 40),
                              1 + static_cast<int>(next(6)), next(3) == 0 ? 1 : 0});
        for (int i = 0; i < 10 + round * 10; ++i)
            shots.push_back({static_cast<int>(next(5)), static_cast<double>(next(640)) - 20, 0, next(3) == 0 ? 1 : 0, 0});
        // Every other round spreads charas and shots over rows as well: those that share
        // columns but not rows never meet.
        if (round % 2 == 1) {
            for (PLAN& p : charas) {
                p.y = static_cast<double>(next(200));
                p.height = 4.0 + next(60);
            }
            for (PLAN& p : shots) {
                p.y = static_cast<double>(next(220)) - 10;
                p.height = 2.0 + next(20);
            }
        }
        // One run of the pass on the planned stage; the log, the HP and the shots left, charas
        // named by their place in the plan.
        auto run = [&](bool fullScan) {
            std::vector<cStageChara*> placed;
            for (const PLAN& p : charas) {
                cStageChara& chara = AddChara(p.layer, p.x, p.value, p.power);
                // Width is taken from the plan; top and bottom only when a height was planned,
                // else AddChara's 0 to 31 remain.
                chara.m_BodyBox.rect.right = chara.m_ShotBox.rect.right = p.x + p.width;
                if (p.height > 0) {
                    chara.m_BodyBox.rect.top = chara.m_ShotBox.rect.top = p.y;
                    chara.m_BodyBox.rect.bottom = chara.m_ShotBox.rect.bottom = p.y + p.height;
                }
                placed.push_back(&chara);
            }
            for (std::size_t i = 0; i < shots.size(); ++i) {
                cShot& shot = AddShot(shots[i].layer, shots[i].x, shots[i].value, static_cast<int>(i));
                // A hit box from y down to y + height inclusive; the shot stands at y 8.
                if (shots[i].height > 0) shot.SetHitBox(0, static_cast<int>(shots[i].y) - 8, 16, static_cast<int>(shots[i].height) + 1);
            }
            TakeLog();
            SetContactsFullScan(fullScan);
            const int result = Scene().ProcessContacts();
            SetContactsFullScan(false);
            std::vector<std::string> seen = TakeLog();
            // Serials grow between the two runs, so each one is replaced by the chara's index in
            // the plan; the trailing space keeps #1 from matching inside #12.
            for (std::string& line : seen)
                for (std::size_t i = 0; i < placed.size(); ++i) {
                    const std::string serial = "#" + std::to_string(placed[i]->m_nSerial) + " ";
                    if (const std::size_t at = line.find(serial); at != std::string::npos)
                        line.replace(at, serial.size(), "@" + std::to_string(i) + " ");
                }
            seen.push_back("result " + std::to_string(result));
            for (const cStageChara* chara : placed) seen.push_back("hp " + std::to_string(chara->Hp()));
            for (int serial : ShotSerials()) seen.push_back("shot " + std::to_string(serial));
            while (!Scene().ShotLists().m_Shots.empty()) Scene().ShotLists().Remove(Scene().ShotLists().m_Shots.front());
            // UnlinkChara returns the iterator after the one it removed.
            for (auto it = Scene().m_Charas.begin(); it != Scene().m_Charas.end();) it = Scene().UnlinkChara(it);
            return seen;
        };
        const std::vector<std::string> full = run(true);
        // More lines than the HP lines plus the result means the log holds at least one line.
        EXPECT_GT(full.size(), charas.size() + 1) << "something met";
        EXPECT_EQ(run(false), full);
    }
}

TEST_F(Contacts, AShotHitTakesPowerLessDefenceAndPushesTheWayAShotFliesOrASwordFaces)
{
    struct Case {
        const char* name;
        int shot;
        double vx;
        int direction;
        int pushX;   // the sign of the knock-back
    };
    const Case cases[] = {
        {"a shot flying left", 1, -3, 1, -1},
        {"a shot flying right", 1, 3, 0, 1},
        {"a sword facing right", 0, -3, 1, 1},
        {"a sword facing left", 0, 3, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cStageChara& chara = AddChara(1, 200, 10);
        chara.m_Def.m_nDefence = 2;
        cEdShot pushing;
        // Per the case names, this setting makes a hit push the chara.
        pushing.m_nShotSetting49 = 4;
        cShot& shot = AddShot(0, 200, 5, 1, pushing, c.shot ? kShotObjectShot : kShotObjectSword);
        shot.SetVelocityX(c.vx);
        shot.Face(c.direction);
        EXPECT_EQ(Scene().ProcessContacts(), 0);
        const std::string serial = std::to_string(chara.m_nSerial);
        // 10 HP less power 5 plus defence 2 leaves 7.
        EXPECT_EQ(TakeLog(), (Log{"T7 #" + serial + " hp10", "T1 #" + serial + " hp7", "T2 #" + serial + " hp7",
                                  Sound(kHit)}));
        EXPECT_EQ(chara.Knockback().bKnocked, 1);
        // Reduces the speed to its sign, -1, 0 or 1; by the table, a sword pushes by the way it
        // faces whatever its velocity, and a shot by its velocity.
        EXPECT_EQ((chara.Knockback().dSpeedX > 0) - (chara.Knockback().dSpeedX < 0), c.pushX);
        EXPECT_EQ(chara.Knockback().dSpeedY, 0);
        while (!Scene().ShotLists().m_Shots.empty()) Scene().ShotLists().Remove(Scene().ShotLists().m_Shots.front());
        Scene().UnlinkChara(std::prev(Scene().m_Charas.end()));
    }
}

TEST_F(Contacts, ARemovedCharaLeavesNoShotAimingAtItAndACharaBuiltLaterIsNotTakenForIt)
{
    AddChara(1, 200, 10);
    cShot& shot = AddShot(0, 200, 1, 1, {}, kShotObjectSword);
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    // The shot now aims at the chara, which the next line unlinks.
    shot.AimAt(&Scene().m_Charas.back());
    Scene().UnlinkChara(std::prev(Scene().m_Charas.end()));
    EXPECT_EQ(shot.Target(), nullptr);
    EXPECT_TRUE(Scene().m_CharaLayers.At(1).empty());
    TakeLog();
    // The sword still holds the old chara's serial, never the new one's.
    cStageChara& next = AddChara(1, 200, 10);
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    // Serial 1 after the removed chara's 0; the sword's record of serial 0 does not stop it from
    // hitting the new chara.
    EXPECT_EQ(next.m_nSerial, 1);
    EXPECT_EQ(TakeLog(), (Log{"T7 #1 hp10", "T1 #1 hp9", Sound(kHit)}));
}

}  // namespace
