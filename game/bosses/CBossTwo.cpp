/*
 * Runs a two-stage fight in which the wings change their role. In stage 1 they are children of the
 * boss and give the muzzles for aimed pairs, while rings leave the body. endStage1 shows them
 * broken and, after the bursts, flareWeapon launches two new sprites on the parent layer; a timer
 * on the right one calls bossCallback to move the fight on. In stage 2 the move loop fires the
 * lasers and the frame update fires spirals from the free wings. m_fStageTime and m_nShotCount
 * serve both stages with different meanings.
 */
#include "game/bosses/CBossTwo.h"

#include "engine/actions/Actions.h"
#include "game/bosses/BossShot.h"
#include "game/projectiles/BulletMath.h"

namespace {

const SweeperBoss::Design kDesign{"Boss02_Base.png", 0.5f, 0.76f,
                                  BossStages{CBossTwo::kStageHitPoints, CBossTwo::kStageHitPoints}, true};

// Parts, as fractions of the base picture.
constexpr engine::Vec2 kPropellerAt{0.5f, 0.387f};
constexpr engine::Vec2 kWingAt{0.5f, 0.271f};
constexpr float kPropellerTurnTime = 0.5f;  // per full turn
constexpr float kWingSpread = 43.0f;
constexpr float kUnfoldTime = 1.0f;
constexpr engine::Vec2 kLeftMuzzle{-10.0f, -28.0f};
constexpr engine::Vec2 kRightMuzzle{10.0f, -28.0f};

// Stage 1: aimed pairs from the wings; after a 5 s pause three rings 0.5 s apart.
constexpr float kAimedSpeed = 150.0f;
constexpr int kAimedAttack = 10;
constexpr float kRingPause = 5.0f;
constexpr float kRingGap = 0.5f;
constexpr int kRingsPerBurst = 3;
constexpr int kRingBullets = 30;
constexpr float kRingSpeed = 200.0f;
constexpr int kRingAttack = 10;
constexpr int kShotZ = 30;

// Stage-change bursts and the free wings.
constexpr float kSecondBurstDelay = 1.0f;
constexpr float kBreakOffDelay = 2.0f;
constexpr float kFreeWingTurnTime = 1.0f;  // per full turn
constexpr float kFreeWingFlight = 2.0f;
constexpr float kFreeWingSettle = 2.0f;
constexpr float kFreeWingLeftX = 0.2f;
constexpr float kFreeWingRightX = 0.8f;
constexpr float kFreeWingY = 0.8f;

// Stage 2: lasers from three stops; the free wings spray mirrored spirals.
constexpr float kStage2Move = 1.0f;
constexpr float kLaserGap = 0.32f;
constexpr int kLasersPerStop = 3;
constexpr float kLaserSpeed = 200.0f;
constexpr int kLaserAttack = 10;
constexpr float kSpiralGap = 0.1f;
// 30 steps of 12 degrees make exactly 360, so the wrap to step 0 continues the spiral without a
// jump. A full turn takes a little over 3 s.
constexpr float kSpiralStep = 12.0f;  // degrees
constexpr int kSpiralSteps = 30;
constexpr float kSpiralSpeed = 140.0f;
constexpr int kSpiralAttack = 10;
struct Stop {
    float x, y;  // fractions of W and of H (minus 70)
};
constexpr Stop kStage2Stops[] = {{0.5f, 0.9f}, {0.3f, 0.76f}, {0.7f, 0.76f}};

} // namespace

engine::RefPtr<CBossTwo> CBossTwo::createBoss() { return createBossOf<CBossTwo>(); }

CBossTwo::CBossTwo() : SweeperBoss(kDesign) {}

// ---------------------------------------------------------------- parts

void CBossTwo::buildParts() {
    // The propeller hangs on the base and moves with it. The wings are children of the boss
    // itself, so endStage1 can reorder them against the base.
    engine::Sprite* base = addBaseSprite(kDesign.baseFrame, kZ);
    const engine::Size baseSize = base->getContentSize();
    m_pPropeller = engine::Sprite::create("Boss02_Propeller.png");
    m_pPropeller->setPosition(kPropellerAt.x * baseSize.width, kPropellerAt.y * baseSize.height);
    base->addChild(m_pPropeller);
    m_pPropeller->runAction(engine::RepeatForever::create(engine::RotateBy::create(kPropellerTurnTime, 360.0f)));

    // Both wings start folded at this one point; unfoldWings moves them apart.
    const engine::Vec2 wingAt{kWingAt.x * baseSize.width, kWingAt.y * baseSize.height};
    m_pLeftWing = engine::Sprite::create("Boss02_WL02_01.png");
    m_pLeftWing->setPosition(wingAt);
    addChild(m_pLeftWing, kWingZ);
    m_pRightWing = engine::Sprite::create("Boss02_WR02_01.png");
    m_pRightWing->setPosition(wingAt);
    addChild(m_pRightWing, kWingZ);
    addExplosionSprite(kZ);
}

// Removing with cleanup also stops the right wing's delayed callback, which captures this boss and
// must not run once it is gone.
void CBossTwo::onExit() {
    // The free wings belong to the boss though they fly on the battle layer.
    for (const auto& wing : {m_pFreeLeftWing, m_pFreeRightWing})
        if (wing) wing->removeFromParentAndCleanup(true);
    SweeperBoss::onExit();
}

// ---------------------------------------------------------------- wings

void CBossTwo::flareWeapon() {
    // One hook serves two moments, told apart by the state: the entry unfolds the wings, the first
    // stage change breaks them off. In other states it does nothing.
    if (m_nStageState == kEntering)
        unfoldWings();
    else if (m_nStageState == kChanging1)
        breakOffWings();
}

void CBossTwo::unfoldWings() {
    // The goals are absolute, so calling this again does not spread the wings further. A base 200
    // wide has its middle at 100 and sends the wings to x 57 and 143.
    const float middle = kWingAt.x * m_pBaseSprite->getContentSize().width;
    m_pLeftWing->runAction(
        engine::MoveTo::create(kUnfoldTime, {middle - kWingSpread, m_pLeftWing->getPositionY()}));
    m_pRightWing->runAction(
        engine::MoveTo::create(kUnfoldTime, {middle + kWingSpread, m_pRightWing->getPositionY()}));
}

void CBossTwo::breakOffWings() {
    m_pFreeLeftWing = launchFreeWing("Boss02_WL01_01.png", 360.0f, kFreeWingLeftX);
    m_pFreeRightWing = launchFreeWing("Boss02_WR01_01.png", -360.0f, kFreeWingRightX);
    // Without a parent there is no wing to carry the timer, so bossCallback is not scheduled.
    if (!m_pFreeRightWing) return;
    // The timer runs for 4 s: 2 s of flight, then 2 s in place before the fight goes on. It sits
    // on the wing, not on the boss, so stopping the boss's actions does not cancel it.
    m_pFreeRightWing->runAction(engine::Sequence::create(engine::DelayTime::create(kFreeWingFlight + kFreeWingSettle),
                                                         engine::CallFunc::create([this] { bossCallback(); })));
}

engine::RefPtr<engine::Sprite> CBossTwo::launchFreeWing(const char* frameName, float turn, float x) {
    engine::Node* layer = getParent();
    if (!layer) return nullptr;
    auto wing = engine::Sprite::create(frameName);
    // Boss and free wing share a parent, so the boss's position can be used unchanged.
    wing->setPosition(getPosition());
    layer->addChild(wing, kFreeWingZ);
    // Spin and flight are separate actions running side by side; the wing keeps spinning after it
    // has arrived.
    wing->runAction(engine::RepeatForever::create(engine::RotateBy::create(kFreeWingTurnTime, turn)));
    wing->runAction(engine::MoveTo::create(kFreeWingFlight, {x * m_winSize.width, flightY(kFreeWingY)}));
    return wing;
}

engine::Vec2 CBossTwo::wingInParent(const engine::Node* wing) const {
    // Attached wings have positions in the boss's coordinates, while bullets are placed in the
    // parent's. Going through world space takes the boss's own transform into account.
    const engine::Vec2 world = wing->getParent() ? wing->getParent()->convertToWorldSpace(wing->getPosition())
                                                 : wing->getPosition();
    return getParent() ? getParent()->convertToNodeSpace(world) : world;
}

// ---------------------------------------------------------------- stage 1

void CBossTwo::stage1Fire() {
    engine::Node* player = findPlayer();
    // With no player the pair is still fired, towards the parent's origin.
    const engine::Vec2 target = player ? player->getPosition() : engine::Vec2{};
    const engine::Vec2 muzzles[] = {wingInParent(m_pLeftWing.get()) + kLeftMuzzle,
                                    wingInParent(m_pRightWing.get()) + kRightMuzzle};
    for (const engine::Vec2 muzzle : muzzles) {
        const BULLET_DATA shot =
            BossShot::unsetData(BT_BULLET04, kAimedSpeed, BossShot::aimDirection(muzzle, target), kAimedAttack);
        fireBullet(shot, BT_BULLET04, muzzle, kShotZ);
    }
}

void CBossTwo::fireRings(float dt) {
    m_fStageTime += dt;
    m_fRingTime += dt;
    // Both timers must have run out. After the 5 s pause the ring timer is long past 0.5 s, so the
    // first ring leaves at once and the others follow 0.5 s apart. m_fStageTime keeps growing
    // during the burst; only the third ring resets it, so a cycle lasts about 6 s.
    if (!(m_fStageTime > kRingPause && m_fRingTime > kRingGap)) return;
    m_fRingTime = 0.0f;
    fireRing(kRingBullets, BossShot::unsetData(BT_BULLET03, kRingSpeed, {}, kRingAttack), BT_BULLET03,
             getPosition(), kShotZ);
    if (++m_nShotCount >= kRingsPerBurst) {
        m_fStageTime = 0.0f;
        m_nShotCount = 0;
    }
}

void CBossTwo::endStage1() {
    stopMoveLoop();
    m_pLeftWing->setSpriteFrame("Boss02_WL02_02.png");
    reorderChild(m_pLeftWing.get(), kBrokenWingZ);
    m_pRightWing->setSpriteFrame("Boss02_WR02_02.png");
    reorderChild(m_pRightWing.get(), kBrokenWingZ);
    runBurst(m_pLeftWing->getPosition() + kLeftMuzzle, 0.0f);
    // Only the second burst carries the callback, so the wings break off once. flareWeapon acts on
    // it only if the state is kChanging1 by then; this method does not set that state.
    runBurst(m_pRightWing->getPosition() + kRightMuzzle, kSecondBurstDelay, [this] { flareWeapon(); },
             kBreakOffDelay);
}

// ---------------------------------------------------------------- stage 2

void CBossTwo::beginStage2() {
    // Each stop is a 1 s move followed by three lasers with 0.32 s after each, so a round of three
    // stops takes 3 x 1.96 = 5.88 s.
    engine::FiniteTimeActionList steps;
    for (const Stop& stop : kStage2Stops) {
        steps.push_back(engine::MoveTo::create(kStage2Move, {stop.x * m_winSize.width, flightY(stop.y)}));
        steps.push_back(engine::Repeat::create(
            engine::Sequence::create(engine::CallFunc::create([this] { stage2Fire(); }),
                                     engine::DelayTime::create(kLaserGap)),
            kLasersPerStop));
    }
    startMoveLoop(engine::RepeatForever::create(engine::Sequence::create(steps)));
    // This state is what switches fireTimedWeapons from rings to spirals.
    m_nStageState = kStage2;
}

void CBossTwo::stage2Fire() {
    const float baseHeight = m_pBaseSprite->getContentSize().height;
    fireBullet(BossShot::unsetData(BT_LASER, kLaserSpeed, {0.0f, -1.0f}, kLaserAttack), BT_LASER,
               getPosition() - engine::Vec2{0.0f, baseHeight / 2}, kShotZ);
}

void CBossTwo::fireSpirals(float dt) {
    m_fStageTime += dt;
    if (m_fStageTime <= kSpiralGap) return;
    m_fStageTime = 0.0f;
    // At step 3 the left wing fires 36 degrees clockwise from straight up and the right wing 36
    // degrees counter-clockwise. The angle comes from the step alone, not from the spin of the
    // sprites.
    const float turn = kSpiralStep * static_cast<float>(m_nShotCount);
    if (m_pFreeLeftWing)
        fireBullet(BossShot::unsetData(BT_BULLET04, kSpiralSpeed, BulletMath::turnClockwise({0, 1}, turn), kSpiralAttack),
                   BT_BULLET04, m_pFreeLeftWing->getPosition(), kShotZ);
    if (m_pFreeRightWing)
        fireBullet(BossShot::unsetData(BT_BULLET04, kSpiralSpeed, BulletMath::turnClockwise({0, 1}, -turn), kSpiralAttack),
                   BT_BULLET04, m_pFreeRightWing->getPosition(), kShotZ);
    if (++m_nShotCount >= kSpiralSteps) m_nShotCount = 0;
}

void CBossTwo::fireTimedWeapons(float dt) {
    if (m_nStageState == kStage1)
        fireRings(dt);
    else if (m_nStageState == kStage2)
        fireSpirals(dt);
}

// ---------------------------------------------------------------- removal

void CBossTwo::removeSelf() { finishBoss({m_pFreeLeftWing.get(), m_pFreeRightWing.get()}); }
