/*
 * Runs a helicopter as a chain of timed actions. Each action ends by calling nextAction, which
 * picks the next step from m_nState, so a step sets the state for its successor before it queues
 * its own action. The frame update runs beside that chain: it moves the shadow, turns the
 * propeller and tests for contact with the player. Death breaks the chain, as underAttack stops
 * the actions and plays an explosion whose end may drop an item. Flying off and dying both end by
 * setting kFinished, and the next enemyUpdate does the removal.
 */
#include "game/enemies/CHelicopterSprite.h"

#include <span>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/services/Music.h"
#include "game/battle/BattleTypes.h"
#include "game/data/CGlobalData.h"
#include "game/enemies/EnemyReward.h"
#include "game/enemies/PictureName.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/BulletMath.h"
#include "game/projectiles/CBullet.h"
#include "game/projectiles/TargetIndex.h"
#include "game/data/SafeMath.h"

namespace {

constexpr engine::Size kContentSize{38.0f, 96.0f};
constexpr const char* kBodyPrefix = "NPC_Plane";
constexpr const char* kPropellerFrame = "Propeller.png";
constexpr engine::Vec2 kPropellerAt{0.5f, 0.36f};  // fraction of the body picture
constexpr float kPropellerTurnRate = 180.0f;         // degrees per second
constexpr const char* kShadowFrame = "Shadow_H.png";
constexpr float kShadowScale = 0.8f;

constexpr float kDescentTime = 1.0f;
constexpr float kDescentFraction = 0.3f;  // of the screen height
constexpr float kAimTime = 0.5f;
constexpr float kTurnAboutTime = 1.0f;
constexpr float kNoseUp = 180.0f;
constexpr float kClimbTime = 1.5f;

// Three gun bullets a volley, one rocket a cycle.
constexpr BULLET_KINDS kGunMotion = BT_BULLET03;
constexpr BULLET_KINDS kGunLook = BT_BULLET04;
constexpr float kGunSpeed = 300.0f;
constexpr BULLET_KINDS kRocketMotion = BT_TRACKROCKET;
constexpr BULLET_KINDS kRocketLook = BT_TRACKROCKET;
constexpr float kRocketSpeed = 200.0f;
constexpr engine::Vec2 kNoseDown{0.0f, -1.0f};

constexpr const char* kExplosionFrames = "Explode01_%02d.png";
constexpr float kExplosionFrameDelay = 0.1f;
constexpr int kSecondPraiseKind = 3;

std::string bodyFrameName(int picture) { return std::string(PictureName(kBodyPrefix).number(picture).png()); }

engine::Vec2 centreOf(const engine::Rect& box) { return {box.getMidX(), box.getMidY()}; }

// The one part the red tint colours.
std::span<const engine::RefPtr<engine::Sprite>> partsOf(const engine::RefPtr<engine::Sprite>& body) {
    // The span points at the caller's RefPtr itself, not at a copy, so the argument must outlive
    // the span. The member m_pBody does; a temporary would leave it dangling.
    return body ? std::span<const engine::RefPtr<engine::Sprite>>(&body, 1)
                : std::span<const engine::RefPtr<engine::Sprite>>();
}

} // namespace

CHelicopterSprite::CHelicopterSprite() = default;
CHelicopterSprite::~CHelicopterSprite() = default;

engine::RefPtr<CHelicopterSprite> CHelicopterSprite::createHeli(ENEMY_KINDS kind, FLY_DATA spawn) {
    auto heli = engine::makeRef<CHelicopterSprite>();
    // Must come before createSprite, which reads the start position from m_flyData.
    heli->m_flyData = spawn;
    heli->createSprite(kind);
    heli->setTag(kTag);
    return heli;
}

// ---------------------------------------------------------------- creation

void CHelicopterSprite::createSprite(ENEMY_KINDS kind) {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    m_data = CGlobalData::getSingleton()->getDataByKind(kind);
    // A catalogue without this kind's record still makes the kind asked for.
    m_data.mKind = kind;
    setContentSize(kContentSize);

    auto bodyFrame = m_pFrameCache->getSpriteFrameByName(bodyFrameName(m_data.mPictureIndex));
    if (!bodyFrame) return;
    m_pBody = engine::Sprite::createWithSpriteFrame(bodyFrame);
    m_pBody->setPosition(kContentSize.width / 2, kContentSize.height / 2);
    addChild(m_pBody);

    auto propellerFrame = m_pFrameCache->getSpriteFrameByName(kPropellerFrame);
    if (!propellerFrame) return;
    auto propeller = engine::Sprite::createWithSpriteFrame(propellerFrame);
    const engine::Size body = m_pBody->getContentSize();
    // Measured in the body's own coordinates: on a body picture of 100 x 200 the hub sits at (50,
    // 72). As a child of the body, the propeller turns with it.
    propeller->setPosition(kPropellerAt.x * body.width, kPropellerAt.y * body.height);
    m_pBody->addChild(propeller);
    m_pPropeller = propeller.get();

    // An empty sprite that later carries the explosion frames. It is a sibling of the body, so
    // hiding the body at death leaves it visible.
    auto explosion = engine::Sprite::create();
    explosion->setPosition(kContentSize.width / 2, kContentSize.height / 2);
    addChild(explosion);
    m_pExplosion = explosion.get();

    setPosition(m_flyData.x, m_flyData.y);
    setAnchorPoint({0.5f, 0.5f});
    m_fVolleyGap = kVolleyGap;
    scheduleUpdate();
}

// ---------------------------------------------------------------- scene

void CHelicopterSprite::onEnter() {
    // Only the first entry starts the flight; a node that re-enters carries on as it was.
    if (m_nState == kCreated) {
        createShadow();
        m_nState = kAiming;
        const engine::Vec2 at = getPosition();
        // The target is relative to the spawn: in a view 800 high, a helicopter spawned at y 800
        // stops at 560. The state is already kAiming, so the call at the end of the descent goes
        // to aimAtPlayer.
        runAction(engine::Sequence::create(
            engine::MoveTo::create(kDescentTime, {at.x, at.y - kDescentFraction * m_winSize.height}),
            engine::CallFunc::create([this] { nextAction(); })));
        if (m_data.mKind == EK_HELI02) m_nCycles = 1;
    }
    EnemyBase::onEnter();
}

void CHelicopterSprite::onExit() {
    // The shadow never outlives its helicopter on the battle layer, however it was removed.
    removeShadow();
    EnemyBase::onExit();
}

void CHelicopterSprite::createShadow() {
    engine::Node* parent = getParent();
    // The shadow is a child of the parent, so without a parent there is nowhere to put it; the
    // second test keeps a repeated call from adding another.
    if (!parent || m_pShadow) return;
    m_pShadow = engine::Sprite::create(kShadowFrame);
    m_pShadow->setScale(kShadowScale);
    followWithShadow();
    parent->addChild(m_pShadow, kShadowZ);
}

void CHelicopterSprite::removeShadow() {
    if (!m_pShadow) return;
    m_pShadow->removeFromParentAndCleanup(true);
    m_pShadow = nullptr;
}

void CHelicopterSprite::followWithShadow() {
    if (!m_pShadow) return;
    const engine::Rect box = getBoundingBox();
    // Uses the unrotated content width, not the box's width, so the offset from the box's left
    // edge stays 38 while the box grows and shrinks with the turn.
    m_pShadow->setPosition(box.origin.x + getContentSize().width, box.origin.y);
    m_pShadow->setRotation(getRotation());
}

bool CHelicopterSprite::isInScene() const {
    const engine::Vec2 centre = centreOf(getBoundingBox());
    // Only the centre counts, and the limits themselves are outside: in a view 800 high the centre
    // must lie above 0 and below 730.
    return centre.x > 0.0f && centre.x < m_winSize.width && centre.y > 0.0f &&
           centre.y < m_winSize.height - kTopMargin;
}

bool CHelicopterSprite::isCheck() const { return m_nState >= kCreated && m_nState <= kLeaving && isInScene(); }

// ---------------------------------------------------------------- behaviour

void CHelicopterSprite::nextAction() {
    switch (m_nState) {
    case kAiming: aimAtPlayer(); break;
    case kFiring: fireCycle(); break;
    case kLeave: leave(); break;
    case kLeaving: m_nState = kFinished; break;
    // A call in kCreated, kIdle, kDying or kFinished changes nothing, so it cannot bring a dying
    // helicopter back into the cycle.
    default: break;
    }
}

void CHelicopterSprite::aimAtPlayer() {
    engine::Node* player = findPlayer();
    if (!player) return;  // waits where it is
    m_nState = kFiring;
    const float heading = BulletMath::heading(player->getPosition() - getPosition());
    // Rotation 0 is nose down, so the nose points along the heading turned half round.
    runAction(engine::Sequence::create(engine::RotateTo::create(kAimTime, heading + 180.0f),
                                       engine::CallFunc::create([this] { nextAction(); })));
}

void CHelicopterSprite::fireCycle() {
    // Traced for the gun helicopter: cycles that start at 0, 1 and 2 raise the count to 3 and go
    // back to aiming, and the fourth finds 3 and leaves. The rocket helicopter enters with 1, so
    // its third cycle is the one that finds 3.
    if (m_nCycles <= kLastCycle) {
        ++m_nCycles;
        m_nState = kAiming;
    } else {
        m_nState = kLeave;
    }
    auto fire = [this] { fireBullet(); };
    auto next = [this] { nextAction(); };
    // One rocket, then a full second before the next step. The gun helicopter instead fires two
    // volleys m_fVolleyGap apart, six bullets a cycle, and moves on straight after the second.
    if (m_data.mKind == EK_HELI02) {
        runAction(engine::Sequence::create(engine::CallFunc::create(fire), engine::DelayTime::create(kRocketWait),
                                           engine::CallFunc::create(next)));
        return;
    }
    runAction(engine::Sequence::create(engine::CallFunc::create(fire), engine::DelayTime::create(m_fVolleyGap),
                                       engine::CallFunc::create(fire), engine::CallFunc::create(next)));
}

void CHelicopterSprite::leave() {
    m_nState = kLeaving;
    // The climb starts only after the turn is complete and keeps the present x. Leaving this way
    // pays no score and drops no item, since those belong to the death path.
    runAction(engine::Sequence::create(engine::RotateTo::create(kTurnAboutTime, kNoseUp),
                                       engine::MoveTo::create(kClimbTime, {getPositionX(), m_winSize.height}),
                                       engine::CallFunc::create([this] { nextAction(); })));
}

void CHelicopterSprite::fireBullet() {
    if (m_data.mKind == EK_HELI02)
        fireRocket();
    else
        fireGuns();
}

void CHelicopterSprite::fireGuns() {
    // Rotation 0 is nose down, so turning the down vector by the current rotation gives the firing
    // direction. The side bullets go 25 degrees to either side of it, a fan of 50 degrees in all.
    const engine::Vec2 nose = BulletMath::turnClockwise(kNoseDown, getRotation());
    addBullet(kGunMotion, kGunSpeed, nose, kGunLook);
    addBullet(kGunMotion, kGunSpeed, BulletMath::turnClockwise(nose, -kSpreadDegrees), kGunLook);
    addBullet(kGunMotion, kGunSpeed, BulletMath::turnClockwise(nose, kSpreadDegrees), kGunLook);
}

// The launch direction is straight down whatever way the nose points, unlike the guns, which
// follow the rotation.
void CHelicopterSprite::fireRocket() { addBullet(kRocketMotion, kRocketSpeed, kNoseDown, kRocketLook); }

void CHelicopterSprite::addBullet(BULLET_KINDS motion, float speed, engine::Vec2 direction, BULLET_KINDS look) {
    engine::Node* parent = getParent();
    if (!parent) return;
    const BULLET_DATA data{motion, speed, direction, m_data.mAttack, 0.0f};
    auto bullet = CBullet::createBullet(kBulletTag, data, look);
    // The bullet joins the parent, not the helicopter, so it neither turns with the helicopter nor
    // goes when that is removed. Both share the parent's coordinates, so the position can be
    // copied as it is.
    bullet->setPosition(getPosition());
    parent->addChild(bullet, kBulletZ, kBulletTag);
}

engine::Node* CHelicopterSprite::findPlayer() const {
    engine::Node* parent = getParent();
    return parent ? parent->getChildByTag(BattleTag::kPlayer) : nullptr;
}

// ---------------------------------------------------------------- frame update

void CHelicopterSprite::enemyUpdate(float dt) {
    // Removal waits for this frame update so that no action call-back has to delete the node that
    // owns it. It must return at once, because the parent may have held the last reference.
    if (m_nState == kFinished) {
        removeShadow();
        removeFromParentAndCleanup(true);
        return;
    }
    if (m_nState <= kLeaving) {
        followWithShadow();
        // The step scales with dt, so the speed does not depend on the frame rate: a frame of 1/60
        // s adds 3 degrees.
        if (m_pPropeller) m_pPropeller->setRotation(m_pPropeller->getRotation() + kPropellerTurnRate * dt);
        boundPlayer();
    }
    // Outside the state test, so the tint also keeps running down while the helicopter is dying.
    m_tint.update(dt, partsOf(m_pBody));
}

void CHelicopterSprite::boundPlayer() {
    if (m_nState > kLeaving) return;
    engine::Node* parent = getParent();
    if (!parent) return;
    const engine::Rect box = getBoundingBox();
    // The helicopter takes nothing, so the player is hurt on every frame of contact.
    if (CPlayerSprite* touched = TargetIndex::of(parent)->livePlaneMeeting(box)) touched->underAttack(m_data.mAttack);
}

// ---------------------------------------------------------------- hits and death

void CHelicopterSprite::underAttack(int damage) {
    // The explosion takes several frames; without this test, a hit during it would pay the score
    // and start the explosion again.
    if (m_nState == kDying || m_nState == kFinished) return;
    m_tint.tint(partsOf(m_pBody));
    m_data.mHealthPoint = saturatingSub(m_data.mHealthPoint, damage);
    // Death needs a total below zero: with 5 points left, a hit of 5 leaves 0 and the helicopter
    // flies on, and the next hit of 1 kills it.
    if (m_data.mHealthPoint >= 0) return;

    Music::playExplode2Effect();
    m_data.mHealthPoint = 0;
    // Must be set before runEffect: without an explosion sprite, removeSelf runs inside that call
    // and sets kFinished, which a later kDying would overwrite.
    m_nState = kDying;
    if (m_pBody) m_pBody->setVisible(false);
    if (m_pPropeller) m_pPropeller->setVisible(false);
    if (m_pShadow) m_pShadow->setVisible(false);

    CGlobalData* data = CGlobalData::getSingleton();
    data->addScore(m_data.mScoreValue);
    data->addDesAirScore(m_flyData.mKind);
    const engine::Vec2 at = getPosition();
    EnemyReward::showPraise(getParent(), at, kSecondPraiseKind, {at.x, at.y + getContentSize().height / 2});
    // Cancels a volley still waiting in fireCycle's sequence, which would otherwise fire from the
    // wreck, as fireBullet does not look at the state.
    stopAllActions();
    runEffect();
}

void CHelicopterSprite::runEffect() {
    playExplosion(m_pExplosion, kExplosionFrames, kExplosionFrameDelay, [this] { removeSelf(); });
}

void CHelicopterSprite::removeSelf() {
    // The item appears where the helicopter died, since its movement stopped at death, but only
    // once the explosion has ended.
    EnemyReward::dropItem(getParent(), getPosition());
    m_nState = kFinished;
}
