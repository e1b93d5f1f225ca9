// The demo's boss stage played by the executable under two scripts. On a walk: the boss's
// landing shakes the screen, the boss walks and fires at the hero, each touch of the hero's shows
// a spark, and crossing into the second area brings its background, its music and a banner for
// three seconds. In a fight: the hero's volleys defeat the boss, which bursts and leaves the
// stage before the ending's first message. Each in the dumped frames of the frames the trace
// marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/video/bmp_reader.h"
#include "shell/game_arithmetic.h"
#include "tests/app/game_process.h"
#include "tests/app/trace_lines.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"

namespace {

using qbtest::TRACELINE;
using DUMP = std::vector<std::uint32_t>;

constexpr const char* kBossStage = "data\\stg4\\Boss.stg4";
constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
// Frames from the first play frame: the boss falls from the sky and lands (its shake's first
// frame, drawn still), and a second after the stage began fires its first volley and walks
// toward the hero for a second; the hero walks right from the start of its walk to its end, hit
// by one of the boss's shots, meeting the boss and then the marker of the second area.
constexpr int kLanding = 41;
constexpr int kFirstVolley = 61;
constexpr int kWalk = 111;
constexpr int kShotHit = 126;
constexpr int kBossTouch = 155;
constexpr int kCrossing = 202;
constexpr int kWalkEnd = 231;
// Standing beyond the marker, the hero meets the first walker twice as it walks there and back.
constexpr int kWalkerTouches[] = {316, 380};
// The shake's offsets from the frame after the landing: 8 pixels each way at 32 / 15 pixels a
// frame, each drawn before the step and truncated.
constexpr int kShakeOffsets[] = {2, 4, 6, 8, 5, 3, 1, 0, -2, -4, -6, -8, -5, -3, -1, 0};
constexpr int kShakeFrames = 60;
// The banner's size, shown at the screen's centre for three seconds of draws.
constexpr int kBannerW = 240;
constexpr int kBannerH = 64;
constexpr int kBannerFrames = 180;
constexpr int kClose = kCrossing + kBannerFrames + 10;
// The sound-table entry of a hit, and the stage's two tunes as BGM requests.
constexpr const char* kHitSound = "7";
constexpr const char* kFirstAreaBgm = "4:2";
constexpr const char* kSecondAreaBgm = "4:1";
// The fight: the hero stands and fires twelve volleys 12 frames apart from frame 50 on, each of
// which breaks what the boss fires at it and lands one hit; the twelfth defeats the boss, whose
// burst takes it away a second later, and the ending's first message shows half a second after.
constexpr int kVolleys = 12;
constexpr int kFirstHeroVolley = 50;
constexpr int kVolleyEvery = 12;
constexpr int kDefeat = 214;
constexpr int kBossGone = 273;
constexpr int kEnding = 305;
constexpr const char* kCharaDeathSound = "9";
// The boss's walk ahead: 1.5 pixels a frame, for a second.
constexpr int kBossWalkFrames = 60;
constexpr double kBossWalkSpeed = 1.5;
// The boss is drawn at twice the cells' size: its body, a disc of radius 11 in its cell, spans
// 44 pixels across on the screen, a walker's 22.
constexpr int kBossBodyRun = 40;
constexpr int kBelowStatusBar = 40;
// The boss's shots show picture 4 of the shot sheet: 16-pixel cells, a column for each of its
// two frames.
constexpr int kBossShotPicture = 4;

// A picture of the game folder: its pixels, which are opaque, and its colour table.
struct PICTURE {
    int w = 0, h = 0;
    std::vector<std::uint32_t> colours;
    std::vector<bool> opaque;
    std::vector<std::uint32_t> table;
};

class BossStage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Folders = std::make_unique<FOLDERS>();
        ASSERT_TRUE(qbtest::WriteDemoGame(Game()));
        s_nPlay = qbtest::FirstFrameInState(qbtest::ParseTrace(Run("close 200\n")), "2");
        ASSERT_GT(s_nPlay, 0);
        std::ostringstream script;
        script << "keys " << At(kWalk) << " RIGHT\nkeys " << At(kWalkEnd) << "\n";
        for (int f : DumpedFrames()) script << "dump " << f << " f" << f << ".png\n";
        script << "close " << At(kClose) << "\n";
        s_Trace = qbtest::ParseTrace(Run(script.str()));
        std::ostringstream fight;
        for (int k = 0; k < kVolleys; ++k)
            fight << "keys " << At(kFirstHeroVolley + kVolleyEvery * k) << " C\nkeys " << At(kFirstHeroVolley + kVolleyEvery * k + 1) << "\n";
        for (int f : {kDefeat - 1, kBossGone, kBossGone + 1}) fight << "dump " << At(f) << " g" << At(f) << ".png\n";
        fight << "close " << At(kEnding + 10) << "\n";
        s_Fight = qbtest::ParseTrace(Run(fight.str()));
    }
    static void TearDownTestSuite() { s_Folders.reset(); }

    void SetUp() override
    {
        ASSERT_GT(s_nPlay, 0);
        ASSERT_GE(static_cast<int>(s_Trace.size()), At(kClose));
        ASSERT_GE(static_cast<int>(s_Fight.size()), At(kEnding + 10));
    }

    static int At(int fromPlay) { return s_nPlay + fromPlay; }

    static std::vector<int> DumpedFrames()
    {
        std::vector<int> frames = {At(kLanding - 1), At(kLanding), At(kLanding + kShakeFrames + 10),
                                   At(kFirstVolley), At(kFirstVolley + kBossWalkFrames + 1)};
        for (int k = 1; k <= static_cast<int>(std::size(kShakeOffsets)); ++k) frames.push_back(At(kLanding + k));
        for (int f : {kBossTouch, kCrossing, kWalkerTouches[0], kWalkerTouches[1]}) {
            frames.push_back(At(f - 1));
            frames.push_back(At(f));
        }
        frames.push_back(At(kCrossing + kBannerFrames - 1));
        frames.push_back(At(kCrossing + kBannerFrames));
        return frames;
    }

    static std::filesystem::path Game() { return s_Folders->work.Path() / "game"; }

    static std::string Run(const std::string& script)
    {
        s_Folders->work.WriteFile("run.txt", "clock virtual\ntrace trace.txt\n" + script);
        qbtest::cGameProcess game(s_Folders->runtime, Game(),
                                  {"QUILLBRAMWOOD_SCRIPT=" + (s_Folders->work.Path() / "run.txt").string()}, {kBossStage});
        EXPECT_TRUE(game.Ends(0, "the scripted close"));
        return s_Folders->work.ReadFile("game/trace.txt");
    }

    // The dump of a frame of the walk ("f") or of the fight ("g").
    static DUMP Dump(int frame, const char* run = "f")
    {
        DUMP dump = qbtest::ReadStoredPng((Game() / (run + std::to_string(frame) + ".png")).string(), kScreenW, kScreenH);
        EXPECT_EQ(dump.size(), static_cast<std::size_t>(kScreenW * kScreenH)) << "frame " << frame;
        dump.resize(static_cast<std::size_t>(kScreenW * kScreenH));
        return dump;
    }

    static std::uint32_t Pixel(const DUMP& dump, int x, int y) { return dump[static_cast<std::size_t>(y * kScreenW + x)]; }

    static const TRACELINE& Line(int frame) { return s_Trace[static_cast<std::size_t>(frame - 1)]; }
    static const TRACELINE& FightLine(int frame) { return s_Fight[static_cast<std::size_t>(frame - 1)]; }

    static PICTURE Picture(const char* file, int sx, int sy, int w, int h)
    {
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(Game());
        plat::cBmpImage image;
        const bool read = plat::ReadBmpFile(file, image);
        std::filesystem::current_path(before);
        PICTURE picture;
        EXPECT_TRUE(read && image.IsPaletted() && sx + w <= image.nWidth && sy + h <= image.nHeight) << file;
        if (!read || !image.IsPaletted() || sx + w > image.nWidth || sy + h > image.nHeight) return picture;
        picture.w = w;
        picture.h = h;
        picture.table = image.colorTable;
        for (int y = sy; y < sy + h; ++y)
            for (int x = sx; x < sx + w; ++x) {
                picture.colours.push_back(image.Pixel(x, y) & 0xFFFFFFu);
                picture.opaque.push_back(image.indices[static_cast<std::size_t>(y * image.nWidth + x)] != 0);
            }
        return picture;
    }

    // Whether the picture's opaque pixels stand in the dump with their top-left at (x, y).
    static bool Shows(const DUMP& dump, const PICTURE& picture, int x, int y)
    {
        if (picture.w == 0 || x < 0 || y < 0 || x + picture.w > kScreenW || y + picture.h > kScreenH) return false;
        for (int j = 0; j < picture.h; ++j)
            for (int i = 0; i < picture.w; ++i) {
                const std::size_t at = static_cast<std::size_t>(j * picture.w + i);
                if (picture.opaque[at] && Pixel(dump, x + i, y + j) != picture.colours[at]) return false;
            }
        return true;
    }

    // Whether the spark's first cell stands anywhere within two cells of player 1 on the screen.
    static bool SparkNearHero(const DUMP& dump, int frame)
    {
        const PICTURE spark = Picture("bmp\\Spark.bmp", 0, 0, 32, 32);
        const TRACELINE& line = Line(frame);
        const int heroX = TruncToInt(qbtest::TracedDouble(line, "x") - qbtest::TracedDouble(line, "scrx"));
        const int heroY = TruncToInt(qbtest::TracedDouble(line, "y") - qbtest::TracedDouble(line, "scry"));
        for (int y = heroY - 64; y <= heroY + 64; ++y)
            for (int x = heroX - 64; x <= heroX + 64; ++x)
                if (Shows(dump, spark, x, y)) return true;
        return false;
    }

    // The colour of a walker's body on the boss's sheet, which the boss shows twice as large.
    static std::uint32_t BossBodyColour() { return Picture("bmp\\Character4.bmp", 16, 32 + 18, 1, 1).colours.at(0); }

    // The screen column at the middle of the boss's body, the widest run of its colour below the
    // status bar; -1 when no run is as wide as the boss's body (a walker's is half as wide).
    static int BossCentre(const DUMP& dump)
    {
        const std::uint32_t body = BossBodyColour();
        int widest = 0, centre = -1;
        for (int y = kBelowStatusBar; y < kScreenH; ++y)
            for (int x = 0, run = 0; x < kScreenW; ++x) {
                run = Pixel(dump, x, y) == body ? run + 1 : 0;
                if (run > widest) {
                    widest = run;
                    centre = x - run / 2;
                }
            }
        return widest >= kBossBodyRun ? centre : -1;
    }

    // Pixels of the boss's body colour within 100 columns of the column.
    static int BodyPixelsNear(const DUMP& dump, int column)
    {
        const std::uint32_t body = BossBodyColour();
        int count = 0;
        for (int y = kBelowStatusBar; y < kScreenH; ++y)
            for (int x = std::max(0, column - 100); x < std::min(kScreenW, column + 100); ++x)
                count += Pixel(dump, x, y) == body ? 1 : 0;
        return count;
    }

    // Whether one of the two frames of the boss's shot, flying left, stands within two pixels of
    // the screen position of a shot the frame's trace line lists.
    static bool ShotShownWhereTraced(const DUMP& dump, const TRACELINE& line)
    {
        std::istringstream shots(line.at("shotxy"));
        for (std::string shot; std::getline(shots, shot, ';');) {
            const std::size_t comma = shot.find(',');
            if (comma == std::string::npos) continue;
            const int x = std::stoi(shot.substr(0, comma)) - TruncToInt(qbtest::TracedDouble(line, "scrx"));
            const int y = std::stoi(shot.substr(comma + 1)) - TruncToInt(qbtest::TracedDouble(line, "scry"));
            for (int frame = 0; frame < 2; ++frame) {
                const PICTURE cell = Picture("bmp\\Shot.bmp", frame * 16, kBossShotPicture * 16, 16, 16);
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (Shows(dump, cell, x + dx, y + dy)) return true;
            }
        }
        return false;
    }

    struct FOLDERS {
        qbtest::cTempFolder runtime;
        qbtest::cTempFolder work;
    };
    static std::unique_ptr<FOLDERS> s_Folders;
    static int s_nPlay;
    static std::vector<TRACELINE> s_Trace;
    static std::vector<TRACELINE> s_Fight;
};

std::unique_ptr<BossStage::FOLDERS> BossStage::s_Folders;
int BossStage::s_nPlay = 0;
std::vector<TRACELINE> BossStage::s_Trace;
std::vector<TRACELINE> BossStage::s_Fight;

// The picture moves by the offset and the band it leaves bare at the bottom takes colour 16; the
// hero stands still meanwhile, so the frame before the landing is the picture unshaken. The left
// column holds neither the status bar's parts below its top rows nor the bottom caption.
TEST_F(BossStage, TheBossLandingShakesTheScreenUpAndDownForASecond)
{
    const DUMP still = Dump(At(kLanding - 1));
    const std::uint32_t uncovered = Picture("bmp\\Banner.bmp", 0, 0, 1, 1).table.at(16);
    constexpr int kColumn = 5;
    auto expectShift = [&](int frame, int offset) {
        const DUMP shaken = Dump(frame);
        EXPECT_EQ(Line(frame).at("scrx"), Line(At(kLanding - 1)).at("scrx"));
        EXPECT_EQ(Line(frame).at("scry"), Line(At(kLanding - 1)).at("scry"));
        int wrong = 0;
        for (int y = kBelowStatusBar; y < kScreenH; ++y) {
            const int from = y - offset;
            wrong += Pixel(shaken, kColumn, y) != (from < kScreenH ? Pixel(still, kColumn, from) : uncovered);
        }
        EXPECT_EQ(wrong, 0) << "frame " << frame << " drawn at offset " << offset;
    };
    expectShift(At(kLanding), 0);
    for (int k = 1; k <= static_cast<int>(std::size(kShakeOffsets)); ++k) expectShift(At(kLanding + k), kShakeOffsets[k - 1]);
    expectShift(At(kLanding + kShakeFrames + 10), 0);
}

// The hit sound marks each touch: the boss and the marker on the walk, then a walker that comes
// to the hero; and the boss's shot that hits the hero, which takes one of its HP. The frame
// before a touch shows no spark, the frame of the touch one beside the hero.
TEST_F(BossStage, EachTouchShowsASparkBesideTheHero)
{
    std::vector<int> hits;
    for (int f = At(kWalk); f <= At(kClose); ++f) {
        const std::string sounds = Line(f).at("se");
        if (sounds.rfind(kHitSound, 0) == 0) hits.push_back(f);
        if (f <= At(kWalkEnd) && sounds != kHitSound) {
            EXPECT_EQ(sounds, "-") << "frame " << f << ": nothing else on the walk";
        }
    }
    const std::vector<int> touches = {At(kBossTouch), At(kCrossing), At(kWalkerTouches[0]), At(kWalkerTouches[1])};
    std::vector<int> expected = touches;
    expected.insert(expected.begin(), At(kShotHit));
    ASSERT_EQ(hits, expected);
    EXPECT_EQ(std::stoi(Line(At(kShotHit)).at("hp")), std::stoi(Line(At(kShotHit) - 1).at("hp")) - 1) << "the shot's hit";
    EXPECT_EQ(Line(At(kBossTouch)).at("hp"), Line(At(kBossTouch) - 1).at("hp")) << "the boss's touch does not hurt";
    for (int f : touches) {
        EXPECT_FALSE(SparkNearHero(Dump(f - 1), f - 1)) << "frame " << f - 1;
        EXPECT_TRUE(SparkNearHero(Dump(f), f)) << "frame " << f;
        EXPECT_NE(Line(f).at("seed"), Line(f - 1).at("seed")) << "the spark's place draws the random numbers";
    }
}

// A second after the stage began the boss fires a volley of three shots at the hero, who fires
// none on the walk, and walks toward the hero for a second at 1.5 pixels a frame; the screen
// stays still until the hero walks.
TEST_F(BossStage, TheBossFiresAVolleyAndWalksTowardTheHero)
{
    EXPECT_EQ(Line(At(kFirstVolley) - 1).at("shots"), "0");
    EXPECT_EQ(Line(At(kFirstVolley)).at("shots"), "3");
    // Drawn where the trace puts it, once the landing's shake has ended.
    const int shown = At(kLanding + kShakeFrames + 10);
    EXPECT_NE(Line(shown).at("shots"), "0");
    EXPECT_TRUE(ShotShownWhereTraced(Dump(shown), Line(shown)));
    const int before = BossCentre(Dump(At(kFirstVolley)));
    const int after = BossCentre(Dump(At(kFirstVolley + kBossWalkFrames + 1)));
    ASSERT_GE(before, 0);
    ASSERT_GE(after, 0);
    EXPECT_EQ(Line(At(kFirstVolley)).at("scrx"), Line(At(kFirstVolley + kBossWalkFrames + 1)).at("scrx"));
    EXPECT_NEAR(before - after, kBossWalkFrames * kBossWalkSpeed, 3) << "from column " << before << " to " << after;
}

// The hero's volleys break every shot the boss fires at it and wear the boss down; the twelfth
// defeats it (the death sound), it bursts where it stood for a second and leaves the stage after
// the burst's last draw, and only then does the ending's first message hold the game.
TEST_F(BossStage, TheHerosVolleysDefeatTheBossWhichBurstsAndLeavesBeforeTheEnding)
{
    for (int f = s_nPlay; f <= At(kEnding); ++f) {
        EXPECT_EQ(FightLine(f).at("hp"), "5") << "frame " << f;
        EXPECT_EQ(FightLine(f).at("se") == kCharaDeathSound, f == At(kDefeat)) << "frame " << f;
    }
    EXPECT_EQ(FightLine(At(kDefeat)).at("charas"), FightLine(At(kDefeat) - 1).at("charas")) << "bursting";
    EXPECT_EQ(std::stoi(FightLine(At(kBossGone)).at("charas")), std::stoi(FightLine(At(kBossGone) - 1).at("charas")) - 1);
    const int column = BossCentre(Dump(At(kDefeat - 1), "g"));
    ASSERT_GE(column, 0) << "the boss before its defeat";
    EXPECT_GT(BodyPixelsNear(Dump(At(kBossGone), "g"), column), 0) << "the burst's last draw";
    EXPECT_EQ(BodyPixelsNear(Dump(At(kBossGone + 1), "g"), column), 0) << "nothing of the boss left";
    EXPECT_EQ(FightLine(At(kEnding) - 1).at("loop"), "0");
    EXPECT_EQ(FightLine(At(kEnding)).at("loop"), "1") << "the ending's first message";
}

// The second area's picture covers the first's from the crossing on: its sky is another blue.
TEST_F(BossStage, CrossingIntoTheSecondAreaChangesTheBackground)
{
    const PICTURE first = Picture("背景その1.bmp", 0, 0, 1, 1);
    const PICTURE second = Picture("背景その2.bmp", 0, 0, 1, 1);
    ASSERT_NE(first.colours.at(0), second.colours.at(0));
    constexpr int kSkyX = 5, kSkyY = 30;
    EXPECT_EQ(Pixel(Dump(At(kCrossing - 1)), kSkyX, kSkyY), first.colours[0]);
    EXPECT_EQ(Pixel(Dump(At(kCrossing)), kSkyX, kSkyY), second.colours[0]);
}

TEST_F(BossStage, TheBannerShowsAtTheScreensCentreForThreeSeconds)
{
    const PICTURE banner = Picture("bmp\\Banner.bmp", 0, 0, kBannerW, kBannerH);
    const int x = (kScreenW - kBannerW) / 2, y = (kScreenH - kBannerH) / 2;
    EXPECT_FALSE(Shows(Dump(At(kCrossing - 1)), banner, x, y));
    EXPECT_TRUE(Shows(Dump(At(kCrossing)), banner, x, y));
    EXPECT_TRUE(Shows(Dump(At(kCrossing + kBannerFrames - 1)), banner, x, y)) << "its last draw";
    EXPECT_FALSE(Shows(Dump(At(kCrossing + kBannerFrames)), banner, x, y)) << "gone after three seconds";
}

// The stage asks for its first area's tune as it starts and for the second's at the crossing,
// and for nothing else.
TEST_F(BossStage, TheMusicChangesAtTheCrossingAsTheTraceShows)
{
    for (int f = 1; f <= static_cast<int>(s_Trace.size()); ++f) {
        const std::string expected = f == 1 ? kFirstAreaBgm : f == At(kCrossing) ? kSecondAreaBgm : "-";
        EXPECT_EQ(Line(f).at("bgm"), expected) << "frame " << f;
    }
}

}  // namespace
