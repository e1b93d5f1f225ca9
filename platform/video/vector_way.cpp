#include "platform/video/vector_way.h"

#include <atomic>

namespace plat {
namespace {

eVectorWay WidestVectorWay()
{
#if defined(__x86_64__)
    __builtin_cpu_init();  // may run before the constructors that would do it
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return eVectorWay::kAvx512Bw;
    if (__builtin_cpu_supports("avx2")) return eVectorWay::kAvx2;
    if (__builtin_cpu_supports("ssse3")) return eVectorWay::kSsse3;
#endif
    return eVectorWay::kPortable;
}

const eVectorWay s_eWidestVectorWay = WidestVectorWay();
// Read by every drawing thread; written only by tests between draws.
std::atomic<eVectorWay> s_eVectorWay{s_eWidestVectorWay};

}  // namespace

eVectorWay VectorWay() { return s_eVectorWay.load(std::memory_order_relaxed); }

bool ForceVectorWay(eVectorWay way)
{
    if (way > s_eWidestVectorWay) return false;
    s_eVectorWay.store(way, std::memory_order_relaxed);
    return true;
}

}  // namespace plat
