#include "objects/trajectory.h"

#include "data/stage_data.h"
#include "objects/chara.h"
#include "objects/chara_movement.h"
#include "objects/chara_search.h"
#include "objects/shot.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

namespace {

// The hbl a parameter counts, turned into updates of v dots; a speed of 0 gives 0, so that
// the turn or the homing window comes at the first update.
int UpdatesFor(int halfBlocks, double v)
{
    if (halfBlocks == 0 || v == 0) return 0;
    return TruncToInt(halfBlocks * 16 / v);
}

bool Alive(const cChara* chara)
{
    return chara && chara->Dead() == 0;
}

// The chara of hit layer `layer` nearest to the shot's screen centre; a layer outside the
// stage's eight has none.
cChara* NearestOfLayer(const cShot& shot, int layer)
{
    cStageWorld& scene = shot.World();
    if (layer < 0 || layer >= static_cast<int>(scene.CharaLayers().size())) return nullptr;
    return FindNearestCharaToPoint(ScreenCentreX(shot), ScreenCentreY(shot), scene.CharaLayers().At(layer),
                                   scene.StageData().m_bOnScreenOnly);
}

// The sign of a component flipped in one step.
bool Flipped(double before, double after)
{
    return (before < 0 && after > 0) || (before > 0 && after < 0);
}

}  // namespace

int ScreenCentreX(const cGameObject& object)
{
    return WrapAdd(object.m_ScreenRect.left, object.m_nDrawWidth / 2);
}

int ScreenCentreY(const cGameObject& object)
{
    return WrapAdd(object.m_ScreenRect.top, object.m_nDrawHeight / 2);
}

void cShot::StartTrajectory(bool homing)
{
    if (m_nSteps != 0) return;
    const cEdShot& def = m_Def;
    m_dTrajectorySpeed = (def.m_nSpeed + def.m_nSpeedStep * m_sCopyIndex) * 0.1 / CurrentStageSpeed(World().StageData()).dSteps;
    if (def.m_nTrajectoryParams[0] != 0) m_nTrajectoryStart = UpdatesFor(def.m_nTrajectoryParams[0], m_dTrajectorySpeed);
    if (homing && def.m_nTrajectoryParams[1] != 0)
        m_nTrajectoryEnd = UpdatesFor(def.m_nTrajectoryParams[1], m_dTrajectorySpeed);
}

// The approach toward a chara's screen centre: the shot is the mover, its scroll-relative flag
// the relative flag, mode 1 (never flee) and no arrival test.
void cShot::SolveToward(const cChara& chara, double& vx, double& vy) const
{
    int direction = 0;
    vx = vy = 0;
    SolveApproachVelocity(vx, vy, direction, this, ScreenCentreX(*this), ScreenCentreY(*this), ScreenCentreX(chara),
                          ScreenCentreY(chara), m_dTrajectorySpeed, m_bScrollRelative, 1, 0,
                          CurrentApproachScroll(World()));
}

template <class Choose>
void cShot::AimOnce(Choose choose)
{
    StartTrajectory(false);
    if (m_bTrajectoryDone) return;
    if (m_nSteps == m_nTrajectoryStart) {
        UpdateScreenRect();
        if (const cChara* target = choose()) {
            SolveToward(*target, m_dOwnVX, m_dOwnVY);
            if (m_bAccelerating) VelocityToward(m_dInertiaX, m_dInertiaY, m_dOwnVX, m_dOwnVY);
        }
        // Done whether or not a target was there: the shot turns once or never.
        m_bTrajectoryDone = 1;
    }
    m_nSteps = WrapAdd(m_nSteps, 1);
}

template <class Choose>
void cShot::Home(Choose choose)
{
    StartTrajectory(true);
    if (m_bTrajectoryDone) return;
    if (m_nSteps >= m_nTrajectoryEnd) {
        m_bTrajectoryDone = 1;
    } else if (m_nSteps >= m_nTrajectoryStart) {
        UpdateScreenRect();
        if (const cChara* target = choose()) SteerToward(*target);
    }
    m_nSteps = WrapAdd(m_nSteps, 1);
}

void cShot::RunTrajectory()
{
    switch (static_cast<signed char>(m_Def.m_nTrajectory)) {
    case kTrajectoryAimHero: AimOnce([this] { return World().PlayerOne(); }); break;
    case kTrajectoryAimNearest: AimOnce([this] { return NearestOfLayer(*this, m_Def.m_nTrajectoryParams[1]); }); break;
    case kTrajectoryAimTarget: AimOnce([this] { return Alive(m_lpTarget) ? m_lpTarget : nullptr; }); break;
    case kTrajectoryHomeHero: Home([this] { return World().PlayerOne(); }); break;
    case kTrajectoryHomeNearest:
    case kTrajectoryHomeNearestSwitching:
        Home([this] { return NearestOfLayer(*this, m_Def.m_nTrajectoryParams[2]); });
        break;
    case kTrajectoryHomeTarget: Home([this] { return Alive(m_lpTarget) ? m_lpTarget : nullptr; }); break;
    case kTrajectoryWave: Wave(); break;
    case kTrajectoryFall: Fall(); break;
    default: break;   // straight, and kinds the table does not have
    }
}

void cShot::SteerToward(const cChara& chara)
{
    double vx = 0;
    double vy = 0;
    SolveToward(chara, vx, vy);
    // An accelerating shot takes the aim once, at the first homing update; its acceleration
    // follows the target at every one.
    if (!m_bAccelerating || m_nSteps == m_nTrajectoryStart) {
        m_dOwnVX = vx;
        m_dOwnVY = vy;
    }
    if (m_bAccelerating) VelocityToward(m_dInertiaX, m_dInertiaY, vx, vy);
}

void cShot::Wave()
{
    const STAGESPEED speed = CurrentStageSpeed(World().StageData());
    std::int16_t* params = m_Def.m_nTrajectoryParams;
    const int angleSpeed = params[1];
    if (m_nSteps == 0) {
        params[0] = static_cast<std::int16_t>(WrapMul(params[0], 16));
        m_nSteps = 1;
        // A wave speed of 0 has no phase (θ0 / 0): the shot flies straight instead.
        if (angleSpeed == 0) return;
        const double start = (m_nDirection == 0) ? params[2] + 180.0 : static_cast<double>(params[2]);
        m_dWavePhase = start / angleSpeed * speed.dSteps;
        const double g = WaveVelocityCos(params[0], angleSpeed, m_dWavePhase, 1.0, 0.0, speed);
        double heading = GameAtan2(m_dOwnVY, m_dOwnVX);
        if (heading < 0) heading += 2 * kGamePi;
        const double across = DegToRad(heading * 57.29577951308232 - 90);
        m_dWaveCos = GameCos(across);
        m_dWaveSin = GameSin(across);
        m_dOwnVX += g * m_dWaveCos;
        m_dOwnVY += g * m_dWaveSin;
    } else {
        if (angleSpeed == 0) return;
        const double g = WaveVelocitySin(params[0], angleSpeed, m_dWavePhase, 1.0, 0.0, speed);
        const double vx = m_dOwnVX + g * m_dWaveCos;
        const double vy = m_dOwnVY + g * m_dWaveSin;
        m_dOwnVX = Flipped(m_dOwnVX, vx) ? 0.0 : vx;
        m_dOwnVY = Flipped(m_dOwnVY, vy) ? 0.0 : vy;
    }
    if (m_bAccelerating) VelocityToward(m_dInertiaX, m_dInertiaY, m_dOwnVX, m_dOwnVY);
}

void cShot::Fall()
{
    StartTrajectory(false);
    if (m_bTrajectoryDone) return;
    if (m_nSteps >= m_nTrajectoryStart) {
        m_dVY = m_dOwnVY;
        m_bFlying = 0;
        m_bTrajectoryDone = 1;
    }
    m_nSteps = WrapAdd(m_nSteps, 1);
}
