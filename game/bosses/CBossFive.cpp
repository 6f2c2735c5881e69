/*
 * Sets up a three-stage boss as a table of parts, stages and flight points for CBossThreeFamily,
 * and adds its weapons. These run on two separate clocks. The turret aims and fires in an endless
 * action loop that beginStage starts and endStageExtras stops, while the straight shots and
 * rockets are timed by m_fStageTime in fireTimedWeapons.
 */
#include "game/bosses/CBossFive.h"

#include "engine/actions/Actions.h"
#include "game/bosses/BossShot.h"
#include "game/bosses/CBossThreeShots.h"
#include "game/projectiles/BulletMath.h"
#include "game/projectiles/CBullet.h"

namespace {

using Family = CBossThreeFamily;
using Shots = CBossThreeShots;

constexpr Family::PartLayout kParts[] = {
    {"Boss05_Body01_01.png", {0.5f, 0.503f}},
    {"Boss05_Body02_01.png", {0.235f, 0.623f}},
    {"Boss05_Body03_01.png", {0.765f, 0.623f}},
    {"Boss05_Body04_01.png", {0.5f, 0.095f}},
};
// These picture changes follow the order of .targets in kDesign: D (with A) for stage 1, B for
// stage 2, C for the death. Reordering the targets means reordering these too.
constexpr Family::PictureChange kStage1Damage[] = {
    {CBossFive::kPartA, "Boss05_Body01_02.png"},
    {CBossFive::kPartD, "Boss05_Body04_02.png"},
};
constexpr Family::PictureChange kStage2Damage[] = {{CBossFive::kPartB, "Boss05_Body02_02.png"}};
constexpr Family::PictureChange kDeathDamage[] = {{CBossFive::kPartC, "Boss05_Body03_02.png"}};

// Stage 3 gets the 15000 hit points the bar counts for it, so the bar falls evenly through the
// fight instead of dropping from 33 % to 14 % when stage 3 begins.
constexpr Family::Design kDesign{
    .contentSize = {400.0f, 283.0f},
    .baseFrame = "Boss05_Base.png",
    .baseZ = CBossFive::kTurretZ,
    .explosionZ = CBossFive::kTurretZ,
    .parts = kParts,
    .stages = BossStages(15000, 15000, 15000),
    .targets = {CBossFive::kPartD, CBossFive::kPartB, CBossFive::kPartC},
    .ends = {{
        {kStage1Damage, false, 2.0f, {0.75f, 0.8f, -35.0f}},
        {kStage2Damage, true, 2.0f, {0.25f, 0.8f, -35.0f}},
        {kDeathDamage, true, 0.0f, {}},
    }},
    .entry = {.start = {0.0f, 0.0f, 0.0f, -1.0f},
              .startScale = 1.5f,
              .overTime = 3.0f,
              .over = {0.5f, 1.2f, -70.0f},
              .shrinkTime = 1.0f,
              .settleTime = 2.0f,
              .settle = {0.5f, 0.8f, -70.0f},
              .finalTime = 0.5f,
              .finalPoint = {0.2f, 0.8f, -70.0f}},
    .startStageTime = 1.0f,
};

// The turret: on the base picture at (0.5, 0.49), turning about (0.5, 0.7) of itself.
constexpr const char* kTurretFrame = "Boss05_Gun01_01.png";
constexpr engine::Vec2 kTurretAt{0.5f, 0.49f};
constexpr engine::Vec2 kTurretAnchor{0.5f, 0.7f};
constexpr float kTurnTime = 0.5f;
constexpr float kFacePlayer = 180.0f;
constexpr float kStage1TurretWait = 0.5f;
// This is half of kTurnTime, so in stages 2 and 3 the laser leaves while the turret is still
// turning; in stage 1 the wait equals the turn and the aim is complete. The loop takes two waits,
// giving a laser every 1 s in stage 1 and every 0.5 s later.
constexpr float kLaterTurretWait = 0.25f;
constexpr engine::Vec2 kMuzzle{0.0f, -60.0f};
constexpr Shots::Shot kLaser{BT_LASER, 350.0f, 88, BT_LASER, 35};

// Stage 1: a sweep, and a straight shot every 0.25 s (the timer runs at twice the frame time).
constexpr float kSweepTime = 2.0f;
constexpr Family::ScreenPoint kSweepRight{0.8f, 0.8f, -35.0f};
constexpr Family::ScreenPoint kSweepLeft{0.2f, 0.8f, -35.0f};
constexpr float kStage1TimeRate = 2.0f;
constexpr float kStage1Period = 0.5f;
constexpr Shots::Directed kStage1Shot{{Shots::kMotionUnset, 150.0f, 16, BT_BULLET10, 30}, {0.0f, -1.0f}};
constexpr engine::Vec2 kStage1From{0.0f, -0.4f};

// Stages 2 and 3: a pair of rockets every second from the rocket pods (x fractions of the width,
// at 0.165 of the height); in stage 3's rage two more.
constexpr float kRocketPeriod = 1.0f;
constexpr float kPodHeight = 0.165f;
constexpr Shots::Shot kRocket{BT_TRACKROCKET, 250.0f, 26, BT_TRACKROCKET, 31};
// Each stage fires from the side of its target part: left in stage 2 (part B, x 0.235), right in
// stage 3 (part C, x 0.765).
constexpr float kLeftPods[] = {-0.225f, -0.11f};
constexpr float kRightPods[] = {0.11f, 0.225f};
constexpr float kRagePods[] = {-0.005f, 0.34f};

} // namespace

engine::RefPtr<CBossFive> CBossFive::createBoss() { return createBossOf<CBossFive>(); }

CBossFive::CBossFive() : CBossThreeFamily(kDesign) {}

void CBossFive::buildExtraParts() {
    m_pTurret = engine::Sprite::create(kTurretFrame);
    // Needs the base picture built first; failing that, the boss's own size is used, and 400 x 283
    // puts the turret at (200, 138.67).
    const engine::Size base = m_pBaseSprite ? m_pBaseSprite->getContentSize() : getContentSize();
    m_pTurret->setAnchorPoint(kTurretAnchor);
    m_pTurret->setPosition(kTurretAt.x * base.width, kTurretAt.y * base.height);
    addChild(m_pTurret, kTurretZ);
}

// ---------------------------------------------------------------- turret

void CBossFive::lockTarget() {
    const engine::Node* player = findPlayer();
    if (!player || !m_pTurret) return;
    // lockAngle counts 0 as up, but the unturned turret fires down, hence the half turn. A player
    // straight below gives 180 + 180 = 360, which leaves the turret pointing down.
    const float angle = BossShot::lockAngle(getPosition(), player->getPosition()) + kFacePlayer;
    m_pTurret->runAction(engine::RotateTo::create(kTurnTime, angle));
}

void CBossFive::lockFire() {
    if (!m_pTurret) return;
    // The shot follows the turret's rotation at this moment, not the player, so it matches the
    // picture even in mid-turn. At 90 degrees the muzzle offset (0, -60) becomes (-60, 0) and the
    // laser flies left.
    const float rotation = m_pTurret->getRotation();
    const engine::Vec2 direction = BulletMath::turnClockwise({0.0f, -1.0f}, rotation);
    const engine::Vec2 at = getPosition() + BulletMath::turnClockwise(kMuzzle, rotation);
    if (CBullet* laser = Shots::fire(*this, kLaser, direction, at)) laser->setRotation(rotation);
}

void CBossFive::startTurretLoop(float wait) {
    if (!m_pTurret) return;
    // lockTarget starts the turn as an action of its own, so the first wait runs alongside the
    // turn rather than after it.
    m_pTurret->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([this] { lockTarget(); }), engine::DelayTime::create(wait),
        engine::CallFunc::create([this] { lockFire(); }), engine::DelayTime::create(wait))));
}

// ---------------------------------------------------------------- stages

void CBossFive::beginStage(int stage) {
    if (stage == 0) {
        startMoveLoop(moveLoop(kSweepTime, kSweepRight, kSweepLeft));
        startTurretLoop(kStage1TurretWait);
    } else {
        startTurretLoop(kLaterTurretWait);
    }
}

void CBossFive::endStageExtras(int /*stage*/) {
    // The turret loop never ends by itself; if it were left running, the next beginStage would add
    // a second one and double the lasers.
    if (m_pTurret) m_pTurret->stopAllActions();
}

void CBossFive::fireTimedWeapons(float dt) {
    switch (m_nStageState) {
    case kStage1:
        // At 60 frames a second each frame adds 1/30, so the 0.5 period is filled in about 15
        // frames, or 0.25 s.
        if (tick(m_fStageTime, kStage1TimeRate * dt, kStage1Period))
            Shots::fire(*this, kStage1Shot, Shots::pointOf(*this, kStage1From));
        break;
    case kStage2: fireRockets(dt, false); break;
    case kStage3: fireRockets(dt, true); break;
    default: break;
    }
}

void CBossFive::fireRockets(float dt, bool toTheRight) {
    if (!tick(m_fStageTime, dt, kRocketPeriod)) return;
    const engine::Vec2 direction{toTheRight ? 1.0f : -1.0f, 0.0f};
    auto launch = [&](std::span<const float> pods) {
        for (float x : pods) Shots::fire(*this, kRocket, direction, Shots::pointOf(*this, {x, kPodHeight}));
    };
    launch(toTheRight ? std::span<const float>(kRightPods) : std::span<const float>(kLeftPods));
    // Rage needs the bar below 20 %, which is under 9000 of the 45000 hit points in all, so it
    // begins within stage 3 and raises the volley from two rockets to four.
    if (toTheRight && m_bRage) launch(kRagePods);
}
