#pragma once
// Every way of looking up 16-bit rows that this processor has, each forced in turn, so that a
// test checks each path on the machine that runs it; the fastest way is forced again after.
#include <gtest/gtest.h>

#include <vector>
#include "platform/video/field_lookup16.h"

namespace qbtest {

inline const char* FieldLookUpWayName(plat::eFieldLookUp way)
{
    switch (way) {
    case plat::eFieldLookUp::kNone: return "per pixel";
    case plat::eFieldLookUp::kSsse3: return "SSSE3";
    case plat::eFieldLookUp::kAvx2: return "AVX2";
    case plat::eFieldLookUp::kAvx512Bw: return "AVX-512BW";
    }
    return "?";
}

// Runs f() under each way; returns the ways run (at least the per-pixel rows).
template <class F>
std::vector<plat::eFieldLookUp> ForEachFieldLookUpWay(F f)
{
    const plat::eFieldLookUp best = plat::FieldLookUpWay();
    std::vector<plat::eFieldLookUp> ran;
    for (const auto way : {plat::eFieldLookUp::kNone, plat::eFieldLookUp::kSsse3, plat::eFieldLookUp::kAvx2,
                           plat::eFieldLookUp::kAvx512Bw}) {
        if (!plat::ForceFieldLookUpWay(way)) continue;
        SCOPED_TRACE(FieldLookUpWayName(way));
        ran.push_back(way);
        f();
    }
    plat::ForceFieldLookUpWay(best);
    return ran;
}

}  // namespace qbtest
