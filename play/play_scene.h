#pragma once
// The stage-play scene (scene type 4): it plays one stage from its fade-in to a clear, a game
// over or a quit, and it is the hub through which charas, items, shots and flows reach the
// running stage (g_lpPlayScene). The states are in play_states.cpp, the set-up in
// stage_setup.cpp, the play frame in play_frame.cpp.
#include <atomic>
#include <memory>

#include "objects/object_types.h"
#include "play/block_collision.h"
#include "play/contacts.h"
#include "play/play_stage_access.h"
#include "play/riding_and_block_effects.h"
#include "play/screen_colour.h"
#include "play/screen_effect.h"
#include "play/stage_clear.h"
#include "play/stage_draw.h"
#include "play/stage_pictures.h"
#include "session/replay_state.h"
#include "session/scene.h"

class cChara;
class cTimeLimit;

enum PLAYSTATE {
    PLAYSTATE_FADEIN = 0,
    PLAYSTATE_READY = 1,
    PLAYSTATE_PLAY = 2,
    PLAYSTATE_PAUSE = 3,
    PLAYSTATE_CLEAR = 4,
    PLAYSTATE_CONTINUE = 5,
    PLAYSTATE_GAMEOVER = 6,
    PLAYSTATE_FADEOUT = 7,
};
constexpr int kPlayStates = 8;

// The scene's operations are grouped by concern in classes of their own, each in its own
// header, from which the scene derives; each holds by reference the other parts and data it
// uses, given by the scene's constructor (and used only once the scene is built). What
// objects and flows reach, the stage's world, control and screen, is implemented by the part
// cPlayStageAccess (with the charas' lists and the conditions), first after the base so that
// it is destroyed last, as those lists were, and by the scene itself where its other parts
// carry it out.
class cPlayScene : public cScene,
                   public cPlayStageAccess,
                   public cBlockCollision,
                   public cContacts,
                   public cRidingAndBlockEffects,
                   public cStageDraw {
public:
    // The players' inputs: the states read player 1's, the heroes and the flows are handed them.
    // The stage is played with `state`: the records, heroes, block grid and tables it hands down.
    cPlayScene(cSafeVector<cInput>& inputs, const cStageState& state);
    ~cPlayScene() override;

    void Run() override;
    void Init() override;
    void FadeIn() override;
    void FadeOut() override;
    cPlayScene* AsPlayScene() override { return this; }

    // The stage's screen, and what the scene's other parts carry out of the stage's world and
    // control (play_scene_interfaces.cpp).
    void ClearPictures() override;
    int FindPicture(int idNumber) const override;
    void RemovePicture(int index) override;
    DDSURFACEDATA* LoadPictureSurface(int position, const char* file, int memType) override;
    int InsertPicture(int position, cPicture picture) override;
    void RemovePictureBySerial(int serial) override;
    void BuildSightMask() override;
    cEffectPlayback& ScreenEffect() override;
    void SetScreenColor(int red, int green, int blue, int strength, int restore, int tenths, int mode,
                        int repeats) override;
    cTimeLimit& TimeLimit() override;
    const cTimeLimit& TimeLimit() const override;
    void RequestNextStage(int stage) override;
    void WaitInModalLoop() override;

    void StateReady();
    void StatePlay();
    void StatePause();
    void StateClear();
    void StateContinue();
    void StateGameOver();

    // Builds the running stage from the stage record (stage_setup.cpp). reload: restore the
    // record's settings from the backup; entry: the stage is entered (or a replay restarts),
    // 0 on a retry. A set-up that fails leaves the scene doing nothing until the program ends.
    void SetStage(int reload, int entry);
    // Takes one life from the progress record: 1, or 0 when none is left. Direct stage play
    // takes nothing and 999999 lives are unlimited.
    int UseLife();
    void ResetStageState();
    // The first set-up of a stage entered from another scene (re-entered: from a stage), after
    // its pictures: a new entry starts its progress, and takes a life unless it plays a replay.
    void EnterStage(bool reEntered);
    // The stage draw: the scene's picture of the running stage on the back buffer.
    void Draw(int full, int paused, int timer, int bottomText);

    // What a defeat means for the stage (play/defeat.cpp): 1 when it cleared the stage, 2 when
    // it counts as the player's death, 0 otherwise.
    int OnCharaDefeated(cChara& chara);
    // Player 1's HP, then the charas left without HP defeated; 1 when the frame must end.
    int CheckPlayerHp();

    // The pause test of the play frame: the pause key held (not pressed) in player 1's input pauses.
    bool CheckPauseKey();
    // The pause test: with the key held, sound 4, the state saved and the pause menu entered.
    bool PauseOnKey();

    int m_nSavedState = 0;
    int m_nSavedSubState = 0;
    cStagePictures m_StagePictures;
    cScreenEffect m_ScreenEffect;
    cScreenColor m_ScreenColor;
    int m_nPlayers = 0;
    // Held apart so that only the files that use the time limit see its class.
    std::unique_ptr<cTimeLimit> m_lpTimeLimit;
    int m_nStateFrames = 0;
    int m_nStateFrames2 = 0;
    cReplayState m_Replay;
    int m_bHoldButtons = 0;
    cStageClear m_StageClear;
    int m_bStatusBar = 1;

    // Set when a set-up could not build the stage: the scene then does nothing until the
    // program closes.
    int m_bSetUpFailed = 0;
    // SetStage runs, counted for the harness and the tests.
    int m_nSetUpCount = 0;
    // Defeats reported, counted for the harness and the tests.
    int m_nDefeatsReported = 0;
};
