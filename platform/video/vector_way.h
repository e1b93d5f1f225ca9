#pragma once
// The widest vector instructions that the pixel rows may take, found once from the processor.
// Rows with a faster path for a way take it; each gives the same pixels as the portable rows.
namespace plat {

enum class eVectorWay { kPortable, kSsse3, kAvx2, kAvx512Bw };

// The widest way this processor has, or the one forced.
eVectorWay VectorWay();
// Forces a way, so that tests run every path the processor has on the same machine. False,
// changing nothing, for a way the processor lacks.
bool ForceVectorWay(eVectorWay way);

}  // namespace plat
