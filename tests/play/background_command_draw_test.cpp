// The background command seen on the back buffer: the stage's picture changes with it.
#include <gtest/gtest.h>

#include "data/command_info.h"
#include "flow/media_commands.h"
#include "tests/flow/flow_fixture.h"
#include "tests/play/stage_draw_fixture.h"

namespace {

// Two distinct colours, so one sampled pixel tells which area's picture is drawn.
constexpr std::uint32_t kFirstAreaRgb = 0xC00000;
constexpr std::uint32_t kSecondAreaRgb = 0x00C000;

class BackgroundCommandDraw : public qbtest::cStageDrawTest {
protected:
    void SetUp() override
    {
        cStageDrawTest::SetUp();
        LoadPicture(kBackgroundSlot, 8, 8, [](int, int) { return kFirstAreaRgb; });
        LoadPicture(kBackgroundSlot + 1, 8, 8, [](int, int) { return kSecondAreaRgb; });
        g_StageData.m_Backgrounds.assign(2, cBackgroundData{});
        // The second area's background starts hidden, so at first only the first picture shows.
        g_StageData.m_Backgrounds[1].m_bShow = 0;
        m_Chara.PlaceIn(*m_Scene);
    }
    void Change(int number, int action)
    {
        cCommandData command = FlowCommand(COMMAND_BACKGROUND);
        // The first parameter is the 1-based background number; as the test uses it, action 0
        // shows, 1 hides and 2 toggles.
        command.m_Params.assign({number, action});
        ExecCmdChangeBackground(m_Chara, command);
    }
    std::uint32_t DrawnAt(int x, int y)
    {
        m_Scene->DrawBackgrounds(&g_BackBuffer, 0);
        // Only the colour bits are compared; the top byte is masked off.
        return Screen().At(x, y) & 0xFFFFFF;
    }

    cChara m_Chara;
};

}  // namespace

TEST_F(BackgroundCommandDraw, HidingOneAreasBackgroundAndShowingAnothersSwapsThePicture)
{
    EXPECT_EQ(DrawnAt(0, 0), kFirstAreaRgb);
    Change(1, 1);
    Change(2, 0);
    EXPECT_EQ(DrawnAt(0, 0), kSecondAreaRgb);
    // The 8 x 8 picture tiles, so the far corner holds the same colour as the origin.
    EXPECT_EQ(DrawnAt(639, 479), kSecondAreaRgb);
    // Toggling both brings the first area's picture back.
    Change(1, 2);
    Change(2, 2);
    EXPECT_EQ(DrawnAt(320, 240), kFirstAreaRgb);
}
