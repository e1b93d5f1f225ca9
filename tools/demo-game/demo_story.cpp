// The story: the title menu in text with the title's music, the map's music, and a world map of
// stage points along a road. From the start cell (3, 7) the first stage lies two cells right and
// asks by itself as soon as the walker steps on it; the second lies just below the start, a
// barrier until the first stage is cleared; the third waits for the decide key two cells left,
// and the journey, which can be cleared, one cell left. Grass on either side of the road cannot
// be walked on. The further stages lie beyond the first, to the right, each a barrier until the
// stage before it on the road is cleared (the second stage for the first of them); the last of
// them ends the story: its clear goes back to the title. The story counts lives: three to start
// with, and one more for every 1000 points of the run's total score; its clears rank.
#include "data/game_modes.h"
#include "tools/demo-game/demo_content.h"
#include "tools/demo-game/demo_database.h"

namespace {

constexpr int kGrass = 1;  // blocked chips of a new map are 0 to 4, open ones 5 to 9
constexpr int kRoad = 7;
constexpr int kStartLives = 3;
constexpr int kExtraLifeStep = 1000;
constexpr int kRankingKinds = 5;

// The clear switch of the first stage; stage i of the list has switch kFirstSwitch + i.
constexpr int kFirstSwitch = 1;
// The icon rows of the event sheet: a stage that asks by itself, one that waits for the decide
// key, a barrier.
constexpr int kAskingIcon = 0;
constexpr int kWaitingIcon = 1;
constexpr int kBarrierIcon = 2;
// What the clear of an entry's stage does after the map's switch is set: go back to the title.
constexpr int kAfterClearTitle = 2;

void Pave(cWorldMapData& map, int x, int y) { map.m_Grid.At((y << map.m_nPitchShift) + x) = kRoad; }

cWorldStageData StageEntry(const DEMOSTAGE& stage, int clearSwitch, int manual, int icon)
{
    cWorldStageData entry;
    entry.m_nIcon = icon;
    entry.m_nClearSwitch = clearSwitch;
    entry.m_bPassThrough = manual;
    entry.m_strLabel = stage.mapName;
    entry.m_strStageFile = stage.file;
    return entry;
}

// The entry of a point that the walker cannot step on until the entries before it open.
cWorldStageData Barrier(const DEMOSTAGE& stage)
{
    cWorldStageData barrier = StageEntry(stage, 0, 0, kBarrierIcon);
    barrier.m_nLock = 2;
    barrier.m_strStageFile.clear();
    return barrier;
}

cWorldPointData Point(int x, int y, const std::string& name)
{
    cWorldPointData point;
    point.m_nX = x;
    point.m_nY = y;
    point.m_strName = name;
    point.m_Stages.clear();
    return point;
}

}  // namespace

void AddDemoStory(DEMOGAME& game)
{
    if (game.stages.size() < 3) {
        game.error = "the story needs three stages";
        return;
    }
    // The title menu in text, every game mode shown.
    game.system.m_bMenuPictures = 0;
    game.system.m_ScreenBgm.At(0) = DEMO_BGM_OGG;
    game.system.m_ScreenBgm.At(1) = DEMO_BGM_MIDI;
    game.system.m_UnlimitedLives.At(PLAYMODE_STORY) = 0;
    game.system.m_StartLives.At(PLAYMODE_STORY) = kStartLives;
    game.system.m_bExtraLifeByScore = 1;
    game.system.m_nExtraLifeScore = kExtraLifeStep;
    cModeResultData& results = game.system.m_ModeResults.At(PLAYMODE_STORY);
    results.m_bEnabled = 1;
    results.m_ValueFlags.assign(kRankingKinds, 1);

    cWorldMapData& map = game.worldMap;
    map.m_nStartX = 3;
    map.m_nStartY = 7;
    for (int& chip : map.m_Grid) chip = kGrass;
    for (int x = 1; x <= 8; ++x) Pave(map, x, 7);
    Pave(map, 3, 8);

    // One point per stage, in the list's order.
    map.m_Points.clear();
    cWorldPointData first = Point(5, 7, game.stages[0].mapName);
    first.m_Stages.push_back(StageEntry(game.stages[0], kFirstSwitch, 0, kAskingIcon));
    map.m_Points.push_back(first);

    cWorldPointData second = Point(3, 8, game.stages[1].mapName);
    cWorldStageData open = StageEntry(game.stages[1], kFirstSwitch + 1, 1, kWaitingIcon);
    open.m_nRequiredSwitch = kFirstSwitch;
    second.m_Stages.push_back(open);
    second.m_Stages.push_back(Barrier(game.stages[1]));
    map.m_Points.push_back(second);

    cWorldPointData third = Point(1, 7, game.stages[2].mapName);
    third.m_Stages.push_back(StageEntry(game.stages[2], kFirstSwitch + 2, 1, kWaitingIcon));
    map.m_Points.push_back(third);

    // The stages after the third lie further right along the road, each waiting for the decide
    // key behind a barrier that the clear of the stage before it opens; the journey lies beside
    // the start, open at once, so that a new story reaches it at once.
    int further = 3;
    int opens = kFirstSwitch + 1;
    std::size_t last = 0;
    for (std::size_t i = 3; i < game.stages.size(); ++i) {
        const bool journey = game.stages[i].file == kDemoJourneyStage;
        const int x = journey ? 2 : 1 + 2 * further++;
        for (int road = 9; road <= x; ++road) Pave(map, road, 7);
        cWorldPointData point = Point(x, 7, game.stages[i].mapName);
        const int clearSwitch = kFirstSwitch + static_cast<int>(i);
        point.m_Stages.push_back(StageEntry(game.stages[i], clearSwitch, 1, kWaitingIcon));
        if (!journey) {
            point.m_Stages[0].m_nRequiredSwitch = opens;
            point.m_Stages.push_back(Barrier(game.stages[i]));
            opens = clearSwitch;
        }
        map.m_Points.push_back(point);
        if (!journey) last = map.m_Points.size() - 1;
    }
    // The road's last stage ends the story.
    if (last > 0) map.m_Points[last].m_Stages[0].m_nReserved = kAfterClearTitle;
}
