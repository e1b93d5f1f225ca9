// The colour depth the desktop reports, from the bits a pixel of the display's mode has.
#include <gtest/gtest.h>

#include "platform/video/gdi.h"

namespace {

TEST(DesktopDepth, A15Or16BitDisplayReports16AndEveryOtherDisplayReports32)
{
    // 0: SDL could not tell. 24 and 32 report 32 so that the window-mode depth rules accept
    // them; what no rule knows (8, 30) is taken as the usual 32.
    struct Case { int displayBits; int reported; } cases[] = {
        {0, 32}, {8, 32}, {15, 16}, {16, 16}, {24, 32}, {30, 32}, {32, 32},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::ReportedDesktopDepth(c.displayBits), c.reported) << c.displayBits;
}

}  // namespace
