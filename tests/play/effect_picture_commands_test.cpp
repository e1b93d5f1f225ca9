// The effect, chara-effect and picture commands: what they place and where, the waits they
// set, and the picture list kept in step with its surfaces through replacements, removals and
// a picture that fails to load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_wide_objects.h"
#include "data/command_data.h"
#include "data/command_info.h"
#include "data/database.h"
#include "flow/effect_picture_commands.h"
#include "flow/media_commands.h"
#include "graphics/stage_picture_surfaces.h"
#include "objects/database_working_tables.h"
#include "objects/stage_state.h"
#include "platform/os/message_box.h"
#include "platform/os/messages.h"
#include "platform/video/ddraw.h"
#include "shell/system_ini.h"
#include "shell/game_arithmetic.h"
#include "tests/play/chara_draw_fixture.h"
#include "tests/play/stage_draw_fixture.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/restore.h"

namespace {

// The close requests the thread's queue holds, taken out of it.
int TakeCloseRequests()
{
    // The filter takes only WM_CLOSE and PM_REMOVE takes each one out of the queue, so a second
    // call right after returns 0 and the counts add up over a test.
    MSG msg;
    int count = 0;
    while (PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE)) ++count;
    return count;
}

// A wait's fields in their order: mode, delay, key wait, frames, counter.
std::vector<int> Values(const WAITSTATE& wait)
{
    // Returned as a vector so one EXPECT_EQ compares all five fields and prints them all on a
    // mismatch.
    return {wait.nMode, wait.nDelay, wait.bKeyWait, wait.nFrames, wait.nCounter};
}

// Counts the message boxes asked for since SetUp reset it; CountBox answers each with 0 instead of
// showing anything.
int s_nBoxes = 0;
int CountBox(UINT, const char*)
{
    ++s_nBoxes;
    return 0;
}

// Pictures 1 "a.bmp" 100 x 60, 2 "b.bmp" 40 x 20, 3 "c.bmp" 30 x 10 and 4 a file that is not
// there; effect 1 of 15 x 10 frames lasting 2 and 3 tenths. The camera stands at (320, 320).
class EffectPictureCommands : public qbtest::cStageDrawTest {
protected:
    void SetUp() override
    {
        // Runs before anything else in SetUp, so the DirectDraw fixture's constructor has already
        // put its own mode into m_Display by then.
        SetUpDisplay(m_Display);
        const struct { const char* file; int w, h; } files[] = {{"a.bmp", 100, 60}, {"b.bmp", 40, 20}, {"c.bmp", 30, 10}};
        // Five entries: index 0 stays empty so picture numbers 1 to 4 index the table directly.
        g_Database.m_Pictures.assign(5, cPictureData{});
        for (int i = 0; i < 3; ++i) {
            Write(files[i].file, qbtest::BuildBmp24(files[i].w, files[i].h,
                                                    std::vector<std::uint32_t>(static_cast<std::size_t>(files[i].w * files[i].h), 0x0000FF)));
            g_Database.m_Pictures[i + 1].m_strFile = files[i].file;
        }
        // This file is never written, so loading picture 4 fails and asks for one message box.
        g_Database.m_Pictures[4].m_strFile = "missing.bmp";
        g_Database.m_Effects.assign(2, cEffectData{});
        cEffectData& effect = g_Database.m_Effects[1];
        effect.m_nWidth = 15;
        effect.m_nHeight = 10;
        // Durations 2 and 3 tenths at 6 frames a tenth give the 30-frame wait expected when the
        // effect is waited on.
        effect.m_Frames.assign(2, cEffectFrameData{});
        effect.m_Frames[0].m_nDuration = 2;
        effect.m_Frames[1].m_nDuration = 3;
        // Built after the effect and picture tables are filled, so the working tables see effect 1
        // and its frames.
        BuildDatabaseWorkingTables(g_GameStageState);
        m_Chara.PlaceIn(*m_Scene);
        // A 32 x 48 chara at (100, 50): placement 1 centres on (100 + 16, 50 + 24).
        m_Chara.m_ScreenRect = INTRECT{100, 50, 131, 97};
        m_Chara.m_nDrawWidth = 32;
        m_Chara.m_nDrawHeight = 48;
        s_nBoxes = 0;
        plat::SetBoxAnswerSource(CountBox);
        // Drops close requests left by earlier tests so the counts here start at zero.
        TakeCloseRequests();
    }
    void TearDown() override
    {
        plat::SetBoxAnswerSource(nullptr);
        plat::SetDDrawVideoMemoryLimit(0);
        TakeCloseRequests();
        // Pictures are cleared before the base TearDown, so the picture and surface lists are
        // empty when the stage goes.
        m_Scene->m_StagePictures.ClearPictures();
        m_lpChara.reset();
        cStageDrawTest::TearDown();
    }

    static cCommandData Command(int kind, std::vector<int> params)
    {
        cCommandData command;
        command.m_nKind = static_cast<std::int8_t>(kind);
        // Pads with zeros up to the kind's parameter count, so callers give only the leading
        // parameters; more than the count would be cut off.
        params.resize(static_cast<std::size_t>(g_CommandInfo[kind].count), 0);
        command.m_Params.assign(params.begin(), params.end());
        return command;
    }
    // A picture command: number, then the ID switch and ID; the rest as given (placement 0,
    // zoom 100, shown until removed, no wait).
    void Picture(int number, int hasId, int idNumber, int zoom = 100, int wait = 0, int displayMode = 0, int tenths = 0)
    {
        // Parameter slots: 0 number, 7 zoom, 8 display mode, 9 tenths, 10 wait, 12 ID switch, 13
        // ID number.
        cCommandData command = Command(COMMAND_PICTURE, {number, 0, 0, 0, 0, 0, 0, zoom, displayMode, tenths, wait, 0, hasId, idNumber});
        ExecCmdShowPicture(m_Scene->FlowContext(), m_Chara, command);
    }
    void Effect(std::vector<int> params)
    {
        // Effect slots as the tests use them: 0 effect number, 1 placement, 6 size percent, 7
        // wait.
        cCommandData command = Command(COMMAND_EFFECT, std::move(params));
        ExecCmdRunEffect(m_Scene->FlowContext(), m_Chara, command);
    }

    // Each picture as "file:ID" (ID "-" without one), from the picture list, checked against
    // the surface lists at the same index.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> shown;
        const std::list<cPicture>& pictures = m_Scene->m_StagePictures.m_Pictures;
        EXPECT_EQ(g_PictureSurface.size(), pictures.size());
        EXPECT_EQ(g_PictureSurfaceInfo.size(), pictures.size());
        // The surface iterators advance with the pictures and are checked against their ends, so
        // lists of unequal length are reported by the size checks instead of being read past.
        auto surface = g_PictureSurface.begin();
        auto info = g_PictureSurfaceInfo.begin();
        for (const cPicture& picture : pictures) {
            const std::string file = g_Database.m_Pictures.At(picture.m_nId).m_strFile;
            if (surface != g_PictureSurface.end() && info != g_PictureSurfaceInfo.end()) {
                EXPECT_EQ(std::string(info->szFileName), file);
                EXPECT_EQ(std::string(surface->szFileName), file) << "its own surface";
                ++surface;
                ++info;
            }
            shown.push_back(file + ":" + (picture.m_bHasId ? std::to_string(picture.m_nIdNumber) : "-"));
        }
        return shown;
    }

    qbtest::cDisplayMode m_Display{TRUE, 32, 1};
    qbtest::cNoModalLoops m_NoLoops;
    // A chara goes before the stage that placed it: TearDown lets go of it first.
    std::unique_ptr<cChara> m_lpChara = std::make_unique<cChara>();
    // Bound to the object m_lpChara owns; it dangles once TearDown resets that pointer, so nothing
    // may use it afterwards.
    cChara& m_Chara = *m_lpChara;
    qbtest::cRestore<cDatabase> m_Database{g_Database};
    qbtest::cRestore<cSafeVector<cSafeVector<ANIMEFRAME>>> m_Anime{g_AnimePatterns};
    qbtest::cRestore<cSafeVector<cSafeVector<ANIMEFRAME>>> m_Patterns{g_EffectPatterns};
    qbtest::cRestore<cSafeVector<cEffectPlayback>> m_Scr{g_ScrEffectTemplates};
    qbtest::cRestore<cSafeVector<cEffectPlayback>> m_ScrReverse{g_ScrEffectTemplatesReverse};
    qbtest::cRestore<cSafeVector<cEffectPlayback>> m_CharaFx{g_CharaEffectTemplates};
    qbtest::cRestore<cSafeVector<cEffectPlayback>> m_CharaFxReverse{g_CharaEffectTemplatesReverse};
};

TEST_F(EffectPictureCommands, APictureScriptKeepsPicturesAndSurfacesInStep)
{
    struct Step {
        const char* name;
        int number, hasId, idNumber;
        std::vector<std::string> shown;
        int boxes;   // each with a close request
    } steps[] = {
        {"A with ID 1", 1, 1, 1, {"a.bmp:1"}, 0},
        {"B with ID 2", 2, 1, 2, {"a.bmp:1", "b.bmp:2"}, 0},
        {"C without ID", 3, 0, 0, {"a.bmp:1", "b.bmp:2", "c.bmp:-"}, 0},
        {"replace 1, in its place", 3, 1, 1, {"c.bmp:1", "b.bmp:2", "c.bmp:-"}, 0},
        {"remove 2", 0, 1, 2, {"c.bmp:1", "c.bmp:-"}, 0},
        {"remove an ID that is not shown", 0, 1, 9, {"c.bmp:1", "c.bmp:-"}, 0},
        {"a file that fails leaves nothing behind", 4, 0, 0, {"c.bmp:1", "c.bmp:-"}, 1},
        {"B after the failure has its own surface", 2, 0, 0, {"c.bmp:1", "c.bmp:-", "b.bmp:-"}, 1},
        {"a failing replacement: the old one is gone", 4, 1, 1, {"c.bmp:-", "b.bmp:-"}, 2},
        {"remove all", 0, 0, 0, {}, 2},
    };
    // Every box comes with one close request, so the close requests taken so far must match the
    // running box count at every step.
    int closes = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Number 0 removes pictures: with an ID only that ID, without one all of them; an ID not
        // shown changes nothing.
        Picture(step.number, step.hasId, step.idNumber);
        EXPECT_EQ(Shown(), step.shown);
        EXPECT_EQ(s_nBoxes, step.boxes);
        closes += TakeCloseRequests();
        EXPECT_EQ(closes, step.boxes);
    }
}

TEST_F(EffectPictureCommands, PlacementsFollowTheScreenTheCharaAndTheStageGrid)
{
    cHero& hero = m_Stage->AddPlayerOne();
    hero.m_ScreenRect = INTRECT{200, 100, 263, 163};
    hero.m_nDrawWidth = hero.m_nDrawHeight = 64;
    // Scroll of (400, 352) makes placements 0 to 3 move with it, while placement 4 stays on the
    // stage grid.
    m_Scene->ScrollX().m_dPos = 400;
    m_Scene->ScrollY().m_dPos = 352;
    // A 20 x 10 object with cell (2, 1) and offset (3, 4).
    struct Case { int placement, cx; double x, y; } cases[] = {
        {0, 2, 3 + 400 + 320 - 10, 4 + 352 + 240 - 5},
        {1, 2, 3 + 100 + 16 + 400 - 10, 4 + 50 + 24 + 352 - 5},
        {2, 2, 3 + 200 + 32 + 400 - 10, 4 + 100 + 32 + 352 - 5},
        {3, 2, 400 + 64 + 3, 352 + 32 + 4},
        {3, 0x08000000, 400 + 0 + 3, 352 + 32 + 4},   // cx x 32 wraps to 0
        {4, 2, 12 * 32 + 3, 11 * 32 + 4},
        {5, 2, 0, 0},
        {-1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        // Placement 0 centres on the screen: 3 + 400 + 320 - 10 = 713. Placement 3 uses cell times
        // 32 from the scroll with no centring: 400 + 2 x 32 + 3 = 467. Placement 4 uses cell times
        // 32 from the camera: 320 + 64 + 3 = 387. Other placements give (0, 0).
        const PLACEDAT at = ResolvePlacement(20, 10, m_Chara, c.placement, c.cx, 1, 3, 4);
        EXPECT_EQ(at.dX, c.x) << "placement " << c.placement << " cell " << c.cx;
        EXPECT_EQ(at.dY, c.y) << "placement " << c.placement << " cell " << c.cx;
    }
    // Cell and offset zero on the grid put the object at the camera itself.
    const PLACEDAT grid = ResolvePlacement(20, 10, m_Chara, 4, 0, 0, 0, 0);
    EXPECT_EQ(grid.dX, 320);
    EXPECT_EQ(grid.dY, 320);
}

TEST_F(EffectPictureCommands, SizesAreRoundedPercentagesOfTheFrameOrTheFile)
{
    // 150% of 15 x 10 is 22.5 x 15, rounded to 23 x 15; 0% gives an empty size but still counts as
    // scaled.
    struct Case { int percent, w, h; } cases[] = {{150, 23, 15}, {100, 15, 10}, {0, 0, 0}};
    for (const Case& c : cases) {
        Effect({1, 4, 0, 0, 0, 0, c.percent, 0});
        const cEffectInstance& effect = m_Scene->Effects().m_Effects.back();
        EXPECT_EQ(effect.m_nWidth, c.w) << c.percent;
        EXPECT_EQ(effect.m_nHeight, c.h) << c.percent;
        EXPECT_EQ(effect.m_dX, 320);
        EXPECT_EQ(effect.m_bScaled, c.percent != 100 ? 1 : 0);
    }
    // Zoom 50 on the 100 x 60 file gives 50 x 30, centred on the screen from the camera: x 320 +
    // 320 - 25, y 320 + 240 - 15.
    Picture(1, 0, 0, 50);
    const cPicture& picture = m_Scene->m_StagePictures.m_Pictures.back();
    EXPECT_EQ(picture.m_nWidth, 50);
    EXPECT_EQ(picture.m_nHeight, 30);
    EXPECT_EQ(picture.m_dX, 320 + 295);
    EXPECT_EQ(picture.m_dY, 320 + 225);
    EXPECT_EQ(picture.m_bScaled, 1);
}

TEST_F(EffectPictureCommands, AWaitingEffectHoldsForTheSumOfItsFrameTimes)
{
    struct Case { const char* name; int placement, wait; WAITSTATE expected; } cases[] = {
        {"no wait", 0, 0, WAITSTATE{7, 0, 0, 7, 7}},
        {"times 2 and 3: 30 frames", 0, 1, WAITSTATE{2, 0, 0, 30, 0}},
        {"a placement outside the table keeps the wait", 9, 1, WAITSTATE{2, 0, 0, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A wait of all 7s shows which fields the command leaves alone.
        m_Scene->m_Wait = WAITSTATE{7, 0, 0, 7, 7};
        // Emptied for each case so the one effect checked is the one just run.
        m_Scene->ClearEffects();
        Effect({1, c.placement, 0, 0, 0, 0, 100, c.wait});
        EXPECT_EQ(Values(m_Scene->m_Wait), Values(c.expected));
        ASSERT_EQ(m_Scene->Effects().m_Effects.size(), 1u) << "the effect stays to end by itself";
        EXPECT_EQ(m_Scene->Effects().m_Effects.front().m_bAnimatePaused, c.wait);
    }
    EXPECT_EQ(m_Scene->Effects().m_Effects.front().m_dX, 0) << "placed at (0, 0)";
}

TEST_F(EffectPictureCommands, EffectZeroRemovesEveryEffectAndAClosingStageRunsNothing)
{
    Effect({1, 0, 0, 0, 0, 0, 100, 0});
    Effect({1, 0, 0, 0, 0, 0, 100, 0});
    // 0x10000 keeps only its low 16 bits, 0, which removes all effects instead of playing one.
    Effect({0x10000});   // the low 16 bits: effect 0
    EXPECT_TRUE(m_Scene->Effects().m_Effects.empty());
    // While the stage is asked to quit, neither command adds anything, waited or not.
    m_Scene->m_nQuitRequest.store(1);
    Effect({1, 0, 0, 0, 0, 0, 100, 1});
    Picture(1, 0, 0);
    m_Scene->m_nQuitRequest.store(0);
    EXPECT_TRUE(m_Scene->Effects().m_Effects.empty());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(EffectPictureCommands, AWaitingPictureSetsTheWaitByItsModeAndGoesAfterIt)
{
    // Mode 0 waits for a key with no frames; mode 2 waits 6 frames a tenth (3 tenths give 18), the
    // product wrapping as WrapMul does.
    struct Case { const char* name; int displayMode, tenths; WAITSTATE expected; } cases[] = {
        {"until a key, taken at once", 0, 0, WAITSTATE{3, 0, 1, 0, 0}},
        {"until the stage ends: the wait as it was", 1, 0, WAITSTATE{7, 0, 0, 7, 7}},
        {"3 tenths: 18 frames", 2, 3, WAITSTATE{3, 0, 0, 18, 0}},
        {"6 x the time wraps", 2, 0x40000000, WAITSTATE{3, 0, 0, WrapMul(0x40000000, 6), 0}},
    };
    Picture(1, 1, 1);
    Picture(2, 1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Scene->m_Wait = WAITSTATE{7, 0, 0, 7, 7};
        // With ID 1 it takes the first place, and that one goes after the wait; without an ID
        // it goes from the end.
        for (int hasId : {0, 1}) {
            cCommandData command = Command(COMMAND_PICTURE, {3, 0, 0, 0, 0, 0, 0, 100, c.displayMode, c.tenths, 1, 0, hasId, 1});
            ExecCmdShowPicture(m_Scene->FlowContext(), m_Chara, command);
            EXPECT_EQ(Values(m_Scene->m_Wait), Values(c.expected)) << "ID switch " << hasId;
        }
        EXPECT_EQ(Shown(), (std::vector<std::string>{"b.bmp:2"}));
        // Puts a.bmp back with ID 1 so the next case starts from the same two pictures.
        Picture(1, 1, 1);
    }
}

TEST_F(EffectPictureCommands, APictureShownForThreeTenthsIsDrawn18TimesAndGoneOnThe19thCall)
{
    // Display mode 2 for 3 tenths: 18 frames at 6 a tenth.
    Picture(1, 0, 0, 100, 0, 2, 3);
    cStagePictures& pictures = m_Scene->m_StagePictures;
    int draws = 0;
    for (int call = 1; call <= 19; ++call) {
        ClearScreen(0xFF000000u);
        pictures.Draw(&g_BackBuffer, 0, 0, *m_Scene);
        // A frame counts as drawn when any blue pixel of the picture is on the screen.
        draws += qbtest::BoxOf(Screen(), 0x0000FF, 0xFFFFFF).w > 0;
        EXPECT_EQ(Shown().size(), call <= 18 ? 1u : 0u) << "call " << call;
    }
    EXPECT_EQ(draws, 18);
}

TEST_F(EffectPictureCommands, AWaitedPictureThatEndedDuringTheWaitTakesNoOtherPictureWithIt)
{
    Picture(1, 1, 1);
    Picture(2, 0, 0);
    cStagePictures& pictures = m_Scene->m_StagePictures;
    cPicture timed;
    timed.Init(3, 330, 330, 30, 10, 0, 0, 100, 2, 1, 1, 0, 0);
    // The timed picture's surface goes in at index 0, in step with InsertPicture at the same
    // index, which returns the serial used below.
    ASSERT_NE(pictures.LoadPictureSurface(0, "c.bmp", 0), nullptr);
    const int serial = pictures.InsertPicture(0, timed);
    // The wait's draws end the timed picture (one frame, the timer running in the pause).
    for (int frame = 0; frame < 2; ++frame) pictures.Draw(&g_BackBuffer, 0, 1, *m_Scene);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a.bmp:1", "b.bmp:-"}));
    // The serial belongs to a picture already gone, so nothing else may be removed in its place.
    pictures.RemovePictureBySerial(serial);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a.bmp:1", "b.bmp:-"}));
}

TEST_F(EffectPictureCommands, TheCharaEffectCommandPlaysTheLow16BitsOfItsNumber)
{
    g_Database.m_CharaEffects.assign(2, cCharaEffectData{});
    g_Database.m_CharaEffects[1].m_nKind = 1;
    g_Database.m_CharaEffects[1].m_nParams[0] = 5;
    BuildDatabaseWorkingTables(g_GameStageState);
    // 0x10001 plays effect 1, its low 16 bits; parameters 2 and 1 become the playback's mode and
    // loop flag.
    cCommandData command = Command(COMMAND_CHARA_EFFECT, {0x10001, 2, 1});
    ExecCmdRunCharaEffect(m_Chara, command);
    const cEffectPlayback& playback = m_Chara.m_DrawEffect.m_EffectPlayback;
    EXPECT_EQ(playback.m_nId, 1);
    EXPECT_EQ(playback.m_nMode, 2);
    EXPECT_EQ(playback.m_bLoop, 1);
}

// Under DirectDraw a picture goes to system memory when it is scaled without video stretching,
// or when less than a fifth of the video memory is free.
class EffectPictureCommandsDirectDraw : public EffectPictureCommands {
protected:
    // Set in the constructor so the base SetUp opens DirectDraw at 16 bits instead of the 32-bit
    // mode.
    EffectPictureCommandsDirectDraw() { m_Display = {FALSE, 16, 1}; }

    qbtest::cRestore<int> m_Stretch{g_SystemIni.DD_VideoStretch};
};

TEST_F(EffectPictureCommandsDirectDraw, APictureGoesToSystemMemoryWhenScaledWithoutStretchOrShortOfVideoMemory)
{
    // Memory type 1 is system memory: zoom without stretch, or a 2 MB limit the screen's surfaces
    // leave too little of; limit 0 and no zoom keep type 0.
    struct Case { int zoom, stretch; std::size_t limit; int memType; } cases[] = {
        {100, 0, 0, 0},
        {50, 0, 0, 1},
        {50, 1, 0, 0},
        {100, 1, 2u << 20, 1},   // the screen's surfaces leave less than a fifth of 2 MB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", stretch " << c.stretch << ", limit " << c.limit);
        g_SystemIni.DD_VideoStretch = c.stretch;
        plat::SetDDrawVideoMemoryLimit(c.limit);
        Picture(1, 0, 0, c.zoom);
        ASSERT_EQ(Shown(), (std::vector<std::string>{"a.bmp:-"}));
        EXPECT_EQ(g_PictureSurfaceInfo.back().nMemType, c.memType);
        // Picture 0 without an ID removes every picture, so each case starts with an empty list.
        Picture(0, 0, 0);
    }
}

}  // namespace
