#pragma once
// Every vector way of the pixel rows that this processor has, each forced in turn, so that a
// test checks each path on the machine that runs it; the widest way is forced again after.
#include <gtest/gtest.h>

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

// Runs f() under each way; returns the ways run (at least the portable one).
template <class F>
std::vector<plat::eVectorWay> ForEachVectorWay(F f)
{
    const plat::eVectorWay widest = plat::VectorWay();
    std::vector<plat::eVectorWay> ran;
    for (const auto way : {plat::eVectorWay::kPortable, plat::eVectorWay::kSsse3, plat::eVectorWay::kAvx2,
                           plat::eVectorWay::kAvx512Bw}) {
        if (!plat::ForceVectorWay(way)) continue;
        SCOPED_TRACE(VectorWayName(way));
        ran.push_back(way);
        f();
    }
    plat::ForceVectorWay(widest);
    return ran;
}

}  // namespace qbtest
