#pragma once
// The stage draw of the stage-play scene (play/stage_draw.cpp and the files beside it), of
// which cPlayScene::Draw is the one entry. A part of cPlayScene, which derives from it.
#include <array>
#include <vector>

#include "objects/object_lists.h"

class cPlayScene;
class cShot;
struct DDSURFACEDATA;

class cStageDraw {
public:
    // The scene it draws: its objects, camera and pictures, its screen effect and colour, its
    // state and status, and the death sequence that player 1's death display ends with.
    explicit cStageDraw(cPlayScene& scene) : m_Scene(scene) {}

    void DrawStage(int full, int paused, int timer, int bottomText);
    // Player 1's draw; after its death display it runs the death sequence.
    void DrawPlayer(int paused);
    // 1 when the chara's death display has ended: the caller removes it.
    int DrawChara(cStageChara& chara, int paused);
    void ScrollBackgrounds();
    void DrawBackgrounds(DDSURFACEDATA* target, int front);
    void DrawBlocks(DDSURFACEDATA* target, int blockLayer);
    // The running screen effect over the finished picture (play/screen_effect.cpp); when it
    // ends, its id becomes 0 and drawing returns to the real back buffer.
    void DrawScreenEffect(int paused);

    // The status bar, the remaining time and the screen colour (play/status_bar.cpp,
    // play/screen_colour.cpp), drawn over the stage in this order. timer: the time warning
    // may sound in this frame.
    void DrawStatusBar(DDSURFACEDATA* lpTarget);
    void DrawTimeLeft(DDSURFACEDATA* lpTarget, int timer);
    void DrawBottomLine();
    void DrawScreenColor(int paused);

    // A layered stage draws its objects in this many passes, one a draw layer.
    static constexpr int kObjectPasses = 8;

private:
    cPlayScene& m_Scene;
    // The shots of each pass of a layered stage, gathered in one walk of the shot list, in its
    // order, instead of a walk of every shot in each pass; kept from draw to draw so that a
    // draw allocates nothing.
    std::array<std::vector<cShot*>, kObjectPasses> m_ShotsOfPass;
    // The charas of each pass, gathered likewise: each pass reads the charas it draws, not the
    // draw layer of every chara of the crowd.
    std::array<std::vector<cCharaList::iterator>, kObjectPasses> m_CharasOfPass;
};
