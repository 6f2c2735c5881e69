// Frames of a real battle: a level-1 battle layer with the player firing its own pattern, kept
// at a fixed population of player shots, enemy bullets and air enemies. Each iteration is one
// 1/60 s step of the director; the populations are topped up between steps, off the clock.
// Reports the median and the 99th percentile of the frame time in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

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
#include "game/data/CGlobalData.h"
#include "game/data/ProgressStore.h"
#include "game/battle/SpawnFactory.h"
#include "game/enemies/CArmySprite.h"
#include "game/enemies/CEnemySprite.h"
#include "game/enemies/CHelicopterSprite.h"
#include "game/projectiles/CBullet.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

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
    int bossLevel = 0;  // a boss on screen when non-zero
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
        m_data->setLevelID(0);
        m_scene = engine::Scene::create();
        engine::Director::shared().runWithScene(m_scene);
        m_layer = CGameLayer::create();
        m_layer->m_fBossTime = 1e9f;  // cruise for ever
        m_scene->addChild(m_layer);
        m_layer->m_vFlyQueue.clear();
        m_layer->m_vLandQueue.clear();
        for (int i = 0; i < 90; ++i) engine::Director::shared().step(kDt);  // the plane is in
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

    void topUp() {
        int shots = 0, bullets = 0, enemies = 0;
        for (const auto& child : m_layer->getChildren()) {
            const int tag = child->getTag();
            shots += tag == BattleTag::kPlayerBullet;
            bullets += tag == BattleTag::kEnemyBullet;
            enemies += tag == BattleTag::kAirEnemy || tag == BattleTag::kHelicopter ||
                       tag == BattleTag::kGroundUnit;
        }
        auto& random = engine::Random::shared();
        for (; shots < m_target.playerShots; ++shots)
            addBullet(BattleTag::kPlayerBullet, {480 * random.uniform(), 200}, {0, 1}, 900, BattleZ::kPlayerBullet);
        for (; bullets < m_target.enemyBullets; ++bullets)
            addBullet(BattleTag::kEnemyBullet, {480 * random.uniform(), 760}, {0, -1}, 150, BattleZ::kEnemyBullet);
        for (; enemies < m_target.enemies; ++enemies) addEnemy(enemies);
        // The plane may fall; lives keep the battle going without a results screen.
        m_data->m_pUserDefault->setIntegerForKey(ProgressStore::kLifeNumber, 9);
        m_data->m_nLifeNumber = 9;
    }

private:
    // Mixed populations cycle through the four plane kinds, both helicopters and the ground units.
    void addEnemy(int n) {
        auto& random = engine::Random::shared();
        const float x = 40 + 400 * random.uniform();
        const int slot = m_target.mixed ? n % 8 : 0;
        if (slot < 4) {
            FLY_DATA spawn{FA_TOP_DIVE, x, 730, 0, static_cast<ENEMY_KINDS>(EK_DEFAULT + slot)};
            m_layer->addChild(CEnemySprite::createEnemy(spawn.mKind, spawn, EW_DEFAULT), BattleZ::kAirEnemy);
        } else if (slot < 6) {
            FLY_DATA spawn{FA_TOP_DIVE, x, 730, 0, slot == 4 ? EK_HELI01 : EK_HELI02};
            m_layer->addChild(CHelicopterSprite::createHeli(spawn.mKind, spawn), BattleZ::kAirEnemy);
        } else {
            LAND_DATA spawn{x, 820, 0, static_cast<ARMY_KINDS>(random.next31() % 8)};
            if (auto unit = CArmySprite::createArmy(spawn.mKind, spawn)) m_layer->addChild(unit, BattleZ::kGroundUnit);
        }
    }

    void addBullet(int tag, engine::Vec2 at, engine::Vec2 direction, float speed, int z) {
        BULLET_DATA data;
        data.mKind = BT_BULLET03;
        data.mSpeed = speed;
        data.mDirection = direction;
        data.mAttack = 1;
        auto bullet = CBullet::createBullet(tag, data, BT_BULLET04);
        bullet->setPosition(at);
        m_layer->addChild(bullet, z);
    }

    Population m_target;
    std::string m_storeDir;
    CGlobalData* m_data = nullptr;
    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<CGameLayer> m_layer;
};

void runBattle(benchmark::State& state, Population population) {
    Battle battle(population);
    std::vector<double> micros;
    for (auto _ : state) {
        battle.topUp();
        const auto start = std::chrono::steady_clock::now();
        engine::Director::shared().step(kDt);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_BattleCruise(benchmark::State& state) { runBattle(state, {40, 60, 25}); }
void BM_BattleDense(benchmark::State& state) { runBattle(state, {150, 1000, 40}); }
// Sixty enemies of mixed kinds alive at once: planes, helicopters and ground units.
void BM_BattleMixedEnemies(benchmark::State& state) { runBattle(state, {40, 60, 60, true}); }
// A multi-part boss (the level-2 boss and its wings) under a storm of bullets.
void BM_BattleBossStress(benchmark::State& state) { runBattle(state, {300, 4000, 30, true, 2}); }
// How the frame grows with the enemy bullets on screen.
void BM_BattleBullets(benchmark::State& state) { runBattle(state, {40, static_cast<int>(state.range(0)), 25}); }

} // namespace

BENCHMARK(BM_BattleCruise)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_BattleDense)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1500);
BENCHMARK(BM_BattleMixedEnemies)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_BattleBossStress)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_BattleBullets)->UseManualTime()->Unit(benchmark::kMicrosecond)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(600);

BENCHMARK_MAIN();
