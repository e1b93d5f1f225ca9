#pragma once
// Every vector way of the pixel rows that this processor has, each forced in turn, so that a
// test checks each path on the machine that runs it; the way in force before is forced again
// after. A way the processor lacks cannot run here: WaysThisProcessorLacks names each one, for
// a test to report as skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "platform/video/vector_way.h"

namespace qbtest {

inline const char* VectorWayName(plat::eVectorWay way)
{
    switch (way) {
    case plat::eVectorWay::kPortable: return "portable";
    case plat::eVectorWay::kSsse3: return "SSSE3";
    case plat::eVectorWay::kAvx2: return "AVX2";
    case plat::eVectorWay::kAvx512Bw: return "AVX-512BW";
    }
    return "?";
}

constexpr plat::eVectorWay kEveryVectorWay[] = {plat::eVectorWay::kPortable, plat::eVectorWay::kSsse3,
                                                plat::eVectorWay::kAvx2, plat::eVectorWay::kAvx512Bw};

// Row widths on each side of every vector step (of 4, 8, 16, 32 and 64 pixels) and of a screen
// row (640).
constexpr int kRowWidthsAroundVectorSteps[] = {0,  1,  2,  3,  7,  8,   9,   15,  16,  17, 31,
                                               32, 33, 63, 64, 65, 127, 128, 129, 639, 641};

// Runs f() under each way; returns the ways run (at least the portable one).
template <class F>
std::vector<plat::eVectorWay> ForEachVectorWay(F f)
{
    const plat::eVectorWay before = plat::VectorWay();
    std::vector<plat::eVectorWay> ran;
    for (const auto way : kEveryVectorWay) {
        if (!plat::ForceVectorWay(way)) continue;
        SCOPED_TRACE(VectorWayName(way));
        ran.push_back(way);
        f();
    }
    plat::ForceVectorWay(before);
    return ran;
}

// The ways, and the AVX-512 way's byte permutes (VBMI), that this processor lacks.
inline std::vector<std::string> WaysThisProcessorLacks()
{
    std::vector<std::string> lacking;
    for (const auto way : kEveryVectorWay)
        if (way > plat::WidestVectorWay()) lacking.push_back(VectorWayName(way));
    if (!plat::g_bVectorVbmi) lacking.push_back("AVX-512 VBMI");
    return lacking;
}

}  // namespace qbtest
