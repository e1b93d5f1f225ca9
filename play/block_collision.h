#pragma once
// Block collision of the stage-play scene: charas against the block grid and the screen's
// edges. Cell indices are those of the block grid; the tests return kKilled (stage_result.h)
// when a block (or the screen's bottom) kills the chara, else kPlayGoesOn. A part of
// cPlayScene, which derives from it.
class cChara;
class cHero;
class cScrollAxis;

// Charas that fly through blocks are never tested against them.
bool SkipsBlocks(const cChara& chara);

class cBlockCollision {
public:
    int FindBlockOnLine(const cChara& chara, int x1, int y1, int x2, int y2);
    int FindFloorBlock(const cChara& chara);
    // The cell of the corner with the highest hit mode for the layer (the first on a tie). It
    // reads the block grid alone, so the stage's objects ask it without the scene.
    static int FindBlockAtCorners(int left, int top, int right, int bottom, int layer);
    int ProbeLeft(cChara& chara);
    int ProbeRight(cChara& chara);
    int ProbeUp(cChara& chara);
    int ProbeDown(cChara& chara);
    int CollideX(cChara& chara);
    int CollideXBoth(cChara& chara);
    int CollideY(cChara& chara);
    int CollideYBoth(cChara& chara);
    // Player 1 kept inside the screen that the camera's axis shows, while that axis scrolls
    // by itself or the player flies.
    void ClampToScreenX(cHero& player, const cScrollAxis& scrollX);
    int ClampToScreenY(cHero& player, const cScrollAxis& scrollY);
};
