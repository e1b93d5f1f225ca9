// The layer and player rules of the load-time index check at the edges of their lists: a chara
// the game sets up sits in one of the 8 chara layers (0 to 7, its byte read as signed), and
// the player number of a hero, the only chara that reads input by it, must be player 1's (0).
#include <gtest/gtest.h>

#include <string>

#include "data/database.h"
#include "data/index_checks.h"
#include "data/stage_data.h"
#include "tests/support/restore.h"

TEST(CharaIndexRules, ALayerOutside0To7AndAHerosPlayerNumberOtherThan0AreRefused)
{
    // Every chara set up needs an animation set with its four slots: the loaded databases hold one.
    qbtest::cRestore<cSafeVector<cAnimeSetData>> sets(g_Database.m_AnimeSets);
    g_Database.m_AnimeSets.resize(1);
    g_Database.m_AnimeSets[0].m_Slots.resize(cAnimeSetData::kSlots);
    constexpr BYTE kHero = 0, kComputer = 1;
    struct Case {
        const char* what;
        BYTE layer, kind, player;
        const char* refusal;   // what the refusal names; null: accepted
    } cases[] = {
        {"the first layer", 0, kComputer, 0, nullptr},
        {"the last layer", 7, kComputer, 0, nullptr},
        {"one layer past the last", 8, kComputer, 0, "layer): 8 "},
        {"the largest signed byte", 127, kComputer, 0, "layer): 127 "},
        {"the byte 255, layer -1", 255, kComputer, 0, "layer): -1 "},
        {"the byte 128, layer -128", 128, kComputer, 0, "layer): -128 "},
        {"a hero of the last layer", 7, kHero, 0, nullptr},
        {"a hero of one layer past the last", 8, kHero, 0, "layer): 8 "},
        {"player 1, a hero's only number", 0, kHero, 0, nullptr},
        {"player 2's number for a hero", 0, kHero, 1, "player number, as a hero): 1 "},
        {"the largest number for a hero", 0, kHero, 255, "player number, as a hero): 255 "},
        {"player 2's number for a chara that is no hero", 0, kComputer, 1, nullptr},
        {"the largest number for a chara that is no hero", 0, kComputer, 255, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cStageData stage;
        stage.m_nWidth = 40;
        stage.m_nHeight = 15;
        stage.m_Charas.resize(2);
        for (cCharaData& chara : stage.m_Charas) chara.m_nHeldItem = -1;
        // The second of two placed charas: the walk reaches past the first.
        cCharaData& chara = stage.m_Charas[1];
        chara.m_nGroup2Setting = c.layer;
        chara.m_nOperator = c.kind;
        chara.m_nPlayerNumber = c.player;
        std::string why;
        EXPECT_EQ(CheckStageIndices(stage, why), c.refusal == nullptr) << why;
        if (c.refusal) {
            EXPECT_NE(why.find("placed chara 1 (its "), std::string::npos) << why;
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        }
    }
}
