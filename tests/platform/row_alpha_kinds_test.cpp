// What the pixel pipeline notes of a 32-bit texture row's alphas (every one 255, every one 0,
// none between) decides how the row is drawn: each kind checked against rows built to have it,
// at widths on each side of every vector step and in every vector way, with the one pixel that
// breaks it at the row's start, middle and end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>
#include "platform/video/d3d9_raster_ops.h"
#include "platform/video/d3d9_raster_rows.h"
#include "tests/support/vector_ways.h"

TEST(RowAlphaKinds, EachThirtyTwoBitRowIsNotedByWhatItsAlphasAre)
{
    struct cCase {
        const char* name;
        std::uint32_t alpha, odd;  // every pixel's alpha, and the one odd pixel's (256: none)
        BYTE kinds;
    } cases[] = {
        {"opaque", 255, 256, plat::kRowOpaque | plat::kRowKeyed},
        {"clear", 0, 256, plat::kRowClear | plat::kRowKeyed},
        {"opaque with one clear pixel", 255, 0, plat::kRowKeyed},
        {"clear with one opaque pixel", 0, 255, plat::kRowKeyed},
        {"opaque with one translucent pixel", 255, 254, 0},
        {"clear with one translucent pixel", 0, 1, 0},
        {"translucent", 128, 256, 0},
    };
    qbtest::ForEachVectorWay([&] {
        for (const int n : qbtest::kRowWidthsAroundVectorSteps)
            for (const cCase& c : cases)
                for (int at : {0, n / 2, n - 1}) {
                    if (n < 2 && c.odd != 256) continue;  // the odd pixel would be the whole row
                    std::vector<std::uint32_t> row(static_cast<std::size_t>(n));
                    for (int i = 0; i < n; ++i) row[static_cast<std::size_t>(i)] = c.alpha << 24 | static_cast<std::uint32_t>(i * 40503u & 0xFFFFFFu);
                    if (c.odd != 256) row[static_cast<std::size_t>(at)] = c.odd << 24 | 0x123456u;
                    const BYTE expected = n == 0 ? plat::kRowOpaque | plat::kRowClear | plat::kRowKeyed : c.kinds;
                    EXPECT_EQ(plat::AlphaKindOfRow(D3DFMT_A8R8G8B8, reinterpret_cast<const BYTE*>(row.data()), n), expected)
                        << c.name << ", " << n << " pixels, odd one at " << at;
                }
    });
}
