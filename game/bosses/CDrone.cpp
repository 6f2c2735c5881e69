/*
 * Runs a small gun that waits, then turns towards the player and fires pairs until its hit points
 * are gone. droneCallback starts the aim-and-fire loop as an action on the node, and the tint is
 * updated by a separate scheduled call. m_nState gates both: the loop starts only from kWaiting
 * and hits count only in kFighting. A destroyed drone stays in place as a wreck; nothing here
 * removes it.
 */
#include "game/bosses/CDrone.h"

#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/BossShot.h"
#include "game/projectiles/BulletMath.h"
#include "game/data/SafeMath.h"

namespace {

constexpr engine::Size kContentSize{27.0f, 50.0f};
constexpr engine::Vec2 kAnchor{0.5f, 0.76f};
constexpr const char* kGunFrame = "Boss07_Gun01_01.png";
constexpr const char* kWreckFrame = "Boss07_Gun01_02.png";
constexpr int kPictureZ = 34;
constexpr int kExplosionPlays = 11;

// Aim and fire: turn for 0.5 s, fire, every second.
constexpr float kLockWait = 0.5f;
constexpr float kFireWait = 0.5f;
constexpr float kTurnTime = 0.5f;
// At rotation 0 the gun faces down, as the (0, -1) in fireTarget shows, so half a turn is added to
// the lock angle.
constexpr float kFacePlayer = 180.0f;

// The pair: speed 150 + 100 r shared by both, each 8 degrees outwards from its muzzle.
constexpr float kShotSpeed = 150.0f;
constexpr float kShotSpeedSpread = 100.0f;
constexpr int kShotAttack = 22;
constexpr int kShotZ = 35;
struct Muzzle {
    engine::Vec2 offset;  // from the drone's position at rotation 0
    float spread;         // degrees clockwise beside the way it faces
};
// Clockwise from straight down leads to the left, so +8 on the left muzzle and -8 on the right one
// spread the pair apart.
constexpr Muzzle kMuzzles[] = {{{-5.0f, -38.0f}, 8.0f}, {{5.0f, -38.0f}, -8.0f}};

} // namespace

engine::RefPtr<CDrone> CDrone::createDrone() {
    auto drone = engine::makeRef<CDrone>();
    drone->createSprite();
    drone->setTag(kTag);
    return drone;
}

void CDrone::createSprite() {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    m_nPhase = kPhaseCreated;
    // Whole from the start, so the boss's bar counts it even before it enters.
    m_nHealthPoint = kHitPoints;
    schedule([this](float dt) { droneUpdate(dt); }, "droneUpdate");
}

// ---------------------------------------------------------------- entry and exit

void CDrone::onEnter() {
    // onExit drops the children, so each entry builds new pictures and starts again with full hit
    // points.
    buildPictures();
    m_nState = kWaiting;
    runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                       engine::CallFunc::create([this] { droneCallback(); })));
    engine::Node::onEnter();
}

void CDrone::buildPictures() {
    setAnchorPoint(kAnchor);
    setContentSize(kContentSize);
    m_pGun = engine::Sprite::create(kGunFrame);
    m_pGun->setAnchorPoint(kAnchor);
    // The gun's anchor lies on the node's own anchor, at (13.5, 38), so the picture turns around
    // the drone's position.
    m_pGun->setPosition(kAnchor.x * kContentSize.width, kAnchor.y * kContentSize.height);
    addChild(m_pGun, kPictureZ);
    m_pExplosion = engine::Sprite::create();
    m_pExplosion->setPosition(kContentSize.width / 2, kContentSize.height / 2);
    addChild(m_pExplosion, kPictureZ);
    m_nHealthPoint = kHitPoints;
    // The untouched colour is saved before any hit, so the tint has a colour to return to.
    m_hitTint.setSavedColor(m_pGun->getColor());
    m_hitTint.setNormalColor(true);
}

void CDrone::onExit() {
    removeAllChildrenWithCleanup(true);
    engine::Node::onExit();
}

// ---------------------------------------------------------------- aim and fire

void CDrone::droneCallback() {
    // Keeps a second call from stacking another firing loop on the first.
    if (m_nState != kWaiting) return;
    // The 0.5 s turn started by lockTarget fills the wait before fireTarget, so the gun has come
    // round when it fires. Changing one of these times alone breaks that match.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kLockWait), engine::CallFunc::create([this] { lockTarget(); }),
        engine::DelayTime::create(kFireWait), engine::CallFunc::create([this] { fireTarget(); }))));
    m_nPhase = kPhaseFiring;
    m_nState = kFighting;
}

void CDrone::lockTarget() {
    // Between two lives there is no plane: the drone keeps its heading and fires on.
    const engine::Node* player = BossShot::findPlayer(getParent());
    if (!player) return;
    // The aim is taken once per cycle; a player who moves during the turn is not followed.
    const float angle = BossShot::lockAngle(getPosition(), player->getPosition()) + kFacePlayer;
    runAction(engine::RotateTo::create(kTurnTime, angle));
}

void CDrone::fireTarget() {
    const float speed = kShotSpeed + kShotSpeedSpread * engine::Random::shared().uniform();
    const float rotation = getRotation();
    for (const Muzzle& muzzle : kMuzzles) {
        // Offsets and directions turn with the drone. At rotation 90 the left muzzle (-5, -38)
        // becomes (-38, 5) and straight down becomes straight left, before the 8-degree spread.
        const engine::Vec2 direction = BulletMath::turnClockwise({0.0f, -1.0f}, rotation + muzzle.spread);
        const engine::Vec2 at = getPosition() + BulletMath::turnClockwise(muzzle.offset, rotation);
        BossShot::fire(getParent(), BossShot::data(BT_BULLET03, speed, direction, kShotAttack), BT_BULLET03, at,
                       kShotZ);
    }
}

// ---------------------------------------------------------------- hits

void CDrone::underAttack(int damage) {
    if (m_nState == kFighting) tintGun();
    if (m_nState != kFighting) return;
    // Saturating, so extreme damage values cannot wrap the hit points round.
    m_nHealthPoint = saturatingSub(m_nHealthPoint, damage);
    if (m_nHealthPoint >= 1) return;
    m_nState = kDestroyed;
    m_nHealthPoint = 0;
    if (m_pGun) m_pGun->setSpriteFrame(kWreckFrame);
    // Ends the firing loop and any unfinished turn. The explosion is unaffected, since it runs on
    // its own sprite.
    stopAllActions();
    runEffect();
}

void CDrone::tintGun() {
    if (!m_pGun) return;
    const engine::RefPtr<engine::Sprite> parts[] = {m_pGun};
    m_hitTint.tintKeepingSaved(parts);
}

// The boss explosion over the gun; a drone is no boss, so no vibration and nothing after it.
void CDrone::runEffect() {
    if (!m_pGun || !m_pExplosion) return;
    const engine::Vec2 gun = m_pGun->getPosition();
    const engine::Size size = m_pGun->getContentSize();
    const engine::Rect area{gun.x - size.width / 2, gun.y - size.height / 2, size.width, size.height};
    m_pExplosion->runAction(engine::Sequence::create(BossBase::explosionSteps(kExplosionPlays, area)));
}

// ---------------------------------------------------------------- frame update

void CDrone::droneUpdate(float dt) {
    // Updates are scheduled at creation, before onEnter has built the gun.
    if (!m_pGun) return;
    const engine::RefPtr<engine::Sprite> parts[] = {m_pGun};
    m_hitTint.update(dt, parts);
}
