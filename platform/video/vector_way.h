#pragma once
// The widest vector instructions that the pixel rows may take, found once from the processor.
// Rows with a faster path for a way take it; each gives the same pixels as the portable rows.
// The portable way runs the plain loops alone, as a build for another processor does.
#include <atomic>

namespace plat {

// In order: each way's processors have the instructions of every way before it.
enum class eVectorWay : unsigned char { kPortable, kSsse3, kAvx2, kAvx512Bw };

// The way in force: read by every drawing thread, set once from the processor before main()
// (until then the portable way, which is right everywhere) and written only by ForceVectorWay.
extern std::atomic<eVectorWay> g_eVectorWay;
// Whether the processor has AVX-512's byte permutes (VBMI) as well, which the AVX-512 way takes.
extern const bool g_bVectorVbmi;

// The widest way this processor has, or the one forced: one load, so that a row may ask it.
inline eVectorWay VectorWay() { return g_eVectorWay.load(std::memory_order_relaxed); }
// Whether the way in force is `way` or a wider one.
inline bool VectorWayHas(eVectorWay way) { return VectorWay() >= way; }
// Whether rows may take AVX-512's byte permutes: the AVX-512 way on a processor with VBMI.
inline bool VectorWayHasVbmi() { return g_bVectorVbmi && VectorWayHas(eVectorWay::kAvx512Bw); }

// The widest way this processor has, whatever is forced.
eVectorWay WidestVectorWay();
// Forces a way, so that tests run every path the processor has on the same machine. False,
// changing nothing, for a way the processor lacks.
bool ForceVectorWay(eVectorWay way);

}  // namespace plat
