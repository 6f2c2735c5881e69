// Frames of a real battle: a battle layer with the player firing its own pattern, kept at a
// fixed population of player shots, enemy bullets and enemies. Each iteration is one 1/60 s step
// of the director with the refill of whatever left the layer inside the timed frame. Enemy
// bullets start anywhere on the upper screen and fly in every direction, as in a boss fight.
// Reports the median, 99th percentile and slowest frame time and the heap allocations per frame
// (counted by the benchmark's own operator new) once the battle has settled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <unistd.h>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/StartScene.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/CGameLayer.h"
#include "game/battle/SpawnFactory.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/DroneTarget.h"
#include "game/data/CGlobalData.h"
#include "game/data/ProgressStore.h"
#include "game/enemies/CArmySprite.h"
#include "game/enemies/CEnemySprite.h"
#include "game/enemies/CHelicopterSprite.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/CItemSprite.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Frames flown before measuring (20 s), so pools and caches have reached their working size:
// most kinds of ground unit have been destroyed once, and the busiest hit flashes have been.
constexpr int kSettleFrames = 1200;
// An hour of game time; the longest run here flies about a minute.
constexpr float kShieldSeconds = 3600.0f;

// Sound is not what is measured, and a recording backend would grow for ever.
class SilentAudio final : public engine::AudioBackend {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void setEffectsVolume(float) override {}
};

struct Population {
    int playerShots;
    int enemyBullets;
    int enemies;       // air enemies; with `mixed`, also helicopters and ground units
    bool mixed = false;
    int bossLevel = 0;  // a boss on screen when non-zero; the battle is then of that level
};

class Battle {
public:
    explicit Battle(const Population& target) : m_target(target) {
        namespace fs = std::filesystem;
        m_storeDir = (fs::temp_directory_path() / ("tessaro-bench-" + std::to_string(::getpid()))).string();
        fs::create_directories(m_storeDir);
        engine::Director::shared().reset();
        engine::AudioEngine::shared().setBackend(std::make_unique<SilentAudio>());
        engine::Device::setLanguageOverride(engine::LanguageType::English);
        engine::Random::shared().setSeed(1);
        engine::FileUtils::shared().setSearchPaths({TESSARO_ASSETS_DIR, TESSARO_RESOURCES_DIR});
        StartScene::loadSheetsNow();
        m_data = CGlobalData::resetForTests(m_storeDir, TESSARO_RESOURCES_DIR);
        // Bullets read the level when they are made: on the boss's own level they test the boss.
        m_data->setLevelID(target.bossLevel > 0 ? unsigned(target.bossLevel - 1) : 0u);
        m_scene = engine::Scene::create();
        engine::Director::shared().runWithScene(m_scene);
        m_layer = CGameLayer::create();
        m_layer->m_fBossTime = 1e9f;  // no boss from the schedule; cruise for ever
        m_scene->addChild(m_layer);
        m_layer->m_vFlyQueue.clear();
        m_layer->m_vLandQueue.clear();
        warmLooks();
        for (int i = 0; i < 90; ++i) engine::Director::shared().step(kDt);  // the plane is in
        keepPlaneShielded();
        if (target.bossLevel != 0) {
            m_layer->addChild(SpawnFactory::createBoss(target.bossLevel), BattleZ::kBoss);
            for (int i = 0; i < 600; ++i) engine::Director::shared().step(kDt);  // through its entry
        }
    }
    ~Battle() {
        m_layer = nullptr;
        m_scene = nullptr;
        engine::Director::shared().reset();
        std::error_code ec;
        std::filesystem::remove_all(m_storeDir, ec);
    }

    // One frame as the game would have it: the refill (the spawns of a real battle), then the step.
    // Not inlined, so an instruction count (callgrind --toggle-collect) can take it alone.
    [[gnu::noinline]] void frame() {
        topUp();
        engine::Director::shared().step(kDt);
    }

    CGameLayer* layer() const { return m_layer.get(); }

    // What is on the layer, by kind.
    struct Census {
        int planes = 0, helicopters = 0, groundUnits = 0, enemyBullets = 0, playerShots = 0, others = 0;
        int bullets() const { return enemyBullets + playerShots; }
    };
    Census census() const {
        Census c;
        for (const auto& child : m_layer->getChildren()) {
            switch (child->getTag()) {
            case BattleTag::kAirEnemy: ++c.planes; break;
            case BattleTag::kHelicopter: ++c.helicopters; break;
            case BattleTag::kGroundUnit: ++c.groundUnits; break;
            case BattleTag::kEnemyBullet: ++c.enemyBullets; break;
            case BattleTag::kPlayerBullet: ++c.playerShots; break;
            default: ++c.others; break;
            }
        }
        return c;
    }

private:
    // An item and a bullet of each kind, made and dropped, so the first drop of a kind (or the
    // first shot of the weapon it brings) in the timed frames finds its animation cached as
    // every later one does.
    static void warmLooks() {
        for (int kind = IK_HP; kind <= IK_SIDEBULLET; ++kind) CItemSprite::createItem(static_cast<ITEM_KINDS>(kind));
        for (int kind = BT_DEFAULT; kind <= BT_BULLET15; ++kind) {
            BULLET_DATA data;
            data.mKind = static_cast<BULLET_KINDS>(kind);
            CBullet::createBullet(BattleTag::kPlayerBullet, data, data.mKind);
        }
    }

    // The game's own invincibility (the skill's iron curtain), for longer than any run: the
    // bullets still hit the plane, but it never falls, so no frame is a revive. A collected
    // iron curtain item cuts it to the item's time; it is granted again then.
    void keepPlaneShielded() {
        CPlayerSprite* plane = m_layer->m_pPlayer;
        if (!plane || plane->m_nState > CPlayerSprite::kActive) return;
        if (!plane->isExistItem(IK_IRONCURTAIN) || plane->m_fIronCurtainBase != kShieldSeconds)
            plane->grantItemKind(IK_IRONCURTAIN, kShieldSeconds);
    }

    void topUp() {
        // Counts what the game fired too (the plane's shots, the enemies' and the boss's
        // bullets), so it walks the whole list; enemy bullets, most of it, are tested first.
        int shots = 0, bullets = 0, enemies = 0;
        for (const auto& child : m_layer->getChildren()) {
            const int tag = child->getTag();
            if (tag == BattleTag::kEnemyBullet)
                ++bullets;
            else if (tag == BattleTag::kPlayerBullet)
                ++shots;
            else
                enemies += tag == BattleTag::kAirEnemy || tag == BattleTag::kHelicopter ||
                           tag == BattleTag::kGroundUnit;
        }
        for (; shots < m_target.playerShots; ++shots) addPlayerShot();
        for (; bullets < m_target.enemyBullets; ++bullets) addEnemyBullet();
        for (; enemies < m_target.enemies; ++enemies) addEnemy(m_spawned++);
        keepPlaneShielded();
        // Should the plane fall after all, lives keep the battle going without a results screen.
        if (m_data->m_nLifeNumber != 9) {
            m_data->m_pUserDefault->setIntegerForKey(ProgressStore::kLifeNumber, 9);
            m_data->m_nLifeNumber = 9;
        }
    }

    // Mixed populations cycle through the four plane kinds, both helicopters and the ground units.
    void addEnemy(int n) {
        const float x = 40 + 400 * m_random.uniform();
        const int slot = m_target.mixed ? n % 8 : 0;
        if (slot < 4) {
            FLY_DATA spawn{FA_TOP_DIVE, x, 730, 0, static_cast<ENEMY_KINDS>(EK_DEFAULT + slot)};
            m_layer->addChild(CEnemySprite::createEnemy(spawn.mKind, spawn, EW_DEFAULT), BattleZ::kAirEnemy);
        } else if (slot < 6) {
            FLY_DATA spawn{FA_TOP_DIVE, x, 730, 0, slot == 4 ? EK_HELI01 : EK_HELI02};
            m_layer->addChild(CHelicopterSprite::createHeli(spawn.mKind, spawn), BattleZ::kAirEnemy);
        } else {
            LAND_DATA spawn{x, 820, 0, static_cast<ARMY_KINDS>(m_random.next31() % 8)};
            if (auto unit = CArmySprite::createArmy(spawn.mKind, spawn)) m_layer->addChild(unit, BattleZ::kGroundUnit);
        }
    }

    // Straight up from the plane's row. Against a boss they do no damage, so it stays for the
    // whole run, but every hit still flashes and goes through the boss's hit code.
    void addPlayerShot() {
        const int attack = m_target.bossLevel != 0 ? 0 : 1;
        addBullet(BattleTag::kPlayerBullet, {480 * m_random.uniform(), 200}, {0, 1}, 900, attack,
                  BattleZ::kPlayerBullet);
    }

    // From anywhere on the upper screen, in any direction, at boss-bullet speeds.
    void addEnemyBullet() {
        const float angle = 6.2831853f * m_random.uniform();
        const engine::Vec2 at{480 * m_random.uniform(), 300 + 500 * m_random.uniform()};
        addBullet(BattleTag::kEnemyBullet, at, {std::sin(angle), std::cos(angle)}, 80 + 170 * m_random.uniform(), 1,
                  BattleZ::kEnemyBullet);
    }

    void addBullet(int tag, engine::Vec2 at, engine::Vec2 direction, float speed, int attack, int z) {
        BULLET_DATA data;
        data.mKind = BT_BULLET03;
        data.mSpeed = speed;
        data.mDirection = direction;
        data.mAttack = attack;
        auto bullet = CBullet::createBullet(tag, data, BT_BULLET04);
        bullet->setPosition(at);
        m_layer->addChild(bullet, z);
    }

    Population m_target;
    // Enemies made so far: each newcomer takes the next kind in the cycle, so a mixed battle
    // keeps its mix however its enemies leave.
    int m_spawned = 0;
    std::string m_storeDir;
    CGlobalData* m_data = nullptr;
    engine::Random m_random{7};
    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<CGameLayer> m_layer;
};

// Frame times and heap allocations of the timed frames of one run.
class FrameRecord {
public:
    explicit FrameRecord(size_t frames) { m_micros.reserve(frames); }

    template <class Work>
    double time(Work&& work) {
        const uint64_t allocationsBefore = AllocationCounter::count();
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        const uint64_t allocations = AllocationCounter::count() - allocationsBefore;
        m_allocations += allocations;
        m_maxAllocations = std::max(m_maxAllocations, allocations);
        m_framesAllocating += allocations > 0;
        const double seconds = std::chrono::duration<double>(end - start).count();
        m_micros.push_back(seconds * 1e6);
        return seconds;
    }

    double percentile(int p) const {
        if (m_micros.empty()) return 0;
        std::vector<double> sorted = m_micros;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, sorted.size() * size_t(p) / 100)];
    }

    void report(benchmark::State& state, const std::string& prefix = "") const {
        if (m_micros.empty()) return;
        const double p50 = percentile(50), p99 = percentile(99);
        state.counters[prefix + "p50_us"] = p50;
        state.counters[prefix + "p99_us"] = p99;
        state.counters[prefix + "p99/p50"] = p99 / p50;
        state.counters[prefix + "max_us"] = percentile(100);
        state.counters[prefix + "allocs/frame"] = double(m_allocations) / double(m_micros.size());
        state.counters[prefix + "max_allocs"] = double(m_maxAllocations);
        state.counters[prefix + "frames_allocating"] = double(m_framesAllocating);
    }

private:
    std::vector<double> m_micros;
    uint64_t m_allocations = 0;
    uint64_t m_maxAllocations = 0;
    uint64_t m_framesAllocating = 0;
};

void noteBuild() {
    static const bool noted = (benchmark::AddCustomContext("tessaro build", TESSARO_BUILD_TYPE), true);
    (void)noted;
}

void settle(Battle& battle) {
    for (int i = 0; i < kSettleFrames; ++i) battle.frame();
}

// The live objects by kind, averaged over the timed frames, and the median frame per bullet.
class CensusRecord {
public:
    void add(const Battle::Census& c) {
        m_sum.planes += c.planes;
        m_sum.helicopters += c.helicopters;
        m_sum.groundUnits += c.groundUnits;
        m_sum.enemyBullets += c.enemyBullets;
        m_sum.playerShots += c.playerShots;
        m_sum.others += c.others;
        ++m_frames;
    }
    void report(benchmark::State& state, double p50Micros) const {
        if (m_frames == 0) return;
        const auto mean = [this](long long sum) { return double(sum) / double(m_frames); };
        state.counters["live_planes"] = mean(m_sum.planes);
        state.counters["live_helis"] = mean(m_sum.helicopters);
        state.counters["live_ground"] = mean(m_sum.groundUnits);
        state.counters["live_enemy_bullets"] = mean(m_sum.enemyBullets);
        state.counters["live_player_shots"] = mean(m_sum.playerShots);
        state.counters["live_others"] = mean(m_sum.others);
        const double bullets = mean(m_sum.enemyBullets + m_sum.playerShots);
        if (bullets > 0) state.counters["p50_ns/bullet"] = p50Micros * 1000.0 / bullets;
    }

private:
    struct Sums {
        long long planes = 0, helicopters = 0, groundUnits = 0, enemyBullets = 0, playerShots = 0, others = 0;
    } m_sum;
    long long m_frames = 0;
};

void runBattle(benchmark::State& state, Population population) {
    noteBuild();
    Battle battle(population);
    settle(battle);
    const bool bonusLifeBefore = battle.layer()->m_bBonusLifeGiven;
    FrameRecord record(size_t(state.max_iterations));
    CensusRecord census;
    size_t n = 0;
    for (auto _ : state) {
        state.SetIterationTime(record.time([&] { battle.frame(); }));
        // Off the clock, and now and then: the walk warms what the next frame reads.
        if (n++ % 16 == 0) census.add(battle.census());
    }
    record.report(state);
    census.report(state, record.percentile(50));
    // The 20,000-point life saves the store (a write and a sync) inside its frame: 1 when that
    // frame was among the timed ones, so its allocations are in the figures above.
    state.counters["bonus_life_timed"] = battle.layer()->m_bBonusLifeGiven && !bonusLifeBefore;
}

void BM_BattleCruise(benchmark::State& state) { runBattle(state, {40, 60, 25}); }
void BM_BattleDense(benchmark::State& state) { runBattle(state, {150, 1000, 40}); }
// Sixty enemies of mixed kinds alive at once: planes, helicopters and ground units.
void BM_BattleMixedEnemies(benchmark::State& state) { runBattle(state, {40, 60, 60, true}); }
// A multi-part boss (the level-2 boss and its wings) under a storm of bullets, on its level.
constexpr Population kBossStress{300, 4000, 30, true, 2};
void BM_BattleBossStress(benchmark::State& state) { runBattle(state, kBossStress); }
// How the frame grows with the enemy bullets on screen.
void BM_BattleBullets(benchmark::State& state) { runBattle(state, {40, static_cast<int>(state.range(0)), 25}); }

// ---------------------------------------------------------------- baselines on the same scene

// The least any frame can do: read and write the position of every object once.
[[gnu::noinline]] void bareLoop(engine::Node* layer) {
    for (const auto& child : layer->getChildren()) {
        engine::Vec2 p = child->getPosition();
        benchmark::DoNotOptimize(p);
        child->setPosition(p);
    }
    benchmark::ClobberMemory();
}

// The hit rule read literally: every bullet walks every child of the layer in child order with
// the tests of its side and stops at the first that fires. Nothing is applied.
template <class Children>
bool literalHit(CBullet* bullet, const Children& children) {
    const engine::Rect box = bullet->getBoundingBox();
    const bool mine = bullet->getTag() == BattleTag::kPlayerBullet;
    for (const auto& node : children) {
        engine::Node* child = node.get();
        const int tag = child->getTag();
        if (mine) {
            if (tag == BattleTag::kAirEnemy || tag == BattleTag::kGroundUnit || tag == BattleTag::kHelicopter) {
                auto* enemy = dynamic_cast<EnemyBase*>(child);
                if (enemy && enemy->isCheck() && box.intersectsRect(child->getBoundingBox())) return true;
            } else if (tag == BattleTag::kBoss) {
                auto* boss = dynamic_cast<BossBase*>(child);
                if (boss && boss->isCheck() && box.intersectsRect(boss->getCurBoundbox())) return true;
            } else if (tag == BattleTag::kDrone) {
                auto* drone = dynamic_cast<DroneTarget*>(child);
                if (drone && drone->isCheck() && box.intersectsRect(drone->getCurBoundbox())) return true;
            } else if (tag == BattleTag::kEnemyBullet && CBullet::isShootableRocket(child)) {
                auto* rocket = static_cast<CBullet*>(child);
                if (rocket->isCheck() && box.intersectsRect(rocket->getBoundingBox())) return true;
            }
        } else if (tag == BattleTag::kPlayer) {
            auto* player = dynamic_cast<CPlayerSprite*>(child);
            if (!player || player->isDead()) continue;
            const engine::Vec2 pos = bullet->getPosition(), at = child->getPosition();
            if (pos.y > at.y && pos.distance(at) < 64 && player->isShieldTaken()) return true;
            if (box.intersectsRect(child->getBoundingBox())) return true;
        }
    }
    return false;
}

[[gnu::noinline]] void literalWalk(engine::Node* layer) {
    const auto& children = layer->getChildren();
    int hits = 0;
    for (const auto& node : children) {
        const int tag = node->getTag();
        const engine::Node& object = *node;
        if ((tag != BattleTag::kPlayerBullet && tag != BattleTag::kEnemyBullet) || typeid(object) != typeid(CBullet)) continue;
        auto* bullet = static_cast<CBullet*>(node.get());
        if (bullet->isCheck()) hits += literalHit(bullet, children);
    }
    benchmark::DoNotOptimize(hits);
}

// Boss stress against the two baselines, all three on the same scene in the same run: our
// frame and the bare loop after each, then (on a tenth as many frames after those, it is slow)
// the literal walk. The walk runs for milliseconds over every node and leaves the machine so
// that the frame after it runs slower at the same instructions: walked between our frames, it
// would make a tenth of them the slowest percent.
void BM_BossStressBaselines(benchmark::State& state) {
    noteBuild();
    Battle battle(kBossStress);
    settle(battle);
    const size_t frames = size_t(state.max_iterations);
    FrameRecord ours(frames), bare(frames), literal(frames / 10 + 1);
    for (auto _ : state) {
        // The holes that leaving children left in the layer's list are closed inside our frame,
        // as the next frame's refill would close them, not in the bare loop after it.
        state.SetIterationTime(ours.time([&] {
            battle.frame();
            benchmark::DoNotOptimize(battle.layer()->getChildren().size());
        }));
        bare.time([&] { bareLoop(battle.layer()); });
    }
    for (size_t n = 0; n < frames / 10 + 1; ++n) {
        battle.frame();
        literal.time([&] { literalWalk(battle.layer()); });
    }
    ours.report(state);
    const double frame = ours.percentile(50), floor = bare.percentile(50), walk = literal.percentile(50);
    state.counters["bare_p50_us"] = floor;
    state.counters["literal_p50_us"] = walk;
    state.counters["frame/bare"] = frame / floor;
    state.counters["literal/frame"] = walk / frame;
}

// The steps of the leaving frames, kept apart (not inlined, not merged) so an instruction count
// can take each alone.
// GCC's noipa also stops identical bodies being folded into one; clang folds none by itself
// and has no noipa.
#if __has_cpp_attribute(gnu::noipa)
#define BENCH_KEEP_APART [[gnu::noipa]]
#else
#define BENCH_KEEP_APART [[gnu::noinline]]
#endif
BENCH_KEEP_APART void markingStep() { engine::Director::shared().step(kDt); }
BENCH_KEEP_APART void removingStep() { engine::Director::shared().step(kDt); }
BENCH_KEEP_APART void releasingStep() { engine::Director::shared().step(kDt); }

// Every enemy bullet on screen leaves in one frame (they are all moved past the edge off the
// clock): the frame that marks them, the frame that removes them, and the frames after it, in
// which their memory is let go of (ReleaseQueue), against the frames of the same battle before.
// The refill of 8,000 new bullets afterwards is off the clock.
void BM_BattleMassExit(benchmark::State& state) {
    noteBuild();
    Battle battle({40, 8000, 25});
    settle(battle);
    constexpr int kNormalFrames = 8;
    const size_t runs = size_t(state.max_iterations);
    engine::ReleaseQueue& queue = engine::Director::shared().getReleaseQueue();
    FrameRecord normal(runs * kNormalFrames), marking(runs), removing(runs), after(runs * 64);
    size_t afterFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kNormalFrames; ++i) normal.time([&] { battle.frame(); });
        for (const auto& child : battle.layer()->getChildren())
            if (child->getTag() == BattleTag::kEnemyBullet) child->setPosition({-5000, -5000});
        state.ResumeTiming();
        double seconds = marking.time([&] { markingStep(); });  // marked, moved on
        seconds += removing.time([&] { removingStep(); });       // removed
        // Until what waits is no more than one step lets go of (a normal frame's leavers).
        while (queue.waiting() > engine::ReleaseQueue::kLeastPerStep) {
            seconds += after.time([&] { releasingStep(); });
            ++afterFrames;
        }
        state.SetIterationTime(seconds);
        state.PauseTiming();
        battle.frame();  // the refill
        state.ResumeTiming();
    }
    normal.report(state, "normal_");
    // The typical leaving frame against the typical frame, and the slowest one seen, which on a
    // shared machine is also where its other work shows; then the same for the frames after.
    const double typical = normal.percentile(50);
    state.counters["mark_p50_us"] = marking.percentile(50);
    state.counters["remove_p50_us"] = removing.percentile(50);
    state.counters["remove_max_us"] = removing.percentile(100);
    state.counters["remove/normal"] = removing.percentile(50) / typical;
    state.counters["remove_max/normal"] = removing.percentile(100) / typical;
    state.counters["after_frames"] = double(afterFrames) / double(runs);
    state.counters["after_p50/normal"] = after.percentile(50) / typical;
    state.counters["after_max/normal"] = after.percentile(100) / typical;
}

} // namespace

BENCHMARK(BM_BattleCruise)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_BattleDense)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1500);
BENCHMARK(BM_BattleMixedEnemies)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_BattleBossStress)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_BattleBullets)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(600);
BENCHMARK(BM_BossStressBaselines)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_BattleMassExit)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

BENCHMARK_MAIN();
