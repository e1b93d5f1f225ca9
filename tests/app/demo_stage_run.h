#pragma once
// The demo game written into a folder of its own, and one of its stages named on the command
// line, played by the executable under a script with the virtual clock and traced frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/game_process.h"
#include "tests/support/demo_game.h"
#include "tests/support/temp_folder.h"

namespace qbtest {

class cDemoStageRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Game = m_Work.Path() / "game";
        ASSERT_TRUE(WriteDemoGame(m_Game));
    }

    // Runs `stage` under the script (saved as `name` beside the game) and returns its trace;
    // the run must end with status 0.
    std::string RunStage(const std::string& script, const char* name, const char* stage)
    {
        const std::filesystem::path path = m_Work.Path() / name;
        m_Work.WriteFile(name, "clock virtual\ntrace trace.txt\n" + script);
        cGameProcess game(m_Runtime, m_Game, {"QUILLBRAMWOOD_SCRIPT=" + path.string()}, {stage});
        EXPECT_TRUE(ExitedWith(game.Wait(), 0)) << name;
        return m_Work.ReadFile("game/trace.txt");
    }

    cTempFolder m_Runtime;
    cTempFolder m_Work;
    std::filesystem::path m_Game;
};

}  // namespace qbtest
