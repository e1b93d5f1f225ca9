// The game manager's frame under DirectDraw: the finished back buffer reaches the presenter
// in a window and full screen (flipped or copied), and lost surfaces of every program-wide
// container come back after a simulated loss.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "graphics/font_digit_surfaces.h"
#include "graphics/stage_picture_surfaces.h"
#include "session/game_manager.h"
#include "shell/shared_flags.h"
#include "tests/graphics/blit_reference.h"
#include "tests/graphics/graphics_fixture.h"

namespace {

using qbtest::cDisplayMode;
using qbtest::cImage;

// Tests call Init themselves. TearDown releases every surface container the tests may fill, clears
// their info lists, and puts back the copy-present flag and the presenter before the graphics
// fixture's own TearDown runs.
class GameManagerDirectDraw : public qbtest::cGraphicsTest {
protected:
    void TearDown() override
    {
        for (cSafeVector<DDSURFACEDATA>* v : {&g_CharaSurface, &g_EffectSurface, &g_SwordSurface, &g_SceneSurface}) {
            DDReleaseSurfaceVector(v);
            v->clear();
        }
        for (cSafeList<DDSURFACEDATA>* l : {&g_PictureSurface, &Off_Msg}) {
            DDReleaseSurfaceList(l);
            l->clear();
        }
        for (cSafeVector<SURFACEINFO>* v : {&g_CharaSurfaceInfo, &g_EffectSurfaceInfo, &g_SwordSurfaceInfo, &g_SceneSurfaceInfo})
            v->clear();
        g_PictureSurfaceInfo.clear();
        Off_MsgInfo.clear();
        // Font digit surfaces are a fixed array, so they are released and cleared in place instead
        // of being removed.
        for (DDSURFACEDATA& sd : g_FontDigitSurface) {
            DDReleaseSurface(&sd);
            ClearSurfaceData(&sd);
        }
        g_bPresentByBlt.store(0);
        plat::ResetPresenter();
        qbtest::cGraphicsTest::TearDown();
    }
    cGameManager m_Manager;
};

// --- presentation -----------------------------------------------------------------------

// What the back buffer holds at (x, y), as a stored pixel of its depth, and the colour the
// screen shows for it.
std::uint32_t StoredPixel(int bpp, int x, int y)
{
    // Each depth gets a pattern that changes with both x and y. At 8 bits (x + 3y) & 0xFF is a
    // palette index, so (10, 2) stores 16; at 32 bits (1, 1) stores 0x4000 ^ 0x010203 = 0x014203.
    switch (bpp) {
    case 8: return static_cast<std::uint32_t>(x + 3 * y) & 0xFF;
    case 16: return static_cast<std::uint32_t>(x * 37 + y * 1021) & 0xFFFF;
    default: return (static_cast<std::uint32_t>(x) << 14 ^ static_cast<std::uint32_t>(y) * 0x010203u) & 0xFFFFFF;
    }
}

PALETTEENTRY PaletteEntry(std::uint32_t i)
{
    // Red is i, green is 255 − i and blue is 3i cut to a byte, so entry 100 is (100, 155, 44).
    return PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3), 0};
}

std::uint32_t ShownColour(int bpp, std::uint32_t p)
{
    // At 8 bits the value is looked up in the palette the test sets; at 16 bits it is split as
    // 5-6-5 and widened by the reference helpers; at 32 bits it only gains an opaque alpha.
    switch (bpp) {
    case 8: {
        const PALETTEENTRY e = PaletteEntry(p);
        return 0xFF000000u | static_cast<std::uint32_t>(e.peRed) << 16 | e.peGreen << 8 | e.peBlue;
    }
    case 16:
        return 0xFF000000u | qbtest::RefWiden5(p >> 11) << 16 | qbtest::RefWiden6((p >> 5) & 63) << 8 |
               qbtest::RefWiden5(p & 31);
    default: return 0xFF000000u | p;
    }
}

TEST_F(GameManagerDirectDraw, AFrameReachesThePresenterWithTheBackBuffersPixels)
{
    struct Case { cDisplayMode mode; int desktopBpp; int presentByBlt; const char* name; } cases[] = {
        {{FALSE, 32, 1}, 32, 0, "window, 32 bits"},
        {{FALSE, 16, 1}, 16, 0, "window, 16 bits"},
        {{FALSE, 32, 0}, 32, 0, "full screen flipped, 32 bits"},
        {{FALSE, 32, 0}, 32, 1, "full screen copied, 32 bits"},
        {{FALSE, 16, 0}, 32, 0, "full screen flipped, 16 bits"},
        {{FALSE, 8, 0}, 32, 0, "full screen flipped, 8 bits"},
        {{FALSE, 8, 0}, 32, 1, "full screen copied, 8 bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::SetDesktopBitsPerPixel(c.desktopBpp);
        ASSERT_TRUE(Init(c.mode));
        g_bPresentByBlt.store(c.presentByBlt);
        if (c.mode.nBpp == 8) {
            PALETTEENTRY entries[256];
            for (std::uint32_t i = 0; i < 256; ++i) entries[i] = PaletteEntry(i);
            ASSERT_EQ(g_lpDDPalette->SetEntries(0, 0, 256, entries), DD_OK);
        }
        cImage back{640, 480, {}};
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) back.px.push_back(StoredPixel(c.mode.nBpp, x, y));
        qbtest::WriteImage(&g_BackBuffer, back);
        const cImage screenBefore = qbtest::ReadImage(&g_Primary);
        // The screen must differ from the back buffer beforehand, or an untouched screen could
        // pass the comparison.
        ASSERT_NE(screenBefore, back);
        // The presenter is reset after the setup, so LastFrame holds only what Present sends.
        plat::ResetPresenter();

        m_Manager.Present();

        const plat::cFrame frame = plat::LastFrame();
        ASSERT_EQ(frame.nWidth, 640);
        ASSERT_EQ(frame.nHeight, 480);
        int wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const std::uint32_t expected = ShownColour(c.mode.nBpp, back.At(x, y));
                // wrong++ == 0 reports only the first mismatch, while wrong still counts all of
                // them.
                if (frame.argb[static_cast<std::size_t>(y) * 640 + x] != expected && wrong++ == 0)
                    ADD_FAILURE() << "first wrong pixel at (" << x << ", " << y << ")";
            }
        EXPECT_EQ(wrong, 0);
        // A copy leaves the back buffer as it was; a flip hands over the screen's old buffer.
        const bool copied = c.mode.nWindowMode == 1 || c.presentByBlt;
        EXPECT_EQ(qbtest::ReadImage(&g_BackBuffer), copied ? back : screenBefore);
        // Each case uninitialises, so the next Init builds its surfaces anew.
        DDUninit();
    }
}

// --- surface loss -----------------------------------------------------------------------

// A 6 × 4 picture of distinct colours.
std::vector<std::uint32_t> PictureRgb()
{
    std::vector<std::uint32_t> rgb;
    // Steps of 0x0A0907 from 0x102030 never carry between bytes: the 24th colour is 0x102030 + 23
    // × 0x0A0907 = 0xF6EFD1, so all 24 colours differ.
    for (std::uint32_t i = 0; i < 24; ++i) rgb.push_back(0x102030u + i * 0x0A0907u);
    return rgb;
}

cImage PictureAt32Bits()
{
    // The same colours row by row, as a 32-bit surface made from pic.bmp should read back.
    cImage image{6, 4, {}};
    for (std::uint32_t rgb : PictureRgb()) image.px.push_back(rgb);
    return image;
}

// Appends a record cleared by ClearSurfaceData and returns it for a create call to fill; the
// reference holds only until the vector grows again.
DDSURFACEDATA& NewRecord(std::vector<DDSURFACEDATA>& surfaces)
{
    surfaces.emplace_back();
    ClearSurfaceData(&surfaces.back());
    return surfaces.back();
}

DDSURFACEDATA& NewRecord(cSafeList<DDSURFACEDATA>& surfaces)
{
    surfaces.emplace_back();
    ClearSurfaceData(&surfaces.back());
    return surfaces.back();
}

// True only when the surface held through the record's lpDDraw member answers DDERR_SURFACELOST;
// any other result counts as not lost.
bool IsLost(DDSURFACEDATA& sd) { return sd.lpDDraw->lpDDS->IsLost() == DDERR_SURFACELOST; }

TEST_F(GameManagerDirectDraw, ALossRestoresEveryContainerReloadingPicturesAndMarkingEmptySurfaces)
{
    ASSERT_TRUE(Init({FALSE, 32, 1}));
    Write("pic.bmp", qbtest::BuildBmp24(6, 4, PictureRgb()));
    const cImage drawn = qbtest::Pattern(6, 4, 7);

    // Per container: a picture file or an empty surface the owner drew, in video (0) or
    // system (1) memory.
    struct Case { const char* container; std::function<DDSURFACEDATA&()> add; bool file; int memType; } cases[] = {
        {"chara", []() -> DDSURFACEDATA& { return NewRecord(g_CharaSurface); }, true, 0},
        {"effect", []() -> DDSURFACEDATA& { return NewRecord(g_EffectSurface); }, true, 0},
        {"effect", []() -> DDSURFACEDATA& { return NewRecord(g_EffectSurface); }, true, 1},
        {"sword", []() -> DDSURFACEDATA& { return NewRecord(g_SwordSurface); }, true, 0},
        {"picture", []() -> DDSURFACEDATA& { return NewRecord(g_PictureSurface); }, true, 0},
        {"scene", []() -> DDSURFACEDATA& { return NewRecord(g_SceneSurface); }, false, 0},
        {"scene", []() -> DDSURFACEDATA& { return NewRecord(g_SceneSurface); }, false, 1},
        {"message", []() -> DDSURFACEDATA& { return NewRecord(Off_Msg); }, false, 0},
    };
    for (const Case& c : cases) {
        DDSURFACEDATA& sd = c.add();
        if (c.file) {
            // DDCreateSurfaceFromFile reports success as 0, and DDCreateSurface reports it as
            // true.
            ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "pic.bmp", TRUE, 32, c.memType, 0, nullptr, nullptr, 0, 0, FALSE), 0);
        } else {
            ASSERT_TRUE(DDCreateSurface(&sd, 6, 4, FALSE, c.memType, 0, nullptr, FALSE));
            qbtest::WriteImage(&sd, drawn);
        }
    }
    // Records of a vector move while it grows: they are taken once all are made, in the
    // order of the cases.
    std::vector<DDSURFACEDATA*> records;
    for (DDSURFACEDATA& sd : g_CharaSurface) records.push_back(&sd);
    for (DDSURFACEDATA& sd : g_EffectSurface) records.push_back(&sd);
    for (DDSURFACEDATA& sd : g_SwordSurface) records.push_back(&sd);
    for (DDSURFACEDATA& sd : g_PictureSurface) records.push_back(&sd);
    for (DDSURFACEDATA& sd : g_SceneSurface) records.push_back(&sd);
    for (DDSURFACEDATA& sd : Off_Msg) records.push_back(&sd);
    // There is one record per case, so records[i] lines up with cases[i] in the check loop.
    ASSERT_EQ(records.size(), std::size(cases));
    // A font digit surface joins the loss too, and it is checked only for coming back.
    ASSERT_TRUE(DDCreateSurface(&g_FontDigitSurface[0], 60, 10, TRUE, 0, 0, nullptr, FALSE));

    // With nothing lost, the restore still succeeds and marks no record.
    EXPECT_TRUE(m_Manager.RestoreLostSurfaces()) << "nothing lost";
    for (DDSURFACEDATA* sd : records) EXPECT_FALSE(sd->bLost);

    plat::SimulateDDrawSurfaceLoss();
    ASSERT_TRUE(IsLost(g_Primary));
    ASSERT_TRUE(m_Manager.RestoreLostSurfaces());

    EXPECT_FALSE(IsLost(g_Primary));
    EXPECT_FALSE(IsLost(g_BackBuffer));
    EXPECT_FALSE(IsLost(g_FontDigitSurface[0]));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Case& c = cases[i];
        DDSURFACEDATA* sd = records[i];
        SCOPED_TRACE(testing::Message() << c.container << (c.file ? " picture" : " empty") << " in memory " << c.memType);
        EXPECT_FALSE(IsLost(*sd));
        // Video memory is marked for its owner; system memory never was lost.
        EXPECT_EQ(sd->bLost != 0, c.memType == 0);
        if (c.file) {
            // Pictures are reloaded from the file in either memory. Of the empty surfaces, only
            // system memory is checked, since video memory is left marked for its owner to redraw.
            EXPECT_EQ(qbtest::ReadImage(sd), PictureAt32Bits());
        } else if (c.memType == 1) {
            EXPECT_EQ(qbtest::ReadImage(sd), drawn);
        }
    }
    // The log must carry this line for the message container.
    EXPECT_NE(EcLogText().find("if ( !RestoreSurface(Off_Msg) ) Off_Msg[0].bLost = 1\n"), std::string::npos);
}

TEST_F(GameManagerDirectDraw, ASurfaceThatCannotComeBackEndsTheGame)
{
    // There are three ways for a restore to fail: the picture file is removed after the loss, the
    // device's Restore call is made to fail, or that same failure hits a font digit surface.
    struct Case { const char* name; bool removeFile; bool failRestore; bool font; } cases[] = {
        {"its picture file is gone", true, false, false},
        {"its restore fails", false, true, false},
        {"a font digit surface's restore fails", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Init({FALSE, 32, 1}));
        Write("pic.bmp", qbtest::BuildBmp24(6, 4, PictureRgb()));
        DDSURFACEDATA& sd = c.font ? g_FontDigitSurface[1] : NewRecord(g_SwordSurface);
        if (c.font) ASSERT_TRUE(DDCreateSurface(&sd, 60, 10, TRUE, 0, 0, nullptr, FALSE));
        else ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "pic.bmp", TRUE, 32, 0, 0, nullptr, nullptr, 0, 0, FALSE), 0);
        plat::SimulateDDrawSurfaceLoss();
        if (c.removeFile) std::filesystem::remove(m_Folder.Path() / "pic.bmp");
        // The primary and the back buffer come back; the surface under test does not.
        if (c.failRestore) plat::FailDeviceCall("IDirectDrawSurface7::Restore", 1, 2);
        // RunFrame returns false once a surface cannot be restored, even though the primary has
        // already come back.
        EXPECT_FALSE(m_Manager.RunFrame());
        EXPECT_FALSE(IsLost(g_Primary));
        // Device faults are cleared and the surface released each round, so the next case starts
        // from a fresh Init.
        plat::ClearDeviceFaults();
        DDReleaseSurface(&sd);
        g_SwordSurface.clear();
        DDUninit();
    }
}

TEST_F(GameManagerDirectDraw, OnlyLostSurfacesAreTouchedAndUnderDirect3DNothingIs)
{
    ASSERT_TRUE(Init({FALSE, 32, 1}));
    DDSURFACEDATA& sd = NewRecord(Off_Msg);
    ASSERT_TRUE(DDCreateSurface(&sd, 6, 4, FALSE, 0, 0, nullptr, FALSE));
    const cImage drawn = qbtest::Pattern(6, 4, 3);
    qbtest::WriteImage(&sd, drawn);
    // A surface that was not lost comes through RestoreOneSurface unmarked, with its pixels
    // unchanged.
    EXPECT_TRUE(cGameManager::RestoreOneSurface(sd));
    EXPECT_FALSE(sd.bLost);
    EXPECT_EQ(qbtest::ReadImage(&sd), drawn);
    // A null font list is accepted as success.
    EXPECT_TRUE(cGameManager::RestoreFontSurfaces(nullptr, 3));
    DDReleaseSurface(&sd);
    Off_Msg.clear();
    DDUninit();

    // This Init is the Direct3D one; the restore there succeeds and logs no DirectDraw-only
    // message.
    ASSERT_TRUE(Init({TRUE, 32, 1}));
    EXPECT_TRUE(m_Manager.RestoreLostSurfaces());
    EXPECT_EQ(EcLogText().find("D3DではDDRestoreは未対応"), std::string::npos) << "Direct3D restores nothing here";
}

}  // namespace
