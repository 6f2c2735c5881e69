// Steps of the scheduler alone over many nodes of a running scene, each with an entry of its own
// as every bullet of a battle has: an every-step callback for ever, or a node update. The churn
// runs have some nodes leave each step from inside their own callback (about 1.3 %, as bullets
// in a boss fight do) and as many new ones scheduled, so holes, late entries and the
// destruction of dead entries are part of the cost. Reports the time per entry.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kStepsToLive = 150;  // mean life of a churning node: 75 steps

class Ticker : public engine::Node {
public:
    explicit Ticker(int life) : m_life(life) {}
    void update(float dt) override { tick(dt); }
    void tick(float dt) {
        m_time += dt;
        if (m_life > 0 && --m_life == 0) removeFromParent();
    }
    float time() const { return m_time; }

private:
    int m_life;  // steps left, 0: for ever
    float m_time = 0;
};

enum class Kind { EveryStep, Update };

class World {
public:
    World(int nodes, Kind kind, bool churn) : m_nodes(nodes), m_kind(kind), m_churn(churn) {
        engine::Director::shared().reset();
        m_scene = engine::Scene::create();
        engine::Director::shared().runWithScene(m_scene);
        m_layer = engine::Node::create();
        m_scene->addChild(m_layer);
        refill();
    }
    ~World() {
        m_layer = nullptr;
        m_scene = nullptr;
        engine::Director::shared().reset();
    }

    // One step and the refill of whatever left in it.
    void step() {
        engine::Director::shared().getScheduler().update(kDt);
        if (m_churn) refill();
    }

private:
    void refill() {
        for (size_t have = m_layer->getChildrenCount(); have < size_t(m_nodes); ++have) add();
    }

    void add() {
        // A fixed sequence of lives, so every run sees the same departures.
        m_seed = m_seed * 1103515245u + 12345u;
        const int life = m_churn ? 1 + int((m_seed >> 16) % uint32_t(kStepsToLive)) : 0;
        auto node = engine::makeRef<Ticker>(life);
        if (m_kind == Kind::Update) {
            node->scheduleUpdate();
        } else {
            Ticker* self = node.get();
            node->schedule([self](float dt) { self->tick(dt); }, "tick");
        }
        m_layer->addChild(node);
    }

    int m_nodes;
    Kind m_kind;
    bool m_churn;
    uint32_t m_seed = 1;
    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<engine::Node> m_layer;
};

void run(benchmark::State& state, Kind kind, bool churn) {
    const int nodes = static_cast<int>(state.range(0));
    World world(nodes, kind, churn);
    for (int i = 0; i < 300; ++i) world.step();  // past the first lives, to a steady churn
    for (auto _ : state) world.step();
    state.counters["per_entry"] =
        benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SchedulerEveryStep(benchmark::State& state) { run(state, Kind::EveryStep, false); }
void BM_SchedulerEveryStepChurn(benchmark::State& state) { run(state, Kind::EveryStep, true); }
void BM_SchedulerUpdate(benchmark::State& state) { run(state, Kind::Update, false); }
void BM_SchedulerUpdateChurn(benchmark::State& state) { run(state, Kind::Update, true); }

BENCHMARK(BM_SchedulerEveryStep)->Arg(1000)->Arg(4300)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SchedulerEveryStepChurn)->Arg(1000)->Arg(4300)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SchedulerUpdate)->Arg(4300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SchedulerUpdateChurn)->Arg(4300)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
