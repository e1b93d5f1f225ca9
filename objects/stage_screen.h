#pragma once
// What flow commands and item actions may ask of the running stage's screen, through the
// context they are run with: the pictures shown over the stage, the darkness mask of player
// 1's sight, the screen effect and the screen colour. The stage-play scene is one
// (play/play_scene.h). None of it is asked in a per-pair or per-pixel loop.
class cEffectPlayback;
class cPicture;
struct DDSURFACEDATA;

// The standard surfaces of player 1's sight mask and of the work surface that cuts its hole.
constexpr int kSightMask = 65;
constexpr int kSightHole = 66;

class cStageScreen {
public:
    // The pictures that flows show over the stage: every one removed; the index of the first
    // with ID number `idNumber` (or -1); the one at `index` removed with its surface; the
    // surface of a new one loaded from `file` at `position` of the surface lists (null when
    // it cannot be loaded); the picture put at `position`, giving its serial; the one of a
    // serial removed, nothing when it has ended already.
    virtual void ClearPictures() = 0;
    virtual int FindPicture(int idNumber) const = 0;
    virtual void RemovePicture(int index) = 0;
    virtual DDSURFACEDATA* LoadPictureSurface(int position, const char* file, int memType) = 0;
    virtual int InsertPicture(int position, cPicture picture) = 0;
    virtual void RemovePictureBySerial(int serial) = 0;
    // The darkness mask of player 1's sight made again on kSightMask, for its sight radius as
    // it is now.
    virtual void BuildSightMask() = 0;

    // The screen effect running over the stage (id 0 when none runs).
    virtual cEffectPlayback& ScreenEffect() = 0;
    // The screen-colour command's eight values (cScreenColor::Set).
    virtual void SetScreenColor(int red, int green, int blue, int strength, int restore, int tenths, int mode,
                                int repeats) = 0;

protected:
    cStageScreen() = default;
    // Only the stage-play scene is one, and it is never destroyed through this interface.
    ~cStageScreen() = default;
    cStageScreen(const cStageScreen&) = delete;
    cStageScreen& operator=(const cStageScreen&) = delete;
};
