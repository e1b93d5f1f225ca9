// The hit passes' grid against the walk over every rectangle: under moves, the same numbers in
// the same order for every search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "play/rect_grid.h"

namespace {

constexpr double kGridNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kGridInf = std::numeric_limits<double>::infinity();

// The full walk: every entry above `after` whose rectangle meets r, edges inclusive.
std::vector<int> GridWalk(const std::vector<DBLRECT>& rects, const DBLRECT& r, int after)
{
    std::vector<int> found;
    for (int n = after + 1; n < static_cast<int>(rects.size()); ++n) {
        const DBLRECT& a = rects[static_cast<std::size_t>(n)];
        if (a.left <= r.right && r.left <= a.right && a.top <= r.bottom && r.top <= a.bottom) found.push_back(n);
    }
    return found;
}

// A fixed sequence, so that a failure is the same on every run.
class cGridNumbers {
public:
    int Below(int n)
    {
        m_nState = m_nState * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((m_nState >> 33) % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t m_nState = 12345;
};

// Mostly boxes of a crowd on a stage of 2,000 x 600 pixels; now and then one of the odd ones
// a game can make (no width, edges the wrong way round, huge, past the int range, not a number).
// With `small`, only boxes of a chara's size or less, so that no rectangle is kept apart from
// the cells and the searches of a few cells merge them (the stage's cells outnumber the hashed
// lists, so an entry's cells often share a list).
DBLRECT SomeGridRect(cGridNumbers& numbers, bool small = false)
{
    static const DBLRECT kOdd[] = {
        {100, 100, 99, 131},                 // no width: right = left - 1
        {300, 200, 200, 180},                // both edges the wrong way round
        {-50, -40, 5000, 20},                // wider than the stage
        {0, 0, 1e12, 1e12},                  // past any cell
        {-kGridInf, 10, kGridInf, 20},
        {kGridNan, 0, 10, 10},
        {10, 10, 20, kGridNan},
        {-2147483648.0, 0, -2147483617.0, 31},
        {64, 64, 64, 64},                    // one pixel on a cell's corner
    };
    if (!small && numbers.Below(10) == 0) return kOdd[numbers.Below(static_cast<int>(std::size(kOdd)))];
    const double x = numbers.Below(2000) - 100;
    const double y = numbers.Below(600) - 50;
    const double w = 1 + numbers.Below(!small && numbers.Below(4) == 0 ? 300 : 48);
    const double h = 1 + numbers.Below(48);
    return DBLRECT{x, y, x + w - 1, y + h - 1};
}

TEST(RectGrid, FindsWhatTheWalkOverEveryRectangleFindsInItsOrderAsRectanglesMove)
{
    cGridNumbers numbers;
    // Odd rectangles among the crowd, then a crowd of small ones alone.
    for (int round = 0; round < 40; ++round) {
        const bool small = round >= 20;
        const int count = small ? 100 + numbers.Below(200) : 1 + numbers.Below(300);
        std::vector<DBLRECT> rects;
        cRectGrid grid;
        grid.Reset(static_cast<std::size_t>(count));
        for (int n = 0; n < count; ++n) {
            rects.push_back(SomeGridRect(numbers, small));
            grid.Add(rects.back());
        }
        int searches = 0;
        int found = 0;
        for (int step = 0; step < 400; ++step) {
            // Moves: a step or a jump, as charas move between searches and as a hit moves one.
            for (int m = numbers.Below(4); m > 0; --m) {
                const int n = numbers.Below(count);
                DBLRECT& r = rects[static_cast<std::size_t>(n)];
                if (numbers.Below(3) == 0) {
                    r = SomeGridRect(numbers, small);
                } else {
                    const double dx = numbers.Below(9) - 4;
                    const double dy = numbers.Below(9) - 4;
                    r = DBLRECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
                }
                grid.Update(n, r);
            }
            const DBLRECT asked = SomeGridRect(numbers, small);
            const int after = numbers.Below(4) == 0 ? numbers.Below(count) : -1;
            const std::vector<int> expected = GridWalk(rects, asked, after);
            ASSERT_EQ(grid.Search(asked, after), expected)
                << "round " << round << " step " << step << " asking " << asked.left << "," << asked.top << ","
                << asked.right << "," << asked.bottom << " after " << after;
            ++searches;
            found += static_cast<int>(expected.size());
        }
        ASSERT_EQ(searches, 400);
        // The searches met rectangles, so the comparison was not of empty lists only.
        EXPECT_GT(found, 0) << "round " << round;
    }
}

TEST(RectGrid, UpdateTellsWhetherTheRectangleChanged)
{
    cRectGrid grid;
    grid.Reset(2);
    grid.Add(DBLRECT{0, 0, 31, 31});
    grid.Add(DBLRECT{kGridNan, 0, 31, 31});
    EXPECT_FALSE(grid.Update(0, DBLRECT{0, 0, 31, 31}));
    EXPECT_FALSE(grid.Update(1, DBLRECT{kGridNan, 0, 31, 31}));   // not a number either way
    EXPECT_TRUE(grid.Update(0, DBLRECT{1, 0, 32, 31}));
    EXPECT_TRUE(grid.Update(1, DBLRECT{0, 0, 31, 31}));
    EXPECT_EQ(grid.Search(DBLRECT{32, 0, 40, 0}, -1), (std::vector<int>{0}));
    EXPECT_EQ(grid.Search(DBLRECT{0, 0, 0, 0}, -1), (std::vector<int>{1}));
}

}  // namespace
