#include "game/enemies/CArmySprite.h"

#include <array>
#include <span>

#include "engine/actions/Actions.h"
#include "engine/actions/AnimationCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "game/services/Music.h"
#include "game/battle/BattleTypes.h"
#include "game/data/CGlobalData.h"
#include "game/enemies/EnemyReward.h"
#include "game/enemies/PictureName.h"
#include "game/projectiles/BulletMath.h"
#include "game/projectiles/CBullet.h"
#include "game/projectiles/TargetIndex.h"
#include "game/data/SafeMath.h"

namespace {

constexpr engine::Size kContentSize{98.0f, 176.0f};
constexpr const char* kPicturePrefix = "NPC_Tank";
constexpr int kMaxCapFrames = 32;

enum class SecondPicture { Never, Half, Always };

// What sets the kinds apart: the turret's anchor and its place in the body picture (fractions
// of the body's size), the cap, whether the turret follows the player, the weapon.
struct ArmyRow {
    engine::Vec2 turretAnchor;
    engine::Vec2 turretAt;
    SecondPicture secondPicture;
    bool capped;
    bool turretTurns;
    bool rockets;
};

// By ARMY_KINDS value.
constexpr std::array<ArmyRow, kArmyKindCount> kArmyRows{{
    {{0.5f, 0.75f}, {0.5f, 0.4f}, SecondPicture::Half, false, true, false},     // AK_DEFAULT tank
    {{0.5f, 0.714f}, {0.5f, 0.5f}, SecondPicture::Always, false, true, true},   // AK_MISSILEARMY
    {{0.5f, 0.78f}, {0.75f, 0.7f}, SecondPicture::Never, true, true, false},    // AK_GREENGUN01
    {{0.5f, 0.68f}, {0.75f, 0.5f}, SecondPicture::Never, true, true, false},    // AK_GREENGUN02
    {{0.5f, 0.7f}, {0.55f, 0.5f}, SecondPicture::Never, false, true, false},    // AK_BATTERY01
    {{0.5f, 0.7f}, {0.5f, 0.5f}, SecondPicture::Never, false, true, false},     // AK_BATTERY02
    {{0.5f, 0.5f}, {0.5f, 0.5f}, SecondPicture::Never, false, false, false},    // AK_BUNKER01
    {{0.5f, 0.5f}, {0.5f, 0.5f}, SecondPicture::Never, false, false, false},    // AK_BUNKER02
}};

const ArmyRow& rowOf(ARMY_KINDS kind) {
    const int index = kind >= 0 && kind < kArmyKindCount ? static_cast<int>(kind) : 0;
    return kArmyRows[static_cast<size_t>(index)];
}

// A burst of 3 shells first, then 2 a burst: the burst ends once more than one shot was fired.
constexpr int kShotsBeforeLast = 1;
constexpr BULLET_KINDS kShellMotion = BT_BULLET03;
constexpr BULLET_KINDS kShellLook = BT_BULLET03;
constexpr float kShellSpeed = 300.0f;
constexpr engine::Vec2 kMuzzle{0.0f, -48.0f};  // from the unit's centre, before the turret's turn
constexpr BULLET_KINDS kRocketMotion = BT_TRACKROCKET;
constexpr BULLET_KINDS kRocketLook = BT_TRACKROCKET;
constexpr float kRocketSpeed = 200.0f;
constexpr int kRocketAttackFactor = 2;

constexpr const char* kExplosionFrames = "Explode02_%02d.png";
constexpr float kExplosionFrameDelay = 0.1f;
constexpr int kSecondPraiseKind = 3;

engine::Vec2 centreOf(const engine::Rect& box) { return {box.getMidX(), box.getMidY()}; }

// The one part the red tint colours.
std::span<const engine::RefPtr<engine::Sprite>> partsOf(const engine::RefPtr<engine::Sprite>& turret) {
    return turret ? std::span<const engine::RefPtr<engine::Sprite>>(&turret, 1)
                  : std::span<const engine::RefPtr<engine::Sprite>>();
}

} // namespace

CArmySprite::CArmySprite() = default;
CArmySprite::~CArmySprite() = default;

engine::RefPtr<CArmySprite> CArmySprite::createArmy(ARMY_KINDS kind, LAND_DATA spawn) {
    // A kind outside the catalogue (a configuration slip) would be a unit without pictures that
    // never moves nor leaves; none is made.
    if (kind < 0 || kind >= kArmyKindCount) return nullptr;
    auto unit = engine::makeRef<CArmySprite>();
    unit->m_landData = spawn;
    unit->createSprite(kind);
    unit->setTag(kTag);
    return unit;
}

// Formatted in place: a unit that arrives names several pictures, each too long for a short
// string.
PictureName CArmySprite::pictureName(int pictureIndex, int number) {
    PictureName name(kPicturePrefix);
    name.number(pictureIndex).text("_").number(number).png();
    return name;
}

// ---------------------------------------------------------------- creation

void CArmySprite::createSprite(ARMY_KINDS kind) {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    m_data = CGlobalData::getSingleton()->getDataByKind(kind);
    // A catalogue without this kind's record still makes the kind asked for.
    m_data.mKind = kind;
    setContentSize(kContentSize);
    const ArmyRow& row = rowOf(kind);
    m_bSecondPicture = row.secondPicture == SecondPicture::Always ||
                       (row.secondPicture == SecondPicture::Half && engine::Random::shared().uniform() > 0.5f);

    auto base = addPicture(this, m_bSecondPicture ? kSecondBodyPicture : kBodyPicture);
    if (!base) return;
    m_pBase = base.get();

    m_pTurret = addPicture(m_pBase, kTurretPicture);
    if (!m_pTurret) return;
    const engine::Size body = m_pBase->getContentSize();
    m_pTurret->setAnchorPoint(row.turretAnchor);
    m_pTurret->setPosition(row.turretAt.x * body.width, row.turretAt.y * body.height);

    m_pWreck = addPicture(this, m_bSecondPicture ? kSecondWreckPicture : kWreckPicture).get();
    if (m_pWreck) m_pWreck->setVisible(false);

    auto explosion = engine::Sprite::create();
    explosion->setPosition(kContentSize.width / 2, kContentSize.height / 2);
    addChild(explosion);
    m_pExplosion = explosion.get();

    setPosition(m_landData.x, m_landData.y);
    setAnchorPoint({0.5f, 0.5f});
    m_nState = kActive;
    if (row.capped) {
        addCap();
        m_nState = kCapped;
    }
    scheduleUpdate();
}

// A picture of the unit's set at the centre of this unit, or placed by the caller inside the
// base; null when the set lacks it.
engine::RefPtr<engine::Sprite> CArmySprite::addPicture(engine::Node* parent, int number) {
    auto frame = m_pFrameCache->getSpriteFrameByName(pictureName(m_data.mPictureIndex, number));
    if (!frame) return nullptr;
    auto sprite = engine::Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(kContentSize.width / 2, kContentSize.height / 2);
    parent->addChild(sprite);
    return sprite;
}

void CArmySprite::addCap() {
    auto cap = engine::Sprite::create();
    cap->setPosition(kContentSize.width / 2, kContentSize.height / 2);
    addChild(cap);
    m_pCap = cap.get();
    // One animation per picture set, kept: units arrive all through a battle.
    PictureName pattern(kPicturePrefix);
    pattern.number(m_data.mPictureIndex).text("_%02d.png");
    auto animation = engine::AnimationCache::shared().fromPattern(pattern.view(), kCapFrameDelay, kMaxCapFrames, true,
                                                                  kFirstCapPicture);
    m_pCap->runAction(engine::Sequence::create(engine::Animate::create(animation),
                                               engine::CallFunc::create([this] { openCapCall(); })));
}

void CArmySprite::openCapCall() {
    // A gun destroyed under its cap (the super bomb) stays destroyed.
    if (m_nState == kCapped) m_nState = kActive;
    if (!m_pCap) return;
    if (auto frame = m_pFrameCache->getSpriteFrameByName(pictureName(m_data.mPictureIndex, kOpenCapPicture)))
        m_pCap->setSpriteFrame(frame);
}

// ---------------------------------------------------------------- state

bool CArmySprite::isInScene() const {
    const engine::Vec2 centre = centreOf(getBoundingBox());
    return centre.x > 0.0f && centre.x < m_winSize.width && centre.y > 0.0f &&
           centre.y < m_winSize.height - kTopMargin;
}

bool CArmySprite::isCheck() const { return m_nState == kActive && isInScene(); }

// ---------------------------------------------------------------- frame update

void CArmySprite::enemyUpdate(float dt) {
    if (m_nState == kActive) {
        m_fWarmUpTime += dt;
        if (m_fWarmUpTime > kWarmUpTime) fireBullet(dt);
    }
    const float bottom = -getContentSize().height / 2;
    // At or below: a unit stopped exactly on the line would otherwise stay for ever.
    if (m_nState == kFinished && getPositionY() <= bottom) {
        removeFromParentAndCleanup(true);
        return;
    }
    if (m_nState <= kActive && rowOf(m_data.mKind).turretTurns) aimTurret();
    scroll(dt);
    m_tint.update(dt, partsOf(m_pTurret));
}

void CArmySprite::aimTurret() {
    engine::Node* player = findPlayer();
    if (!player || !m_pTurret) return;  // keeps its rotation
    // Rotation 0 points the turret down the screen, so it turns the heading half round.
    m_pTurret->setRotation(BulletMath::heading(player->getPosition() - getPosition()) + 180.0f);
}

void CArmySprite::scroll(float dt) {
    const float bottom = -getContentSize().height / 2;
    if (getPositionY() > bottom)
        setPositionY(getPositionY() - m_data.mMoveSpeed * dt);
    else
        m_nState = kFinished;  // below the screen: no score, no drop
}

// ---------------------------------------------------------------- weapons

void CArmySprite::fireBullet(float dt) {
    m_fFireTime += dt;
    if (rowOf(m_data.mKind).rockets) {
        // A burst of one rocket: it would never come if the shell clock cleared the
        // accumulator every half second.
        if (m_fFireTime <= kRocketGap) return;
        m_fFireTime = 0.0f;
        m_fWarmUpTime = 0.0f;
        m_nShots = 1;
        launchRocket();
        return;
    }
    if (m_fFireTime <= kShellGap) return;
    if (m_nShots > kShotsBeforeLast) {
        // This shot ends the burst.
        m_fWarmUpTime = 0.0f;
        m_nShots = 0;
    }
    m_fFireTime = 0.0f;
    ++m_nShots;
    fireShell();
}

void CArmySprite::fireShell() {
    engine::Node* player = findPlayer();
    if (!player) return;
    const engine::Vec2 direction = (player->getPosition() - getPosition()).normalized();
    const float turn = m_pTurret ? m_pTurret->getRotation() : 0.0f;
    const engine::Vec2 muzzle = getPosition() + BulletMath::turnClockwise(kMuzzle, turn);
    addBullet({kShellMotion, kShellSpeed, direction, m_data.mAttack, 0.0f}, kShellLook, muzzle);
}

void CArmySprite::launchRocket() {
    engine::Node* player = findPlayer();
    if (!player) return;
    const engine::Vec2 direction = (player->getPosition() - getPosition()).normalized();
    addBullet({kRocketMotion, kRocketSpeed, direction, saturatingMul(kRocketAttackFactor, m_data.mAttack), 0.0f}, kRocketLook,
              getPosition());
}

void CArmySprite::addBullet(BULLET_DATA data, BULLET_KINDS look, engine::Vec2 at) {
    engine::Node* parent = getParent();
    if (!parent) return;
    auto bullet = CBullet::createBullet(kBulletTag, data, look);
    bullet->setPosition(at);
    parent->addChild(bullet, kBulletZ, kBulletTag);
}

engine::Node* CArmySprite::findPlayer() const {
    engine::Node* parent = getParent();
    return parent ? TargetIndex::of(parent)->firstWithTag(BattleTag::kPlayer) : nullptr;
}

// ---------------------------------------------------------------- hits and death

void CArmySprite::underAttack(int damage) {
    if (m_nState == kDying || m_nState == kFinished) return;
    m_data.mHealthPoint = saturatingSub(m_data.mHealthPoint, damage);
    m_tint.tint(partsOf(m_pTurret));
    if (m_data.mHealthPoint >= 0) return;

    m_data.mHealthPoint = 0;
    m_nState = kDying;
    if (m_pTurret) m_pTurret->setVisible(false);
    if (m_pBase) m_pBase->setVisible(false);
    if (m_pCap) m_pCap->setVisible(false);
    if (m_pWreck) m_pWreck->setVisible(true);

    CGlobalData* data = CGlobalData::getSingleton();
    data->addScore(m_data.mScoreValue);
    Music::playExplode2Effect();
    data->addDesArmyScore(m_landData.mKind);
    const engine::Vec2 at = getPosition();
    EnemyReward::showPraise(getParent(), at, kSecondPraiseKind, {at.x, at.y + getContentSize().height / 2});
    runEffect();
}

void CArmySprite::runEffect() {
    playExplosion(m_pExplosion, kExplosionFrames, kExplosionFrameDelay, [this] { removeSelf(); });
}

void CArmySprite::removeSelf() {
    EnemyReward::dropItem(getParent(), getPosition());
    m_nState = kFinished;
}
