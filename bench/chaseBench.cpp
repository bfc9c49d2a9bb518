// The chase step alone, through the fake platform: updateChase at levels 1, 100 and 1000.
#include <benchmark/benchmark.h>

#include "fakePlatform.h"
#include "forcedChase.h"

namespace {

void BM_updateChase(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    resetFake();
    chase = ChaseState{};
    long frame = 0;
    for (auto _ : state) {
        holdChase(level, frame++);
        // The fake keeps every draw of a frame until the next clear, as a frame would.
        platform::clearBackBuffer();
        updateChase();
    }
    state.counters["riceBallDraws"] = static_cast<double>(fake.pictures.size() - 1);
}

BENCHMARK(BM_updateChase)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
