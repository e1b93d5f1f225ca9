// The story's last stage, with a boss: it drops from the sky and shakes the screen as it lands,
// and every touch between the hero and another chara shows a spark where the two meet. A marker
// past the boss divides the stage in two areas: the hero crossing it brings the second area's
// background and music, and a banner shown for three seconds. The boss's defeat ends the story:
// the ending's two messages and its THE END picture, then the clear of the world.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/command_info.h"
#include "data/role_accessors.h"
#include "tools/demo-game/demo_canvas.h"
#include "tools/demo-game/demo_content.h"
#include "tools/demo-game/demo_database.h"
#include "tools/demo-game/demo_letters.h"
#include "tools/demo-game/demo_stage_layout.h"
#include "tools/demo-game/demo_stage_pieces.h"
#include "tools/demo-game/demo_templates.h"

namespace {

constexpr int kGroundRow = 13;
constexpr int kStandRow = kGroundRow - 1;
constexpr int kBossColumn = 8;
constexpr int kBossRow = 2;       // high in the sky: it falls to the ground
constexpr int kMarkerColumn = 11;
constexpr int kHeroIndex = 1;
constexpr int kWalkerIndex = 2;

// The spark: four cells of 32 x 32 across its picture, each shown a tenth of a second.
constexpr int kSparkCell = 32;
constexpr int kSparkFrames = 4;
// The banner the second area shows and the ending's picture: their size, and their display of
// three seconds.
constexpr int kBannerWidth = 240;
constexpr int kBannerHeight = 64;
constexpr int kBannerTenths = 30;
// The hero's touches, sword swings and shots take one HP each.
constexpr int kBossHp = 12;
constexpr int kScreenCentreMessage = 0;
// The vertical shake of the landing: a second long, 8 pixels each way.
constexpr int kShakeKind = 3;
constexpr int kShakeTenths = 10;
constexpr int kShakeAmplitude = 8;
constexpr int kShakeSpeed = 4;

// Triggers, flow operations and command parameters.
constexpr int kTriggerLanded = TRIGGER_BLOCK_DOWN;
constexpr int kBackgroundShow = 0;
constexpr int kScreenCentre = 0;
constexpr int kTimed = 2;

// A banner shown at the screen's centre in front of the blocks, fixed to the screen, for three
// seconds; with `wait` the game stops meanwhile, else the flow goes on at once.
cCommandData ShowBanner(int picture, int wait)
{
    // number, placement, cx, cy, dx, dy, layer, zoom, display mode, tenths, wait, screen fixed,
    // has an id, id
    return DemoCommandWith(COMMAND_PICTURE,
                           {picture, kScreenCentre, 0, 0, 0, 0, 1, 100, kTimed, kBannerTenths, wait, 1, 0, 0});
}

// A message at the screen's centre that waits for the decide key, as an item's action.
cCommandData EndingMessage(const char* text)
{
    const cCommandData message = DemoMessage(text, kDemoMessageUntilKey, 0, 1);
    std::vector<std::int32_t> params(message.m_Params.begin(), message.m_Params.end());
    params[0] = kScreenCentreMessage;
    cCommandData action = DemoItemCommand(COMMAND_MESSAGE, params);
    action.m_strCode = text;
    return action;
}

// What the boss carries and gives at its defeat: the ending, then the world is cleared. An
// item's actions run to their end at once, where a flow of the defeated boss would stop at its
// first wait.
cItemData Ending(int theEnd)
{
    cItemData ending = DemoCoin();
    ending.m_strName = "おわり";
    ending.m_Actions.push_back(EndingMessage("やった！ ボスをたおした！"));
    ending.m_Actions.push_back(EndingMessage("おめでとう！ 旅はこれでおしまい"));
    const cCommandData picture = ShowBanner(theEnd, 1);
    ending.m_Actions.push_back(DemoItemCommand(COMMAND_PICTURE, {picture.m_Params.begin(), picture.m_Params.end()}));
    const cCommandData clear = DemoWorldClear();
    ending.m_Actions.push_back(DemoItemCommand(COMMAND_STAGE_CLEAR, {clear.m_Params.begin(), clear.m_Params.end()}));
    return ending;
}

cCharaData Boss(int shake)
{
    cCharaData boss;
    boss.m_strName = "ボス";
    boss.m_nImageNumber = 3 * 15 + 1;   // row 1 of the fourth chara sheet
    boss.m_nOperator = 1;
    SetCharaStoredScale(boss, 2);       // twice a walker's size
    SetCharaLayer(boss, kDemoEnemyLayer);
    // It takes the hero's touches without hurting back; a few volleys defeat it.
    boss.m_nMaxHp = kBossHp;
    boss.m_nBodyAttack = 0;
    boss.m_nHeldItem = -1;
    boss.m_bFixedFacing = 1;

    cFlowData land;
    land.m_nTrigger = kTriggerLanded;
    land.m_Commands.push_back(DemoCommandWith(COMMAND_SCREEN_EFFECT, {shake, 0, 0}));
    land.m_Commands.push_back(DemoStopThisFlowForever());
    boss.m_Flows.push_back(land);
    return boss;
}

// An unseen chara at the border of the two areas: the hero's touch brings the second area's
// background, music and banner.
cCharaData AreaMarker(int banner)
{
    return DemoMarker({DemoCommandWith(COMMAND_BACKGROUND, {2, kBackgroundShow}),
                       DemoCommandWith(COMMAND_BGM, {DEMO_BGM_OGG, 1}), ShowBanner(banner, 0)});
}

std::string SparkSheet()
{
    cDemoCanvas canvas(kSparkCell * kSparkFrames, kSparkCell);
    for (int cell = 0; cell < kSparkFrames; ++cell) {
        const int cx = cell * kSparkCell + kSparkCell / 2, cy = kSparkCell / 2;
        const int r = 6 + cell * 3;
        canvas.Disc(cx, cy, r, Cube(5, 5 - cell, 0));
        canvas.Fill(cx - r - 2, cy - 1, 2 * r + 5, 3, Grey(38));
        canvas.Fill(cx - 1, cy - r - 2, 3, 2 * r + 5, Grey(38));
    }
    return canvas.File();
}

std::string Banner(const char* text, std::uint8_t ground)
{
    cDemoCanvas canvas(kBannerWidth, kBannerHeight, ground);
    canvas.Frame(0, 0, kBannerWidth, kBannerHeight, Grey(38));
    canvas.Frame(3, 3, kBannerWidth - 6, kBannerHeight - 6, Grey(38));
    DrawLetters(canvas, 12, 8, kBannerWidth - 24, kBannerHeight - 16, text, Cube(5, 5, 4), Grey(0));
    return canvas.File();
}

// A picture of the database drawn from a file of the game: its number.
int AddPicture(DEMOGAME& game, const char* name, const char* file, const std::string& bytes)
{
    cPictureData picture;
    picture.m_strName = name;
    picture.m_strFile = file;
    game.database.m_Pictures.push_back(picture);
    game.files.push_back({file, bytes});
    return static_cast<int>(game.database.m_Pictures.size()) - 1;
}

}  // namespace

void AddBossStage(DEMOGAME& game)
{
    cDatabase& database = game.database;
    // Entry 1 of the effect and screen-effect lists is the empty one a new database holds.
    cEffectData& spark = database.m_Effects.At(1);
    spark.m_strName = "火花";
    spark.m_strFile = "bmp\\Spark.bmp";
    spark.m_nWidth = kSparkCell;
    spark.m_nHeight = kSparkCell;
    spark.m_Frames.resize(kSparkFrames);
    for (int i = 0; i < kSparkFrames; ++i) spark.m_Frames[static_cast<std::size_t>(i)].m_nFrame = i;
    cScrEffectData& shake = database.m_ScrEffects.At(1);
    shake.m_strName = "着地の揺れ";
    shake.m_nKind = kShakeKind;
    const int shakeParams[cScrEffectData::kParams] = {kShakeTenths, kShakeAmplitude, kShakeSpeed, 0, 0};
    for (int i = 0; i < cScrEffectData::kParams; ++i) shake.m_nParams[i] = shakeParams[i];
    const int bannerNumber = AddPicture(game, "エリア2", "bmp\\Banner.bmp", Banner("AREA 2", Cube(5, 2, 0)));
    const int theEnd = AddPicture(game, "おわり", "bmp\\TheEnd.bmp", Banner("THE END", Cube(0, 1, 4)));
    game.files.push_back({"bmp\\Spark.bmp", SparkSheet()});

    // The first area's music is the MIDI tune, the second's the Ogg one.
    const DEMOSTAGELAYOUT layout{40, DEMO_BGM_MIDI, "背景その1.bmp", 12, 4, 2, 0, true};
    cStageData stage = DemoStageLayout(layout);
    DemoFillGroundGaps(stage);
    cBackgroundData second = stage.m_Backgrounds.At(0);
    second.m_strPicture = "背景その2.bmp";
    second.m_bShow = 0;
    stage.m_Backgrounds.push_back(second);

    // Every touch sparks, whoever hurts whom.
    stage.m_PaletteCharas[kHeroIndex].m_nHitEffect = 1;
    stage.m_PaletteCharas[kWalkerIndex].m_nHitEffect = 1;
    const int bossIndex = static_cast<int>(stage.m_PaletteCharas.size());
    stage.m_PaletteCharas.push_back(Boss(1));
    const int markerIndex = static_cast<int>(stage.m_PaletteCharas.size());
    stage.m_PaletteCharas.push_back(AreaMarker(bannerNumber));
    // The placed charas copy their templates as they stand now.
    for (cCharaData& placed : stage.m_Charas)
        placed = DemoPlacedChara(stage, placed.m_nInheritIndex, placed.m_nColumn, placed.m_nRow);
    // The boss carries the ending, placed where it starts.
    const int endingIndex = static_cast<int>(stage.m_PaletteItems.size());
    stage.m_PaletteItems.push_back(Ending(theEnd));
    stage.m_Items.push_back(DemoPlaced(stage.m_PaletteItems[static_cast<std::size_t>(endingIndex)], kBossColumn, kBossRow,
                                       endingIndex));
    cCharaData boss = DemoPlacedChara(stage, bossIndex, kBossColumn, kBossRow);
    boss.m_nHeldItem = static_cast<std::int32_t>(stage.m_Items.size()) - 1;
    stage.m_Charas.push_back(boss);
    stage.m_Charas.push_back(DemoPlacedChara(stage, markerIndex, kMarkerColumn, kStandRow));

    game.stages.push_back({"data\\stg4\\Boss.stg4_001", "ボス", stage});
}
