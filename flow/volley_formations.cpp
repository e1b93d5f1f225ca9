// The six formations: where a volley's objects start, how they are spaced and how fast they
// fly. An angle a gives the velocity (-cos a, -sin a) × speed: 0 left, 90 up, 180 right,
// 270 down. Halving an integer is an arithmetic shift.
#include <algorithm>

#include "data/role_accessors.h"
#include "data/shot_part.h"
#include "flow/movement_commands.h"
#include "flow/volley.h"
#include "objects/chara.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"
#include "shell/root_two.h"

namespace {

// The most columns the editor gives a lightning formation.
constexpr int kMaxLightningColumns = 50;

// Odd negatives round toward negative infinity: Half(-3) is -2, where -3 / 2 would give -1, and
// Half(7) is 3.
int Half(int value)
{
    return value >> 1;
}

// The owner's screen rectangle and the camera, as the placement tables read them.
struct OWNERFRAME {
    // L, T, R and B are the inclusive edges of the owner's screen rectangle, so W and H count
    // pixels: left 100 and right 131 give W 32.
    int L, T, R, B, W, H;
    // These hold the camera scroll as read. Placements add it to screen positions, a few in double
    // through sx and sy, most through the truncated isx and isy.
    double sx, sy;
    int isx, isy;   // trunc(sx), trunc(sy)
};

// Reads the owner's rectangle and its world's scroll at the moment of the call. A rectangle whose
// right edge lies left of its left edge gives a W of zero or below.
OWNERFRAME FrameOf(const cChara& owner)
{
    OWNERFRAME f{};
    const INTRECT& r = owner.m_ScreenRect;
    f.L = r.left;
    f.T = r.top;
    f.R = r.right;
    f.B = r.bottom;
    f.W = WrapAdd(WrapSub(r.right, r.left), 1);
    f.H = WrapAdd(WrapSub(r.bottom, r.top), 1);
    const cStageWorld& scene = owner.World();
    f.sx = scene.ScrollX().m_dPos;
    f.sy = scene.ScrollY().m_dPos;
    f.isx = TruncToInt(f.sx);
    f.isy = TruncToInt(f.sy);
    return f;
}

// Accepts the left and right codes and the run from up to down-right. Any other direction makes
// the beside-owner formations and the lightning formation return without placing or emitting
// anything.
bool IsPlacementCode(int code)
{
    return code == DIRECTION_LEFT || code == DIRECTION_RIGHT || (code >= DIRECTION_UP && code <= DIRECTION_DOWN_RIGHT);
}

// The diagonal corners beside the owner.
int X8(const OWNERFRAME& f, int w)
{
    // X8 gives the left edge x of an object at the owner's left diagonal corners (codes 8 and 9).
    // The object's centre lies c × (Half(W) + Half(w) − 1) left of the owner's centre. For W 32, w
    // 16 and a centre at 200 that is 200 − 16.26 − 8, about 175.7 before conversion.
    const double c = g_dInvSqrt2;
    return TruncToInt(WrapAdd(WrapAdd(f.isx, f.L), Half(f.W)) + c * WrapSub(WrapSub(1, Half(f.W)), Half(w)) - Half(w));
}
// Gives the right diagonal corners (codes 10 and 11). Since R − L is W − 1, across works out to W
// − Half(W) + Half(w). For W 32 and w 16 it is 24, so the object's centre sits c × 24, about 17,
// right of the owner's centre.
int X10(const OWNERFRAME& f, int w)
{
    const double c = g_dInvSqrt2;
    const int across = WrapAdd(WrapSub(WrapSub(WrapAdd(f.R, Half(w)), Half(f.W)), f.L), 1);
    return TruncToInt(WrapAdd(WrapAdd(f.isx, f.L), Half(f.W)) + c * across - Half(w));
}
// Gives the top diagonal corners (codes 8 and 10). The object's centre sits c × (Half(H) +
// Half(h)) above the owner's centre, and Half(h) more up gives its top edge.
int Y8(const OWNERFRAME& f, int h)
{
    const double c = g_dInvSqrt2;
    return TruncToInt(WrapAdd(WrapAdd(f.isy, f.T), Half(f.H)) - c * WrapAdd(Half(f.H), Half(h)) - Half(h));
}
// Gives the bottom diagonal corners (codes 9 and 11), built like X10 from the bottom edge: across
// is H − Half(H) + Half(h).
int Y9(const OWNERFRAME& f, int h)
{
    const double c = g_dInvSqrt2;
    const int across = WrapAdd(WrapSub(WrapSub(WrapAdd(f.B, Half(h)), f.T), Half(f.H)), 1);
    return TruncToInt(WrapAdd(WrapAdd(f.isy, f.T), Half(f.H)) + c * across - Half(h));
}

// The velocity of the straight formations' table for a code: the axis speeds, or c × speed
// on both axes for the diagonals.
void TableVelocity(int code, double speed, double& vx, double& vy)
{
    const double c = g_dInvSqrt2;
    // Codes the switch does not list leave both components zero. Read with y growing downward, 2
    // is left, 3 right, 6 up, 7 down, 8 up-left, 9 down-left, 10 up-right and 11 down-right. For
    // speed 4, code 8 gives about (−2.83, −2.83).
    vx = vy = 0;
    switch (code) {
    case 2: vx = -speed; break;
    case 3: vx = speed; break;
    case 6: vy = -speed; break;
    case 7: vy = speed; break;
    case 8: vx = -c * speed; vy = -c * speed; break;
    case 9: vx = -c * speed; vy = c * speed; break;
    case 10: vx = c * speed; vy = -c * speed; break;
    case 11: vx = c * speed; vy = c * speed; break;
    default: break;
    }
}

// Takes the angle in degrees. An angle of 45 gives (−c, −c) × speed, the direction of code 8, but
// reached through the sine and cosine rather than the constant c.
void VelocityAt(double angle, double speed, double& vx, double& vy)
{
    const double radians = DegToRad(angle);
    vx = -GameCos(radians) * speed;
    vy = -GameSin(radians) * speed;
}

// "直進A": a row across the flight, centred on the owner's side.
void PlaceStraightA(const OWNERFRAME& f, const cEdShot& def, SPAWNPARAM& p)
{
    const double c = g_dInvSqrt2;
    // The count is read as a signed byte, so a stored 200 becomes −56 and the emitting loop then
    // runs zero times.
    const int n = static_cast<std::int8_t>(def.m_nFormationCount);
    // Parameter 0 sets the gap between neighbours in units of 16 pixels; s8 is half that gap and
    // is used to centre the row.
    const int s16 = WrapMul(def.m_nFormationParams[0], 16);
    const int s8 = WrapMul(def.m_nFormationParams[0], 8);
    const int w = p.width;
    const int h = p.height;
    // rowY centres n objects of height h with gaps s16 on the owner's centre line. For n 3, s16
    // 16, h 16 and centre 100 it is 100 − 16 − 24 = 60, so the objects start at 60, 92 and 124,
    // and the span 60 to 140 centres on 100.
    const int rowY = WrapSub(WrapSub(WrapAdd(WrapAdd(f.isy, f.T), Half(f.H)), WrapMul(n - 1, s8)), WrapMul(n, Half(h)));
    const int rowX = WrapSub(WrapSub(WrapAdd(WrapAdd(f.isx, f.L), Half(f.W)), WrapMul(n - 1, s8)), WrapMul(n, Half(w)));
    // Half the row's extent on each axis, scaled by c. The diagonal cases move the corner start
    // back by this amount before stepping.
    const double alongX = c * (n - 1) * WrapAdd(s8, Half(w));
    const double alongY = c * (n - 1) * WrapAdd(s8, Half(h));
    switch (p.direction) {
    // Flights left and right stack the row vertically beside the owner. These two cases add the
    // unrounded scroll sx to the edge before converting, while the others use isx and isy.
    case 2: p.startX = TruncToInt(f.sx + f.L + 1 - w); p.startY = rowY; p.stepX = 0; p.stepY = WrapAdd(s16, h); break;
    case 3: p.startX = TruncToInt(f.sx + f.R + 1); p.startY = rowY; p.stepX = 0; p.stepY = WrapAdd(s16, h); break;
    case 6: p.startX = rowX; p.startY = WrapSub(WrapAdd(f.isy, f.T), h); p.stepX = WrapAdd(s16, w); p.stepY = 0; break;
    case 7: p.startX = rowX; p.startY = WrapAdd(WrapAdd(f.isy, f.B), 1); p.stepX = WrapAdd(s16, w); p.stepY = 0; break;
    // For up-left the row steps up and to the right, across the flight, from a start moved down
    // and left of the corner; cases 9, 10 and 11 mirror this for their own diagonals.
    case 8:
        p.startX = TruncToInt(X8(f, w) - alongX);
        p.startY = TruncToInt(Y8(f, h) + alongY);
        p.stepX = WrapAdd(s16, w);
        p.stepY = WrapSub(WrapSub(0, s16), h);
        break;
    case 9:
        p.startX = TruncToInt(X8(f, w) - alongX);
        p.startY = TruncToInt(Y9(f, h) - alongY);
        p.stepX = WrapAdd(s16, w);
        p.stepY = WrapAdd(s16, h);
        break;
    case 10:
        p.startX = TruncToInt(X10(f, w) - alongX);
        p.startY = TruncToInt(Y8(f, h) - alongY);
        p.stepX = WrapAdd(s16, w);
        p.stepY = WrapAdd(s16, h);
        break;
    case 11:
        p.startX = TruncToInt(X10(f, w) - alongX);
        p.startY = TruncToInt(Y9(f, h) + alongY);
        p.stepX = WrapAdd(s16, w);
        p.stepY = WrapSub(WrapSub(0, s16), h);
        break;
    default: break;
    }
}

// "直進B": a column standing on the owner's bottom, stacked upward.
void PlaceStraightB(const OWNERFRAME& f, const cChara& owner, const cEdShot& def, SPAWNPARAM& p)
{
    const int s16 = WrapMul(def.m_nFormationParams[0], 16);
    const int leftX = TruncToInt(f.sx + f.L + 1 - p.width);
    const int rightX = TruncToInt(f.sx + f.R + 1);
    // The first object's bottom row lines up with the owner's bottom row B, and each next object
    // sits s16 + h higher.
    p.startY = WrapAdd(WrapSub(WrapAdd(f.isy, f.B), p.height), 1);
    p.stepX = 0;
    p.stepY = WrapSub(WrapSub(0, s16), p.height);
    switch (p.direction) {
    // Left-going flights, straight or diagonal, start beside the owner's left edge and right-going
    // ones beside its right edge; the column stays vertical for every code.
    case 2: case 8: case 9: p.startX = leftX; break;
    case 3: case 10: case 11: p.startX = rightX; break;
    // For vertical flights the side follows the owner: Direction() 1 picks the right side, and any
    // other value the left.
    case 6: case 7: p.startX = (owner.Direction() == 1) ? rightX : leftX; break;
    default: break;
    }
}

// "拡散": the point the objects leave from.
void PlaceSpread(const OWNERFRAME& f, SPAWNPARAM& p)
{
    const int w = p.width;
    const int h = p.height;
    // Every object of a spread leaves from this one point. besideY centres the object on the
    // owner's centre line for left and right, and acrossX centres it on the owner's centre column
    // for up and down.
    const int besideY = WrapSub(WrapAdd(WrapAdd(f.isy, f.T), Half(f.H)), Half(h));
    const int acrossX = WrapSub(WrapAdd(WrapAdd(f.isx, f.L), Half(f.W)), Half(w));
    switch (p.direction) {
    case 2: p.startX = WrapAdd(WrapSub(WrapAdd(f.isx, f.L), w), 1); p.startY = besideY; break;
    case 3: p.startX = WrapAdd(WrapAdd(f.isx, f.R), 1); p.startY = besideY; break;
    case 6: p.startX = acrossX; p.startY = WrapSub(WrapAdd(f.isy, f.T), h); break;
    case 7: p.startX = acrossX; p.startY = WrapAdd(WrapAdd(f.isy, f.B), 1); break;
    case 8: p.startX = X8(f, w); p.startY = Y8(f, h); break;
    case 9: p.startX = X8(f, w); p.startY = Y9(f, h); break;
    case 10: p.startX = X10(f, w); p.startY = Y8(f, h); break;
    case 11: p.startX = X10(f, w); p.startY = Y9(f, h); break;
    default: break;
    }
}

// The start at angle a around the owner (the rotate flag).
void PlaceAboutOwner(const OWNERFRAME& f, double a, SPAWNPARAM& p)
{
    const double c = g_dInvSqrt2;
    const int w = p.width;
    const int h = p.height;
    // The +225 turns the corner distances r and t, the same as Y9's and X10's, into a point around
    // the owner's centre. For a 0 (left) with W and H 32 and w and h 16, sine and cosine of 225°
    // are both −c, giving x = centre − 24 − 8 and y = centre − 8. So the object's rightmost column
    // is L − 1 and it is centred on the owner's height.
    const double theta = DegToRad(a + 225);
    const double r = c * WrapAdd(WrapSub(WrapSub(WrapAdd(f.B, Half(h)), f.T), Half(f.H)), 1);
    const double t = c * WrapAdd(WrapSub(WrapSub(WrapAdd(Half(w), f.R), f.L), Half(f.W)), 1);
    p.startX = TruncToInt(f.L + Half(f.W) + f.sx + r * GameSin(theta) + t * GameCos(theta) - Half(w));
    p.startY = TruncToInt(f.T + Half(f.H) + f.sy + t * GameSin(theta) - r * GameCos(theta) - Half(h));
    // startX and startY were just overwritten, so the offset RunBesideOwner added before rotating
    // is dropped and the offset is applied once, to the rotated start.
    p.startX = WrapAdd(p.startX, p.offsetX);
    p.startY = WrapAdd(p.startY, p.offsetY);
}

// "直進A" about the owner: the row runs across the firing angle.
void RowAcross(double fire, const cEdShot& def, SPAWNPARAM& p)
{
    const int n = static_cast<std::int8_t>(def.m_nFormationCount);
    const int s16 = WrapMul(def.m_nFormationParams[0], 16);
    const int s8 = WrapMul(def.m_nFormationParams[0], 8);
    // The row runs perpendicular to the velocity (−C, −S): the first branch steps along (S, −C),
    // the other along (−S, C). The start moves back half the row so the objects centre on the
    // rotated start.
    const double S = GameSin(DegToRad(fire));
    const double C = GameCos(DegToRad(fire));
    const int halfRowX = WrapAdd(s8, Half(p.width));
    const int halfRowY = WrapAdd(s8, Half(p.height));
    // For fire 0 (left), S is 0 and C is 1, which takes the first branch. With n 3, s16 16 and h
    // 16 the start moves down 32 and steps by −32, placing objects at +32, 0 and −32 about the
    // start.
    if ((S >= 0 && C >= 0) || (S < 0 && C < 0)) {
        p.startX = TruncToInt(p.startX - S * halfRowX * (n - 1));
        p.stepX = TruncToInt(S * WrapAdd(s16, p.width));
        p.startY = TruncToInt(p.startY + C * halfRowY * (n - 1));
        p.stepY = TruncToInt(-C * WrapAdd(s16, p.height));
    } else {
        p.startX = TruncToInt(p.startX + S * halfRowX * (n - 1));
        p.stepX = TruncToInt(-S * WrapAdd(s16, p.width));
        p.startY = TruncToInt(p.startY - C * halfRowY * (n - 1));
        p.stepY = TruncToInt(C * WrapAdd(s16, p.height));
    }
}

// The formation target: 0 the owner's target, 1 player 1, 2 the owner; another choice none.
cChara* FormationTarget(cChara& owner, const cEdShot& def)
{
    switch (def.m_nFormationTarget) {
    case 0: return owner.Target();
    case 1: return owner.World().PlayerOne();
    case 2: return &owner;
    default: return nullptr;
    }
}

// Overwrites p.x and p.y for each object, so after a formation they hold the last emitted
// position. SpawnVolleyObject gets the velocity and the other fields as p holds them at the call.
void Emit(cShotLists* shots, cChara& owner, cFlowCommandEntry& entry, cEdShot& def, SPAWNPARAM& p, int x, int y)
{
    p.x = x;
    p.y = y;
    SpawnVolleyObject(shots, p, owner, entry, def);
}

// Formations 0 to 2: the placement, the rotation about the owner and the firing angle, then
// the objects. The aim flag aims once per formation, from the placed start's centre.
void RunBesideOwner(int formation, cShotLists* shots, cChara& owner, cFlowCommandEntry& entry, cEdShot& def,
                    SPAWNPARAM& p)
{
    if (!IsPlacementCode(p.direction)) return;
    const OWNERFRAME f = FrameOf(owner);
    if (formation == kFormationStraightA) PlaceStraightA(f, def, p);
    else if (formation == kFormationStraightB) PlaceStraightB(f, owner, def, p);
    else PlaceSpread(f, p);
    // The offset moves the placed start before any aim, so without rotation aimFromStart aims from
    // the offset start.
    p.startX = WrapAdd(p.startX, p.offsetX);
    p.startY = WrapAdd(p.startY, p.offsetY);

    // Captures p by reference, so it reads the start as it stands when called, which in the rotate
    // path is after PlaceAboutOwner.
    auto aimFromStart = [&] {
        return VolleyAimAngle(WrapAdd(p.startX, Half(p.width)), WrapAdd(p.startY, Half(p.height)), owner, def, p);
    };
    // StraightB ignores the rotate flag and always keeps its column on the owner's bottom.
    const bool rotate = def.m_bRotateAboutOwner != 0 && formation != kFormationStraightB;
    // Only StraightA and StraightB, with no added angle and no aim, keep the exact table velocity.
    // A spread always computes its angles, since it fans them.
    const bool keepTable = formation != kFormationSpread && p.angle == 0 && !def.m_bAim;
    double fire = 0;
    if (rotate) {
        // The rotation angle is the direction's base angle plus the extra angle. With aim it is
        // instead the angle VolleyAimAngle gives from the owner's offset centre, plus the extra
        // angle.
        double a = VolleyBaseAngle(p.direction) + static_cast<double>(p.angle);
        if (def.m_bAim) {
            const int cx = WrapAdd(WrapAdd(WrapAdd(f.isx, f.L), Half(f.W)), p.offsetX);
            const int cy = WrapAdd(WrapAdd(WrapAdd(f.isy, f.T), Half(f.H)), p.offsetY);
            a = VolleyAimAngle(cx, cy, owner, def, p) + static_cast<double>(p.angle);
        }
        PlaceAboutOwner(f, a, p);
        // With aim, the flight is aimed a second time from the rotated start's centre, so it
        // points from where the object is placed rather than from the owner's centre. Without aim
        // the flight keeps the placement angle.
        fire = def.m_bAim ? aimFromStart() + static_cast<double>(p.angle) : a;
        // Only StraightA turns its row across the firing angle; a spread keeps every object at the
        // single rotated start.
        if (formation == kFormationStraightA) RowAcross(fire, def, p);
    } else if (!keepTable) {
        fire = (def.m_bAim ? aimFromStart() : VolleyBaseAngle(p.direction)) + static_cast<double>(p.angle);
    }

    const int n = static_cast<std::int8_t>(def.m_nFormationCount);
    if (formation == kFormationSpread) {
        const double b = def.m_nFormationParams[0];
        // Centres the fan of n angles, b degrees apart, on fire. With n 3, b 15 and fire 0 the
        // angles are −15, 0 and 15; with n 4 they are −22.5, −7.5, 7.5 and 22.5.
        const double first = (n % 2 != 0) ? fire - b * (n / 2) : fire - b * (n / 2 - 0.5);
        for (int k = 0; k < n; ++k) {
            VelocityAt(first + b * k, p.speed, p.vx, p.vy);
            Emit(shots, owner, entry, def, p, p.startX, p.startY);
        }
        return;
    }
    // With keepTable and no rotation, fire was never set, so the table gives the velocity. Every
    // other path turns fire into one velocity shared by all objects of the row.
    if (keepTable && !rotate) TableVelocity(p.direction, p.speed, p.vx, p.vy);
    else VelocityAt(fire, p.speed, p.vx, p.vy);
    for (int k = 0; k < n; ++k)
        Emit(shots, owner, entry, def, p, WrapAdd(p.startX, WrapMul(k, p.stepX)), WrapAdd(p.startY, WrapMul(k, p.stepY)));
}

}  // namespace

// Dispatches on the formation number. The first three formations share RunBesideOwner and differ
// only in the placement and firing rules it applies.
void RunFormation(cShotLists* shots, cChara& owner, cFlowCommandEntry& entry, cEdShot& def, SPAWNPARAM& spawn)
{
    switch (def.m_nFormation) {
    case kFormationStraightA: FormationStraightA(shots, owner, entry, def, spawn); break;
    case kFormationStraightB: FormationStraightB(shots, owner, entry, def, spawn); break;
    case kFormationSpread: FormationSpread(shots, owner, entry, def, spawn); break;
    case kFormationLightning: FormationLightning(shots, owner, entry, def, spawn); break;
    case kFormationExplosion: FormationExplosion(shots, owner, entry, def, spawn); break;
    case kFormationSurround: FormationSurround(shots, owner, entry, def, spawn); break;
    default: break;   // no such formation: nothing is placed
    }
}

void FormationStraightA(cShotLists* shots, cChara& owner, cFlowCommandEntry& entry, cEdShot& def, SPAWNPARAM& spawn)
{
    RunBesideOwner(kFormationStraightA, shots, owner, entry, def, spawn);
}

void FormationStraightB(cShotLists* shots, cChara& owner, cFlowCommandEntry& entry, cEdShot& def, SPAWNPARAM& spawn)
{
    RunBesideOwner(kFormationStraightB, shots, owner, entry, def, spawn);
}

void FormationSpread(cShotLists* shots, cChara& owner, cFlowCommandEntry& entry, cEdShot& def, SPAWNPARAM& spawn)
{
    RunBesideOwner(kFormationSpread, shots, owner, entry, def, spawn);
}

// Places columns × n objects on a line through the target's centre, entering from the side
// opposite the flight. Rows trail back along the flight and columns spread across it, all with one
// velocity.
void FormationLightning(cShotLists* shots, cChara& owner, cFlowCommandEntry& entry, cEdShot& def, SPAWNPARAM& p)
{
    const cChara* target = FormationTarget(owner, def);
    if (!target || !IsPlacementCode(p.direction)) return;
    const double c = g_dInvSqrt2;
    const OWNERFRAME f = FrameOf(owner);
    const int w = p.width;
    const int h = p.height;
    // X and Y are the target's centre in screen coordinates; the scroll is added only when they
    // become starts.
    const int X = WrapAdd(target->m_ScreenRect.left, Half(WrapAdd(WrapSub(target->m_ScreenRect.right, target->m_ScreenRect.left), 1)));
    const int Y = WrapAdd(target->m_ScreenRect.top, Half(WrapAdd(WrapSub(target->m_ScreenRect.bottom, target->m_ScreenRect.top), 1)));
    switch (p.direction) {
    // Straight flights start at 0 or at 640 or 480 less the object size, on the target's centre
    // row or column, plus the scroll.
    case 2: p.startX = TruncToInt(f.sx + 640 - w); p.startY = WrapSub(WrapAdd(f.isy, Y), Half(h)); break;
    case 3: p.startX = f.isx; p.startY = WrapSub(WrapAdd(f.isy, Y), Half(h)); break;
    case 6: p.startX = WrapSub(WrapAdd(f.isx, X), Half(w)); p.startY = TruncToInt(f.sy + 480 - h); break;
    case 7: p.startX = WrapSub(WrapAdd(f.isx, X), Half(w)); p.startY = f.isy; break;
    case 8: {
        // G and E are the distances from the target's centre to the sides at 640 and 480. The
        // nearer side is entered, which keeps the start on the 45° line through the centre. X 600
        // and Y 100 give G 40 and E 380, so the start is x 640 − w and y 140 − h, both plus the
        // scroll.
        const int G = 640 - X;
        const int E = 480 - Y;
        if (G < E) { p.startX = TruncToInt(f.sx + 640 - w); p.startY = TruncToInt(f.sy + Y + G - h); }
        else { p.startX = TruncToInt(f.sx + X + E - w); p.startY = TruncToInt(f.sy + 480 - h); }
        break;
    }
    // Codes 9 to 11 measure from the sides the flight comes from in the same way: 9 from 640 and
    // 0, 10 from 0 and 480, and 11 from 0 and 0.
    case 9: {
        const int G = 640 - X;
        const int E = Y;
        if (G < E) { p.startX = TruncToInt(f.sx + 640 - w); p.startY = TruncToInt(f.sy + Y - G); }
        else { p.startX = TruncToInt(f.sx + X + E - w); p.startY = f.isy; }
        break;
    }
    case 10: {
        const int G = X;
        const int E = 480 - Y;
        if (G < E) { p.startX = f.isx; p.startY = TruncToInt(f.sy + Y + G - h); }
        else { p.startX = TruncToInt(f.sx + X - E); p.startY = TruncToInt(f.sy + 480 - h); }
        break;
    }
    case 11: {
        const int G = X;
        const int E = Y;
        if (G < E) { p.startX = f.isx; p.startY = TruncToInt(f.sy + Y - G); }
        else { p.startX = TruncToInt(f.sx + X - E); p.startY = f.isy; }
        break;
    }
    default: break;
    }

    // Along the flight the objects trail each other back toward the edge they enter from.
    const int gap = LightningSpacingSwitch(owner.World().SystemData()) ? 0 : WrapMul(def.m_nFormationParams[0], 16);
    double vx = 0;
    double vy = 0;
    // Only the signs of the table velocity at speed 1 are used, to know which way to trail.
    TableVelocity(p.direction, 1.0, vx, vy);
    const int signX = (vx > 0) ? 1 : (vx < 0) ? -1 : 0;
    const int signY = (vy > 0) ? 1 : (vy < 0) ? -1 : 0;
    const bool diagonal = signX != 0 && signY != 0;
    const int alongX = diagonal ? TruncToInt(c * WrapAdd(w, gap)) : WrapAdd(w, gap);
    const int alongY = diagonal ? TruncToInt(c * WrapAdd(h, gap)) : WrapAdd(h, gap);
    // Steps point against the flight. Code 2 (left) has signX −1, so stepX is w + gap and later
    // objects sit further right, behind the first. Diagonal steps shrink by c on each axis.
    p.stepX = WrapMul(-signX, alongX);
    p.stepY = WrapMul(-signY, alongY);

    // Across the flight: rows of a horizontal flight stack downward, of a vertical one to the
    // right, of a diagonal one along the other diagonal.
    // Only an edited file holds more columns than the editor's 50; each column is a shot per
    // trailing object, so the count is bounded before it can flood the field.
    const int columns = std::min<int>(static_cast<std::int16_t>(def.m_nFormationParams[1]), kMaxLightningColumns);
    // Parameter 2 spaces the columns in units of 16 pixels.
    const int spacing = WrapMul(def.m_nFormationParams[2], 16);
    int acrossX = 0;
    int acrossY = 0;
    if (!diagonal) {
        acrossX = (signX == 0) ? 1 : 0;
        acrossY = (signY == 0) ? 1 : 0;
    } else {
        acrossX = 1;
        // Codes 8 and 11 have equal signs, so their columns run up-right; codes 9 and 10 run
        // down-right.
        acrossY = (signX == signY) ? -1 : 1;
    }
    // back is half the columns' span, so the columns centre on the start. Three columns at spacing
    // 32 give back 32 and offsets −32, 0 and 32; four give back 48 and offsets −48, −16, 16 and
    // 48.
    const int back = WrapAdd(WrapMul((columns - 1) / 2, spacing), (columns % 2 == 0) ? Half(spacing) : 0);
    if (diagonal) {
        // On diagonals the spacing and the back-off are each scaled by c and truncated separately.
        p.columnStepX = WrapMul(acrossX, TruncToInt(c * spacing));
        p.columnStepY = WrapMul(acrossY, TruncToInt(c * spacing));
        p.startX = WrapSub(p.startX, WrapMul(acrossX, TruncToInt(c * back)));
        p.startY = WrapSub(p.startY, WrapMul(acrossY, TruncToInt(c * back)));
    } else {
        p.columnStepX = WrapMul(acrossX, spacing);
        p.columnStepY = WrapMul(acrossY, spacing);
        p.startX = WrapSub(p.startX, WrapMul(acrossX, back));
        p.startY = WrapSub(p.startY, WrapMul(acrossY, back));
    }
    p.startX = WrapAdd(p.startX, p.offsetX);
    p.startY = WrapAdd(p.startY, p.offsetY);

    // With no angle the table's velocity, whose diagonals are exactly ±c × speed.
    if (p.angle == 0) TableVelocity(p.direction, p.speed, p.vx, p.vy);
    else VelocityAt(VolleyBaseAngle(p.direction) + static_cast<double>(p.angle), p.speed, p.vx, p.vy);
    // Emits n rows of columns objects each. A count or a column number of zero or below emits
    // nothing.
    const int n = static_cast<std::int8_t>(def.m_nFormationCount);
    for (int k = 0; k < n; ++k) {
        for (int col = 0; col < columns; ++col) {
            const int x = WrapAdd(WrapAdd(p.startX, WrapMul(k, p.stepX)), WrapMul(col, p.columnStepX));
            const int y = WrapAdd(WrapAdd(p.startY, WrapMul(k, p.stepY)), WrapMul(col, p.columnStepY));
            Emit(shots, owner, entry, def, p, x, y);
        }
    }
}

// All n objects start at the owner's centre plus the offset and fly at angles 360 / n apart,
// starting from the base angle. With n 4 and base 0 that is 0, 90, 180 and 270, that is left, up,
// right and down.
void FormationExplosion(cShotLists* shots, cChara& owner, cFlowCommandEntry& entry, cEdShot& def, SPAWNPARAM& p)
{
    const OWNERFRAME f = FrameOf(owner);
    p.startX = WrapAdd(WrapSub(WrapAdd(WrapAdd(f.isx, f.L), Half(f.W)), Half(p.width)), p.offsetX);
    p.startY = WrapAdd(WrapSub(WrapAdd(WrapAdd(f.isy, f.T), Half(f.H)), Half(p.height)), p.offsetY);
    const int n = static_cast<std::int8_t>(def.m_nFormationCount);
    const double base = VolleyBaseAngle(p.direction) + static_cast<double>(p.angle);
    for (int k = 0; k < n; ++k) {
        // The division by n sits inside the loop, so a count of zero or below never reaches it.
        VelocityAt(base + k * 360.0 / n, p.speed, p.vx, p.vy);
        Emit(shots, owner, entry, def, p, p.startX, p.startY);
    }
}

// Rings n objects around the target's centre at a radius of 16 × parameter 0, each flying toward
// that centre. At u 0, an object placed distance to the right gets velocity (−speed, 0).
void FormationSurround(cShotLists* shots, cChara& owner, cFlowCommandEntry& entry, cEdShot& def, SPAWNPARAM& p)
{
    const cChara* target = FormationTarget(owner, def);
    if (!target) return;
    const OWNERFRAME f = FrameOf(owner);
    const INTRECT& r = target->m_ScreenRect;
    const int tw = WrapAdd(WrapSub(r.right, r.left), 1);
    const int th = WrapAdd(WrapSub(r.bottom, r.top), 1);
    // The scroll added to the target's rectangle is the owner's world's, read through FrameOf.
    p.startX = WrapAdd(WrapSub(WrapAdd(WrapAdd(f.isx, r.left), Half(tw)), Half(p.width)), p.offsetX);
    p.startY = WrapAdd(WrapSub(WrapAdd(WrapAdd(f.isy, r.top), Half(th)), Half(p.height)), p.offsetY);
    const int n = static_cast<std::int8_t>(def.m_nFormationCount);
    const double distance = WrapMul(def.m_nFormationParams[0], 16);
    const double base = VolleyBaseAngle(p.direction) + static_cast<double>(p.angle);
    for (int k = 0; k < n; ++k) {
        const double u = base + k * 360.0 / n;
        const double radians = DegToRad(u);
        const int x = WrapAdd(p.startX, TruncToInt(distance * GameCos(radians) + 0.5));
        const int y = WrapAdd(p.startY, TruncToInt(distance * GameSin(radians) + 0.5));
        VelocityAt(u, p.speed, p.vx, p.vy);
        Emit(shots, owner, entry, def, p, x, y);
    }
}
