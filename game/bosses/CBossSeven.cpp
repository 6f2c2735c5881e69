/*
 * Runs a boss that fights together with five drones, as a state machine going from kEntering
 * through kStage1, kChanging1 and kStage2 to kDestroyed. The entry's last action calls
 * bossCallback, which opens stage 1; underAttack ends that stage when the hit points run out, and
 * fireStage2 ends the next one when it finds the drones dead. Both endings go through runEffect,
 * whose explosion reports back to effectCallback. m_pTarget decides where hits land and where the
 * explosion plays, so it changes along with the state.
 */
#include "game/bosses/CBossSeven.h"

#include "engine/actions/Actions.h"
#include "game/bosses/CBossThreeShots.h"

namespace {

using Shots = CBossThreeShots;

constexpr const char* kBaseFrame = "Boss07_Base.png";
constexpr const char* kCoreGunFrame = "Boss07_Gun02_01.png";
constexpr float kCoreGunHeight = 0.034f;  // of the base picture's height

// Drone offsets from the boss position, as fractions of the content size.
constexpr engine::Vec2 kDroneOffsets[CBossSeven::kDroneCount] = {
    {-0.35f, 0.15f}, {-0.15f, 0.15f}, {0.15f, 0.15f}, {0.35f, 0.15f}, {0.0f, 0.165f},
};

// The entry: wait, rise to the upper part of the screen, wait, stage 1 (8.5 s in all).
constexpr float kEntryWait = 3.0f;
constexpr float kRiseTime = 2.5f;
constexpr float kArrivalWait = 3.0f;
constexpr float kStationX = 0.5f;
constexpr float kStationY = 0.8f;
constexpr float kTopOffset = 70.0f;

// Stage 1: a fan of 8 every 2 s from the middle of the lower edge.
constexpr float kFanPeriod = 2.0f;
// The x values run from -0.8 in steps of 0.22857143, and -0.8 + 7 x 0.22857143 = 0.8, so the eight
// bullets spread evenly to both sides.
constexpr Shots::Fan kFan{{Shots::kMotionUnset, 150.0f, 20, BT_BULLET03, 30}, 8, -0.8f, 0.22857143f};
constexpr engine::Vec2 kFanFrom{0.0f, -0.5f};

// Stage 2: a tracking rocket every second, every 0.5 s in rage, with four more beside it.
constexpr float kRocketPeriod = 1.0f;
constexpr float kRageRocketPeriod = 0.5f;
constexpr Shots::Directed kRocket{{BT_TRACKROCKET, 250.0f, 30, BT_TRACKROCKET, 31}, {-1.0f, 0.0f}};
// On a width of 440 these are about 51 and 101 to either side, which with the rocket from the boss
// position makes a row of five at equal distances.
constexpr float kRageRockets[] = {-0.23f, -0.115f, 0.115f, 0.23f};  // x fractions of the width

constexpr float kRemoveDelay = 1.0f;

// In stage 2 the body takes no hits: a box no bullet can reach. (An empty box at the origin
// would still touch a bullet in the screen's corner, since touching boxes meet.)

} // namespace

engine::RefPtr<CBossSeven> CBossSeven::createBoss() { return createBossOf<CBossSeven>(); }

CBossSeven::CBossSeven() = default;

// Gives null for an index outside 0 to 4 and for a drone that was not launched. A dead drone, or
// one already off the layer, is still returned.
CDrone* CBossSeven::getDrone(int index) const {
    return index >= 0 && index < kDroneCount ? m_vDrones[static_cast<size_t>(index)].get() : nullptr;
}

// ---------------------------------------------------------------- entry

void CBossSeven::onEnter() {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(kContentSize);
    // With the anchor in the middle, a centre at -176 puts the top edge of the 352 high body
    // exactly on the screen's lower edge. This has to come before launchDrones, which places the
    // drones relative to the boss position.
    setPosition(0.5f * m_winSize.width, -kContentSize.height / 2);
    buildParts();
    launchDrones();
    addExplosionSprite(kExplosionZ);
    m_pTarget = nullptr;
    m_fStageTime = 0.0f;
    m_nHitPoints = kHitPoints;
    m_fEscortTime = 0.0f;
    // Needs the drones to exist already, since it gives them their moves as well.
    runEntry();
    saveTintColor(m_pCoreGun.get());
    m_nStageState = kEntering;
    BossBase::onEnter();
}

void CBossSeven::buildParts() {
    engine::Sprite* base = addBaseSprite(kBaseFrame, 0);
    m_pCoreGun = engine::Sprite::create(kCoreGunFrame);
    m_pCoreGun->setPosition(0.5f * kContentSize.width, kCoreGunHeight * base->getContentSize().height);
    addChild(m_pCoreGun);
}

// The far left drone, for example, gets -0.35 x 440 = -154 and 0.15 x 352 = 52.8. The index is not
// checked here, so callers keep it within 0 to 4.
engine::Vec2 CBossSeven::droneOffset(int index) const {
    const engine::Vec2 fraction = kDroneOffsets[index];
    return {fraction.x * kContentSize.width, fraction.y * kContentSize.height};
}

// The drones become children of the boss's parent, not of the boss, so they do not follow its
// moves or its visibility. Without a parent none are made and the handles stay empty.
void CBossSeven::launchDrones() {
    engine::Node* layer = getParent();
    if (!layer) return;
    for (int i = 0; i < kDroneCount; ++i) {
        auto drone = CDrone::createDrone();
        drone->setPosition(getPosition() + droneOffset(i));
        layer->addChild(drone, CDrone::kZ);
        m_vDrones[static_cast<size_t>(i)] = drone;
    }
}

void CBossSeven::runEntry() {
    // On a screen 800 high the station's y is 0.8 x 800 - 70 = 570.
    const engine::Vec2 station{kStationX * m_winSize.width, kStationY * m_winSize.height - kTopOffset};
    runAction(engine::Sequence::create(engine::DelayTime::create(kEntryWait),
                                       engine::MoveTo::create(kRiseTime, station),
                                       engine::DelayTime::create(kArrivalWait),
                                       engine::CallFunc::create([this] { bossCallback(); })));
    // The drones get the same wait and rise time as the boss, and targets shifted by the same
    // offsets they started with, so the formation holds on the way up.
    for (int i = 0; i < kDroneCount; ++i) {
        if (CDrone* drone = getDrone(i))
            drone->runAction(engine::Sequence::create(engine::DelayTime::create(kEntryWait),
                                                      engine::MoveTo::create(kRiseTime, station + droneOffset(i)),
                                                      engine::DelayTime::create(kArrivalWait)));
    }
}

// ---------------------------------------------------------------- stages

void CBossSeven::bossCallback() {
    // The state tells which step is due: the end of the entry or the end of the core gun's
    // explosion. In other states the call does nothing.
    if (m_nStageState == kEntering) {
        m_pTarget = m_pCoreGun.get();
        // The wait comes first, so the first fan is fired 2 s into the stage. The loop runs until
        // underAttack stops the boss's actions.
        runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(kFanPeriod), engine::CallFunc::create([this] { fireTarget(); }))));
        m_nPhase = kPhaseFighting;
        m_nStageState = kStage1;
    } else if (m_nStageState == kChanging1) {
        m_nStageState = kStage2;
    }
}

void CBossSeven::fireTarget() { Shots::fireFan(*this, kFan, Shots::pointOf(*this, kFanFrom)); }

void CBossSeven::runEffect() {
    // This box is in the boss's own coordinates, unlike the one from getCurBoundbox, which is in
    // the parent's.
    const engine::Rect area = m_pTarget ? m_pTarget->getBoundingBox() : bodyArea();
    runExplosion(kExplosionPlays, area, [this] { effectCallback(); }, false);
}

void CBossSeven::effectCallback() {
    if (m_nStageState == kChanging1) {
        // With no target, getCurBoundbox returns kNoHitBox throughout stage 2. The target is
        // cleared only now because runEffect needed the gun's box.
        m_pTarget = nullptr;
        bossCallback();
    } else if (m_nStageState == kDestroyed) {
        setVisible(false);
        removeDrones();
        runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelay),
                                           engine::CallFunc::create([this] { removeSelf(); })));
    }
}

void CBossSeven::removeDrones() {
    // Off the battle layer only: the handles keep the drones alive until the boss goes.
    for (const auto& drone : m_vDrones)
        if (drone) drone->removeFromParentAndCleanup(true);
}

void CBossSeven::removeSelf() {
    finishBoss({getDrone(kFarLeft), getDrone(kLeft), getDrone(kRight), getDrone(kFarRight), getDrone(kCentre)});
}

// ---------------------------------------------------------------- hits

bool CBossSeven::isCheck() { return m_nStageState == kStage1 || m_nStageState == kStage2; }

engine::Rect CBossSeven::getCurBoundbox() { return m_pTarget ? partBoxInParent(m_pTarget) : kNoHitBox; }

// Hits in stage 2 still tint but do no damage. With 100 points left, a hit of 150 gives -50, which
// is set to 0 so that it does not eat into the drones' share of the bar. The state changes before
// the explosion, so a further hit cannot end the stage twice. Actions are stopped before
// runEffect, so that nothing it starts is cancelled.
void CBossSeven::underAttack(int damage) {
    if (isCheck()) tintOnHit();
    if (m_nStageState != kStage1) return;
    m_nHitPoints -= damage;
    if (m_nHitPoints > 0) return;
    m_nStageState = kChanging1;
    m_nHitPoints = 0;
    stopAllActions();
    if (m_pCoreGun) m_pCoreGun->setVisible(false);
    runEffect();
}

BossBase::TintedParts CBossSeven::tintedParts() const {
    if (!m_pCoreGun) return {};
    return {m_pCoreGun};
}

// ---------------------------------------------------------------- frame update

void CBossSeven::bossUpdate(float dt) {
    // Firing comes before updateRage, so the rockets use the rage flag as it stood before this
    // frame's bar was worked out.
    if (m_nStageState == kStage2) fireStage2(dt);
    const float percentage = barPercentage();
    setBarPercentage(percentage);
    updateRage(percentage);
    updateTint(dt);
    updateEscorts(dt);
}

void CBossSeven::fireStage2(float dt) {
    m_fStageTime += dt;
    // The timer restarts from 0 and drops any excess: at 0.016 s a frame, a rocket goes out on the
    // 63rd frame, at 1.008 s.
    if (m_fStageTime > (m_bRage ? kRageRocketPeriod : kRocketPeriod)) {
        m_fStageTime = 0.0f;
        Shots::fire(*this, kRocket, getPosition());
        if (m_bRage)
            for (float x : kRageRockets) Shots::fire(*this, kRocket, Shots::pointOf(*this, {x, 0.0f}));
    }
    // The drones take their own hits, so their end is found by asking each frame. Leaving kStage2
    // makes this happen once, and the base as target spreads the explosion over the whole body.
    if (!allDronesDead()) return;
    m_nStageState = kDestroyed;
    m_nPhase = kPhaseDying;
    m_pTarget = m_pBaseSprite.get();
    runEffect();
}

// Empty handles count as dead, so a boss without drones finishes stage 2 on its first frame.
bool CBossSeven::allDronesDead() const {
    for (const auto& drone : m_vDrones)
        if (drone && !drone->isDead()) return false;
    return true;
}

// At the start of stage 2 with undamaged drones, 55000 of 65000 points remain and the bar shows
// about 84.6 percent.
float CBossSeven::barPercentage() const {
    int hitPoints = m_nHitPoints;
    for (const auto& drone : m_vDrones)
        if (drone) hitPoints += drone->getHealthPoint();
    return 100.0f * static_cast<float>(hitPoints) / static_cast<float>(kBarTotal);
}
