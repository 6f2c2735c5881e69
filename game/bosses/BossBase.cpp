#include "game/bosses/BossBase.h"

#include "engine/actions/Actions.h"
#include "engine/actions/ProgressTarget.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "game/services/Music.h"
#include "game/battle/BattleTypes.h"
#include "game/bosses/BossShot.h"
#include "game/data/CGlobalData.h"
#include "game/enemies/CEnemySprite.h"
#include "game/enemies/EnemyBase.h"

namespace {
constexpr int kEscortKinds = 4;      // EK_DEFAULT .. EK_PLANE04
constexpr int kEscortAttitudes = 15; // FA_TOP_DIVE .. FA_TOPLEFT_ARC
constexpr const char* kBossExplosionFrames = "Explode03_%02d.png";
constexpr const char* kBurstFrames = "Explode01_%02d.png";
} // namespace

BossBase::BossBase() { Music::stopBackgroundMusic(); }

BossBase::~BossBase() = default;

// ---------------------------------------------------------------- hit contract

void BossBase::runEffect() { Music::vibrate(); }

bool BossBase::isCheck() { return true; }

engine::Rect BossBase::getCurBoundbox() { return getBoundingBox(); }

void BossBase::underAttack(int /*damage*/) {}

void BossBase::runHitffect(engine::Vec2 point) {
    EnemyBase::runHitFlash(this, {point.x, point.y - kHitFlashDrop}, kHitFlashTag);
}

void BossBase::removeFlashSprite() { removeChildByTag(kHitFlashTag, true); }

// ---------------------------------------------------------------- life cycle

void BossBase::createSprite() {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    m_nPhase = kPhaseCreated;
    schedule([this](float dt) { bossUpdate(dt); }, "bossUpdate");
}

void BossBase::onEnter() {
    Music::playBoss_1_BgMusic();
    engine::Node::onEnter();
    m_bRage = false;
    if (engine::Node* parent = getParent()) {
        m_pBarFrame = parent->getChildByTag(BattleTag::kBossHPFrame);
        m_pBarFill = parent->getChildByTag(BattleTag::kBossHPBar);
        m_pBarTitle = parent->getChildByTag(BattleTag::kBossHPTitle);
    }
    for (const auto& bar : {m_pBarFrame, m_pBarFill, m_pBarTitle})
        if (bar) bar->setVisible(true);
    setBarPercentage(100.0f);
}

void BossBase::onExit() {
    removeAllChildrenWithCleanup(true);
    engine::Node::onExit();
}

void BossBase::removeSelf() {
    if (m_pBarFrame) m_pBarFrame->setVisible(false);
    if (m_pBarFill) m_pBarFill->setVisible(false);
}

void BossBase::bossUpdate(float /*dt*/) {}

// ---------------------------------------------------------------- parts

engine::Sprite* BossBase::addBaseSprite(const char* frameName, int z) {
    m_pBaseSprite = engine::Sprite::create(frameName);
    const engine::Size size = getContentSize();
    m_pBaseSprite->setPosition(size.width / 2, size.height / 2);
    addChild(m_pBaseSprite, z);
    return m_pBaseSprite.get();
}

engine::Sprite* BossBase::addExplosionSprite(int z) {
    m_pExplosion = engine::Sprite::create();
    const engine::Size size = getContentSize();
    m_pExplosion->setPosition(size.width / 2, size.height / 2);
    addChild(m_pExplosion, z);
    return m_pExplosion.get();
}

engine::Rect BossBase::partBoxInParent(const engine::Node* part) const {
    if (!part) return kNoHitBox;
    engine::Rect box = part->getBoundingBox();
    const engine::Size size = getContentSize();
    box.origin += getPosition() - engine::Vec2{size.width / 2, size.height / 2};
    return box;
}

engine::Rect BossBase::bodyArea() const { return {{0.0f, 0.0f}, getContentSize()}; }

// ---------------------------------------------------------------- movement

void BossBase::startMoveLoop(const engine::RefPtr<engine::Action>& loop) {
    m_pMoveLoop = loop;
    runAction(loop.get());
}

void BossBase::stopMoveLoop() {
    if (m_pMoveLoop) stopAction(m_pMoveLoop.get());
    m_pMoveLoop.reset();
}

// ---------------------------------------------------------------- stages and the bar

bool BossBase::damageStage(int damage, const BossStages& stages, int stage) {
    m_nHitPoints -= damage;
    const float percentage = stages.barPercentage(stage, m_nHitPoints);
    setBarPercentage(percentage);
    if (stages.isLast(stage)) updateRage(percentage);
    return m_nHitPoints <= 0;
}

void BossBase::setBarPercentage(float percentage) {
    if (auto* fill = dynamic_cast<engine::ProgressTarget*>(m_pBarFill.get())) fill->setPercentage(percentage);
}

void BossBase::updateRage(float percentage) {
    if (percentage < kRageBelow) m_bRage = true;
}

// ---------------------------------------------------------------- tint

BossBase::TintedParts BossBase::tintedParts() const {
    if (!m_pBaseSprite) return {};
    return {m_pBaseSprite};
}

void BossBase::saveTintColor(const engine::Node* part) {
    if (part) m_hitTint.setSavedColor(part->getColor());
    m_hitTint.setNormalColor(true);
}

void BossBase::tintOnHit() {
    if (!m_hitTint.isNormalColor()) return;
    m_hitTint.tintKeepingSaved(tintedParts());
}

void BossBase::updateTint(float dt) {
    if (m_hitTint.isNormalColor()) return;
    m_hitTint.update(dt, tintedParts());
}

void BossBase::restoreTintNow() {
    if (m_hitTint.isNormalColor()) return;
    m_hitTint.restoreNow(tintedParts());
}

// ---------------------------------------------------------------- explosion

void BossBase::runExplosion(int plays, engine::Rect area, std::function<void()> then, bool shrinkWhenDying) {
    BossBase::runEffect();
    restoreTintNow();
    if (!m_pExplosion) addExplosionSprite(kZ);
    engine::FiniteTimeActionList steps = explosionSteps(plays, area);
    if (then) steps.push_back(engine::CallFunc::create(std::move(then)));
    m_pExplosion->runAction(engine::Sequence::create(steps));
    if (shrinkWhenDying && m_nPhase == kPhaseDying)
        runAction(engine::ScaleTo::create(kDyingShrinkTime, kDyingScale));
}

engine::FiniteTimeActionList BossBase::explosionSteps(int plays, engine::Rect area) {
    auto animation = engine::Animation::fromPattern(kBossExplosionFrames, kExplosionFrameDelay,
                                                    engine::Animation::kMaxPatternFrames, true);
    engine::FiniteTimeActionList steps;
    auto& random = engine::Random::shared();
    for (int play = 0; play < plays; ++play) {
        if (play > 0) {
            const float r1 = random.uniform();
            const float r2 = random.uniform();
            const engine::Vec2 hop{area.getMinX() + r1 * area.size.width,
                                   area.getMinY() + r2 * area.size.height / 2};
            steps.push_back(engine::MoveTo::create(kExplosionHopTime, hop));
        }
        steps.push_back(engine::Animate::create(animation));
    }
    return steps;
}

void BossBase::runBurst(engine::Vec2 at, float delay, std::function<void()> then, float after, int z) {
    auto burst = engine::Sprite::create();
    burst->setPosition(at);
    addChild(burst, z);
    auto animation = engine::Animation::fromPattern(kBurstFrames, kExplosionFrameDelay,
                                                    engine::Animation::kMaxPatternFrames, true);
    engine::FiniteTimeActionList steps;
    if (delay > 0.0f) steps.push_back(engine::DelayTime::create(delay));
    steps.push_back(engine::Animate::create(animation));
    if (then) {
        if (after > 0.0f) steps.push_back(engine::DelayTime::create(after));
        steps.push_back(engine::CallFunc::create(std::move(then)));
    }
    engine::Sprite* self = burst.get();
    steps.push_back(engine::CallFunc::create([self] { self->removeFromParent(); }));
    burst->runAction(engine::Sequence::create(steps));
}

// ---------------------------------------------------------------- escorts

void BossBase::updateEscorts(float dt) {
    m_fEscortTime += dt;
    if (m_fEscortTime <= kEscortInterval) return;
    m_fEscortTime = 0.0f;
    sendEscort();
}

void BossBase::sendEscort() {
    auto& random = engine::Random::shared();
    const auto kind = static_cast<ENEMY_KINDS>(static_cast<int>(kEscortKinds * random.uniform()));
    const auto attitude = static_cast<FLYING_ATTITUDE>(static_cast<int>(kEscortAttitudes * random.uniform()));
    engine::Node* parent = getParent();
    if (!parent) return;
    CGlobalData* data = CGlobalData::getSingleton();
    const engine::Vec2 at = data->getPosByFlyAttitude(attitude);
    auto escort = CEnemySprite::createEnemy(kind, FLY_DATA{attitude, at.x, at.y, kEscortRecordTime, kind}, EW_DEFAULT);
    parent->addChild(escort, kEscortZ);
    data->addAirScore(kind);
}

// ---------------------------------------------------------------- shots

void BossBase::fireBullet(const BULLET_DATA& data, BULLET_KINDS look, engine::Vec2 at, int z) {
    BossShot::fire(getParent(), data, look, at, z);
}

void BossBase::fireRing(int count, const BULLET_DATA& data, BULLET_KINDS look, engine::Vec2 at, int z) {
    BossShot::fireRing(getParent(), count, data, look, at, z);
}

engine::Node* BossBase::findPlayer() const { return BossShot::findPlayer(getParent()); }

// ---------------------------------------------------------------- removal

void BossBase::leaveBattleLayer(std::initializer_list<engine::Node*> layerParts) {
    m_nPhase = kPhaseRemoved;
    for (engine::Node* part : layerParts)
        if (part) part->removeFromParentAndCleanup(true);
    removeFromParentAndCleanup(true);
}

void BossBase::reportBossGone() {
    CGlobalData* data = CGlobalData::getSingleton();
    if (data->m_curLevelData.mLevelId == kEndlessLevel)
        data->resetEndlessData();
    else
        data->m_bLevelPassed = true;
}

void BossBase::finishBoss(std::initializer_list<engine::Node*> layerParts) {
    engine::RefPtr<BossBase> keepAlive(this);
    leaveBattleLayer(layerParts);
    reportBossGone();
    BossBase::removeSelf();
}
