// Rows of 16-bit pixels looked up field by field: in every way this processor has, every pixel
// value must come out as the step's own per-pixel row gives it, in each 16-bit layout, in rows
// that end partway through a vector step, in place or into another row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>
#include "platform/video/field_lookup16.h"
#include "tests/support/vector_ways.h"

namespace {

// A step that sends each field through a map of its own, written from the layout of each format.
struct cFieldMaps {
    D3DFORMAT format;
    std::uint16_t high[64], middle[64], low[32];

    cFieldMaps(D3DFORMAT f, std::uint32_t seed) : format(f)
    {
        std::mt19937 random(seed);
        for (auto& v : high) v = static_cast<std::uint16_t>(random() & (f == D3DFMT_A1R5G5B5 ? 63 : 31));
        for (auto& v : middle) v = static_cast<std::uint16_t>(random() & (f == D3DFMT_R5G6B5 ? 63 : 31));
        for (auto& v : low) v = static_cast<std::uint16_t>(random() & 31);
    }
    std::uint16_t Step(std::uint16_t p) const
    {
        switch (format) {
        case D3DFMT_R5G6B5: return static_cast<std::uint16_t>(high[p >> 11] << 11 | middle[(p >> 5) & 63] << 5 | low[p & 31]);
        case D3DFMT_X1R5G5B5:  // the unused top bit is written 0
            return static_cast<std::uint16_t>(high[(p >> 10) & 31] << 10 | middle[(p >> 5) & 31] << 5 | low[p & 31]);
        default: return static_cast<std::uint16_t>(high[p >> 10] << 10 | middle[(p >> 5) & 31] << 5 | low[p & 31]);
        }
    }
};

TEST(FieldLookUp16, EveryWayGivesWhatTheStepGivesForEveryPixelValue)
{
    std::vector<std::uint16_t> every(65536);
    std::iota(every.begin(), every.end(), std::uint16_t{0});
    const auto ran = qbtest::ForEachVectorWay([&] {
        std::uint32_t seed = 1;
        for (const D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5}) {
            SCOPED_TRACE(format);
            const cFieldMaps maps(format, seed++);
            const auto tables = plat::cFieldTables16::Of(format, [&maps](const std::uint16_t* in, std::uint16_t* out, int n) {
                for (int i = 0; i < n; ++i) out[i] = maps.Step(in[i]);
            });
            const plat::cFieldLookUp16 rows(tables);
            // The whole run of values as one row, and shorter rows cut from it that end inside a
            // step of 16, 32 or 64 pixels.
            for (const int length : {65536, 1, 15, 17, 31, 33, 250, 640}) {
                SCOPED_TRACE(length);
                for (const bool inPlace : {false, true}) {
                    std::vector<std::uint16_t> out(every.size(), 0xBEEF);
                    if (inPlace) out = every;
                    int wrong = 0;
                    for (std::size_t start = 0; start < every.size(); start += static_cast<std::size_t>(length)) {
                        const int n =
                            static_cast<int>(std::min(static_cast<std::size_t>(length), every.size() - start));
                        rows.Row(inPlace ? out.data() + start : every.data() + start, out.data() + start, n);
                    }
                    for (std::size_t i = 0; i < every.size() && wrong < 5; ++i) {
                        const std::uint16_t expected = maps.Step(every[i]);
                        if (out[i] == expected) continue;
                        ++wrong;
                        ADD_FAILURE() << (inPlace ? "in place: " : "") << std::hex << every[i] << " became " << out[i]
                                      << " instead of " << expected;
                    }
                }
            }
        }
    });
#if defined(__x86_64__)
    EXPECT_GE(ran.size(), 2u) << "the portable rows and at least one vector way";
#endif
}

}  // namespace
