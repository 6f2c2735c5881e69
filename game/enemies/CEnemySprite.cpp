#include "game/enemies/CEnemySprite.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "game/services/Music.h"
#include "game/data/CGlobalData.h"
#include "game/enemies/EnemyReward.h"
#include "game/enemies/FlyPath.h"
#include "game/enemies/PictureName.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"
#include "game/projectiles/TargetIndex.h"
#include "game/data/SafeMath.h"

namespace {

constexpr engine::Size kContentSize{84.0f, 67.0f};
constexpr int kMaxAttitudeFrames = 32;
constexpr int kPlayerTag = 20000;
constexpr float kMineLayerStep = 0.1f;  // a mine at every tenth of the screen width

constexpr const char* kFramePrefix = "NPC_Plane";
constexpr const char* kMineFrames = "NPC_Plane09_%04d.png";
constexpr float kMineFrameDelay = 0.111f;
constexpr const char* kExplosionFrames = "Explode01_%02d.png";
constexpr float kExplosionFrameDelay = 0.066f;

// The first praise word sits at the kill point, the second (kind 2) half a plane higher.
constexpr int kSecondPraiseKind = 2;

// Look, motion and speed of each weapon's shots.
constexpr CEnemySprite::ShotData kDefaultShot{BT_BULLET04, BT_BULLET03, 250.0f};
constexpr CEnemySprite::ShotData kSpreadShot{BT_BULLET04, BT_BULLET03, 400.0f};
constexpr CEnemySprite::ShotData kAimedShot{BT_BULLET10, BT_BULLET03, 250.0f};
constexpr float kDefaultShotChance = 0.6f;
constexpr int kSpreadCount = 10;

engine::Vec2 centreOf(const engine::Rect& box) { return {box.getMidX(), box.getMidY()}; }

} // namespace

CEnemySprite::CEnemySprite() = default;
CEnemySprite::~CEnemySprite() = default;

engine::RefPtr<CEnemySprite> CEnemySprite::createEnemy(ENEMY_KINDS kind, FLY_DATA spawn, ENEMY_WEAPON weapon) {
    auto enemy = engine::makeRef<CEnemySprite>();
    enemy->m_weapon = weapon;
    enemy->m_flyData = spawn;
    enemy->createSprite(kind);
    enemy->setTag(kTag);
    return enemy;
}

int CEnemySprite::currentLevel() { return CGlobalData::getSingleton()->m_curLevelData.mLevelId; }

// ---------------------------------------------------------------- creation

void CEnemySprite::createSprite(ENEMY_KINDS kind) {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    m_data = CGlobalData::getSingleton()->getDataByKind(kind);
    setContentSize(kContentSize);
    buildAttitudeFrames();

    auto explosion = engine::Sprite::create();
    explosion->setPosition(kContentSize.width / 2, kContentSize.height / 2);
    addChild(explosion);
    m_pExplosion = explosion.get();

    m_fFireInterval = 2.0f + engine::Random::shared().uniform();
    setAnchorPoint({0.5f, 0.5f});
    setPosition(m_flyData.x, m_flyData.y);
    startPath();
    adjustForLevel();
    m_nState = kFlying;
    scheduleUpdate();
}

void CEnemySprite::buildAttitudeFrames() {
    m_vFrames.reserve(kMaxAttitudeFrames);
    for (int i = 1; i <= kMaxAttitudeFrames; ++i) {
        PictureName name(kFramePrefix);
        auto frame = m_pFrameCache->getSpriteFrameByName(name.number(m_data.mPictureIndex).text("_").number(i, 4).png());
        if (!frame) break;
        auto sprite = engine::Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(kContentSize.width / 2, kContentSize.height / 2);
        sprite->setVisible(false);
        addChild(sprite);
        m_vFrames.push_back(sprite);
    }
    if (m_vFrames.empty()) return;
    // The middle picture is level flight; lower and higher indices bank.
    m_nCurFrame = static_cast<int>(m_vFrames.size()) / 2;
    m_vFrames[static_cast<size_t>(m_nCurFrame)]->setVisible(true);
}

void CEnemySprite::startPath() {
    const FLY_PATH& path = FlyPath::pathOf(m_flyData.mAttitude);
    applyPathSetUp(path);
    const auto duration = FlyPath::durationOf(path, m_flyData, m_data.mMoveSpeed);
    if (!duration) return;
    engine::RefPtr<engine::FiniteTimeAction> motion;
    if (path.motion == PathMotion::TurnTo)
        motion = engine::RotateBy::create(*duration, FlyPath::turnOf(path));
    else
        motion = engine::MoveTo::create(*duration, FlyPath::targetOf(path, m_flyData));
    runAction(engine::Sequence::create(motion, engine::CallFunc::create([this] { finishCallback(); })));
}

void CEnemySprite::applyPathSetUp(const FLY_PATH& path) {
    shiftFrame(path.frameShift);
    setAnchorPoint(path.anchor);
    setRotation(path.rotation);
    setScale(path.scale);
    if (path.fireInterval) m_fFireInterval = *path.fireInterval;
    if (path.fireAccumulator) m_fFireTime = *path.fireAccumulator;
    if (path.mineAnimation) mineAnimation();
}

void CEnemySprite::shiftFrame(int by) {
    if (by == 0 || m_vFrames.empty()) return;
    // A picture set with fewer than five frames banks as far as it has pictures.
    const int last = static_cast<int>(m_vFrames.size()) - 1;
    m_vFrames[static_cast<size_t>(m_nCurFrame)]->setVisible(false);
    m_nCurFrame = std::clamp(m_nCurFrame + by, 0, last);
    m_vFrames[static_cast<size_t>(m_nCurFrame)]->setVisible(true);
}

void CEnemySprite::adjustForLevel() {
    const int bonus = 2 * (currentLevel() - 1);
    if (m_data.mKind >= EK_DEFAULT && m_data.mKind <= EK_PLANE04) m_data.mHealthPoint = saturatingAdd(m_data.mHealthPoint, bonus);
    m_data.mAttack = saturatingAdd(m_data.mAttack, bonus);
}

void CEnemySprite::mineAnimation() {
    if (m_vFrames.empty()) return;
    auto animation = engine::Animation::fromPattern(kMineFrames, kMineFrameDelay,
                                                    engine::Animation::kMaxPatternFrames, true);
    m_vFrames[static_cast<size_t>(m_nCurFrame)]->runAction(
        engine::RepeatForever::create(engine::Animate::create(animation)));
}

// ---------------------------------------------------------------- scene

void CEnemySprite::onEnter() {
    createShadow();
    EnemyBase::onEnter();
}

void CEnemySprite::onExit() { EnemyBase::onExit(); }

bool CEnemySprite::isInScene() const {
    const engine::Vec2 centre = centreOf(getBoundingBox());
    return centre.x > 0.0f && centre.x < m_winSize.width && centre.y > 0.0f &&
           centre.y < m_winSize.height - kTopMargin;
}

bool CEnemySprite::isCheck() const { return (m_nState == kCreated || m_nState == kFlying) && isInScene(); }

// ---------------------------------------------------------------- frame update

void CEnemySprite::enemyUpdate(float dt) {
    if (m_nState == kFlying) {
        fireBullet(dt);
        boundPlayer();
    }
    if (m_nState == kFinished) {
        removeFromParentAndCleanup(true);
        return;
    }
    m_hitTint.update(dt, m_vFrames);
}

// ---------------------------------------------------------------- weapons

void CEnemySprite::fireBullet(float dt) {
    if (m_weapon == EW_MINELAYER) {
        layMine();
        return;
    }
    m_fFireTime += dt;
    if (m_fFireTime <= m_fFireInterval) return;
    m_fFireTime = 0.0f;
    takeFiringOpportunity();
}

void CEnemySprite::layMine() {
    if (m_nShots >= kMaxMines) return;
    const float threshold = static_cast<float>(kMaxMines - m_nShots) * m_winSize.width * kMineLayerStep;
    if (!(getPositionX() < threshold)) return;
    engine::Node* parent = getParent();
    if (!parent) return;
    const FLY_DATA spawn{FA_MINE, getPositionX(), getPositionY(), 0.0f, EK_MINE};
    parent->addChild(createEnemy(EK_MINE, spawn, EW_NONE), kMineZ);
    ++m_nShots;
}

void CEnemySprite::takeFiringOpportunity() {
    const int damage = saturatingAdd(m_data.mAttack, 2 * (currentLevel() - 1));
    const bool first = m_nShots == 0;
    ++m_nShots;
    switch (m_weapon) {
    case EW_SPREAD:
        if (first) fireSpread(damage);
        break;
    case EW_AIMED: fireAimed(kAimedShot, damage); break;
    case EW_DEFAULT:
        if (first && engine::Random::shared().uniform() <= kDefaultShotChance) fireAimed(kDefaultShot, damage);
        break;
    case EW_NONE:
    case EW_MINELAYER: break;
    }
}

void CEnemySprite::fireSpread(int damage) {
    for (int i = 0; i < kSpreadCount; ++i) {
        const engine::Vec2 direction{0.16f * static_cast<float>(i) - 0.8f, -1.0f};
        addBullet(kSpreadShot, direction.normalized(), damage);
    }
}

void CEnemySprite::fireAimed(const ShotData& shot, int damage) {
    engine::Node* player = findPlayer();
    if (!player) return;
    // NOTE: aimed from the box's lower-left corner while the shot leaves from its centre, so a
    // player who keeps still is passed by; the levels are tuned around this miss.
    addBullet(shot, (player->getPosition() - getBoundingBox().origin).normalized(), damage);
}

void CEnemySprite::addBullet(const ShotData& shot, engine::Vec2 direction, int damage) {
    engine::Node* parent = getParent();
    if (!parent) return;
    const BULLET_DATA data{shot.motion, shot.speed, direction, damage, 0.0f};
    auto bullet = CBullet::createBullet(kBulletTag, data, shot.look);
    bullet->setPosition(muzzle());
    parent->addChild(bullet, kBulletZ, kBulletTag);
}

engine::Node* CEnemySprite::findPlayer() const {
    engine::Node* parent = getParent();
    return parent ? TargetIndex::of(parent)->firstWithTag(kPlayerTag) : nullptr;
}

engine::Vec2 CEnemySprite::muzzle() const { return centreOf(getBoundingBox()); }

// ---------------------------------------------------------------- ramming, hits, death

void CEnemySprite::boundPlayer() {
    if (m_nState != kCreated && m_nState != kFlying) return;
    engine::Node* parent = getParent();
    if (!parent) return;
    const engine::Rect box = getBoundingBox();
    CPlayerSprite* found = TargetIndex::of(parent)->livePlaneMeeting(box);
    if (!found) return;
    engine::RefPtr<CPlayerSprite> player(found);
    Music::playExplode1Effect();
    player->underAttack(m_data.mAttack);
    CGlobalData::getSingleton()->reportHit(*this, HitSource::Ram, m_data.mHealthPoint);
    destroy(getPosition());
}

void CEnemySprite::underAttack(int damage) {
    if (m_nState == kDying || m_nState == kFinished) return;
    m_data.mHealthPoint = saturatingSub(m_data.mHealthPoint, damage);
    m_hitTint.tint(m_vFrames);
    if (m_data.mHealthPoint >= 0) return;
    Music::playExplode1Effect();
    destroy(getBoundingBox().origin);
}

void CEnemySprite::destroy(engine::Vec2 praiseAt) {
    m_data.mHealthPoint = 0;
    m_nState = kDying;
    if (!m_vFrames.empty()) m_vFrames[static_cast<size_t>(m_nCurFrame)]->setVisible(false);

    CGlobalData* data = CGlobalData::getSingleton();
    data->addScore(m_data.mScoreValue);
    data->addDesAirScore(m_flyData.mKind);
    EnemyReward::showPraise(getParent(), praiseAt, kSecondPraiseKind,
                            {praiseAt.x, praiseAt.y + getContentSize().height / 2});
    stopAllActions();
    runEffect();
}

void CEnemySprite::runEffect() {
    playExplosion(m_pExplosion, kExplosionFrames, kExplosionFrameDelay, [this] { removeSelf(); });
}

void CEnemySprite::removeSelf() {
    EnemyReward::dropItem(getParent(), centreOf(getBoundingBox()));
    m_nState = kFinished;
}

void CEnemySprite::finishCallback() { removeFromParentAndCleanup(true); }
