// "ConfigData" flown: the document becomes the tuning of short battles of a few levels, so
// every sum and product its numbers reach in enemies, bullets and bosses is exercised under
// the sanitizers. The levels and the plane are picked from a hash of the input.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzSupport.h"
#include "game/app/CGameScene.h"
#include "game/app/StartScene.h"
#include "game/battle/CGameLayer.h"
#include "game/data/CGlobalData.h"
#include "game/data/GameKinds.h"
#include "game/player/CPlayerSprite.h"
#include "game/services/HostBridge.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kLevelsPerInput = 3;
constexpr int kFramesPerLevel = 300;

uint64_t hashOf(const uint8_t* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// Once per process: the art pack's sheets give the battle objects their sizes, so hits happen.
void setUpEngineOnce() {
    static const bool done = [] {
        engine::AudioEngine::shared().setBackend(nullptr);
        engine::Device::setLanguageOverride(engine::LanguageType::English);
        engine::FileUtils::shared().setSearchPaths({TESSARO_ASSETS_DIR, TESSARO_RESOURCES_DIR});
        HostBridge::install(nullptr);
        StartScene::loadSheetsNow();
        return true;
    }();
    (void)done;
}

// The texts come from the game's own documents; only the tuning is the fuzzer's.
std::string resourcesWith(const fuzz::ScratchDir& scratch, const std::string& config) {
    static const std::string dir = [&scratch] {
        const std::string res = scratch.fresh("res");
        for (const char* name : {"localString", "localStringEng"}) {
            std::error_code ec;
            std::filesystem::copy_file(std::string(TESSARO_RESOURCES_DIR) + "/" + name, res + "/" + name, ec);
        }
        return res;
    }();
    fuzz::ScratchDir::write(dir + "/ConfigData", config);
    return dir;
}

void flyLevel(const fuzz::ScratchDir& scratch, const std::string& resources, int level, unsigned plane) {
    engine::Random::shared().setSeed(level);
    CGlobalData& data = *CGlobalData::resetForTests(scratch.fresh("store"), resources);
    data.setSelectedPlayerID(plane);
    const auto index = static_cast<size_t>(level - 1);
    if (index < data.m_vLevelData.size()) data.m_curLevelData = data.m_vLevelData[index];

    engine::Director& director = engine::Director::shared();
    director.reset();
    director.setDesignResolution(480.0f, 800.0f);
    director.setAnimationInterval(kStep);
    director.runWithScene(CGameScene::scene());
    for (int frame = 0; frame < kFramesPerLevel && !director.isPaused(); ++frame) {
        director.step(kStep);
        if (CGameLayer* layer = CGameLayer::getInstance(); layer && layer->m_pPlayer) {
            const CPlayerSprite& player = *layer->m_pPlayer;
            FUZZ_CHECK(std::isfinite(player.getPositionX()) && std::isfinite(player.getPositionY()));
            FUZZ_CHECK(player.m_curData.mHealthPoint >= 0);
        }
    }
    director.reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    setUpEngineOnce();
    static fuzz::ScratchDir scratch;
    const std::string resources = resourcesWith(scratch, fuzz::text(data, size));
    uint64_t pick = hashOf(data, size);
    const auto plane = static_cast<unsigned>(pick % kPlayerKindCount);
    pick /= kPlayerKindCount;
    for (int i = 0; i < kLevelsPerInput; ++i, pick /= kLevelCount)
        flyLevel(scratch, resources, 1 + static_cast<int>(pick % kLevelCount), plane);
    return 0;
}
