#pragma once
// Riding and block effects: ordinary charas against the block-like charas of the stage (they
// are pushed, stand on them, ride along and can be crushed; play/riding.cpp), and the effects
// and items of the grid's blocks on player 1 (play/block_effects.cpp).
#include "objects/object_lists.h"
#include "objects/object_types.h"
#include "play/block_chara_index.h"

class cBlockCollision;
class cChara;
class cStageObjects;
struct RIDELOOKUP;

// What the play frame calls of riding and block effects: each gives kPlayGoesOn when nothing
// decisive happened, kKilled when the chara is killed, and the block item kStageCleared when
// the stage is cleared (stage_result.h). A part of cPlayScene, which derives from it.
class cRidingAndBlockEffects {
public:
    // The stage's charas, whose block-like ones riders meet, and the block collision that a
    // rider stopped by a ceiling runs again: parts of the same scene, used once it is built.
    cRidingAndBlockEffects(cStageObjects& objects, cBlockCollision& blocks) : m_Objects(objects), m_Blocks(blocks) {}

    // The chara against the block-like charas after its own block collision: pushes, a
    // landing that starts a ride, and the ride kept or lost. kKilled when the chara is crushed,
    // or a flyer of collision mode 2 touches one.
    int ProcessHits(cChara& chara, cCharaList& charas);
    // The chara pushed out along one axis: 1 vertical (top and bottom edges), 0 horizontal.
    void PushOutOfBlockCharas(cChara& chara, cCharaList& charas, int axis);
    int IsStillOnRiddenChara(cChara& chara);
    cChara* FindBlockCharaUnderFeet(cChara& chara);
    // 1 when each side of the chara's bounds, or the same side of `rect`, touches a block-like
    // chara.
    int IsEnclosedByBlockCharas(cChara& chara, const DBLRECT& rect);
    int OverlapsOtherBlockChara(cChara& chara, cCharaList& charas, int ignoreSerial);
    // Before the horizontal move of a rider: the platform's displacement since it was last
    // seen becomes the rider's velocity.
    int FollowRiddenChara(cChara& chara, cCharaList& charas);
    int ApplyBlockEffect(cChara& player);
    int ApplyBlockItemEffect(cChara& player);

private:
    // Where the block-like charas of `charas` are looked up: the index of the stage's
    // block-like charas, or a walk over the whole list (the contacts' full-walk switch, or a
    // list that is not the stage's).
    RIDELOOKUP LookUpIn(cCharaList& charas);

    cStageObjects& m_Objects;
    cBlockCollision& m_Blocks;
    cBlockCharaIndex m_BlockCharas;
};
