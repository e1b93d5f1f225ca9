// Shots and swords in the demo: the hero swings a sword on the second button and fires a
// spread of three shots ahead on the third. The sword type's two pictures, the blade pointing
// left and right, hold its two frames side by side: a short thrust, then the full blade.
#include <cstddef>
#include <string>

#include "data/command_info.h"
#include "tools/demo-game/demo_canvas.h"
#include "tools/demo-game/demo_content.h"
#include "tools/demo-game/demo_database.h"
#include "tools/demo-game/demo_templates.h"

namespace {

// Key histories of the second and third button alone.
constexpr int kSecondButton = 12;
constexpr int kThirdButton = 13;
constexpr int kDemoSwordType = 1;
constexpr int kSwordFrameWidths[] = {20, 28};
constexpr int kSwordHeight = 10;
// The hero's figure stands 9 pixels inside either side of its cell, and the swing is placed
// against the cell's side: moved back by as much, the hilt sits at the figure's hand.
constexpr int kHandInsideCell = 9;
constexpr const char* kSwordLeft = "bmp\\sword\\Blade.bmp";
constexpr const char* kSwordRight = "bmp\\sword\\Blade2.bmp";

// The blade's frames side by side, each a blade with its hilt at the hero's side: the hilt on
// the right when the blade points left.
std::string SwordPicture(bool pointsRight)
{
    cDemoCanvas canvas(kSwordFrameWidths[0] + kSwordFrameWidths[1], kSwordHeight);
    int left = 0;
    for (int width : kSwordFrameWidths) {
        auto at = [&](int i) { return pointsRight ? left + width - 1 - i : left + i; };
        for (int i = 0; i < width; ++i) {
            const int fromHilt = width - 1 - i;
            if (fromHilt < 4) canvas.Fill(at(i), 3, 1, 4, Cube(3, 1, 0));                   // the grip
            else if (fromHilt == 4) canvas.Fill(at(i), 0, 1, kSwordHeight, Cube(5, 4, 0));  // the guard
            else if (i == 0) canvas.Fill(at(i), 4, 1, 2, Grey(12));                         // the point
            else {
                canvas.Fill(at(i), 3, 1, 4, Grey(36));
                canvas.Set(at(i), 3, Grey(12));
                canvas.Set(at(i), 6, Grey(12));
            }
        }
        left += width;
    }
    return canvas.File();
}

cSwordTypeData DemoSwordType()
{
    cSwordTypeData type;
    type.SetDefaults();
    type.m_strName = "剣";
    type.m_strFile = kSwordLeft;
    type.m_strFile2 = kSwordRight;
    type.m_Frames.resize(2);
    for (std::size_t i = 0; i < 2; ++i) {
        cSwordFrameData& frame = type.m_Frames[i];
        frame.m_nPlacement = 0;     // in front of the hero
        frame.m_nOffsetX = kHandInsideCell;  // toward the hero, whichever way it faces
        frame.m_nWidth = kSwordFrameWidths[i];
        frame.m_nHeight = kSwordHeight;
        frame.m_nSrcX = (i == 0) ? 0 : kSwordFrameWidths[0];
        frame.m_nDuration = 1;
    }
    return type;
}

cFlowData OnButton(int button, const cCommandData& command)
{
    cFlowData flow;
    flow.m_nTrigger = TRIGGER_ALWAYS;
    flow.m_Commands.push_back(command);
    cKeyConditionData key;
    key.m_Keys[static_cast<std::size_t>(button)] = 1;
    key.m_bAnyDuration = 1;
    flow.m_KeyConditions.push_back(key);
    return flow;
}

cCommandData SwordSwing()
{
    cCommandData sword = DemoCommand(COMMAND_SWORD, 3);
    cEdShot::Create(sword.m_pShot);
    sword.m_pShot->m_nTrajectory = kDemoSwordType;
    sword.m_pShot->m_nPower = 1;
    return sword;
}

// Three shots spread 45 degrees apart ahead of the hero, each flying 16 hbl.
cCommandData SpreadVolley()
{
    cCommandData volley = DemoCommand(COMMAND_SHOT, 0);
    cEdShot::Create(volley.m_pShot);
    cEdShot& shot = *volley.m_pShot;
    shot.m_nFormation = 2;        // "拡散"
    shot.m_nFormationCount = 3;
    shot.m_nFormationParams[0] = 45;
    shot.m_nDirection = 0;        // "前"
    shot.m_nSpeed = 40;
    shot.m_nGraphic = 1;
    shot.m_nPower = 1;
    shot.m_bRangeLimit = 1;
    shot.m_nRange = 16;
    return volley;
}

}  // namespace

void AddShotFeatures(DEMOGAME& game)
{
    game.database.m_SwordTypes.resize(kDemoSwordType);
    game.database.m_SwordTypes.push_back(DemoSwordType());
    game.files.push_back({kSwordLeft, SwordPicture(false)});
    game.files.push_back({kSwordRight, SwordPicture(true)});
    // Every stage's hero template and its placed copy, which inherits from it.
    for (DEMOSTAGE& demo : game.stages) {
        for (cSafeVector<cCharaData>* list : {&demo.stage.m_PaletteCharas, &demo.stage.m_Charas}) {
            for (cCharaData& chara : *list) {
                if (chara.m_nOperator != 0 || chara.m_nImageNumber == 0) continue;
                chara.m_Flows.push_back(OnButton(kSecondButton, SwordSwing()));
                chara.m_Flows.push_back(OnButton(kThirdButton, SpreadVolley()));
            }
        }
    }
}
