// The autopilot's cost per frame: one decision (threat map, fan of moves, taps) on a battle
// view of a given crowd of enemy bullets, a share of them heading for the plane. The views are
// made up, laid out by a fixed generator, so the figures compare between builds.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/battle/BattleTypes.h"
#include "platform/sim/Autopilot.h"
#include "platform/sim/PilotSkill.h"

using platform::sim::Autopilot;
using platform::sim::BattleView;
using platform::sim::Threat;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A small linear-congruential generator: the same layout on every run.
class Layout {
public:
    float uniform() {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(m_state >> 40) / static_cast<float>(1u << 24);
    }
    float between(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t m_state = 42;
};

// `bullets` enemy bullets over the screen, every `aimedEvery`-th one falling toward the plane,
// and `bodies` enemies above it.
BattleView crowd(int bullets, int aimedEvery, int bodies) {
    Layout layout;
    BattleView view;
    view.gameState = BS_BOSS;
    view.player.present = view.player.active = true;
    view.player.position = {240, 130};
    view.player.hitPoints = view.player.maxHitPoints = 100;
    view.superBombs = 3;
    view.bombButtonShown = true;
    view.bombButton = {70, 160};
    for (int i = 0; i < bullets; ++i) {
        const bool aimed = aimedEvery > 0 && i % aimedEvery == 0;
        const engine::Vec2 at = aimed ? engine::Vec2{layout.between(180, 300), layout.between(170, 400)}
                                      : engine::Vec2{layout.between(0, 480), layout.between(0, 800)};
        const engine::Vec2 toward = (view.player.position - at).normalized();
        const engine::Vec2 velocity = aimed ? toward * 250.0f : engine::Vec2{layout.between(-80, 80), -layout.between(100, 400)};
        view.threats.push_back({at, velocity, {5, 5}, 10});
    }
    for (int i = 0; i < bodies; ++i) {
        const engine::Vec2 at{layout.between(40, 440), layout.between(450, 750)};
        view.threats.push_back({at, {0, -120}, {30, 25}, 12});
        view.targets.push_back({nullptr, at, {0, -120}, {{at.x - 30, at.y - 25}, {60, 50}}});
    }
    return view;
}

void decide(benchmark::State& state, int bullets, int aimedEvery, int bodies) {
    const BattleView view = crowd(bullets, aimedEvery, bodies);
    Autopilot pilot;
    for (auto _ : state) benchmark::DoNotOptimize(pilot.decide(view, kDt));
    state.counters["threats"] = static_cast<double>(view.threats.size());
}

// A human pilot on the same view: its ring of past views (copied into every frame) and its noise.
void decideAsNovice(benchmark::State& state, int bullets, int aimedEvery, int bodies) {
    const BattleView view = crowd(bullets, aimedEvery, bodies);
    Autopilot pilot(Autopilot::Tuning{}, *platform::sim::PilotSkill::preset("novice"), 1);
    for (auto _ : state) benchmark::DoNotOptimize(pilot.decide(view, kDt));
    state.counters["threats"] = static_cast<double>(view.threats.size());
}

} // namespace

BENCHMARK_CAPTURE(decide, quiet, 10, 0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decide, cruise, 60, 6, 25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decide, dense, 1000, 25, 40)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decide, boss_stress, 4000, 100, 30)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decideAsNovice, cruise, 60, 6, 25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(decideAsNovice, boss_stress, 4000, 100, 30)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
