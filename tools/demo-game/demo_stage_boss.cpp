// The story's last stage, with a boss: it drops from the sky and shakes the screen as it lands,
// then walks toward the hero and back, firing a spread of three shots each way it turns, and
// every touch between the hero and another chara shows a spark where the two meet. A marker
// past the boss divides the stage in two areas: the hero crossing it brings the second area's
// background and music, and a banner shown for three seconds. The boss's defeat bursts it and
// takes it away; an unseen chara that waits for that defeat then shows the ending's two messages
// and its THE END picture, and clears the world.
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
// The chara that shows the ending waits out of reach above the boss's place, which the screen
// shows as the stage starts: woken there, it stays awake wherever the hero goes.
constexpr int kEndingRow = 0;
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
// The boss's burst at its defeat: a second, its quarters flying 32 pixels (64 at its size).
constexpr int kBurstKind = 1;
constexpr int kBurstTenths = 10;
constexpr int kBurstReach = 32;

// The boss's round: a second's pause (the landing's, the first time), a volley ahead, a second's
// walk ahead, a volley, then a turn, a second's walk back and a turn to face the hero again.
constexpr int kBossPauseTenths = 10;
constexpr int kBossWalkTenths = 10;
constexpr int kBossWalkSpeed = 15;      // tenths of a pixel a frame
// Its volley: three shots 20 degrees apart, 2.5 pixels a frame, as far as 24 half blocks; the
// red and blue cell of the shot sheet. The hero's shots break them.
constexpr int kVolleyShots = 3;
constexpr int kVolleyAngle = 20;
constexpr int kVolleySpeed = 25;
constexpr int kVolleyRange = 24;
constexpr int kVolleyPicture = 4;
// The ending waits for the burst to end and half a second more.
constexpr int kEndingDelayTenths = kBurstTenths + 5;

// Triggers, flow operations and command parameters.
constexpr int kTriggerLanded = TRIGGER_BLOCK_DOWN;
constexpr int kBackgroundShow = 0;
constexpr int kScreenCentre = 0;
constexpr int kTimed = 2;
constexpr int kFaceLeft = 0;
constexpr int kFaceRight = 1;
constexpr int kMoveForward = 0;
constexpr int kShotSpread = 2;
constexpr int kShotForward = 0;
// The stage variable the boss's defeat sets, and the flow condition that reads it.
constexpr int kBossDefeatedVariable = 0;
constexpr int kStageVariableCondition = 2;
constexpr int kEquals = 0;
constexpr int kStatusParams = 18;

// A banner shown at the screen's centre in front of the blocks, fixed to the screen, for three
// seconds; with `wait` the game stops meanwhile, else the flow goes on at once.
cCommandData ShowBanner(int picture, int wait)
{
    // number, placement, cx, cy, dx, dy, layer, zoom, display mode, tenths, wait, screen fixed,
    // has an id, id
    return DemoCommandWith(COMMAND_PICTURE,
                           {picture, kScreenCentre, 0, 0, 0, 0, 1, 100, kTimed, kBannerTenths, wait, 1, 0, 0});
}

// A message at the screen's centre that holds the game and the flow until the decide key.
cCommandData EndingMessage(const char* text)
{
    cCommandData message = DemoMessage(text, kDemoMessageUntilKey, 0, 1);
    message.m_Params[0] = kScreenCentreMessage;
    return message;
}

cCommandData Pause(int tenths) { return DemoCommand(COMMAND_WAIT, tenths); }

cCommandData Turn(int facing)
{
    cCommandData turn = DemoCommand(COMMAND_TURN, 0);
    turn.m_Params.resize(1);
    turn.m_Params[0] = facing;
    return turn;
}

cCommandData WalkAhead()
{
    cCommandData move = DemoCommand(COMMAND_STRAIGHT_MOVE, kBossWalkTenths);
    cEdMove::Create(move.m_pMove);
    move.m_pMove->m_nDirection = kMoveForward;
    move.m_pMove->m_nSpeed = kBossWalkSpeed;
    return move;
}

cCommandData Volley()
{
    cCommandData volley = DemoCommand(COMMAND_SHOT, 0);
    cEdShot::Create(volley.m_pShot);
    cEdShot& shot = *volley.m_pShot;
    shot.m_nFormation = kShotSpread;
    shot.m_nFormationCount = kVolleyShots;
    shot.m_nFormationParams[0] = kVolleyAngle;
    shot.m_nDirection = kShotForward;
    shot.m_nSpeed = kVolleySpeed;
    shot.m_nGraphic = kVolleyPicture;
    shot.m_nPower = 1;
    shot.m_bRangeLimit = 1;
    shot.m_nRange = kVolleyRange;
    shot.m_nShotSetting45 = 1;   // breakable: the hero's shots destroy it
    return volley;
}

// The stage variable set to 1: the mark the ending waits for.
cCommandData MarkBossDefeated()
{
    std::vector<std::int32_t> params(kStatusParams, 0);
    params[0] = 1;   // a variable
    params[1] = 1;   // of the stage
    params[2] = kBossDefeatedVariable;
    params[7] = 1;   // set to the constant 1
    return DemoCommandWith(COMMAND_STATUS, params);
}

cCharaData Boss(int shake, int burst)
{
    cCharaData boss;
    boss.m_strName = "ボス";
    boss.m_nImageNumber = 3 * 15 + 1;   // row 1 of the fourth chara sheet
    boss.m_nOperator = 1;
    SetCharaStoredScale(boss, 2);       // twice a walker's size
    SetCharaLayer(boss, kDemoEnemyLayer);
    // Its shots hurt; its touch does not, and the hero's touches, swings and shots wear it down.
    boss.m_nMaxHp = kBossHp;
    boss.m_nBodyAttack = 0;
    boss.m_nHeldItem = -1;
    boss.m_bFixedFacing = 1;
    boss.m_nActivation = 1;             // once in view, it fights wherever the hero goes
    boss.m_nDefeatEffect = static_cast<std::int16_t>(burst);

    // Its defeat runs this flow's first step alone, before the boss is drawn bursting: the mark
    // for the ending, which a flow of the boss could not show.
    cFlowData defeated;
    defeated.m_nTrigger = TRIGGER_DEATH;
    defeated.m_Commands.push_back(MarkBossDefeated());
    boss.m_Flows.push_back(defeated);

    cFlowData land;
    land.m_nTrigger = kTriggerLanded;
    land.m_Commands.push_back(DemoCommandWith(COMMAND_SCREEN_EFFECT, {shake, 0, 0}));
    land.m_Commands.push_back(DemoStopThisFlowForever());
    boss.m_Flows.push_back(land);

    // Placed facing left, toward the hero.
    cFlowData fight;
    fight.m_nTrigger = TRIGGER_ALWAYS;
    for (const cCommandData& command : {Pause(kBossPauseTenths), Volley(), WalkAhead(), Volley(), Turn(kFaceRight),
                                        WalkAhead(), Turn(kFaceLeft)})
        fight.m_Commands.push_back(command);
    boss.m_Flows.push_back(fight);
    return boss;
}

// An unseen chara that waits for the boss's defeat: then the ending's two messages, the THE END
// picture for three seconds, and the world is cleared. A marker whose flow runs on the mark of
// the defeat instead of the hero's touch, and that shots pass through.
cCharaData Ending(int theEnd)
{
    cCharaData ending = DemoMarker({Pause(kEndingDelayTenths), EndingMessage("やった！ ボスをたおした！"),
                                    EndingMessage("おめでとう！ 旅はこれでおしまい"), ShowBanner(theEnd, 1),
                                    DemoWorldClear()});
    ending.m_strName = "おわり";
    SetCharaInvincibility(ending, 2);
    ending.m_nActivation = 1;
    cFlowData& show = ending.m_Flows.At(0);
    show.m_nTrigger = TRIGGER_ALWAYS;
    cConditionData defeated;
    defeated.m_nKind = kStageVariableCondition;
    defeated.m_nVariable = kBossDefeatedVariable;
    defeated.m_nOperand = 1;
    defeated.m_nOperator = kEquals;
    show.m_Conditions.push_back(defeated);
    return ending;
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
    cCharaEffectData burst;
    burst.m_strName = "ボスの破裂";
    burst.m_nKind = kBurstKind;
    const int burstParams[] = {kBurstTenths, 0, kBurstReach, 0, 0};
    for (int i = 0; i < 5; ++i) burst.m_nParams[i] = burstParams[i];
    database.m_CharaEffects.push_back(burst);
    const int burstNumber = static_cast<int>(database.m_CharaEffects.size()) - 1;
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
    stage.m_PaletteCharas.push_back(Boss(1, burstNumber));
    const int markerIndex = static_cast<int>(stage.m_PaletteCharas.size());
    stage.m_PaletteCharas.push_back(AreaMarker(bannerNumber));
    const int endingIndex = static_cast<int>(stage.m_PaletteCharas.size());
    stage.m_PaletteCharas.push_back(Ending(theEnd));
    // The placed charas copy their templates as they stand now.
    for (cCharaData& placed : stage.m_Charas)
        placed = DemoPlacedChara(stage, placed.m_nInheritIndex, placed.m_nColumn, placed.m_nRow);
    stage.m_Charas.push_back(DemoPlacedChara(stage, bossIndex, kBossColumn, kBossRow));
    stage.m_Charas.push_back(DemoPlacedChara(stage, markerIndex, kMarkerColumn, kStandRow));
    stage.m_Charas.push_back(DemoPlacedChara(stage, endingIndex, kBossColumn, kEndingRow));

    game.stages.push_back({"data\\stg4\\Boss.stg4_001", "ボス", stage});
}
