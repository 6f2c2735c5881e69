// Whole missions flown by the simulator's autopilot, in this process: battle set-up, waves,
// boss, landing and the results' count-up, with a fresh store each. Reports missions per second
// and how many seconds of battle one second of wall time flies.
#include <benchmark/benchmark.h>

#include "platform/sim/MissionStats.h"
#include "platform/sim/SimOptions.h"
#include "platform/sim/Simulator.h"

namespace {

void flyMissions(benchmark::State& state) {
    platform::sim::SimOptions options;
    options.levels = {static_cast<int>(state.range(0))};
    platform::sim::Simulator simulator(options);
    std::string error;
    if (!simulator.prepareDocuments(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int64_t seed = 1;
    double battleSeconds = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        const platform::sim::MissionStats stats = simulator.fly(options.levels.front(), 1, seed++, nullptr, false);
        battleSeconds += stats.battleTime;
        frames += stats.frames;
        benchmark::DoNotOptimize(stats.score);
    }
    state.counters["missions/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["battle s per s"] = benchmark::Counter(battleSeconds, benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(flyMissions)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
