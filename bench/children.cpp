// The child list of one big parent, as the battle layer uses it: thousands of children at a few
// z-orders, a few dozen arriving and leaving every frame, and one read of the list per frame.
// Reports the time per frame of list upkeep alone: the children are bare nodes, and the ones
// that leave are kept and come back as the next arrivals, so no node is made or destroyed.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/scene/Node.h"

namespace {

// The battle layer's busiest z-orders: enemy bullets below the enemies, player shots above.
constexpr int kBulletZ = 30;
constexpr int kEnemyZ = 31;
constexpr int kShotZ = 40;
constexpr int kTopZ = 60;

class Crowd {
public:
    explicit Crowd(int children) : m_parent(engine::Node::create()) {
        for (int i = 0; i < children; ++i) add(zFor(i));
        for (int i = 0; i < 20; ++i) m_parent->addChild(engine::Node::create(), kTopZ);
        (void)m_parent->getChildren();
    }

    // Leaving children chosen at random, the same number arriving, then the frame's read.
    void frame(int churn) {
        for (int i = 0; i < churn; ++i) {
            const size_t at = m_random() % m_kids.size();
            m_kids[at]->removeFromParent();
            m_spares.push_back(std::move(m_kids[at]));
            m_kids[at] = std::move(m_kids.back());
            m_kids.pop_back();
        }
        for (int i = 0; i < churn; ++i) add(zFor(int(m_random() % 100)));
        benchmark::DoNotOptimize(m_parent->getChildren().data());
    }

    // Every child of one z leaves at once, then the read; the refill is off the clock.
    void massExit(benchmark::State& state, int z) {
        for (auto& kid : m_kids)
            if (kid->getLocalZOrder() == z) kid->removeFromParent();
        benchmark::DoNotOptimize(m_parent->getChildren().data());
        state.PauseTiming();
        size_t kept = 0;
        for (auto& kid : m_kids) {
            if (kid->getParent())
                m_kids[kept++] = std::move(kid);
            else
                m_spares.push_back(std::move(kid));
        }
        m_kids.resize(kept);
        while (!m_spares.empty()) add(z);
        (void)m_parent->getChildren();
        state.ResumeTiming();
    }

private:
    static int zFor(int n) { return n % 100 < 90 ? kBulletZ : n % 100 < 92 ? kEnemyZ : kShotZ; }

    void add(int z) {
        engine::RefPtr<engine::Node> kid;
        if (m_spares.empty()) {
            kid = engine::Node::create();
        } else {
            kid = std::move(m_spares.back());
            m_spares.pop_back();
        }
        m_parent->addChild(kid, z);
        m_kids.push_back(std::move(kid));
    }

    engine::RefPtr<engine::Node> m_parent;
    std::vector<engine::RefPtr<engine::Node>> m_kids;
    std::vector<engine::RefPtr<engine::Node>> m_spares;  // left the parent, come back next
    std::mt19937 m_random{7};
};

void BM_ChildChurn(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    for (auto _ : state) crowd.frame(int(state.range(1)));
}

void BM_ChildMassExit(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    for (auto _ : state) crowd.massExit(state, kBulletZ);
}

} // namespace

BENCHMARK(BM_ChildChurn)->Unit(benchmark::kMicrosecond)->Args({1000, 20})->Args({4400, 20})->Args({8000, 20})->Args({4400, 200});
BENCHMARK(BM_ChildMassExit)->Unit(benchmark::kMicrosecond)->Arg(4400)->Arg(8000);

BENCHMARK_MAIN();
