#include "tools/soak/EndlessSoak.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/AnimationCache.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/CGameScene.h"
#include "game/services/Music.h"
#include "game/app/StartScene.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/CGameLayer.h"
#include "game/data/CGlobalData.h"
#include "game/services/HostBridge.h"
#include "game/player/CPlayerSprite.h"
#include "game/player/ItemKinds.h"
#include "tools/soak/LeakCheck.h"
#include "tools/soak/ProcessMemory.h"
#include "tools/soak/SilentAudioBackend.h"

namespace {

constexpr float kDesignWidth = 480.0f;
constexpr float kDesignHeight = 800.0f;
constexpr int kLivesKept = 3;
// Reading /proc costs more than a frame of the battle: resident memory is sampled once a second.
constexpr uint64_t kResidentSampleFrames = 60;

CGlobalData& data() { return *CGlobalData::getSingleton(); }

const char* stateName(int state) {
    switch (state) {
    case BS_NONE: return "not set up";
    case BS_WAVES: return "waves";
    case BS_BOSS: return "boss";
    case BS_TO_AIRFIELD: return "flying to the airfield";
    case BS_LANDING: return "landing";
    case BS_LANDED: return "landed";
    case BS_RESULTS: return "results";
    case BS_FINISHED: return "finished";
    default: return "unknown state";
    }
}

} // namespace

EndlessSoak::EndlessSoak(Settings settings) : m_settings(std::move(settings)) {}

EndlessSoak::~EndlessSoak() {
    if (m_started) tearDown();
}

CGameLayer* EndlessSoak::battle() const { return CGameLayer::getInstance(); }

void EndlessSoak::start() {
    engine::Director& director = engine::Director::shared();
    director.reset();
    director.setDesignResolution(kDesignWidth, kDesignHeight);
    director.setAnimationInterval(kStep);
    auto audio = std::make_unique<SilentAudioBackend>();
    m_audio = audio.get();
    engine::AudioEngine::shared().setBackend(std::move(audio));
    engine::Device::setLanguageOverride(engine::LanguageType::English);
    engine::Random::shared().setSeed(m_settings.seed);
    engine::FileUtils::shared().setSearchPaths({m_settings.assetsDir, m_settings.resourcesDir});
    HostBridge::install(nullptr);

    CGlobalData& global = *CGlobalData::resetForTests(m_settings.storeDir, m_settings.resourcesDir);
    StartScene::loadSheetsNow();
    Music::preloadResouse();
    global.setSelectedPlayerID(static_cast<unsigned>(m_settings.plane));
    // Straight into the level, as the development jump does: setLevelID would also unlock it.
    global.m_curLevelData = global.m_vLevelData.at(kLevel - 1);

    m_figures = {};
    // The harness's own records must not grow the heap it measures.
    m_figures.cycles.reserve(static_cast<size_t>(m_settings.gameSeconds / kShortestCycleSeconds) + 1);
    // Cached animations are made on a battle's demand and dropped after it, so neither an
    // earlier battle's nor this one's count as left behind.
    engine::AnimationCache::shared().clear();
    m_figures.liveBeforeBattle = engine::Ref::liveCount();
    m_scene = CGameScene::scene();
    director.runWithScene(m_scene);
    m_started = true;
    director.step(kStep);  // the battle enters its scene

    m_figures.liveAtStart = engine::Ref::liveCount();
    m_figures.livePeak = m_figures.liveAtStart;
    m_figures.residentAtStartKb = ProcessMemory::residentKb();
    m_figures.residentPeakKb = m_figures.residentAtStartKb;
    m_figures.heapAtStartKb = ProcessMemory::heapInUseKb();
    m_cycleLow = m_cycleHigh = m_figures.liveAtStart;
    m_cycleHeapAtLow = m_figures.heapAtStartKb;
    m_lastState = battle() ? battle()->m_nGameState : BS_NONE;
    m_lastLives = global.m_nLifeNumber;
    m_nextLeakCheck = m_settings.leakCheckEverySeconds;
}

bool EndlessSoak::step() {
    if (!stillInEndlessPlay()) return false;
    keepPlaneAlive();
    bombALingeringBoss();
    engine::Director::shared().step(kStep);
    ++m_figures.frames;
    m_figures.gameSeconds = static_cast<double>(m_figures.frames) * kStep;
    measure();
    runLeakCheckWhenDue();
    return stillInEndlessPlay();
}

const SoakFigures& EndlessSoak::run(const std::function<void(const SoakFigures&)>& progress) {
    start();
    const auto frames = static_cast<uint64_t>(std::llround(m_settings.gameSeconds / kStep));
    size_t cyclesReported = 0;
    while (m_figures.frames < frames && step()) {
        if (progress && m_figures.cycles.size() != cyclesReported) {
            cyclesReported = m_figures.cycles.size();
            progress(m_figures);
        }
    }
    tearDown();
    return m_figures;
}

void EndlessSoak::tearDown() {
    if (!m_started) return;
    m_started = false;
    m_figures.liveFinal = engine::Ref::liveCount();
    m_figures.residentAtEndKb = ProcessMemory::residentKb();
    m_figures.heapAtEndKb = ProcessMemory::heapInUseKb();
    m_figures.effectsPlayed = m_audio ? m_audio->effectsPlayed() : 0;
    engine::Director::shared().reset();
    m_scene.reset();
    engine::AnimationCache::shared().clear();
    m_figures.liveAfterTeardown = engine::Ref::liveCount();
}

// The plane is never steered; what keeps it flying is what the game itself grants: the iron
// curtain (renewed before it runs out) and lives.
void EndlessSoak::keepPlaneAlive() {
    CGlobalData& global = data();
    if (global.m_nLifeNumber < m_lastLives) m_figures.livesLost += m_lastLives - global.m_nLifeNumber;
    if (global.m_nLifeNumber < kLivesKept) global.addLife(kLivesKept - global.m_nLifeNumber);
    m_lastLives = global.m_nLifeNumber;

    CPlayerSprite* player = battle() ? battle()->m_pPlayer : nullptr;
    if (!player || player->m_nState > CPlayerSprite::kActive) return;
    if (!player->isExistItem(IK_IRONCURTAIN) || player->m_fIronCurtainTime > kShieldRenewAfter)
        player->grantItemKind(IK_IRONCURTAIN, kShieldSeconds);
}

void EndlessSoak::bombALingeringBoss() {
    CGameLayer* layer = battle();
    if (!layer || layer->m_nGameState != BS_BOSS) return;
    const double now = m_figures.gameSeconds;
    if (now - m_bossSince < kBossPatience || now < m_nextBomb) return;
    m_nextBomb = now + kBombEvery;
    CGlobalData& global = data();
    if (global.m_nSuperBombNum <= 0) global.addSuperBombNum(1);
    layer->fireBombCallback(nullptr);
    ++m_figures.bombsPressed;
}

void EndlessSoak::measure() {
    const long live = engine::Ref::liveCount();
    m_figures.livePeak = std::max(m_figures.livePeak, live);
    if (!m_figures.cycles.empty())
        m_figures.livePeakAfterFirstCycle = std::max(m_figures.livePeakAfterFirstCycle, live);
    if (live < m_cycleLow) {
        m_cycleLow = live;
        m_cycleHeapAtLow = ProcessMemory::heapInUseKb();
    }
    m_cycleHigh = std::max(m_cycleHigh, live);
    if (m_figures.frames % kResidentSampleFrames == 0)
        m_figures.residentPeakKb = std::max(m_figures.residentPeakKb, ProcessMemory::residentKb());

    const int state = battle() ? battle()->m_nGameState : BS_NONE;
    if (m_lastState != BS_BOSS && state == BS_BOSS) m_bossSince = m_figures.gameSeconds;
    if (m_lastState == BS_BOSS && state == BS_WAVES) closeCycle();
    m_lastState = state;
}

void EndlessSoak::closeCycle() {
    CycleFigures cycle;
    cycle.bossLevel = data().m_nEndlessLevel;
    cycle.endedAt = m_figures.gameSeconds;
    cycle.liveAtEnd = engine::Ref::liveCount();
    cycle.liveLow = m_cycleLow;
    cycle.liveHigh = m_cycleHigh;
    cycle.residentKb = ProcessMemory::residentKb();
    cycle.heapKb = m_cycleHeapAtLow;
    m_figures.cycles.push_back(cycle);
    if (m_figures.cycles.size() == 1) m_figures.residentAfterFirstCycleKb = cycle.residentKb;
    m_cycleLow = m_cycleHigh = cycle.liveAtEnd;
    m_cycleHeapAtLow = ProcessMemory::heapInUseKb();
}

void EndlessSoak::runLeakCheckWhenDue() {
    if (!LeakCheck::available() || m_settings.leakCheckEverySeconds <= 0) return;
    if (m_figures.gameSeconds < m_nextLeakCheck) return;
    m_nextLeakCheck += m_settings.leakCheckEverySeconds;
    ++m_figures.leakChecks;
    if (LeakCheck::runNow()) ++m_figures.leakChecksThatFound;
}

bool EndlessSoak::stillInEndlessPlay() {
    if (!m_figures.stoppedEarly.empty()) return false;
    const CGameLayer* layer = battle();
    if (!layer) {
        m_figures.stoppedEarly = "the battle layer is gone";
    } else if (layer->m_nGameState != BS_WAVES && layer->m_nGameState != BS_BOSS) {
        m_figures.stoppedEarly = std::string("the battle left endless play: ") + stateName(layer->m_nGameState);
    } else if (engine::Director::shared().isPaused()) {
        m_figures.stoppedEarly = "the battle is paused";
    }
    return m_figures.stoppedEarly.empty();
}
