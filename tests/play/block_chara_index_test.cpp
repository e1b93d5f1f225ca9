// Riding's index of the block-like charas: after every way the game moves a chara's bounds,
// and after the list changes, it finds the charas where they now stand, in list order.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "play/block_chara_index.h"
#include "tests/play/block_stage.h"

namespace {

// Serials 1 to 4: three platforms 64 x 16 side by side at y 400 with an ordinary chara (3)
// among them, which the index never yields.
void AddRow(cCharaList& charas)
{
    for (int serial = 1; serial <= 4; ++serial) {
        cStageChara& x = charas.emplace_back();
        qbtest::PlaceInRunningStage(x);
        cBlockStage::SetUpChara(x, 300 + serial * 100, 400, 64, 16, 1, 2, 1, serial);
        x.m_Def.m_bWholeCellBoxes = serial == 3 ? 0 : 1;
        x.Activate(x.OnScreen());
    }
}

std::vector<int> SerialsMeeting(cBlockCharaIndex& index, cCharaList& charas, std::uint64_t stamp, const DBLRECT& r)
{
    std::vector<int> serials;
    for (const cStageChara* x : index.Meeting(charas, stamp, r)) serials.push_back(x->m_nSerial);
    return serials;
}

TEST(BlockCharaIndex, FindsTheBlockLikeCharasWhereEveryKindOfMoveLeftThem)
{
    struct MOVE {
        const char* how;
        void (*move)(cStageChara&);
    } moves[] = {
        {"a write and the clamps", [](cStageChara& x) { x.m_dX = 1000; x.m_dY = 600; x.OnMovedX(); x.OnMovedY(); }},
        {"the bounds set at once", [](cStageChara& x) { x.SetBounds(DBLRECT{1000, 600, 1063, 615}); }},
        {"the bounds placed", [](cStageChara& x) { x.PlaceBounds(1000, 600); }},
        {"the bounds moved", [](cStageChara& x) { x.MoveBounds(1000 - x.m_dX, 600 - x.m_dY); }},
        {"a copy of another chara", [](cStageChara& x) {
             cStageChara elsewhere;
             qbtest::PlaceInRunningStage(elsewhere);
             cBlockStage::SetUpChara(elsewhere, 1000, 600, 64, 16, 1, 2, 1, x.m_nSerial);
             elsewhere.m_Def.m_bWholeCellBoxes = 1;
             elsewhere.Activate(elsewhere.OnScreen());
             x.Assign(elsewhere);
         }},
    };
    const DBLRECT everywhere{0, 0, 1900, 1200};
    const DBLRECT there{990, 590, 1070, 620};
    for (const MOVE& m : moves) {
        cBlockStage stage;
        cCharaList& charas = stage.Scene().m_Charas;
        AddRow(charas);
        cBlockCharaIndex index;
        EXPECT_EQ(SerialsMeeting(index, charas, 1, everywhere), (std::vector<int>{1, 2, 4})) << m.how;
        EXPECT_TRUE(SerialsMeeting(index, charas, 1, there).empty()) << m.how;
        // The second platform goes there between two looks; the first follows it.
        m.move(*std::next(charas.begin()));
        EXPECT_EQ(SerialsMeeting(index, charas, 1, there), (std::vector<int>{2})) << m.how;
        EXPECT_TRUE(SerialsMeeting(index, charas, 1, DBLRECT{500, 400, 563, 415}).empty()) << m.how;
        m.move(charas.front());
        EXPECT_EQ(SerialsMeeting(index, charas, 1, there), (std::vector<int>{1, 2})) << m.how;
        EXPECT_EQ(SerialsMeeting(index, charas, 1, everywhere), (std::vector<int>{1, 2, 4})) << m.how;
    }
}

// A chara moved along one axis alone: each axis's clamp counts the move on its own.
TEST(BlockCharaIndex, FindsABlockLikeCharaMovedAlongOneAxisAlone)
{
    struct MOVE {
        const char* how;
        void (*move)(cStageChara&);
        DBLRECT there;   // where the second platform (500, 400) now stands, and nothing else
    } moves[] = {
        {"a horizontal write and its clamp", [](cStageChara& x) { x.m_dX = 1000; x.OnMovedX(); }, {1000, 400, 1063, 415}},
        {"a vertical write and its clamp", [](cStageChara& x) { x.m_dY = 600; x.OnMovedY(); }, {500, 600, 563, 615}},
    };
    for (const MOVE& m : moves) {
        cBlockStage stage;
        cCharaList& charas = stage.Scene().m_Charas;
        AddRow(charas);
        cBlockCharaIndex index;
        EXPECT_TRUE(SerialsMeeting(index, charas, 1, m.there).empty()) << m.how;
        m.move(*std::next(charas.begin()));
        EXPECT_EQ(SerialsMeeting(index, charas, 1, m.there), (std::vector<int>{2})) << m.how;
        EXPECT_TRUE(SerialsMeeting(index, charas, 1, DBLRECT{500, 400, 563, 415}).empty()) << m.how;
    }
}

TEST(BlockCharaIndex, FollowsTheListAsCharasJoinAndLeaveAndFindsThemBySerial)
{
    cBlockStage stage;
    cCharaList& charas = stage.Scene().m_Charas;
    AddRow(charas);
    cBlockCharaIndex index;
    const DBLRECT everywhere{0, 0, 1900, 1200};
    auto any = [](const cChara&) { return true; };
    EXPECT_EQ(SerialsMeeting(index, charas, 1, everywhere), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(index.BySerial(charas, 1, 3, any), &*std::next(charas.begin(), 2));
    // The first platform leaves; a new one joins at the end, on the spot of the first.
    charas.erase(charas.begin());
    cStageChara& joined = charas.emplace_back();
    qbtest::PlaceInRunningStage(joined);
    cBlockStage::SetUpChara(joined, 400, 400, 64, 16, 1, 2, 1, 9);
    joined.m_Def.m_bWholeCellBoxes = 1;
    EXPECT_EQ(SerialsMeeting(index, charas, 2, everywhere), (std::vector<int>{2, 4, 9}));
    EXPECT_EQ(SerialsMeeting(index, charas, 2, DBLRECT{400, 400, 400, 400}), (std::vector<int>{9}));
    EXPECT_EQ(index.BySerial(charas, 2, 1, any), nullptr);
    EXPECT_EQ(index.BySerial(charas, 2, 9, any), &joined);
    EXPECT_EQ(index.BySerial(charas, 2, 9, [](const cChara& x) { return x.Active() != 0; }), nullptr);
}

}  // namespace
