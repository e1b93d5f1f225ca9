/*
 * Checks how a chara settles its hits against block-like charas that act as platforms: landing,
 * riding, being pushed out, being crushed, and taking on a ridden platform's move. Each case
 * builds a fresh cBlockStage with its block grid. AddPlatforms then adds the platforms with
 * serials from 21, and PlaceRider adds the rider with serial 7. The rider may be mounted and is
 * handed a ride, frame flags are cleared, and ProcessHits or FollowRiddenChara runs once.
 * Position, velocity, contact flags, ride state, the error-check log and the started triggers are
 * then compared with the table. Every body gets flows for triggers 5, 6, 16 and 17, so
 * StartedTriggers can report which of them a call raised.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "objects/hero.h"
#include "shell/log.h"
#include "tests/play/block_stage.h"
#include "tests/support/temp_folder.h"

namespace {

// Flows for the triggers riding raises: 5 hit, 6 riding, 16 ridden by the hero, 17 by a chara.
void WatchRideTriggers(cChara& chara)
{
    // Cleared first so the chara ends up with exactly these four flows, and StartedTriggers
    // reports only riding triggers.
    chara.m_Def.m_Flows.clear();
    for (int trigger : {5, 6, 16, 17}) {
        cFlowData flow;
        flow.m_nTrigger = static_cast<std::int8_t>(trigger);
        chara.m_Def.m_Flows.push_back(flow);
    }
    // The flows are loaded from the list just built, so this call must come after the loop.
    chara.LoadFlows(chara.m_Def.m_Flows, chara.Direction(), 0, 0);
}

// The error-check log in a folder of its own while it lives.
class cRideLog {
public:
    // ChangeInto runs before SetEcLogFile so the relative name ec.txt is made inside the temporary
    // folder.
    cRideLog()
    {
        m_Folder.ChangeInto();
        SetEcLogFile(1, "ec.txt");
    }
    // The destructor body runs before m_Folder is destroyed, so logging is switched off while the
    // folder still exists.
    ~cRideLog() { SetEcLogFile(0, "ec.txt"); }
    // Not copyable: each copy's destructor would switch the shared log off again.
    cRideLog(const cRideLog&) = delete;
    cRideLog& operator=(const cRideLog&) = delete;
    bool Has(const char* line) const
    {
        // Exists is checked first, so a case that wrote nothing to the log reads as false.
        return m_Folder.Exists("ec.txt") && m_Folder.ReadFile("ec.txt").find(line) != std::string::npos;
    }

private:
    qbtest::cTempFolder m_Folder;
};

// A body as it stands at the end of a sub-step (x, y) and at its start (savedX, savedY); for
// example, y 490 against savedY 470 is a fall of 20 pixels in that sub-step.
struct RIDEBODY {
    double x, y;
    int width, height;
    double savedX, savedY;   // the bounds at the start of the sub-step
    double vx, vy;
    int moveType;            // 0 walking, 2 flying, 3 flying and killed by blocks
};

// Block-like charas, serials 21, 22, ... in list order.
void AddPlatforms(cPlayScene& scene, std::initializer_list<RIDEBODY> platforms)
{
    // Serials start at 21, so scene.m_Charas.front() is always 21 and none clashes with the
    // rider's 7.
    int serial = 21;
    for (const RIDEBODY& p : platforms) {
        cStageChara& x = scene.m_Charas.emplace_back();
        qbtest::PlaceInRunningStage(x);
        // Set up at the saved place, so that SavePosition snapshots the start of the sub-step
        // before the current place is written over it.
        cBlockStage::SetUpChara(x, p.savedX, p.savedY, p.width, p.height, 1, p.moveType, 1, serial++);
        x.SavePosition();
        x.m_dX = p.x;
        x.m_dY = p.y;
        x.ClampX(2);
        x.ClampY(2);
        x.m_Def.m_bWholeCellBoxes = 1;
        x.Activate(x.OnScreen());
        x.SetVelocityX(p.vx);
        x.SetVelocityY(p.vy);
        // Done last, after SetUpChara has built the chara's definition.
        WatchRideTriggers(x);
    }
}

// Same order as AddPlatforms: snapshot at the saved place, then the current place and velocity.
// kind is 0 for the hero and 1 for the charas here, and the serial is always 7.
void PlaceRider(cChara& rider, const RIDEBODY& r, int kind)
{
    cBlockStage::SetUpChara(rider, r.savedX, r.savedY, r.width, r.height, kind, r.moveType, 1, 7);
    rider.SavePosition();
    rider.m_dX = r.x;
    rider.m_dY = r.y;
    rider.OnMovedX();
    rider.OnMovedY();
    rider.SetVelocityX(r.vx);
    rider.SetVelocityY(r.vy);
    WatchRideTriggers(rider);
}

// One row of the table below, in aggregate order: the setup first, then what ProcessHits must
// leave behind.
struct RideCase {
    const char* name;
    std::initializer_list<const char*> grid;   // from block (10, 10), pixel (320, 320)
    RIDEBODY rider;
    // The ride state before the call; riding 1 with rideSerial 21 means the rider already stands
    // on the first platform.
    int riding, rideSerial;
    std::initializer_list<RIDEBODY> platforms;
    // Expected:
    int result;
    double x, y, vy;
    int left, right, up, down;
    int ridingAfter, rideSerialAfter;
    // Whether the log gains a line containing "D Hit"; only the fast fall through a platform's top
    // expects it.
    bool dHit;
    std::vector<int> riderTriggers;
    std::vector<int> firstPlatformTriggers;
};

}  // namespace

// A rider 20 x 30 of kind 1 against platforms; the stage runs one sub-step per frame, so a fall
// faster than 2 pixels per sub-step is fast and the ceiling slack is 0.4.
TEST(Riding, HitsWithBlockLikeCharasMoveLandAndCrushAsTheTableSays)
{
    // For example, in the first row the rider drops 1 pixel, from y 470 to 471. With height 30
    // that sinks it into the top of the platform at y 500, so it goes back to 470 with vy 0, rides
    // serial 21, raises 5 and 6 itself and raises 17 on the platform. In the grid rows, "#" in
    // column 4 is the block at pixel x 448, so the pushed right edge 429.5 + 20 − 1 = 448.5 must
    // come back below 448.
    const RideCase cases[] = {
        {"landing on a still platform starts a ride", {}, {410, 471, 20, 30, 410, 470, 0, 1, 0}, 0, 0,
         {{400, 500, 64, 16, 400, 500, 0, 0, 0}}, 0, 410, 470, 0, 0, 0, 0, 0, 1, 21, false, {5, 6}, {17}},
        {"a fast fall through the top lands and logs D Hit", {}, {410, 490, 20, 30, 410, 470, 0, 20, 0}, 0, 0,
         {{400, 500, 64, 16, 400, 500, 0, 0, 0}}, 0, 410, 470, 0, 0, 0, 0, 0, 1, 21, true, {5, 6}, {17}},
        {"of two landings the higher wins, the later one only when strictly higher", {},
         {410, 471, 20, 30, 410, 470, 0, 1, 0}, 0, 0,
         {{380, 500, 40, 16, 380, 500, 0, 0, 0}, {415, 500, 40, 16, 415, 500, 0, 0, 0}}, 0, 410, 470, 0, 0, 0,
         0, 0, 1, 21, false, {5, 6}, {17}},
        {"a platform rising under the feet sets the down flag", {}, {410, 471, 20, 30, 410, 470, 0, 1, 0}, 0, 0,
         {{400, 500, 64, 16, 400, 502, 0, -2, 0}}, 0, 410, 470, 0, 0, 0, 0, 1, 1, 21, false, {5, 6}, {17}},
        {"a jump into a platform's underside stops at its bottom", {}, {410, 510, 20, 30, 410, 513, 0, -3, 0},
         0, 0, {{400, 490, 64, 30, 400, 490, 0, 0, 0}}, 0, 410, 520, 0, 0, 0, 1, 0, 0, 0, false, {5}, {}},
        {"pressed from both sides dies", {}, {410, 400, 20, 30, 410, 400, 0, 0, 0}, 0, 0,
         {{380, 400, 31, 30, 380, 400, 0, 0, 0}, {429, 400, 30, 30, 429, 400, 0, 0, 0}}, 2, 410, 430, 0, 0, 0, 1,
         0, 0, 0, false, {5}, {}},
        {"a platform at the side pushes the chara out", {}, {420, 400, 20, 30, 420, 400, 0, 0, 0}, 0, 0,
         {{380, 400, 49, 30, 380, 400, 0, 0, 0}}, 0, 429.5, 400, 0, 1, 0, 0, 0, 0, 0, false, {5}, {}},
        // Five steps in double bring the right edge from 448.5 to just under 448.
        {"a push into the grid is undone a tenth of a pixel at a time", {"....#", "....#"},
         {420, 330, 20, 30, 420, 330, 0, 0, 0}, 0, 0, {{380, 330, 49, 30, 380, 330, 0, 0, 0}}, 0, 429.5 - 0.1 - 0.1 - 0.1 - 0.1 - 0.1, 330, 0,
         1, 0, 0, 0, 0, 0, false, {5}, {}},
        {"the undoing stops after 1.5 pixels", {"...##", "...##"}, {420, 330, 20, 30, 420, 330, 0, 0, 0}, 0, 0,
         {{380, 330, 49, 30, 380, 330, 0, 0, 0}}, 0, 428.0, 330, 0, 1, 0, 0, 0, 0, 0, false, {5}, {}},
        {"a platform within 5 pixels under the feet keeps the ride", {}, {410, 470, 20, 30, 410, 470, 0, 0, 0}, 1,
         21, {{400, 504, 64, 16, 400, 504, 0, 0, 0}}, 0, 410, 470, 0, 0, 0, 0, 0, 1, 21, false, {5, 6}, {}},
        {"at 6 pixels the ride ends", {}, {410, 470, 20, 30, 410, 470, 0, 0, 0}, 1, 21,
         {{400, 505, 64, 16, 400, 505, 0, 0, 0}}, 0, 410, 470, 0, 0, 0, 0, 0, 0, 21, false, {5, 6}, {}},
        {"at 6 pixels another platform in the band takes the ride", {}, {410, 470, 20, 30, 410, 470, 0, 0, 0}, 1,
         21, {{400, 505, 64, 16, 400, 505, 0, 0, 0}, {420, 503, 64, 16, 420, 503, 0, 0, 0}}, 0, 410, 470, 0, 0,
         0, 0, 0, 1, 22, false, {5, 6}, {}},
        {"a platform moving down into a wall refuses the landing but keeps the snapshot", {"#", "#", "#"},
         {330, 371, 20, 30, 330, 370, 0, 1, 0}, 0, 0, {{320, 400, 64, 16, 320, 398, 0, 2, 0}}, 0, 330, 371, 1,
         0, 0, 0, 0, 0, 21, false, {5}, {}},
        {"a flyer of collision mode 2 dies without moving", {}, {410, 400, 20, 30, 410, 400, 1, 0, 3}, 0, 0,
         {{380, 400, 31, 30, 380, 400, 0, 0, 0}}, 2, 410, 400, 0, 1, 0, 0, 0, 0, 0, false, {5}, {}},
        {"a flyer is pushed by a platform moving into it", {}, {410, 400, 20, 30, 410, 400, 0, 0, 2}, 0, 0,
         {{380, 400, 31, 30, 380, 400, 3, 0, 0}}, 0, 411, 400, 0, 1, 0, 0, 0, 0, 0, false, {5}, {}},
        {"a platform moving away does not drag a flyer", {}, {410, 400, 20, 30, 410, 400, 0, 0, 2}, 0, 0,
         {{380, 400, 31, 30, 380, 400, -3, 0, 0}}, 0, 410, 400, 0, 0, 0, 0, 0, 0, 0, false, {5}, {}},
        {"equal overlap width and height is a side for a flyer", {}, {410, 400, 20, 30, 410, 400, 0, 0, 2}, 0,
         0, {{400, 424, 16, 16, 400, 424, 0, 0, 0}}, 0, 416, 400, 0, 1, 0, 0, 0, 0, 0, false, {5}, {}},
    };
    // Every case gets a fresh stage and its own log folder, so no state carries over between rows.
    for (const RideCase& c : cases) {
        cBlockStage stage;
        cRideLog log;
        // Cases with an empty grid draw no blocks, so only the platforms collide.
        cBlockStage::DrawBlocks(c.grid, 10, 10);
        cPlayScene& scene = stage.Scene();
        AddPlatforms(scene, c.platforms);
        cStageChara rider;
        qbtest::PlaceInRunningStage(rider);
        PlaceRider(rider, c.rider, 1);
        // Mount runs only for rows that start riding, but TakeRide below runs for every row, with
        // serial 0 where there is no ride.
        if (c.riding) rider.Mount();
        rider.TakeRide(c.rideSerial, rider.RideRect());
        // Flags are reset after setup, so the compared triggers are only those that ProcessHits
        // raises.
        rider.ResetFlowFrameFlags();
        for (cStageChara& x : scene.m_Charas) x.ResetFlowFrameFlags();

        EXPECT_EQ(scene.ProcessHits(rider, scene.m_Charas), c.result) << c.name;
        // NEAR rather than exact, because the row expects the sum of five 0.1 steps as double,
        // which is not exactly 429.0.
        EXPECT_NEAR(rider.m_dX, c.x, 1e-9) << c.name;
        EXPECT_NEAR(rider.m_dY, c.y, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(rider.VY(), c.vy) << c.name;
        EXPECT_EQ(rider.ContactLeft(), c.left) << c.name;
        EXPECT_EQ(rider.ContactRight(), c.right) << c.name;
        EXPECT_EQ(rider.ContactUp(), c.up) << c.name;
        EXPECT_EQ(rider.ContactDown(), c.down) << c.name;
        EXPECT_EQ(rider.Riding(), c.ridingAfter) << c.name;
        EXPECT_EQ(rider.RideSerial(), c.rideSerialAfter) << c.name;
        EXPECT_EQ(log.Has("D Hit"), c.dHit) << c.name;
        EXPECT_EQ(cBlockStage::StartedTriggers(rider), c.riderTriggers) << c.name;
        // front() is the platform with serial 21, the first in the row's list.
        EXPECT_EQ(cBlockStage::StartedTriggers(scene.m_Charas.front()), c.firstPlatformTriggers) << c.name;
    }
}

// The same landing as the first table row, but with the hero (kind 0) as the rider.
TEST(Riding, TheHeroLandingOnAPlatformRaisesBothRiddenTriggersAndClearsTheNoJumpFlag)
{
    cBlockStage stage;
    cPlayScene& scene = stage.Scene();
    AddPlatforms(scene, {{400, 500, 64, 16, 400, 500, 0, 0, 0}});
    cHero& hero = stage.AddPlayerOne();
    PlaceRider(hero, {410, 471, 20, 30, 410, 470, 0, 1, 0}, 0);
    // Set beforehand so the test can see that landing clears it.
    hero.m_bNoJump = 1;
    // Only the platform's flags are reset, because only its triggers are compared.
    scene.m_Charas.front().ResetFlowFrameFlags();

    EXPECT_EQ(scene.ProcessHits(hero, scene.m_Charas), 0);
    EXPECT_EQ(hero.Riding(), 1);
    EXPECT_EQ(hero.m_bNoJump, 0);
    // The hero raises both ridden triggers on the platform, 16 and then 17.
    EXPECT_EQ(cBlockStage::StartedTriggers(scene.m_Charas.front()), (std::vector<int>{16, 17}));
}

// The rider starts with vx 0.5 and vy 1. Walking at dx 3 gives vx 0.5 + 3 = 3.5 and keeps vy 1.
// Flying or falling platforms give their vertical move (−3, 4) as vy. A flying rider keeps 0.5 and
// 1 and raises nothing.
TEST(Riding, FollowingAPlatformTakesItsDisplacementSinceItWasLastSeen)
{
    struct Case {
        const char* name;
        int riderKind, riderMoveType;
        RIDEBODY platform;   // its saved place is the rider's snapshot
        int platformFalling;
        double vx, vy;
        std::vector<int> platformTriggers;
    } cases[] = {
        {"a walking platform moving right adds to velocity x", 1, 0, {403, 500, 64, 16, 400, 500, 3, 0, 0}, 0, 3.5,
         1, {17}},
        {"a flying platform gives its vertical move", 1, 0, {403, 497, 64, 16, 400, 500, 3, -3, 2}, 0, 3.5, -3,
         {17}},
        {"a falling platform gives its vertical move", 1, 0, {400, 504, 64, 16, 400, 500, 0, 4, 0}, 1, 0.5, 4,
         {17}},
        {"the hero raises 16 then 17", 0, 0, {400, 500, 64, 16, 400, 500, 0, 0, 0}, 0, 0.5, 1, {16, 17}},
        {"a flying rider does not follow", 1, 2, {403, 497, 64, 16, 400, 500, 3, -3, 2}, 0, 0.5, 1, {}},
    };
    for (const Case& c : cases) {
        cBlockStage stage;
        cPlayScene& scene = stage.Scene();
        AddPlatforms(scene, {c.platform});
        cStageChara& platform = scene.m_Charas.front();
        // Puts the platform in a falling or landed state, which decides whether its vertical move
        // is passed on.
        if (c.platformFalling) platform.StartFalling();
        else platform.Land(false);
        platform.ResetFlowFrameFlags();
        cStageChara rider;
        qbtest::PlaceInRunningStage(rider);
        PlaceRider(rider, {410, 470, 20, 30, 410, 470, 0.5, 1, c.riderMoveType}, c.riderKind);
        rider.Mount();
        // The ride rectangle is the platform's saved bounds, so the displacement followed is the
        // current place minus that snapshot: 403 − 400 = 3 in the first row.
        rider.TakeRide(platform.m_nSerial, platform.SavedBounds());

        EXPECT_EQ(scene.FollowRiddenChara(rider, scene.m_Charas), 0) << c.name;
        EXPECT_DOUBLE_EQ(rider.VX(), c.vx) << c.name;
        EXPECT_DOUBLE_EQ(rider.VY(), c.vy) << c.name;
        EXPECT_EQ(cBlockStage::StartedTriggers(platform), c.platformTriggers) << c.name;
    }
}
