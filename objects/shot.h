#pragma once
// A shot or a sword swing on the stage: a game object carrying its own copy of the command's
// shot settings, its hit rectangle, the charas it has already hit and the chara it aims at.
// Flight and the block test are in objects/shot.cpp, the sword's swing and the drawing in
// objects/shot_sword.cpp, the trajectories in objects/trajectory.cpp.
#include <cstddef>
#include <cstdint>
#include <list>

#include "data/role_accessors.h"
#include "data/shot_part.h"
#include "objects/object_base.h"
#include "shell/safe_container.h"
#include "shell/slot_pool.h"

class cBlockHitSource;
class cChara;
struct DDSURFACEDATA;
struct SPAWNPARAM;

// The flow command kinds that make a shot object.
constexpr int kShotObjectShot = 11;
constexpr int kShotObjectSword = 12;
// The owner serial of a shot whose owner is gone: no chara is ever numbered so.
constexpr int kNoOwnerSerial = -1;

// The serials of the charas a shot or sword has hit. Serials are never handed out twice, so a
// chara built later at a freed address is never taken for one that was hit. Room for the
// usual few is made when the shot is built or copied, not while the hits are tested.
class cHitSerialList {
public:
    cHitSerialList() { m_Serials.reserve(kRoom); }
    cHitSerialList(const cHitSerialList& other) : cHitSerialList() { m_Serials = other.m_Serials; }
    cHitSerialList& operator=(const cHitSerialList& other)
    {
        m_Serials = other.m_Serials;
        return *this;
    }

    bool Contains(int serial) const;
    void Add(int serial) { m_Serials.push_back(serial); }
    bool empty() const { return m_Serials.empty(); }
    std::size_t capacity() const { return m_Serials.capacity(); }

private:
    static constexpr std::size_t kRoom = 8;
    cSafeVector<int> m_Serials;
};

class cShot;
// The stage's own list of its shots, its nodes kept together in creation order (slot_pool.h).
using cShotList = std::list<cShot, cPoolAllocator<cShot>>;

class cShot : public cGameObject {
public:
    cShot();
    // A shot (kind 11) or a sword (kind 12) of these settings that no chara fired, with no hit
    // box until SetHitBox: one placed on a stage by hand rather than by a flow command.
    explicit cShot(const cEdShot& settings, int kind = kShotObjectShot);

    // Sets a shot (kind 11) or a sword (kind 12) up from the command's settings, on the
    // object that is then copied into the stage's list. A settings scale of 0 becomes 1 in
    // `def` itself.
    void InitFromTemplate(int serial, const cChara& owner, int kind, cEdShot& def, const SPAWNPARAM& spawn);
    // The hit box at scale 1, as offsets from the position and a size: the box the shot hits
    // with from now on, placed at once.
    void SetHitBox(int left, int top, int width, int height);
    // The shot ends after `subSteps` more sub-steps of flight (none: at its next one).
    void LimitLife(int subSteps)
    {
        m_Def.m_bLifeLimit = 1;
        m_nLifeLeft = subSteps;
    }

    // One sub-step of flight: 1 when the shot is to be removed. A sword follows its owner.
    int Update();
    int MoveX();
    int MoveY();
    using cGameObject::ClampX;
    // The stage's edges only: 3 when clamped, else 0.
    int ClampX();
    // 1 when the shot touches a solid block.
    int HitsBlock();
    int HitsBlockIn(const cBlockHitSource& grid);
    // A sword's sub-step beside its owner: 1 when the swing ends.
    int FollowOwner();
    void Draw(DDSURFACEDATA* target, int paused);

    void ScaleBoxes(int newScale) override;
    void AdjustYForScale(int newScale, int oldScale) override;
    void UpdateBoxesX() override;
    void UpdateBoxesY() override;

    // 1 for a shot, 0 for a sword swing.
    bool IsShot() const { return m_bShot != 0; }
    // The draw pass that shows the shot, from its settings (not its hit layer).
    int DrawLayer() const { return m_Def.m_nDrawLayer; }
    int Power() const { return m_Def.m_nPower; }
    int Impact() const;
    int HitEffect() const { return m_Def.m_nEffect; }
    // The item given to player 1 on a hit: its palette (0 none) and its index there.
    int ItemKind() const { return m_Def.m_nItemSource; }
    int ItemNumber() const { return m_Def.m_nItemIndex; }
    int PiercesCharas() const { return m_Def.m_bPierceCharas; }
    int PiercesBlockCharas() const { return m_Def.m_bPierceBlockCharas; }
    // Breakable shots are destroyed by shots of other layers; their strengths decide which.
    // Inline: the shots-against-shots pass asks every pair of shots of two layers.
    int Breakable() const { return ShotBreakable(m_Def); }
    int Strength() const { return ShotStrength(m_Def); }
    // The settings' scale, at least 1.
    int Scale() const;
    // The settings the shot flies by: the command's, with what its flight changed of them (the
    // trajectory ended at the range's end, the wave's scaled amplitude).
    const cEdShot& Settings() const { return m_Def; }
    // The hit rectangle with its offsets and sizes, as a hit effect takes it.
    HITBOX HitBox() const;
    // The hit rectangle alone, in stage pixels (inclusive), which the contacts test.
    const DBLRECT& HitRect() const { return m_HitRect; }

    // The flight's counters: the sub-steps left of the range and of the life (when the
    // settings limit them), and the sub-steps of the trajectory so far (of a sword: of its
    // frame).
    int RangeLeft() const { return m_nRangeLeft; }
    int LifeLeft() const { return m_nLifeLeft; }
    int Steps() const { return m_nSteps; }
    // The shot's own velocity, which the scroll's is added to for a shot that moves with the screen.
    double OwnVX() const { return m_dOwnVX; }
    double OwnVY() const { return m_dOwnVY; }
    // The sub-step at which the trajectory turns or starts homing, and whether it is over.
    int TrajectoryStart() const { return m_nTrajectoryStart; }
    bool TrajectoryDone() const { return m_bTrajectoryDone != 0; }
    // The bounds, which shots test against each other.
    DBLRECT Bounds() const { return DBLRECT{m_dX, m_dY, m_dRight, m_dBottom}; }

    // Starts fetching the cache lines a sub-step's flight reads (see the fields' order below),
    // which a walk over the shots asks for a shot or two ahead: three from the object's start
    // (its node's, which holds the list links), up to the stage it lives in; three from the
    // settings' picture cell, up to the target.
    void PrefetchFlight() const
    {
        PrefetchLines<3>(this);
        PrefetchLines<3>(&m_Def.m_nGraphic);
    }

    bool HasHit(int serial) const { return m_HitSerials.Contains(serial); }
    // Most shots have hit nothing: the contacts ask this before searching the list.
    bool HasHitNone() const { return m_HitSerials.empty(); }
    void AddHit(int serial) { m_HitSerials.Add(serial); }

    // The chara the shot aims at, or none.
    cChara* Target() const { return m_lpTarget; }
    // The shot aims at the chara (or at none).
    void AimAt(cChara* chara) { m_lpTarget = chara; }
    // The shot aims at nothing: a sword, or a shot whose trajectory takes no target.
    void DropTarget() { m_lpTarget = nullptr; }
    // The chara leaves the stage: a shot aiming at it aims at nothing, so that it never reads
    // a chara that is gone.
    void TargetLeaves(const cChara& leaving)
    {
        if (m_lpTarget == &leaving) m_lpTarget = nullptr;
    }
    // The sword's frame in its sword type.
    int SwordFrame() const { return m_nSwordFrame; }

    // The fields of a shot's flight lie in as few cache lines as its node allows, so that the
    // sub-steps' walk over a crowd of shots reads (and fetches ahead, PrefetchFlight) only those:
    // the game-object part's first lines; then the settings, whose drawing and flight switches
    // (from the picture cell to the block pass) share one line of the node; the counters,
    // velocities and hit box every sub-step writes; what only some trajectories read; last the
    // owner, the sword's frame, the sizes at scale 1 and the charas hit, which the contacts and
    // the sword read.
private:
    // The acceleration vector of the shot's acceleration along (dx, dy).
    void VelocityToward(double& ix, double& iy, double dx, double dy) const;
    // The trajectory's turn of a sub-step, inside Update (objects/trajectory.cpp): the kind's
    // step may change the own velocity (turn it once toward a chara, steer it toward one for a
    // stretch, make it wave or let it fall); a kind outside 0..9 does nothing.
    void RunTrajectory();
    // The first update of kinds 1 to 7 and 9: the speed and the counts at which they act.
    void StartTrajectory(bool homing);
    // One turn toward the chara `choose` returns, at the trajectory's start.
    template <class Choose>
    void AimOnce(Choose choose);
    // Homing toward the chara `choose` returns, from the trajectory's start to its end.
    template <class Choose>
    void Home(Choose choose);
    // The own velocity (and the acceleration) toward the chara's screen centre.
    void SteerToward(const cChara& chara);
    // The approach toward a chara's screen centre at the trajectory speed.
    void SolveToward(const cChara& chara, double& vx, double& vy) const;
    void Wave();
    void Fall();

    cEdShot m_Def;
    int m_bShot = 1;
    int m_nRangeLeft = 0;        // sub-steps
    int m_nLifeLeft = 0;         // sub-steps
    int m_nSteps = 0;
    double m_dOwnVX = 0;
    double m_dOwnVY = 0;
    int m_bAccelerating = 0;
    int m_nTrajectoryStart = 0;
    DBLRECT m_HitRect;           // stage pixels, inclusive
    int m_nHitLeft = 0;          // the hit box from the position, scaled
    int m_nHitTop = 0;
    int m_nHitWidth = 0;
    int m_nHitHeight = 0;
    int m_nTrajectoryEnd = 0;
    int m_bTrajectoryDone = 0;
    // The chara the shot aims at; the stage clears it when that chara leaves.
    cChara* m_lpTarget = nullptr;
    double m_dAcceleration = 0;
    double m_dTrajectorySpeed = 0;
    double m_dWavePhase = 0;
    double m_dWaveSin = 0;
    double m_dWaveCos = 0;
    int m_nOwnerSerial = 0;
    int m_nSwordFrame = 0;
    int m_nBaseHitLeft = 0;      // the hit box at scale 1
    int m_nBaseHitTop = 0;
    int m_nBaseHitWidth = 0;
    int m_nBaseHitHeight = 0;
    cHitSerialList m_HitSerials;
    // Where the stage's shot lists hold this shot, so that it leaves them without a search;
    // set by those lists alone, meaningless on a copy.
    friend class cShotLists;
    cShotList::iterator m_ShotPosition;
    std::list<cShot*>* m_lpLayerList = nullptr;
    std::list<cShot*>::iterator m_LayerPosition;
};
