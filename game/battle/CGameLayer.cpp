#include "game/battle/CGameLayer.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/Blink.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/Music.h"
#include "game/battle/SpawnFactory.h"
#include "game/data/CGlobalData.h"

namespace {

CGameLayer* s_instance = nullptr;

constexpr const char* kGameUpdateKey = "gameUpdate";
constexpr int kMaxCloudFrames = 32;
constexpr int kSmallCloudPictures = 4;
constexpr int kMapPictures = 4;
constexpr int kFirstEndlessSchedule = 2;
constexpr int kEndlessScheduleLevels = 6;  // levels 2..7

struct CloudLook {
    float baseSpeed;
    float baseScale;
};
constexpr CloudLook kBigCloud{300.0f, 1.5f};
constexpr CloudLook kSmallCloud{100.0f, 0.25f};
constexpr uint8_t kBigCloudOpacity = 170;

constexpr float kWarningBlinkSeconds = 5.0f;
constexpr int kWarningBlinks = 15;

float random01() { return engine::Random::shared().uniform(); }

std::string frameName(const char* pattern, int number) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

float quarterTurn() { return 90.0f * std::floor(4.0f * random01()); }

CGlobalData& data() { return *CGlobalData::getSingleton(); }

} // namespace

engine::RefPtr<CGameLayer> CGameLayer::create() {
    auto layer = engine::makeRef<CGameLayer>();
    layer->init();
    return layer;
}

CGameLayer* CGameLayer::getInstance() { return s_instance; }

CGameLayer::CGameLayer() = default;

CGameLayer::~CGameLayer() {
    if (s_instance == this) s_instance = nullptr;
}

// ---------------------------------------------------------------- set-up

bool CGameLayer::init() {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    m_szUIPrefix = "CN_";

    data().resetLevelScore();
    const LEVEL_DATA& level = data().m_curLevelData;
    m_nLevelId = level.mLevelId;
    m_fMapSpeed = level.mMapSpeed;
    m_fBossTime = level.mBossTime;

    buildMapTiles();
    schedule([this](float dt) { gameUpdate(dt); }, kGameUpdateKey);
    drawScheduleLevel();
    fillQueues();
    m_nGameState = BS_WAVES;
    Music::playLevel_1_BgMusic();
    buildBigClouds();
    buildSmallClouds();

    if (data().m_bGravity) setAccelerometerEnabled(true);
    setKeypadEnabled(true);
    s_instance = this;
    setTouchEnabled(true);
    return true;
}

void CGameLayer::buildMapTiles() {
    int number = 0;
    if (m_nLevelId == 9) {
        number = 9;
    } else if (m_nLevelId == kEndlessLevel) {
        number = static_cast<int>(std::floor(kMapPictures * random01())) + 1;
    } else {
        // Levels 1-7 use the four maps in turn; a level id below 1 wraps the same way.
        number = ((m_nLevelId - 1) % kMapPictures + kMapPictures) % kMapPictures + 1;
    }
    const std::string picture = frameName("LevelMap%02d.png", number);
    const float w = m_winSize.width, h = m_winSize.height;
    for (float y : {h / 2, 3 * h / 2}) {
        auto tile = engine::Sprite::create(picture);
        tile->setPosition(w / 2, y);
        addChild(tile, BattleZ::kMap);
        m_vMapSprites.push_back(tile);
    }
}

void CGameLayer::drawScheduleLevel() {
    m_nScheduleLevel = m_nLevelId == kEndlessLevel
                           ? kFirstEndlessSchedule + static_cast<int>(std::floor(kEndlessScheduleLevels * random01()))
                           : m_nLevelId;
}

void CGameLayer::fillQueues() {
    const auto fly = data().getLevelPlaneData(m_nScheduleLevel);
    const auto land = data().getLevelLandData(m_nScheduleLevel);
    m_vFlyQueue.assign(fly.begin(), fly.end());
    m_vLandQueue.assign(land.begin(), land.end());
}

void CGameLayer::buildBigClouds() {
    const float w = m_winSize.width, h = m_winSize.height;
    for (int i = 1; i <= kMaxCloudFrames; ++i) {
        const std::string name = frameName("Cloud_%02d.png", i);
        if (!m_pFrameCache->hasFrame(name)) break;
        CLOUD_DATA cloud;
        cloud.fSpeed = kBigCloud.baseSpeed + kBigCloud.baseSpeed * random01();
        cloud.pSprite = engine::Sprite::create(name);
        cloud.pSprite->setScale(kBigCloud.baseScale + kBigCloud.baseScale * random01());
        cloud.pSprite->setRotation(quarterTurn());
        cloud.pSprite->setOpacity(kBigCloudOpacity);
        cloud.pSprite->setPosition(w * random01(), h + cloud.pSprite->getContentSize().height);
        addChild(cloud.pSprite, BattleZ::kBigCloud);
        m_vBigClouds.push_back(cloud);
    }
    if (!m_vBigClouds.empty()) m_vBigClouds.front().bActive = true;
}

void CGameLayer::buildSmallClouds() {
    const float w = m_winSize.width, h = m_winSize.height;
    for (int i = 0; i < kMaxCloudFrames; ++i) {
        const std::string name = frameName("Cloud_%02d.png", i % kSmallCloudPictures + 1);
        if (!m_pFrameCache->hasFrame(name)) break;
        CLOUD_DATA cloud;
        cloud.fSpeed = kSmallCloud.baseSpeed + kSmallCloud.baseSpeed * random01();
        cloud.pSprite = engine::Sprite::create(name);
        cloud.pSprite->setScale(kSmallCloud.baseScale + kSmallCloud.baseScale * random01());
        cloud.pSprite->setRotation(quarterTurn());
        const float x = w * random01();
        cloud.pSprite->setPosition(x, 2 * h * random01());
        cloud.bActive = true;
        addChild(cloud.pSprite, BattleZ::kSmallCloud);
        m_vSmallClouds.push_back(cloud);
    }
}

// ---------------------------------------------------------------- frame

void CGameLayer::gameUpdate(float dt) {
    data().m_fGameTime += dt;
    switch (m_nGameState) {
    case BS_WAVES: updateWaves(dt); break;
    case BS_BOSS: updateBossFight(dt); break;
    case BS_TO_AIRFIELD: updateToAirfield(dt); break;
    case BS_LANDING: updateLanding(dt); break;
    case BS_LANDED: updateLanded(dt); break;
    case BS_RESULTS: updateResults(dt); break;
    case BS_FINISHED: unschedule(kGameUpdateKey); break;
    default: break;
    }
    refreshCounters();
}

void CGameLayer::updateWaves(float dt) {
    moveMap(dt);
    moveCloud(dt);
    m_fLevelTime += dt;
    dropPeriodicItem(dt);
    checkBossWarning();
    checkBossArrival();
    releaseAirSpawn();
    releaseGroundSpawn();
}

void CGameLayer::updateBossFight(float dt) {
    moveMap(dt);
    moveCloud(dt);
    dropPeriodicItem(dt);
    // Keeps destroyed enemies from dropping items while the boss fights.
    data().m_fLastDropTime = data().m_fGameTime;
}

void CGameLayer::updateToAirfield(float dt) {
    const float airportHeight = m_pAirport->getContentSize().height;
    if (m_pAirport->getPositionY() < m_winSize.height - airportHeight / 2 - 75.0f) {
        m_nGameState = BS_LANDING;
        return;
    }
    moveMap(dt);
    moveCloud(dt);
    m_pAirport->setPosition(m_pAirport->getPosition() + m_vMapDir * (dt * m_fMapSpeed));
}

void CGameLayer::updateLanding(float dt) {
    moveCloud(dt);
    m_nGameState = BS_LANDED;
}

void CGameLayer::updateLanded(float dt) {
    moveCloud(dt);
    m_fStateTime += dt;
}

void CGameLayer::updateResults(float dt) {
    m_fStateTime += dt;
    if (m_fStateTime <= kResultsStep) return;
    m_fStateTime = kResultsPause;
    if (data().convertRewardScore()) {
        m_nGameState = BS_FINISHED;
        data().setRewardByLevel(m_nLevelId);
    }
}

void CGameLayer::refreshCounters() {
    const int score = data().m_nScore;
    if (m_nLevelId == kEndlessLevel) payEndlessMilestones(score);
    giveBonusLife(score);
}

void CGameLayer::dropPeriodicItem(float dt) {
    const float t = dt + m_fItemDropTime;
    if (t < kItemDropInterval) {
        m_fItemDropTime = t;
        return;
    }
    m_fItemDropTime = 0.0f;
    if (auto item = SpawnFactory::createItem(0)) {
        item->setAnchorPoint({0.0f, 0.0f});
        item->setPosition(m_winSize.width / 2, m_winSize.height);
        addChild(item, BattleZ::kItem);
    }
}

void CGameLayer::checkBossWarning() {
    if (m_fLevelTime > m_fBossTime - kWarningLead && !m_bWarningShown) {
        Music::playWarnEffect();
        displayWarning();
        m_bWarningShown = true;
    }
}

void CGameLayer::checkBossArrival() {
    if (!(m_fLevelTime > m_fBossTime)) return;
    if (m_pWarning) m_pWarning->removeFromParent();
    if (m_pWarnFrame) m_pWarnFrame->removeFromParent();
    m_pWarning = nullptr;
    m_pWarnFrame = nullptr;
    if (auto boss = SpawnFactory::createBoss(bossLevel())) addChild(boss, BattleZ::kBoss);
    m_nGameState = BS_BOSS;
    m_bWarningShown = false;
}

int CGameLayer::bossLevel() {
    if (m_nLevelId != kEndlessLevel) return m_nLevelId;
    data().m_nEndlessLevel = m_nScheduleLevel;
    return m_nScheduleLevel;
}

void CGameLayer::releaseAirSpawn() {
    if (m_vFlyQueue.empty() || !(m_fLevelTime > m_vFlyQueue.front().m_fTime)) return;
    const FLY_DATA record = m_vFlyQueue.front();
    m_vFlyQueue.pop_front();
    if (auto enemy = SpawnFactory::createAirSpawn(record)) addChild(enemy, BattleZ::kAirEnemy);
    data().addAirScore(record.mKind);
}

void CGameLayer::releaseGroundSpawn() {
    if (m_vLandQueue.empty() || !(m_vLandQueue.front().m_fTime < m_fLevelTime)) return;
    const LAND_DATA record = m_vLandQueue.front();
    m_vLandQueue.pop_front();
    if (auto unit = SpawnFactory::createGroundSpawn(record)) addChild(unit, BattleZ::kGroundUnit);
    data().addArmyScore(record.mKind);
}

void CGameLayer::payEndlessMilestones(int score) {
    CGlobalData& global = data();
    if (score / 50000 > m_nEndlessBombMilestone) {
        ++m_nEndlessBombMilestone;
        global.setPlayerOwn(PK_WOLFANG, true);
        global.addSuperBombNum(1);
    }
    if (score / 100000 > m_nEndlessPointMilestone) {
        ++m_nEndlessPointMilestone;
        global.addPlayerPoint(1);
    }
    struct PlaneMilestone {
        int above;
        PLAYER_KINDS plane;
    };
    static constexpr PlaneMilestone kPlanes[] = {{199999, PK_EAGLEEYE}, {299999, PK_KINGKONG}, {499999, PK_TITAN}};
    for (const PlaneMilestone& milestone : kPlanes) {
        if (score > milestone.above && !global.getPlayerOwn(milestone.plane)) global.setPlayerOwn(milestone.plane, true);
    }
}

void CGameLayer::giveBonusLife(int score) {
    if (score > kBonusLifeScore && !m_bBonusLifeGiven) {
        data().addLife(1);
        m_bBonusLifeGiven = true;
    }
}

// ---------------------------------------------------------------- scenery

void CGameLayer::moveMap(float dt) {
    const engine::Vec2 step = m_vMapDir * (dt * m_fMapSpeed);
    for (auto& tile : m_vMapSprites) tile->setPosition(tile->getPosition() + step);
    const float h = m_winSize.height;
    if (m_vMapSprites.size() >= 2 && m_vMapSprites.front()->getPositionY() < -h / 2) {
        auto first = m_vMapSprites.front();
        first->setPositionY(m_vMapSprites.back()->getPositionY() + h);
        m_vMapSprites.erase(m_vMapSprites.begin());
        m_vMapSprites.push_back(first);
    }
}

void CGameLayer::moveCloud(float dt) {
    const float w = m_winSize.width, h = m_winSize.height;

    for (size_t i = 0; i < m_vBigClouds.size(); ++i) {
        CLOUD_DATA& cloud = m_vBigClouds[i];
        if (!cloud.bActive) continue;
        engine::Sprite& sprite = *cloud.pSprite;
        sprite.setPosition(sprite.getPosition() + cloud.vDirection * (dt * cloud.fSpeed));
        const float height = sprite.getContentSize().height;
        if (sprite.getPositionY() < -height / 2) {
            cloud.fSpeed = kBigCloud.baseSpeed + kBigCloud.baseSpeed * random01();
            sprite.setScale(kBigCloud.baseScale + kBigCloud.baseScale * random01());
            sprite.setRotation(quarterTurn());
            sprite.setPosition(w * random01(), h + height);
            cloud.bActive = false;
            m_vBigClouds[(i + 1) % m_vBigClouds.size()].bActive = true;
        }
        break;  // one big cloud crosses at a time
    }

    for (CLOUD_DATA& cloud : m_vSmallClouds) {
        if (!cloud.bActive) continue;
        engine::Sprite& sprite = *cloud.pSprite;
        sprite.setPosition(sprite.getPosition() + cloud.vDirection * (dt * cloud.fSpeed));
        const float height = sprite.getContentSize().height;
        if (sprite.getPositionY() < -height / 2) {
            cloud.fSpeed = kSmallCloud.baseSpeed + kSmallCloud.baseSpeed * random01();
            sprite.setScale(kSmallCloud.baseScale + kSmallCloud.baseScale * random01());
            sprite.setRotation(quarterTurn());
            const float x = w * random01();
            sprite.setPosition(x, h + h * random01() + height);
        }
    }
}

void CGameLayer::displayWarning() {
    const float w = m_winSize.width, h = m_winSize.height;
    m_pWarning = engine::Sprite::create("warning.png");
    m_pWarning->setPosition(w / 2, h - 1.5f * m_pWarning->getContentSize().height);
    addChild(m_pWarning, BattleZ::kBanner);
    m_pWarning->runAction(engine::Blink::create(kWarningBlinkSeconds, kWarningBlinks));
    m_pWarnFrame = engine::Sprite::create("warnFrame.png");
    m_pWarnFrame->setPosition(w / 2, h / 2);
    addChild(m_pWarnFrame, BattleZ::kBanner);
}
