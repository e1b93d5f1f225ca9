#include "platform/video/vector_way.h"

namespace plat {

// Constant-initialised, so that a row drawn by another unit's initialiser finds the portable
// way rather than an unset value; the widest way is put in below.
constinit std::atomic<eVectorWay> g_eVectorWay{eVectorWay::kPortable};

namespace {

eVectorWay FindWidestVectorWay()
{
#if defined(__x86_64__)
    __builtin_cpu_init();  // may run before the constructors that would do it
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return eVectorWay::kAvx512Bw;
    if (__builtin_cpu_supports("avx2")) return eVectorWay::kAvx2;
    if (__builtin_cpu_supports("ssse3")) return eVectorWay::kSsse3;
#endif
    return eVectorWay::kPortable;
}

eVectorWay TakeWidestVectorWay()
{
    const eVectorWay widest = FindWidestVectorWay();
    g_eVectorWay.store(widest, std::memory_order_relaxed);
    return widest;
}

const eVectorWay s_eWidestVectorWay = TakeWidestVectorWay();

bool FindVbmi()
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    return FindWidestVectorWay() == eVectorWay::kAvx512Bw && __builtin_cpu_supports("avx512vbmi");
#else
    return false;
#endif
}

}  // namespace

const bool g_bVectorVbmi = FindVbmi();

eVectorWay WidestVectorWay() { return s_eWidestVectorWay; }

bool ForceVectorWay(eVectorWay way)
{
    if (way > s_eWidestVectorWay) return false;
    g_eVectorWay.store(way, std::memory_order_relaxed);
    return true;
}

}  // namespace plat
