// Charas against the block-like charas: pushes, landings, rides and crushes.
#include "play/riding_and_block_effects.h"

#include <algorithm>

#include "data/command_info.h"
#include "data/role_accessors.h"
#include "objects/block_grid.h"
#include "objects/hero.h"
#include "objects/stage_result.h"
#include "objects/stage_world.h"
#include "play/block_collision.h"
#include "play/contact_sweep.h"
#include "play/stage_objects.h"
#include "shell/log.h"

// Where the block-like charas are looked up: the list, and its index unless the full walk is
// asked for.
struct RIDELOOKUP {
    cCharaList& charas;
    cBlockCharaIndex* lpIndex;
    std::uint64_t nListStamp;
};

namespace {

constexpr double kNoCandidate = -1.0;
constexpr int kRideUnstickSteps = 15;
constexpr double kRideUnstickStep = 0.1;
constexpr double kRideFeetBand = 5;

// One correction offered by the block-like charas: its value (kNoCandidate until one is offered), the
// chara that offered it and that chara's velocity along the axis concerned.
struct RIDECANDIDATE {
    double dValue = kNoCandidate;
    cChara* lpBy = nullptr;
    double dVelocity = 0;

    bool IsSet() const { return dValue != kNoCandidate; }
    // A later offer wins only when strictly better, so list order settles ties.
    bool Offer(double value, cChara& by, double velocity, bool largestWins)
    {
        if (IsSet() && !(largestWins ? value > dValue : value < dValue)) return false;
        dValue = value;
        lpBy = &by;
        dVelocity = velocity;
        return true;
    }
};

struct RIDECANDIDATES {
    RIDECANDIDATE pushRight;
    RIDECANDIDATE pushLeft;
    RIDECANDIDATE ceiling;
    RIDECANDIDATE landing;
};

bool RideTakesPart(const cChara& other, const cChara& chara)
{
    return CharaIsBlock(other.m_Def) != 0 && other.Active() != 0 && other.Dead() == 0 &&
           other.m_nSerial != chara.m_nSerial;
}

bool RideOverlaps(const cChara& other, const DBLRECT& r) { return other.OverlapsRect(r.left, r.top, r.right, r.bottom) != 0; }

bool RideRectsOverlap(const DBLRECT& a, const DBLRECT& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

DBLRECT RideBoundsOf(const cChara& chara) { return DBLRECT{chara.m_dX, chara.m_dY, chara.m_dRight, chara.m_dBottom}; }

// Each block-like chara that takes part for `chara` and overlaps `box`, in list order, given to
// `visit` until it returns true; true when one did. The index only narrows: the test is the
// full walk's.
template <class Visit>
bool VisitBlockCharas(const RIDELOOKUP& from, const cChara& chara, const DBLRECT& box, Visit visit)
{
    if (!from.lpIndex) {
        for (cStageChara& x : from.charas)
            if (RideTakesPart(x, chara) && RideOverlaps(x, box) && visit(x)) return true;
        return false;
    }
    for (cStageChara* x : from.lpIndex->Meeting(from.charas, from.nListStamp, box))
        if (RideTakesPart(*x, chara) && RideOverlaps(*x, box) && visit(*x)) return true;
    return false;
}

bool AnyBlockCharaIn(const RIDELOOKUP& from, const cChara& chara, const DBLRECT& box, int ignoreSerial)
{
    return VisitBlockCharas(from, chara, box, [ignoreSerial](const cChara& x) { return x.m_nSerial != ignoreSerial; });
}

// The first chara of the list with the serial for which `accept` holds.
template <class Accept>
cStageChara* FindBySerial(const RIDELOOKUP& from, int serial, Accept accept)
{
    if (from.lpIndex) return from.lpIndex->BySerial(from.charas, from.nListStamp, serial, accept);
    for (cStageChara& x : from.charas)
        if (x.m_nSerial == serial && accept(x)) return &x;
    return nullptr;
}

// The block-like chara the chara rides, while it takes part.
const cChara* FindRidden(const RIDELOOKUP& from, const cChara& chara)
{
    return FindBySerial(from, chara.RideSerial(), [&chara](const cChara& x) { return RideTakesPart(x, chara); });
}

// The overlap of two rectangles in pixels, inclusive, taken in double.
void RideOverlapSize(const DBLRECT& a, const DBLRECT& b, double& width, double& height)
{
    width = std::min(a.right, b.right) - std::max(a.left, b.left) + 1;
    height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
}

bool RideTouches(const cChara& other, double x1, double y1, double x2, double y2)
{
    return other.OverlapsRect(x1, y1, x2, y2) != 0;
}

void TakeRide(cChara& chara, const cChara& ridden)
{
    chara.TakeRide(ridden.m_nSerial, RideBoundsOf(ridden));
}

bool RideIsHero(const cChara& chara) { return chara.m_nKind == 0; }

void RaiseRiddenTriggers(cChara& ridden, const cChara& rider)
{
    if (RideIsHero(rider)) ridden.RaiseTrigger(TRIGGER_RIDDEN_BY_HERO);
    ridden.RaiseTrigger(TRIGGER_RIDDEN_BY_CHARA);
}

// A block-like chara the chara meets along one edge offers the corrections of that edge.
void OfferPushRight(cChara& chara, RIDECANDIDATES& c, cChara& x, double extra)
{
    chara.Touch(CONTACT_LEFT);
    c.pushRight.Offer(x.m_dRight + 1 + extra, x, x.VX(), true);
}

void OfferPushLeft(cChara& chara, RIDECANDIDATES& c, cChara& x, double extra)
{
    chara.Touch(CONTACT_RIGHT);
    c.pushLeft.Offer(x.m_dX - chara.m_nWidth - extra, x, x.VX(), false);
}

void OfferCeiling(cChara& chara, RIDECANDIDATES& c, cChara& x)
{
    chara.Touch(CONTACT_UP);
    c.ceiling.Offer(x.m_dBottom + 1, x, x.VY(), true);
}

void OfferLanding(cChara& chara, RIDECANDIDATES& c, cChara& x)
{
    chara.Touch(CONTACT_DOWN);
    c.landing.Offer(x.m_dY - chara.m_nHeight, x, x.VY(), false);
}

// The edges of a rectangle tested against one block-like chara, as a flyer meets it or as a
// chara is pushed out along one axis (vertical: top and bottom; horizontal: left and right).
void TestEdges(cChara& chara, RIDECANDIDATES& c, cChara& x, bool vertical)
{
    const double left = chara.m_dX;
    const double top = chara.m_dY;
    const double right = chara.m_dRight;
    const double bottom = chara.m_dBottom;
    if (vertical) {
        if (RideTouches(x, left + 1, top, right - 1, top)) OfferCeiling(chara, c, x);
        if (RideTouches(x, left + 1, bottom, right - 1, bottom)) OfferLanding(chara, c, x);
    } else {
        if (RideTouches(x, left, top + 1, left, bottom - 1)) OfferPushRight(chara, c, x, 0);
        if (RideTouches(x, right, top + 1, right, bottom - 1)) OfferPushLeft(chara, c, x, 0);
    }
}

void SetLeftRide(cChara& chara, const RIDECANDIDATE& push)
{
    if (!(push.lpBy->m_nSerial == chara.RideSerial() && chara.Riding())) chara.SetLeftRide();
}

void ApplyPushX(cChara& chara, const RIDECANDIDATE& push)
{
    SetLeftRide(chara, push);
    chara.MoveToX(push.dValue);
}

int ProcessFlyerHits(cRidingAndBlockEffects& riding, cChara& chara, const RIDELOOKUP& from)
{
    RIDECANDIDATES c;
    bool any = false;
    const DBLRECT bounds = RideBoundsOf(chara);
    VisitBlockCharas(from, chara, bounds, [&](cChara& x) {
        any = true;
        double w = 0;
        double h = 0;
        RideOverlapSize(bounds, RideBoundsOf(x), w, h);
        TestEdges(chara, c, x, w > h);
        return false;
    });
    if (any) chara.RaiseTrigger(TRIGGER_HIT_BLOCK_CHARA);
    if (chara.Collision() == 2) {
        return (c.pushRight.IsSet() || c.pushLeft.IsSet() || c.ceiling.IsSet() || c.landing.IsSet()) ? kKilled : kPlayGoesOn;
    }
    // A block-like chara moving away from the flyer does not drag it along: the flyer is only
    // pushed out across the other axis. `sign` is the direction in which the candidate pushes.
    auto correct = [&](const RIDECANDIDATE& edge, double sign, bool horizontal, CONTACTSIDE side) {
        if (!edge.IsSet()) return;
        if (horizontal) chara.StopInertiaX();
        else chara.StopInertiaY();
        const double own = horizontal ? chara.VX() : chara.VY();
        if (edge.dVelocity * sign < 0 && own * sign >= 0) {
            chara.Untouch(side);
            riding.PushOutOfBlockCharas(chara, from.charas, horizontal ? 1 : 0);
            return;
        }
        if (horizontal) {
            chara.SetLeftRide();
            chara.MoveToX(edge.dValue);
        } else {
            chara.MoveToY(edge.dValue);
        }
    };
    correct(c.pushRight, 1, true, CONTACT_LEFT);
    correct(c.pushLeft, -1, true, CONTACT_RIGHT);
    correct(c.ceiling, 1, false, CONTACT_UP);
    correct(c.landing, -1, false, CONTACT_DOWN);
    return kPlayGoesOn;
}

// The landing offer of a block-like chara under the feet; the one that wins is the ride.
void OfferFeetLanding(cChara& chara, RIDECANDIDATES& c, cChara& x)
{
    if (x.VY() < 0) chara.Touch(CONTACT_DOWN);
    if (c.landing.Offer(x.m_dY - chara.m_nHeight, x, x.VY(), false)) TakeRide(chara, x);
}

// One block-like chara overlapping a walking chara: the contacts it makes and what it offers.
void TestWalkerAgainst(cChara& chara, RIDECANDIDATES& c, cChara& x, double fast, double slack)
{
    const int halfHeight = chara.m_nHeight / 2;
    const double left = chara.m_dX;
    const double top = chara.m_dY;
    const double right = chara.m_dRight;
    const double bottom = chara.m_dBottom;
    const DBLRECT upperHalf{left, top, right, top + halfHeight};
    const DBLRECT probe{chara.SavedBounds().left, top, chara.SavedBounds().right, bottom};
    const DBLRECT xBounds = RideBoundsOf(x);
    double w = 0;
    double h = 0;
    if (RideOverlaps(x, upperHalf)) {
        RideOverlapSize(upperHalf, xBounds, w, h);
        const bool probeMeetsSaved = RideRectsOverlap(probe, x.SavedBounds());
        if (chara.VY() > fast && probeMeetsSaved && chara.SavedBounds().top < x.SavedBounds().top) {
            // Fallen through the platform's top within one sub-step: it still lands.
            EcLog("D Hit");
            OfferFeetLanding(chara, c, x);
        } else if ((w - h > slack && bottom > x.m_dBottom) ||
                   (probeMeetsSaved && chara.SavedBounds().top > x.SavedBounds().top &&
                    !RideRectsOverlap(chara.SavedBounds(), xBounds))) {
            if (x.VY() <= 0) chara.Touch(CONTACT_UP);
            c.ceiling.Offer(x.m_dBottom + 1, x, x.VY(), true);
            if (chara.Riding() && chara.VY() < 0) chara.Touch(CONTACT_DOWN);
        } else {
            const bool leftHit = RideTouches(x, left, top, left, top + halfHeight);
            const bool rightHit = RideTouches(x, right, top, right, top + halfHeight);
            if (chara.VX() < 0) {
                if (leftHit) OfferPushRight(chara, c, x, 0.5);
                else if (rightHit) OfferPushLeft(chara, c, x, 0.5);
            } else {
                if (rightHit) OfferPushLeft(chara, c, x, 0.5);
                else if (leftHit) OfferPushRight(chara, c, x, 0.5);
            }
        }
        return;
    }
    RideOverlapSize(RideBoundsOf(chara), xBounds, w, h);
    if (h <= w) {
        const int thirdHeight = chara.m_nHeight / 3;
        if (RideTouches(x, left + 1, bottom - thirdHeight, right - 1, bottom)) OfferFeetLanding(chara, c, x);
    } else {
        if (RideTouches(x, right, top, right, bottom)) OfferPushLeft(chara, c, x, 0.5);
        if (RideTouches(x, left, top, left, bottom)) OfferPushRight(chara, c, x, 0.5);
    }
}

// The first block-like chara over the upper half pushes the chara down; the side contacts go.
void SqueezeDown(cChara& chara, const RIDELOOKUP& from)
{
    const DBLRECT upperHalf{chara.m_dX, chara.m_dY, chara.m_dRight, chara.m_dY + chara.m_nHeight / 2};
    VisitBlockCharas(from, chara, upperHalf, [&chara](const cChara& x) {
        if (x.VY() <= 0) chara.Touch(CONTACT_UP);
        chara.StopInertiaY();
        chara.StopJumpAtCeiling();
        chara.SetVelocityY(x.VY());
        chara.MoveToY(x.m_dBottom + 1);
        return true;
    });
    chara.Untouch(CONTACT_LEFT);
    chara.Untouch(CONTACT_RIGHT);
}

// Undoes a push that left the chara inside the grid, a tenth of a pixel at a time.
void Unstick(cChara& chara, int contact, double dx, double dy)
{
    if (contact == 0) return;
    for (int i = 0; i < kRideUnstickSteps && chara.IsInsideBlock(g_BlockGrid); ++i) {
        if (dx != 0) {
            chara.MoveToX(chara.m_dX + dx);
        } else {
            chara.MoveToY(chara.m_dY + dy);
        }
    }
}

void LandOnBlockChara(cChara& chara, const RIDECANDIDATE& landing, bool& landed)
{
    chara.StopInertiaY();
    landed = true;
    if (chara.Riding() == 0) {
        chara.Mount();
        RaiseRiddenTriggers(*landing.lpBy, chara);
    }
    chara.MoveToY(landing.dValue);
    chara.SetVelocityY(0);
    chara.Land(chara.m_nKind == 1);
    chara.ClearKnocked();
    if (RideIsHero(chara) && !Player.empty()) Player.At(0).m_bNoJump = 0;
}

// The block-like chara taking part for `chara` under its feet (within the feet band), the first
// in list order.
cChara* BlockCharaUnderFeet(const RIDELOOKUP& from, cChara& chara)
{
    cChara* found = nullptr;
    const DBLRECT band{chara.m_dX, chara.m_dBottom, chara.m_dRight, chara.m_dBottom + kRideFeetBand};
    VisitBlockCharas(from, chara, band, [&found](cChara& x) {
        found = &x;
        return true;
    });
    return found;
}

bool StillOnRiddenChara(const RIDELOOKUP& from, cChara& chara)
{
    const cChara* ridden = FindRidden(from, chara);
    if (!ridden) return false;
    return ridden->OverlapsRect(chara.m_dX, chara.m_dBottom, chara.m_dRight, chara.m_dBottom + kRideFeetBand) != 0;
}

// Each side of the chara's bounds, or the same side of `rect`, touches a block-like chara.
bool EnclosedByBlockCharas(const RIDELOOKUP& from, cChara& chara, const DBLRECT& rect)
{
    const DBLRECT own = RideBoundsOf(chara);
    // Top, right, bottom, left; the upright sides stop one pixel above the bottom.
    auto side = [](const DBLRECT& r, int n) {
        switch (n) {
        case 0: return DBLRECT{r.left, r.top, r.right, r.top};
        case 1: return DBLRECT{r.right, r.top, r.right, r.bottom - 1};
        case 2: return DBLRECT{r.left, r.bottom, r.right, r.bottom};
        default: return DBLRECT{r.left, r.top, r.left, r.bottom - 1};
        }
    };
    auto any = [](const cChara&) { return true; };
    for (int n = 0; n < 4; ++n) {
        if (!VisitBlockCharas(from, chara, side(own, n), any) && !VisitBlockCharas(from, chara, side(rect, n), any))
            return false;
    }
    return true;
}

}  // namespace

RIDELOOKUP cRidingAndBlockEffects::LookUpIn(cCharaList& charas)
{
    // The contacts' switch for the full walk turns this broad phase off too, so that the test
    // comparing the two covers it.
    const bool indexed = !ContactsFullScan() && &charas == &m_Objects.m_Charas;
    return RIDELOOKUP{charas, indexed ? &m_BlockCharas : nullptr, m_Objects.m_nCharaListStamp};
}

int cRidingAndBlockEffects::ProcessHits(cChara& chara, cCharaList& charas)
{
    const RIDELOOKUP from = LookUpIn(charas);
    // The enclosure and the platform under the feet are the stage's, whatever list was given.
    const RIDELOOKUP stage = LookUpIn(m_Objects.m_Charas);
    if (chara.Flying() != 0) {
        if (chara.Collision() == 0) return kPlayGoesOn;
        return ProcessFlyerHits(*this, chara, from);
    }

    const STAGESPEED speed = CurrentStageSpeed(chara.World().StageData());
    const double fast = 2.0 / speed.dSteps;
    const double slack = 0.4 / speed.dSteps;
    const DBLRECT entry = RideBoundsOf(chara);
    RIDECANDIDATES c;
    bool touched = false;
    // The chara does not move while it meets them: its bounds are the same for each.
    VisitBlockCharas(from, chara, entry, [&](cChara& x) {
        touched = true;
        TestWalkerAgainst(chara, c, x, fast, slack);
        return false;
    });

    const bool bothSides = c.pushRight.IsSet() && c.pushLeft.IsSet();
    const bool ceilingOnly = c.ceiling.IsSet() && !c.landing.IsSet();
    bool landed = false;
    bool pushes = true;
    if (ceilingOnly) {
        bool refused = false;
        if (c.ceiling.dVelocity < 0) {
            refused = chara.IsInsideBlock(g_BlockGrid) != 0;
            if (!refused) {
                const DBLRECT box{chara.m_dX, c.ceiling.dValue, chara.m_dRight, chara.m_dBottom};
                refused = AnyBlockCharaIn(from, chara, box, c.ceiling.lpBy->m_nSerial);
            }
        }
        if (!refused) {
            chara.StopJumpAtCeiling();
            chara.StopInertiaY();
            chara.SetVelocityY(c.ceiling.dVelocity);
            chara.MoveToY(c.ceiling.dValue);
            m_Blocks.CollideYBoth(chara);
        }
    } else if (bothSides && !c.landing.IsSet()) {
        SqueezeDown(chara, from);
        pushes = false;
    } else if (c.landing.IsSet() && !bothSides) {
        if (c.landing.dVelocity > 0 && chara.IsInsideBlock(g_BlockGrid)) chara.LeaveRide(false);
        else LandOnBlockChara(chara, c.landing, landed);
    }
    if (pushes) {
        for (const RIDECANDIDATE* push : {&c.pushRight, &c.pushLeft}) {
            if (!push->IsSet()) continue;
            chara.StopInertiaX();
            ApplyPushX(chara, *push);
        }
        if (bothSides && !c.landing.IsSet()) {
            chara.MoveToX(entry.left);
            SqueezeDown(chara, from);
        }
    }

    if (touched || chara.Riding()) {
        chara.RaiseTrigger(TRIGGER_HIT_BLOCK_CHARA);
        if (chara.Riding()) chara.RaiseTrigger(TRIGGER_ON_BLOCK_CHARA);
    }

    if (chara.ContactLeft() && chara.ContactRight()) return kKilled;
    if (chara.ContactUp() && chara.ContactDown()) return kKilled;
    if (EnclosedByBlockCharas(stage, chara, entry)) return kKilled;

    Unstick(chara, chara.ContactLeft(), -kRideUnstickStep, 0);
    Unstick(chara, chara.ContactRight(), kRideUnstickStep, 0);
    Unstick(chara, chara.ContactUp(), 0, -kRideUnstickStep);
    Unstick(chara, chara.ContactDown(), 0, kRideUnstickStep);

    if (chara.Riding() && !landed) {
        if (chara.Knockback().dSpeedY < 0) {
            chara.ClearRideState(1);
        } else if (StillOnRiddenChara(stage, chara)) {
            chara.StandOnRide();
            chara.ClearKnocked();
            if (const cChara* ridden = FindRidden(from, chara)) TakeRide(chara, *ridden);
        } else if (cChara* under = BlockCharaUnderFeet(stage, chara)) {
            chara.StandOnRide();
            chara.ClearKnocked();
            TakeRide(chara, *under);
        } else {
            chara.ClearRideState(1);
        }
    }
    return kPlayGoesOn;
}

void cRidingAndBlockEffects::PushOutOfBlockCharas(cChara& chara, cCharaList& charas, int axis)
{
    RIDECANDIDATES c;
    const DBLRECT bounds = RideBoundsOf(chara);
    const RIDELOOKUP from = LookUpIn(charas);
    VisitBlockCharas(from, chara, bounds, [&](cChara& x) {
        TestEdges(chara, c, x, axis == 1);
        return false;
    });
    if (axis == 0) {
        for (const RIDECANDIDATE* push : {&c.pushRight, &c.pushLeft})
            if (push->IsSet()) ApplyPushX(chara, *push);
        return;
    }
    for (const RIDECANDIDATE* edge : {&c.ceiling, &c.landing}) {
        if (!edge->IsSet()) continue;
        chara.MoveToY(edge->dValue);
    }
}

int cRidingAndBlockEffects::IsStillOnRiddenChara(cChara& chara)
{
    return StillOnRiddenChara(LookUpIn(m_Objects.m_Charas), chara) ? 1 : 0;
}

cChara* cRidingAndBlockEffects::FindBlockCharaUnderFeet(cChara& chara)
{
    return BlockCharaUnderFeet(LookUpIn(m_Objects.m_Charas), chara);
}

int cRidingAndBlockEffects::IsEnclosedByBlockCharas(cChara& chara, const DBLRECT& rect)
{
    return EnclosedByBlockCharas(LookUpIn(m_Objects.m_Charas), chara, rect) ? 1 : 0;
}

int cRidingAndBlockEffects::OverlapsOtherBlockChara(cChara& chara, cCharaList& charas, int ignoreSerial)
{
    const RIDELOOKUP from = LookUpIn(charas);
    return AnyBlockCharaIn(from, chara, RideBoundsOf(chara), ignoreSerial) ? 1 : 0;
}

int cRidingAndBlockEffects::FollowRiddenChara(cChara& chara, cCharaList& charas)
{
    if (chara.Flying() != 0) return 0;
    const RIDELOOKUP from = LookUpIn(charas);
    cStageChara* x = FindBySerial(from, chara.RideSerial(), [](const cChara&) { return true; });
    if (!x) return 0;
    chara.AddVelocity(x->m_dX - chara.RideRect().left, 0);
    if (x->Flying() != 0 || x->Falling() != 0) chara.SetVelocityY(x->m_dY - chara.RideRect().top);
    RaiseRiddenTriggers(*x, chara);
    return 0;
}
