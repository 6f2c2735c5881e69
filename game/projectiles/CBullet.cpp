#include "game/projectiles/CBullet.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/actions/Actions.h"
#include "engine/actions/AnimationCache.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/CGameLayer.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/DroneTarget.h"
#include "game/data/CGlobalData.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/BulletMath.h"
#include "game/projectiles/BulletPool.h"
#include "game/projectiles/BulletRun.h"
#include "game/projectiles/BulletStore.h"
#include "game/projectiles/TargetIndex.h"

namespace {

constexpr float kAnimationDelay = 0.1f;
constexpr float kGrowTime = 2.0f;
constexpr float kRocketStartScale = 0.5f;
constexpr float kBallStartScale = 0.3f;
constexpr float kBallStartRotation = 180.0f;
constexpr float kSpinRate = 360.0f;
constexpr float kCrescentSpinRate = 1080.0f;
constexpr float kAirTurnFactor = 4.0f;
constexpr float kGroundTurnFactor = 2.0f;
constexpr float kRocketHardTime = 4.0f;
constexpr float kRocketHardRate = 120.0f;
constexpr float kRocketSoftRate = 6.0f;
constexpr float kBallSteerTime = 4.0f;
constexpr float kBallTurnRate = 60.0f;
constexpr double kSineCycle = 6.28;
constexpr float kExplosionDelay = 0.066f;
constexpr int kEndlessLevel = 8;
constexpr size_t kShortList = 8;
constexpr const char* kRocketHitFrame = "Bullet06_EX.png";
constexpr const char* kSinBallFrame = "Bullet11_01.png";
constexpr const char* kCrescentFrame = "Bullet13_01.png";
constexpr const char* kExplosionFrames = "Explode01_%02d.png";

// Picture number of a look: the look value plus one.
int pictureOf(BULLET_KINDS look) { return static_cast<int>(look) + 1; }

// The names of every look's picture, formatted once: bullets are made all the time. `format`
// takes the picture number.
template <size_t N>
std::array<std::string, N> namesOfPictures(const char* format) {
    std::array<std::string, N> names;
    for (size_t look = 0; look < N; ++look) {
        char name[32];
        std::snprintf(name, sizeof name, format, pictureOf(static_cast<BULLET_KINDS>(look)));
        names[look] = name;
    }
    return names;
}

constexpr size_t kLooks = BT_BULLET15 + 1;

std::string stillPictureName(BULLET_KINDS look) {
    static const auto names = namesOfPictures<kLooks>("Bullet_%02d.png");
    if (look >= 0 && size_t(look) < kLooks) return names[size_t(look)];
    char name[32];
    std::snprintf(name, sizeof name, "Bullet_%02d.png", pictureOf(look));
    return name;
}

// "Bullet05_%02d.png" for look 4: a one-integer pattern for the animation builder. Only the
// animated looks ask.
const std::string& animationPattern(BULLET_KINDS look) {
    static const auto patterns = namesOfPictures<kLooks>("Bullet%02d_%%02d.png");
    return patterns[size_t(look)];
}

bool isEnemyTag(int tag) {
    return tag == BattleTag::kAirEnemy || tag == BattleTag::kGroundUnit || tag == BattleTag::kHelicopter;
}

// Bosses that answer to the hit contract, by the boss level.
bool isHittableBossLevel(int level) { return (level >= 2 && level <= 7) || level == 9; }

// The signed turn of `rate` degrees per second, never more than `rate` in whole degrees.
float cappedTurn(float diff, float rate, float dt) {
    const float signedRate = diff > 0 ? rate : -rate;
    const float turn = signedRate * dt;
    return std::abs(static_cast<int>(turn)) > std::abs(static_cast<int>(rate)) ? signedRate : turn;
}

bool enemyCanBeHit(const engine::Node* node) {
    const auto* enemy = dynamic_cast<const EnemyBase*>(node);
    return enemy && enemy->isCheck();
}

bool playerIsAlive(const engine::Node* node) {
    const auto* player = dynamic_cast<const CPlayerSprite*>(node);
    return player && !player->isDead();
}

// Degrees per second a kind turns by on its own (0: it does not).
float spinRateOf(BULLET_KINDS kind) {
    switch (kind) {
    case BT_BULLET03:
    case BT_BULLET04:
    case BT_SINBALL01:
    case BT_SINBALL02: return kSpinRate;
    case BT_CRESCENT01:
    case BT_CRESCENT02: return kCrescentSpinRate;
    default: return 0.0f;
    }
}

// Does a kind just fly on, never homing nor swerving?
bool fliesStraight(BULLET_KINDS kind) {
    switch (kind) {
    case BT_TRACKROCKET:
    case BT_THUNDERBALL:
    case BT_SINBALL01:
    case BT_SINBALL02:
    case BT_CRESCENT01:
    case BT_CRESCENT02: return false;
    default: return true;
    }
}

} // namespace

// ---------------------------------------------------------------- creation

engine::RefPtr<CBullet> CBullet::newBullet() {
    CGameLayer* battle = CGameLayer::getInstance();
    BulletPool* pool = battle ? battle->getBulletPool() : nullptr;
    return pool ? pool->take() : engine::makeRef<CBullet>();
}

engine::RefPtr<CBullet> CBullet::createBullet(int tag, BULLET_DATA data, BULLET_KINDS look) {
    auto bullet = newBullet();
    bullet->m_data = data;
    bullet->m_fSpinRate = spinRateOf(data.mKind);
    bullet->m_bFliesStraight = fliesStraight(data.mKind);
    bullet->setTag(tag);
    bullet->m_nLevelId = CGlobalData::getSingleton()->m_curLevelData.mLevelId;
    bullet->buildLook(look);
    CBullet* self = bullet.get();
    engine::Director::shared().getScheduler().scheduleRun(
        &CBullet::updateRun, [self](float dt) { self->bulletUpdate(dt); }, self, "bulletUpdate");
    return bullet;
}

void CBullet::lastReleased() {
    // The pool may go with this bullet's reference to it: it is let go of last.
    engine::RefPtr<BulletPool> pool = std::move(m_pPool);
    if (pool && pool->keep(*this)) return;
    delete this;
}

void CBullet::resetAsNew() {
    leaveStore();
    engine::Sprite::resetAsNew();
    m_data = BULLET_DATA{BT_DEFAULT, 900.0f, {0.0f, 1.0f}, 10, 0.0f};
    m_nState = kCreated;
    m_nTargetTag = 0;
    m_fAge = 0.0f;
    m_fSpinRate = 0.0f;
    m_bFliesStraight = true;
    m_winSize = {};
    m_reach = {};
    m_nLevelId = 0;
    m_pTarget = nullptr;
    m_fSteerTime = 0.0f;
    m_fTurnRate = 0.0f;
    m_startPos = {};
    m_nHealthPoint = 30;
    m_pFrameCache = nullptr;
    m_nStoreIndex = 0;
    m_pEffectNode = nullptr;
}

void CBullet::buildLook(BULLET_KINDS look) {
    switch (look) {
    case BT_FIREBALL: createFireBall(look); break;
    case BT_TRACKROCKET: createTrackRocket(look); break;
    case BT_SUPERGUN: createSuperGun(look); break;
    case BT_LASER: createLaser(look); break;
    case BT_THUNDERBALL: createThunderBall(look); break;
    case BT_SINBALL01:
    case BT_SINBALL02: createSinBall(look); break;
    case BT_CRESCENT01:
    case BT_CRESCENT02: createCrescentBullet(look); break;
    default: createSprite(look); break;
    }
}

void CBullet::beginLook() {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
}

void CBullet::showAnimated(BULLET_KINDS look) {
    auto animation = engine::AnimationCache::shared().fromPattern(animationPattern(look), kAnimationDelay);
    // The first frame of the animation is the pattern's frame 01, when there is one.
    const auto& frames = animation->getFrames();
    setSpriteFrame(frames.empty() ? engine::RefPtr<engine::SpriteFrame>() : frames.front());
    setAnchorPoint({0.5f, 0.5f});
    runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}

engine::RefPtr<engine::SpriteFrame> CBullet::stillFrame(BULLET_KINDS look, std::string_view name) const {
    return m_pPool ? m_pPool->stillFrame(look, name) : m_pFrameCache->getSpriteFrameByName(name);
}

void CBullet::turnToHeading() { setRotation(BulletMath::heading(m_data.mDirection)); }

void CBullet::createSprite(BULLET_KINDS look) {
    beginLook();
    setSpriteFrame(stillFrame(look, stillPictureName(look)));
    turnToHeading();
    endLook();
}

void CBullet::createFireBall(BULLET_KINDS look) {
    beginLook();
    showAnimated(look);
    endLook();
}

void CBullet::createTrackRocket(BULLET_KINDS look) {
    beginLook();
    showAnimated(look);
    if (getTag() == BattleTag::kEnemyBullet) {
        setScale(kRocketStartScale);
        runAction(engine::ScaleTo::create(kGrowTime, 1.0f));
        turnToHeading();
        auto effect = engine::Sprite::create();
        effect->setPosition({0.0f, 0.0f});
        addChild(effect);
        m_pEffectNode = effect.get();
    }
    endLook();
}

void CBullet::createSuperGun(BULLET_KINDS look) {
    beginLook();
    showAnimated(look);
    endLook();
}

void CBullet::createLaser(BULLET_KINDS look) {
    beginLook();
    showAnimated(look);
    turnToHeading();
    endLook();
}

void CBullet::createThunderBall(BULLET_KINDS look) {
    beginLook();
    showAnimated(look);
    setRotation(kBallStartRotation);
    setScale(kBallStartScale);
    runAction(engine::ScaleTo::create(kGrowTime, 1.0f));
    endLook();
}

void CBullet::createSinBall(BULLET_KINDS look) {
    beginLook();
    setSpriteFrame(stillFrame(look, kSinBallFrame));
    setAnchorPoint({0.5f, 0.5f});
    endLook();
}

void CBullet::createCrescentBullet(BULLET_KINDS look) {
    beginLook();
    setSpriteFrame(stillFrame(look, kCrescentFrame));
    setAnchorPoint({0.5f, 0.5f});
    setRotation(engine::Random::shared().uniform() * 360.0f);
    endLook();
}

CBullet::~CBullet() {
    if (m_pStore) m_pStore->leave(*this);
}

void CBullet::onEnter() {
    engine::Sprite::onEnter();
    m_startPos = getPosition();
    joinStore();
}

void CBullet::onExit() {
    leaveStore();
    engine::Sprite::onExit();
}

void CBullet::joinStore() {
    engine::Node* layer = getParent();
    if (layer && BulletStore::admits(*this)) TargetIndex::on(layer)->bullets().enter(*this);
}

void CBullet::leaveStore() {
    if (m_pStore) m_pStore->leave(*this);
}

void CBullet::releaseStoreEntry() { m_pStore->release(m_nStoreIndex); }

// ---------------------------------------------------------------- frame

// Nearly every bullet of a frame is an enemy bullet flying straight on that hits nothing: its
// update is kept short, and asks for the whole hit test only where the plane's gate lets it.
__attribute__((always_inline)) inline void CBullet::bulletUpdate(float dt, BulletRun& run) {
    if (m_nState == kFlying && m_bFliesStraight && m_nTargetTag == 0 && getTag() == BattleTag::kEnemyBullet) {
        const Reach& now = shape();
        const bool leaving = isOffScreen(now);
        if (leaving) m_nState = kRemoving;  // still moves this frame, and tests nothing
        flyStraight(dt);
        if (!leaving && mayReachAPlane(run, now)) fighterLogic(run);
        spin(dt);
        m_fAge += dt;
        return;
    }
    updateInFull(dt, run);
}

void CBullet::bulletUpdate(float dt) {
    BulletRun alone;
    releaseFromStore();
    bulletUpdate(dt, alone);
}

void CBullet::updateHeld(CBullet& bullet, float dt, BulletRun& run) {
    // Kept alive through a hit whose consequences take it off the layer.
    engine::RefPtr<CBullet> keep(&bullet);
    bullet.releaseFromStore();
    bullet.bulletUpdate(dt, run);
}

// Steps a stretch from its store in one pass and writes it, in order. A bullet whose reach meets
// a plane's gate takes its own update in its turn; when that update changed anything
// (BulletRun::forget), the members fetched after it may have changed too: the run goes back to
// the mark after it, and false says to fetch again from there.
bool CBullet::stepStretch(Stretch& stretch, engine::Scheduler::Run& run, BulletRun& shared, float dt) {
    BulletStore& store = *stretch.store;
    BulletStore::Pass& pass = stretch.pass;
    if (store.advance(pass, dt)) {
        shared.targetsOn(stretch.layer);
        const TargetIndex::View& planes = shared.playerView();
        store.markReach(pass, planes.gates, planes.count);
    }
    for (size_t j = 0;; ++j) {
        j = store.commitUntilHit(pass, j, dt);
        if (j >= pass.count) return true;
        const unsigned before = shared.forgotten();
        updateHeld(store.bulletAt(pass.first + uint32_t(j)), dt, shared);
        if (shared.forgotten() != before) {
            run.rewind(stretch.marks[j]);
            return false;
        }
    }
}

// Members whose store entries come in order, a few holes apart at most, make a stretch; a
// member with no ready entry ends it and takes its own update after it.
void CBullet::updateRun(engine::Scheduler::Run& run, float dt) {
    BulletRun shared;
    const uint64_t frame = engine::Director::shared().getTotalFrames();
    Stretch stretch;
    BulletStore::Pass& pass = stretch.pass;
    engine::Scheduler::Run::Mark lastMark;
    // The store of the layer the last member was on: nearly every member is on the same one.
    engine::Node* lastLayer = nullptr;
    BulletStore* lastStore = nullptr;
    for (;;) {
        pass.count = 0;
        lastLayer = nullptr;  // an update since may have changed what the layer keeps
        CBullet* alone = nullptr;
        bool over = false;
        while (pass.count < BulletStore::Pass::kCapacity) {
            auto* bullet = static_cast<CBullet*>(run.next());
            if (!bullet) {
                over = true;
                break;
            }
            engine::Node* layer = bullet->getParent();
            if (layer != lastLayer) {
                lastLayer = layer;
                lastStore = layer ? &shared.targetsOn(layer)->bullets() : nullptr;
            }
            BulletStore* store = lastStore;
            const uint32_t i = store ? store->readyEntry(*bullet, frame) : BulletStore::kNone;
            if (i == BulletStore::kNone) {
                alone = bullet;
                break;
            }
            if (pass.count > 0 && (store != stretch.store || i < pass.first + pass.count ||
                                   i - pass.first >= BulletStore::Pass::kCapacity)) {
                run.rewind(lastMark);  // it begins the next stretch
                break;
            }
            if (pass.count == 0) {
                stretch.store = store;
                stretch.layer = layer;
                pass.first = i;
            }
            while (pass.first + pass.count < i) pass.member[pass.count++] = 0;
            pass.member[pass.count] = 1;
            lastMark = stretch.marks[pass.count++] = run.mark();
        }
        if (pass.count > 0 && !stepStretch(stretch, run, shared, dt)) continue;
        if (alone) updateHeld(*alone, dt, shared);
        if (over) return;
    }
}

// Flattened: what few bullets do in a frame (leave, aim, steer, apply a hit) stays out of
// line, marked noinline, so the common path stays short.
[[gnu::noinline]] __attribute__((flatten)) void CBullet::updateInFull(float dt, BulletRun& run) {
    switch (m_nState) {
    case kFlying: {
        if (isOffScreen()) m_nState = kRemoving;  // still moves this frame
        // One that aims may have looked the targets up again, or changed them.
        const bool aims = !m_bFliesStraight || m_nTargetTag != 0;
        moveLogic(dt);
        if (aims) run.forget();
        break;
    }
    case kRemoving:
        leave();
        run.forget();
        return;
    default: break;
    }
    fighterLogic(run);
    spin(dt);
    m_fAge += dt;
}

// Bullets leave by the thousand when a boss dies or a screenful flies off: their memory is let
// go of over the next steps rather than all in this one.
[[gnu::noinline, gnu::cold]] void CBullet::leave() {
    engine::Director::shared().getReleaseQueue().hold(this);
    removeFromParent();
}

bool CBullet::isOffScreen() const { return isOffScreen(shape()); }

inline bool CBullet::isOffScreen(const Reach& shape) const {
    const engine::Vec2 p = getPosition();
    return p.y < shape.minY || p.y > shape.maxY || p.x < shape.minX || p.x > shape.maxX;
}

void CBullet::spin(float dt) {
    if (m_fSpinRate != 0.0f) setRotation(getRotation() + m_fSpinRate * dt);
}

// ---------------------------------------------------------------- motion

void CBullet::moveLogic(float dt) {
    releaseFromStore();
    // Most bullets have nothing to aim at and fly straight on: their kind was asked once.
    if (!m_bFliesStraight || m_nTargetTag != 0) aimAndSwerve(dt);
    flyStraight(dt);
}

inline void CBullet::flyStraight(float dt) {
    const engine::Vec2 dir = m_data.mDirection;
    setPosition(getPosition() + engine::Vec2{dt * m_data.mSpeed * dir.x, dt * m_data.mSpeed * dir.y});
}

[[gnu::noinline]] void CBullet::aimAndSwerve(float dt) {
    if (m_nTargetTag == 0) {
        if (m_data.mKind == BT_TRACKROCKET || m_data.mKind == BT_THUNDERBALL) checkTarget();
    } else if (!isTargetHittable()) {
        checkTarget();
    }

    switch (m_data.mKind) {
    case BT_TRACKROCKET:
        if (m_pTarget) steerRocket(dt);
        break;
    case BT_THUNDERBALL: steerBall(dt); break;
    case BT_SINBALL01:
    case BT_SINBALL02: {
        const double swing = std::sin(m_fAge * kSineCycle * m_data.mSpeed / 360.0) * m_data.mParam;
        const double side = m_data.mKind == BT_SINBALL01 ? swing : -swing;
        setPositionX(static_cast<float>(m_startPos.x + side));
        break;
    }
    case BT_CRESCENT01: setPositionX(getPositionX() + m_fAge * m_data.mParam); break;
    case BT_CRESCENT02: setPositionX(getPositionX() - m_fAge * m_data.mParam); break;
    default: break;
    }
}

[[gnu::noinline]] bool CBullet::isTargetHittable() const {
    const engine::Node* target = m_pTarget.get();
    // A target taken off the battle layer cannot be hit any more, whatever its own state says.
    if (!target || !getParent() || target->getParent() != getParent()) return false;
    if (isEnemyTag(m_nTargetTag)) return enemyCanBeHit(target);
    if (m_nTargetTag == BattleTag::kPlayer) return playerIsAlive(target);
    return false;
}

float CBullet::turnToward(engine::Vec2 aim, float& rotation) const {
    const float heading = BulletMath::heading(aim - getPosition());
    rotation = std::fmod(getRotation(), 360.0f);
    float diff = heading - rotation;
    // Always the shorter way round.
    while (diff > 180.0f) diff -= 360.0f;
    while (diff < -180.0f) diff += 360.0f;
    return diff;
}

void CBullet::setFlightRotation(float rotation) {
    setRotation(rotation);
    m_data.mDirection = BulletMath::directionOfRotation(rotation);
}

[[gnu::noinline]] void CBullet::steerRocket(float dt) {
    const engine::Node* target = m_pTarget.get();
    const engine::Vec2 aim =
        m_nTargetTag == BattleTag::kPlayer ? target->getPosition() : target->getBoundingBox().origin;
    float rotation = 0.0f;
    const float diff = turnToward(aim, rotation);
    float turn = 0.0f;
    switch (m_nTargetTag) {
    case BattleTag::kAirEnemy:
        turn = diff * dt * kAirTurnFactor;
        if (std::abs(static_cast<int>(turn)) > std::abs(static_cast<int>(diff))) turn = diff;  // no overshoot
        break;
    case BattleTag::kGroundUnit:
    case BattleTag::kHelicopter: turn = kGroundTurnFactor * diff * dt; break;
    case BattleTag::kPlayer:
        m_fSteerTime += dt;
        m_fTurnRate = m_fSteerTime > kRocketHardTime ? kRocketSoftRate : kRocketHardRate;
        turn = cappedTurn(diff, m_fTurnRate, dt);
        break;
    default: break;
    }
    setFlightRotation(rotation + turn);
}

[[gnu::noinline]] void CBullet::steerBall(float dt) {
    m_fSteerTime += dt;
    if (m_fSteerTime > kBallSteerTime || !m_pTarget) return;
    float rotation = 0.0f;
    const float diff = turnToward(m_pTarget->getPosition(), rotation);
    setFlightRotation(rotation + cappedTurn(diff, kBallTurnRate, dt));
}

// ---------------------------------------------------------------- targets and hits

[[gnu::noinline, gnu::cold]] void CBullet::checkTarget() {
    releaseFromStore();
    m_pTarget = nullptr;
    m_nTargetTag = 0;
    engine::Node* layer = getParent();
    if (!layer) return;
    // The layer keeps its index alive. A bullet must not hold it too: the index lists the enemy
    // rockets, and the cycle would outlive the battle.
    TargetIndex* index = TargetIndex::on(layer);
    engine::Node* found = nullptr;
    if (getTag() == BattleTag::kPlayerBullet) {
        found = index->findFirst(index->foes(),
                                 [](engine::Node* n) { return isEnemyTag(n->getTag()) && enemyCanBeHit(n); });
    } else if (getTag() == BattleTag::kEnemyBullet) {
        found = index->findFirst(index->players(),
                                 [](engine::Node* n) { return n->getTag() == BattleTag::kPlayer && playerIsAlive(n); });
    }
    if (found) {
        m_pTarget = found;
        m_nTargetTag = found->getTag();
    }
}

void CBullet::fighterLogic() {
    releaseFromStore();
    BulletRun alone;
    fighterLogic(alone);
}

[[gnu::noinline]] void CBullet::fighterLogic(BulletRun& run) {
    if (!isCheck()) return;
    // Nearly every bullet finds nothing in nearly every frame.
    const Hit hit = findHit(run);
    if (hit.kind == HitKind::None) return;
    applyHit(hit);
    run.forget();  // the hit may have changed the targets and the layer
}

// Past the plane's gate (its box and the shield's square), a cheap necessary condition of the
// plane's test from what the index keeps of it: false only where that test surely finds nothing.
inline bool CBullet::mayReachPlayer(const TargetIndex::Probe& probe, LazyBox& box) const {
    if (box.mayMeet(probe.extent)) return true;
    const engine::Vec2 pos = getPosition();
    // A side of the square about the plane already as long as the reach puts it out of reach.
    const float dx = std::fabs(pos.x - probe.position.x), dy = pos.y - probe.position.y;
    return dy > 0 && dx < kShieldReach && dy < kShieldReach && pos.distance(probe.position) < kShieldReach;
}

// False only where the whole test of an enemy bullet surely finds nothing: its reach meets
// the gate of no plane on a short list (the whole test walks that list the same way).
__attribute__((always_inline)) inline bool CBullet::mayReachAPlane(BulletRun& run, const Reach& shape) const {
    engine::Node* layer = getParent();
    if (!layer) return false;
    run.targetsOn(layer);
    const TargetIndex::View& view = run.playerView();
    if (view.count == 0) return false;
    if (view.count > kShortList || isIgnoreAnchorPointForPosition()) return true;
    // The reach as reachBox() has it, bound by bound.
    const float radius = shape.radius;
    const engine::Vec2 p = getPosition();
    const float minX = p.x - radius, minY = p.y - radius;
    const float maxX = minX + 2 * radius, maxY = minY + 2 * radius;
    for (size_t i = 0; i < view.count; ++i) {
        const BulletMath::Extent& gate = view.gates[i];
        if (!(gate.maxX < minX || maxX < gate.minX || gate.maxY < minY || maxY < gate.minY)) return true;
    }
    return false;
}

__attribute__((always_inline)) inline float CBullet::reachRadius() const { return shape().radius; }

[[gnu::noinline, gnu::cold]] void CBullet::refreshReach() const {
    const engine::Size s = getContentSize();
    m_reach = Reach{getShapeStamp(), BulletMath::reachRadius(*this), -s.width, m_winSize.width + s.width,
                    -s.height, m_winSize.height + s.height};
}

__attribute__((always_inline)) inline engine::Rect CBullet::reachBox() const {
    return BulletMath::reachBox(*this, reachRadius());
}

__attribute__((always_inline)) inline CBullet::LazyBox::LazyBox(const CBullet& bullet)
    : m_bullet(bullet), m_reach(bullet.reachBox()) {}

const engine::Rect& CBullet::LazyBox::exact() {
    if (!m_haveExact) {
        m_exact = m_bullet.getBoundingBox();
        m_haveExact = true;
    }
    return m_exact;
}

// The exact box lies inside the reach, so a node that misses the reach misses the box too. The
// probe's extent and box are the node's own while it is unchanged, and read far cheaper.
bool CBullet::LazyBox::meets(const TargetIndex::Probe& probe) {
    return BulletMath::mayMeet(m_reach, probe.extent) && BulletMath::mayMeet(exact(), probe.extent) &&
           exact().intersectsRect(probe.box);
}

inline bool CBullet::LazyBox::mayMeet(const BulletMath::Extent& extent) const { return BulletMath::mayMeet(m_reach, extent); }

bool CBullet::LazyBox::meets(const engine::Rect& rect) {
    return m_reach.intersectsRect(rect) && exact().intersectsRect(rect);
}

CBullet::Hit CBullet::findHit(BulletRun& run) {
    const int side = getTag();
    if (side != BattleTag::kPlayerBullet && side != BattleTag::kEnemyBullet) return {};
    engine::Node* layer = getParent();
    if (!layer) return {};
    TargetIndex* index = run.targetsOn(layer);
    // Each side's tests fire only for its own list's tags, so walking that list alone finds the
    // same first child as walking every child.
    const bool mine = side == BattleTag::kPlayerBullet;
    // The view first: nothing of the box has to outlive the refresh of a changed probe.
    const TargetIndex::View& view = mine ? run.foeView() : run.playerView();
    LazyBox box(*this);
    const engine::Rect reach = box.reach();
    const float minX = reach.getMinX(), maxX = reach.getMaxX(), minY = reach.getMinY(), maxY = reach.getMaxY();
    const BulletMath::Extent* gates = view.gates;
    Hit hit;
    // Entry i, once its gate met the reach: false when the walk is over.
    auto test = [&](size_t i) __attribute__((always_inline)) {
        const BulletMath::Extent& gate = gates[i];
        // The gate is the whole cheap test of a target hit by its box.
        if (gate.maxX < minX || maxX < gate.minX || gate.maxY < minY || maxY < gate.minY) return true;
        if (view.probes[i].tag == BattleTag::kPlayer && !mayReachPlayer(view.probes[i], box)) return true;
        engine::Node* node = view.nodes[i].get();
        if (node->getParent() != index->layer()) return true;  // left the battle since the rebuild
        const TargetIndex::Probe& probe = view.probes[i];
        hit = mine ? testPlayerBulletAgainst(node, probe, box, run) : testEnemyBulletAgainst(node, probe, box);
        return hit.kind == HitKind::None;
    };
    const size_t count = view.count;
    // A short list (the player's) is cheaper to walk than to look up by column.
    if (count <= kShortList) {
        for (size_t i = 0; i < count; ++i)
            if (!test(i)) return hit;
        return {};
    }
    // Only entries filed under the reach's columns can meet it; a reach that is not a number
    // meets every gate.
    const bool known = minX == minX && maxX == maxX;
    const int first = known ? TargetIndex::columnOf(minX) : 0;
    const int last = known ? TargetIndex::columnOf(maxX) : TargetIndex::kColumns - 1;
    const uint64_t* columns = view.columns;
    const size_t words = view.words;
    for (size_t w = 0; w < words; ++w) {
        uint64_t candidates = 0;
        for (int c = first; c <= last; ++c) candidates |= columns[size_t(c) * words + w];
        // Lowest bit first: the entries in list order, that is in child order.
        for (; candidates != 0; candidates &= candidates - 1)
            if (!test(w * 64 + size_t(std::countr_zero(candidates)))) return hit;
    }
    return {};
}

CBullet::Hit CBullet::testPlayerBulletAgainst(engine::Node* child, const TargetIndex::Probe& probe, LazyBox& box,
                                             BulletRun& run) {
    const int tag = child->getTag();
    if (isEnemyTag(tag)) {
        if (box.meets(probe) && probe.enemy && probe.enemy->isCheck()) return {HitKind::Enemy, child};
    } else if (tag == BattleTag::kBoss) {
        if (!isHittableBossLevel(bossLevel())) return {};
        BossBase* boss = probe.boss;
        if (!boss) return {};
        const BulletRun::BossAnswer& answer = run.answerOf(*boss);
        if (answer.hittable && box.meets(answer.box)) return {HitKind::Boss, child};
    } else if (tag == BattleTag::kDrone) {
        DroneTarget* drone = probe.drone;
        if (drone && drone->isCheck() && box.meets(drone->getCurBoundbox())) return {HitKind::Drone, child};
    } else if (tag == BattleTag::kEnemyBullet && isShootableRocket(child)) {
        const auto* rocket = static_cast<const CBullet*>(child);
        if (rocket->isCheck() && box.meets(probe)) return {HitKind::Rocket, child};
    }
    return {};
}

CBullet::Hit CBullet::testEnemyBulletAgainst(engine::Node* child, const TargetIndex::Probe& probe, LazyBox& box) {
    if (child->getTag() != BattleTag::kPlayer) return {};
    // Geometry first: most bullets are nowhere near the plane.
    const engine::Vec2 pos = getPosition();
    const engine::Vec2 playerPos = child->getPosition();
    const bool inShieldReach = pos.y > playerPos.y && pos.distance(playerPos) < kShieldReach;
    const bool touching = box.meets(probe);
    if (!inShieldReach && !touching) return {};
    CPlayerSprite* player = probe.player;
    if (!player || player->isDead()) return {};
    if (inShieldReach && player->isShieldTaken()) return {HitKind::Reflect, child};
    if (touching) return {HitKind::Player, child};
    return {};
}

[[gnu::noinline, gnu::cold]] void CBullet::applyHit(const Hit& hit) {
    engine::Node* node = hit.node.get();
    switch (hit.kind) {
    case HitKind::None: return;
    case HitKind::Enemy: {
        auto* enemy = static_cast<EnemyBase*>(node);
        enemy->runHitffect(positionIn(enemy));
        reportHit(*enemy);
        enemy->underAttack(m_data.mAttack);
        break;
    }
    case HitKind::Boss: {
        auto* boss = static_cast<BossBase*>(node);
        boss->runHitffect(positionIn(boss));
        reportHit(*boss);
        boss->underAttack(m_data.mAttack);
        break;
    }
    case HitKind::Drone:
        reportHit(*node);
        dynamic_cast<DroneTarget*>(node)->underAttack(m_data.mAttack);
        break;
    case HitKind::Rocket:
        reportHit(*node);
        static_cast<CBullet*>(node)->underAttack(m_data.mAttack);
        break;
    case HitKind::Player: static_cast<CPlayerSprite*>(node)->underAttack(m_data.mAttack); break;
    case HitKind::Reflect:
        setTag(BattleTag::kPlayerBullet);
        m_data.mDirection = (getPosition() - node->getPosition()).normalized();
        // A reflected homing bullet looks for an enemy instead of the player.
        m_pTarget = nullptr;
        m_nTargetTag = 0;
        return;  // not consumed
    }
    m_nState = kRemoving;
}

void CBullet::reportHit(engine::Node& target) const {
    CGlobalData::getSingleton()->reportHit(target, HitSource::Bullet, m_data.mAttack);
}

engine::Vec2 CBullet::positionIn(const engine::Node* node) const {
    const engine::Node* layer = getParent();
    const engine::Vec2 world = layer ? layer->convertToWorldSpace(getPosition()) : getPosition();
    return node->convertToNodeSpace(world);
}

int CBullet::bossLevel() const {
    return m_nLevelId == kEndlessLevel ? CGlobalData::getSingleton()->m_nEndlessLevel : m_nLevelId;
}

bool CBullet::isShootableRocket(const engine::Node* node) {
    return typeid(*node) == typeid(CBullet) &&
           static_cast<const CBullet*>(node)->m_data.mKind == BT_TRACKROCKET;
}

// ---------------------------------------------------------------- shot down

void CBullet::underAttack(int damage) {
    releaseFromStore();
    if (!isCheck()) return;
    if (static_cast<long long>(m_nHealthPoint) - damage < 0) {
        m_nHealthPoint = 0;
        m_nState = kExploding;
        stopAllActions();
        if (auto frame = m_pFrameCache->getSpriteFrameByName(kRocketHitFrame)) setSpriteFrame(frame);
        runEffect();
    } else {
        m_nHealthPoint -= damage;
    }
}

void CBullet::runEffect() {
    releaseFromStore();
    if (!m_pEffectNode) {
        removeSelf();
        return;
    }
    auto animation = engine::AnimationCache::shared().fromPattern(kExplosionFrames, kExplosionDelay,
                                                    engine::Animation::kMaxPatternFrames, true);
    m_pEffectNode->stopAllActions();
    m_pEffectNode->runAction(engine::Sequence::create(engine::Animate::create(animation),
                                                      engine::CallFunc::create([this] { removeSelf(); })));
}

void CBullet::removeSelf() {
    releaseFromStore();
    m_nState = kRemoving;
}
