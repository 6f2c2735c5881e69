// Frames of a battle layer full of bullets: N enemy bullets, player shots, homing rockets and M
// enemies around one player plane, stepped at 1/60 s. Reports the time per frame; the counts
// are kept steady by topping up whatever left the layer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/data/CGlobalData.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A target that takes every hit and never dies, so the counts stay put.
class BenchEnemy : public EnemyBase {
public:
    bool isCheck() const override { return true; }
    void underAttack(int damage) override { taken += damage; }
    long taken = 0;
};

void registerPictures() {
    struct Picture {
        const char* name;
        float w, h;
    };
    const Picture pictures[] = {{"Bullet_01.png", 8, 18},   {"Bullet_04.png", 12, 12}, {"Bullet06_01.png", 12, 34},
                                {"Bullet06_EX.png", 28, 28}, {"Flash02_01.png", 24, 24}, {"PC_Plane01_0001.png", 60, 50}};
    for (const auto& p : pictures) {
        auto texture = engine::makeRef<engine::Texture2D>(p.name, engine::Image{int(p.w), int(p.h), {}});
        engine::SpriteFrameCache::shared().addSpriteFrame(engine::SpriteFrame::fromTexture(texture), p.name);
    }
}

struct Mix {
    int enemyBullets;
    int playerShots;
    int enemies;
    int rockets;
};

// The battle layer of one benchmark run and the refills that keep its counts.
class Battle {
public:
    explicit Battle(const Mix& mix) : m_mix(mix), m_rng(1234) {
        engine::Director::shared().reset();
        engine::AudioEngine::shared().setBackend(nullptr);
        std::string dir = (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX").string();
        if (mkdtemp(dir.data())) m_storeDir = dir;
        CGlobalData* data = CGlobalData::resetForTests(m_storeDir, TESSARO_RESOURCES_DIR);
        data->m_curLevelData.mLevelId = 2;
        registerPictures();
        m_scene = engine::Scene::create();
        engine::Director::shared().runWithScene(m_scene);
        m_layer = engine::Layer::create();
        m_scene->addChild(m_layer);

        auto plane = CPlayerSprite::createPlayer(PK_DEFAULT);
        plane->stopAllActions();
        plane->m_nState = CPlayerSprite::kActive;
        plane->m_nPowerLevel = 9;  // its own gun stays silent; the shots below stand for it
        plane->m_curData.mHealthPoint = 1 << 30;
        plane->setPosition({240, 160});
        m_layer->addChild(plane, 42);

        for (int i = 0; i < mix.enemies; ++i) {
            auto enemy = engine::makeRef<BenchEnemy>();
            enemy->setTag(10000);
            enemy->setContentSize({60, 50});
            enemy->setAnchorPoint({0.5f, 0.5f});
            enemy->setPosition({uniform(30, 450), uniform(450, 760)});
            m_layer->addChild(enemy, 31);
        }
        refill();
    }
    ~Battle() {
        m_layer = nullptr;
        m_scene = nullptr;
        engine::Director::shared().reset();
        engine::SpriteFrameCache::shared().removeAll();
        std::error_code ec;
        if (!m_storeDir.empty()) std::filesystem::remove_all(m_storeDir, ec);
    }

    void frame() {
        engine::Director::shared().step(kDt);
        refill();
    }

private:
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(m_rng); }

    void top(std::vector<engine::RefPtr<CBullet>>& live, int wanted, int tag, int z, BULLET_KINDS kind) {
        std::erase_if(live, [this](const engine::RefPtr<CBullet>& b) { return b->getParent() != m_layer.get(); });
        while (static_cast<int>(live.size()) < wanted) {
            const bool enemy = tag == 30000;
            const engine::Vec2 dir = enemy ? engine::Vec2{uniform(-0.5f, 0.5f), -1}.normalized() : engine::Vec2{0, 1};
            BULLET_DATA record{kind, enemy ? uniform(80, 250) : 900.0f, dir, 10, 0};
            auto bullet = CBullet::createBullet(tag, record, kind);
            bullet->setPosition(enemy ? engine::Vec2{uniform(0, 480), uniform(300, 800)}
                                      : engine::Vec2{uniform(200, 280), uniform(160, 800)});
            m_layer->addChild(bullet, z);
            live.push_back(bullet);
        }
    }

    void refill() {
        top(m_enemyBullets, m_mix.enemyBullets, 30000, 30, BT_BULLET04);
        top(m_rockets, m_mix.rockets, 30000, 31, BT_TRACKROCKET);
        top(m_playerShots, m_mix.playerShots, 40000, 40, BT_DEFAULT);
    }

    Mix m_mix;
    std::mt19937 m_rng;
    std::string m_storeDir;
    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<engine::Layer> m_layer;
    std::vector<engine::RefPtr<CBullet>> m_enemyBullets, m_rockets, m_playerShots;
};

void runFrames(benchmark::State& state, const Mix& mix) {
    Battle battle(mix);
    for (int i = 0; i < 30; ++i) battle.frame();  // settle the counts
    for (auto _ : state) battle.frame();
    // Time per iteration is the time per frame.
    state.counters["bullets"] = mix.enemyBullets + mix.playerShots + mix.rockets;
}

// Enemy bullets swept from 1,000 to 8,000 against 150 player shots, 20 rockets, 40 enemies.
void BM_BulletSweep(benchmark::State& state) {
    runFrames(state, Mix{static_cast<int>(state.range(0)), 150, 40, 20});
}
BENCHMARK(BM_BulletSweep)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// The lighter mixes of a normal battle.
void BM_Cruise(benchmark::State& state) { runFrames(state, Mix{60, 40, 25, 0}); }
BENCHMARK(BM_Cruise)->Unit(benchmark::kMicrosecond);

void BM_Dense(benchmark::State& state) { runFrames(state, Mix{1000, 150, 40, 20}); }
BENCHMARK(BM_Dense)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
