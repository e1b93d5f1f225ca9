// A message's window and its text in every drawing mode, in frames the executable dumps: the
// journey's sign greeting the hero and the two messages of the boss's ending (shown by the
// sign in a copy of the journey, where the same keys reach them). Each mode shows the frame as
// Direct3D at 32 bits does, to the pixel at 32 and 8 bits and within the rounding of 5- and
// 6-bit channels at 16, and the window is as wide as its text laid out on the font's pitch.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/command_info.h"
#include "graphics/font.h"
#include "tests/app/demo_stage_variants.h"
#include "tests/app/game_process.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"
#include "tools/demo-game/demo_bitmaps.h"

namespace message_window_modes_test {

using FRAME = std::vector<std::uint32_t>;

constexpr int kMessageFont = 1;
// The frame of the steps: the hero walks right for a second under the sign's greeting.
const char* const kScript = "clock virtual\nkeys 30 RIGHT\nkeys 90\ndump 120 frame.png\nclose 121\n";

struct MODE {
    const char* name;
    const char* direct3D;
    const char* bpp;
    const char* windowMode;
    int tolerance;   // per channel, against Direct3D at 32 bits
};
const MODE kModes[] = {
    {"Direct3D 32", "1", "32", "1", 0}, {"Direct3D 16", "1", "16", "0", 7}, {"DirectDraw 32", "0", "32", "1", 0},
    {"DirectDraw 16", "0", "16", "0", 7}, {"DirectDraw 8", "0", "8", "0", 0},
};

bool IsMessage(const cCommandData& command) { return command.m_bItemAction == 0 && command.m_nKind == COMMAND_MESSAGE; }

// The message commands of the flows of the stage's placed charas, and with `templates` of its
// palette's charas too.
std::vector<cCommandData*> FlowMessages(cStageData& stage, bool templates = true)
{
    std::vector<cCommandData*> messages;
    std::vector<cSafeVector<cCharaData>*> lists = {&stage.m_Charas};
    if (templates) lists.push_back(&stage.m_PaletteCharas);
    for (cSafeVector<cCharaData>* charas : lists)
        for (cCharaData& chara : *charas)
            for (cFlowData& flow : chara.m_Flows)
                for (cCommandData& command : flow.m_Commands)
                    if (IsMessage(command)) messages.push_back(&command);
    return messages;
}

// Replaces each (from, to) of text once; false when one is missing.
bool Replace(std::string& text, const std::vector<std::pair<std::string, std::string>>& changes)
{
    for (const auto& [from, to] : changes) {
        const std::size_t at = text.find(from);
        if (at == std::string::npos) return false;
        text.replace(at, from.size(), to);
    }
    return true;
}

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// Pixels whose channels differ from the reference's by more than the tolerance.
int Differing(const FRAME& frame, const FRAME& reference, int tolerance)
{
    int count = 0;
    for (std::size_t i = 0; i < frame.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(Channel(frame[i], shift) - Channel(reference[i], shift)) > tolerance) {
                ++count;
                break;
            }
    return count;
}

// The longest horizontal run of the colour: the top edge of a window framed in it.
int LongestRun(const FRAME& frame, std::uint32_t colour)
{
    int longest = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0, run = 0; x < 640; ++x) {
            run = (frame[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFFu) == colour ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    return longest;
}

class MessageWindowModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Game = m_Work.Path() / "game";
        ASSERT_TRUE(qbtest::WriteDemoGame(m_Game));
        m_strIni = m_Work.ReadFile("game/System.ini");
    }

    // The frame of the script on the stage in the mode; empty, with a failure, when the run fails.
    FRAME Run(const MODE& mode, const std::string& stage)
    {
        std::string ini = m_strIni;
        if (!Replace(ini, {{"Direct3D=1", std::string("Direct3D=") + mode.direct3D},
                           {"Bpp=0", std::string("Bpp=") + mode.bpp},
                           {"WindowMode=1", std::string("WindowMode=") + mode.windowMode}})) {
            ADD_FAILURE() << "the demo's System.ini has changed";
            return {};
        }
        m_Work.WriteFile("game/System.ini", ini);
        m_Work.WriteFile("run.txt", kScript);
        std::filesystem::remove(m_Game / "frame.png");
        {
            qbtest::cGameProcess game(m_Runtime, m_Game, {"QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / "run.txt").string()},
                                      {stage});
            if (!game.Ends(0, std::string("the scripted close in ") + mode.name)) {
                ADD_FAILURE() << mode.name << " " << stage;
                return {};
            }
        }
        FRAME frame = qbtest::ReadStoredPng((m_Game / "frame.png").string(), 640, 480);
        EXPECT_EQ(frame.size(), 640u * 480u) << mode.name;
        return frame;
    }

    qbtest::cTempFolder m_Runtime;
    qbtest::cTempFolder m_Work;
    std::filesystem::path m_Game;
    std::string m_strIni;
};

// DirectDraw measured a message by the typeface's extent, narrower than the text on the pitch:
// the sign read "旅のはじまり！ Ｚキー" and the ending "やった！ ボスをた".
TEST_F(MessageWindowModes, TheSignAndTheEndingsMessagesShowWholeInEveryMode)
{
    // The ending's messages: those of the boss stage's placed charas, each put in the sign's place.
    struct SHOWN {
        std::string stage, text;
    };
    std::vector<SHOWN> shown;
    std::vector<cCommandData> endings;
    qbtest::WriteStageAs(m_Game, "data\\stg4\\Boss.stg4_001", "data\\stg4\\Boss.stg4_001", [&](cStageData& boss) {
        for (const cCommandData* message : FlowMessages(boss, false)) endings.push_back(*message);
    });
    ASSERT_EQ(endings.size(), 2u) << "the ending's two messages";
    std::string greeting;
    qbtest::WriteStageAs(m_Game, "data\\stg4\\Journey.stg4_001", "data\\stg4\\Journey.stg4_001", [&](cStageData& journey) {
        const std::vector<cCommandData*> messages = FlowMessages(journey);
        if (!messages.empty()) greeting = messages.front()->m_strCode;
    });
    ASSERT_FALSE(greeting.empty()) << "the sign greets the hero";
    shown.push_back({"data\\stg4\\Journey.stg4", greeting});
    for (std::size_t i = 0; i < endings.size(); ++i) {
        const std::string name = "Ending" + std::to_string(i + 1);
        qbtest::WriteStageAs(m_Game, "data\\stg4\\Journey.stg4_001", ("data\\stg4\\" + name + ".stg4_001").c_str(),
                             [&](cStageData& journey) {
                                 for (cCommandData* message : FlowMessages(journey)) {
                                     message->m_Params = endings[i].m_Params;
                                     message->m_strCode = endings[i].m_strCode;
                                 }
                             });
        shown.push_back({"data\\stg4\\" + name + ".stg4", endings[i].m_strCode});
    }

    const FONTINFO& font = g_FontInfo[kMessageFont];
    ASSERT_GT(font.nPitchX, 0);
    for (const SHOWN& message : shown) {
        SCOPED_TRACE(message.stage);
        FRAME reference;
        for (const MODE& mode : kModes) {
            SCOPED_TRACE(mode.name);
            const FRAME frame = Run(mode, message.stage);
            ASSERT_EQ(frame.size(), 640u * 480u);
            if (reference.empty()) {
                reference = frame;
                // The frame lies outside the window, which spans the text's cells.
                EXPECT_EQ(LongestRun(frame, DemoPaletteColor(static_cast<std::uint32_t>(font.nFrameColor))),
                          CountMbChars(message.text.c_str()) * font.nPitchX + 2 * font.nFrameWidth);
                continue;
            }
            EXPECT_EQ(Differing(frame, reference, mode.tolerance), 0) << "pixels unlike Direct3D's at 32 bits";
        }
    }
}

}  // namespace message_window_modes_test
