// What the boxes of the game executable say, as a player reads them on the screen under
// openbox: lines looked for by their exact pixels in the program's font, paths whole on a line,
// written with one separator in the form the place that named them needs, the English text
// when System.ini asks for it, what is wrong with a damaged file and where, and which picture
// the start refused and why.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app_window/box_screen.h"

namespace {

using namespace qbtest;

class BoxText : public cManagedBoxScreenTest {
protected:
    // System.ini's line `key=...` given the value.
    void SetIni(const std::string& key, const std::string& value)
    {
        std::string ini = m_Work.ReadFile("demo/System.ini");
        const std::size_t at = ini.find("\n" + key + "=");
        ASSERT_NE(at, std::string::npos) << ini;
        const std::size_t end = ini.find('\n', at + 1);
        ini.replace(at + 1, end - at - 1, key + "=" + value);
        m_Work.WriteFile("demo/System.ini", ini);
    }

    // Starts the game and waits for its box: false when none came.
    bool ShowBox(const std::vector<std::string>& arguments, const std::string& picture)
    {
        m_Game = std::make_unique<cGameProcess>(m_Runtime, m_Folder, XEnvironment(), arguments);
        m_Box = WaitForDialog(m_Game->Pid());
        m_Screen.Save(picture);
        return m_Box.right > 0;
    }

    bool Holds(const char* cp932) const { return HoldsLine(m_Screen, m_Box, DrawLine(cp932)); }

    void TearDown() override
    {
        if (m_Game) {
            kill(m_Game->Pid(), SIGTERM);
            EXPECT_TRUE(m_Game->Ends(0, "the end of the game after SIGTERM"));
        }
    }

    std::unique_ptr<cGameProcess> m_Game;
    cRect m_Box;
};

TEST_F(BoxText, AStageNotFoundBreaksItsLinesBetweenWordsAndWritesPathsInThePlacesForm)
{
    // A name on the command line: every path with '/', each name between separators whole.
    ASSERT_TRUE(ShowBox({"data/stg4/Nothing.stg4"}, "box-stage-not-found-command-line.png")) << "no box on the screen";
    EXPECT_TRUE(Holds("「data/stg4/Nothing.stg4」の読み込みに失敗しました！"));
    for (const char* whole : {"Nothing.stg4_000..data", "Nothing.stg4_999、data", "NAME.stg4", "NAME.stg4_NNN"})
        EXPECT_TRUE(Holds(whole)) << whole << " is not whole on a line";
    EXPECT_FALSE(Holds("\\")) << "a backslash (drawn as the yen sign) among the paths";
}

TEST_F(BoxText, AStageNotFoundInSystemIniSaysToWriteItWithBackslashes)
{
    SetIni("FreeStage", "data\\stg4\\Nothing.stg4");
    ASSERT_TRUE(ShowBox({}, "box-stage-not-found-system-ini.png")) << "no box on the screen";
    EXPECT_TRUE(Holds("「data\\stg4\\Nothing.stg4」の読み込みに失敗しました！"));
    for (const char* whole : {"Nothing.stg4_000..data\\", "FreeStage=data\\", "NAME.stg4"})
        EXPECT_TRUE(Holds(whole)) << whole << " is not whole on a line";
}

TEST_F(BoxText, AStageNotFoundIsInEnglishWithEnglishOn)
{
    SetIni("English", "1");
    ASSERT_TRUE(ShowBox({"data/stg4/Nothing.stg4"}, "box-stage-not-found-english.png")) << "no box on the screen";
    EXPECT_TRUE(Holds("The stage \"data/stg4/Nothing.stg4\" could not be read!"));
    EXPECT_TRUE(Holds("Game folder: "));
    EXPECT_FALSE(Holds("の読み込みに失敗しました！"));
}

TEST_F(BoxText, ADamagedWorldMapSaysWhatIsWrongAndWhere)
{
    // Cut in half, inside its map: the box names the file, then what the read met (a count of
    // values that the rest of the file cannot hold) and where.
    const std::string whole = m_Work.ReadFile("demo/data/WorldMap.dat");
    const std::size_t cut = whole.size() / 2;
    m_Work.WriteFile("demo/data/WorldMap.dat", whole.substr(0, cut));
    m_Game = std::make_unique<cGameProcess>(m_Runtime, m_Folder, XEnvironment());
    m_Box = WaitForDialog(m_Game->Pid());
    m_Screen.Save("box-damaged-world-map.png");
    ASSERT_GT(m_Box.right, 0) << "no box on the screen";
    EXPECT_TRUE(Holds("data\\WorldMap.dat のロードに失敗！"));
    EXPECT_TRUE(Holds("value count "));
    EXPECT_TRUE(Holds("needs more than the"));
    EXPECT_TRUE(Holds(("of " + std::to_string(cut) + ")").c_str()));
    ASSERT_TRUE(PressKey("Return"));
    EXPECT_TRUE(m_Game->Ends(1, "the failed start after its box"));
    m_Game.reset();
}

TEST_F(BoxText, APictureCutShortAtTheStartNamesThePictureAndWhy)
{
    // Block.bmp without its last 4 bytes: the start's check of the pictures refuses it.
    const std::string whole = m_Work.ReadFile("demo/bmp/Block.bmp");
    m_Work.WriteFile("demo/bmp/Block.bmp", whole.substr(0, whole.size() - 4));
    ASSERT_TRUE(ShowBox({}, "box-picture-cut-short.png")) << "no box on the screen";
    EXPECT_TRUE(Holds("bmp\\Block.bmp の読み込みに失敗！"));
    EXPECT_TRUE(Holds("画素データが途中で切れています (pixel data cut short)"));
    ASSERT_TRUE(PressKey("Return"));
    EXPECT_TRUE(m_Game->Ends(1, "the failed start after its box"));
    m_Game.reset();
}

}  // namespace
