// Ending every shot of the stage in one pass, as a sub-step does when a huge volley ends: each
// through cShotLists::Remove, in the order of the shot list. Beside it, the same removals by a
// search of the layer list and the shot list for each shot (the cost grows with the square of
// the number of shots), on the smaller counts only.
#include <benchmark/benchmark.h>

#include <iterator>
#include <list>
#include <vector>

#include "objects/shot.h"
#include "objects/shot_lists.h"

namespace {

constexpr int kLayers = 4;

cShot ShotOf(int serial)
{
    cShot shot;
    shot.m_nSerial = serial;
    shot.m_nPassLayer = serial % kLayers;
    return shot;
}

void BM_EndEveryShotThroughItsPosition(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    cShotLists lists;
    for (auto _ : state) {
        state.PauseTiming();
        lists.Reset(kLayers);
        for (int serial = 0; serial < count; ++serial) lists.Append(ShotOf(serial));
        state.ResumeTiming();
        for (auto it = lists.m_Shots.begin(); it != lists.m_Shots.end();) {
            const auto next = std::next(it);
            lists.Remove(*it);
            it = next;
        }
        benchmark::DoNotOptimize(lists.m_Shots.size());
    }
}
BENCHMARK(BM_EndEveryShotThroughItsPosition)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(127 * 256)->Unit(benchmark::kMillisecond);

// The peer: each removal searches the layer list, then the shot list from the front.
void BM_EndEveryShotBySearching(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::list<cShot> shots;
    std::vector<std::list<cShot*>> layers(kLayers);
    for (auto _ : state) {
        state.PauseTiming();
        shots.clear();
        for (auto& layer : layers) layer.clear();
        for (int serial = 0; serial < count; ++serial) {
            cShot& shot = shots.emplace_back(ShotOf(serial));
            layers[static_cast<std::size_t>(shot.m_nPassLayer)].push_back(&shot);
        }
        state.ResumeTiming();
        for (auto it = shots.begin(); it != shots.end();) {
            const auto next = std::next(it);
            cShot& shot = *it;
            layers[static_cast<std::size_t>(shot.m_nPassLayer)].remove(&shot);
            for (auto found = shots.begin(); found != shots.end(); ++found)
                if (&*found == &shot) {
                    shots.erase(found);
                    break;
                }
            it = next;
        }
        benchmark::DoNotOptimize(shots.size());
    }
}
BENCHMARK(BM_EndEveryShotBySearching)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
