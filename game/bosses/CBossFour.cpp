/*
 * Feeds a two-stage boss fight to the family base class through the kDesign table, then adds the
 * movement and weapons. Weapons run in two ways: beginStage starts action loops (the sweep in
 * stage 1, the stream in stage 2), while fireTimedWeapons counts frame time for fans, rings and
 * rockets. stage2Direction has to run before stage2Fire, because it fills m_streamData, which the
 * shots of a burst share. beginStage counts stages from 0, whereas m_nStageState names them
 * kStage1 and kStage2.
 */
#include "game/bosses/CBossFour.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "game/bosses/BossShot.h"
#include "game/bosses/CBossThreeShots.h"

namespace {

using Family = CBossThreeFamily;
using Shots = CBossThreeShots;

constexpr const char* kGunFrame = "Boss04_Body03_01.png";
constexpr const char* kBrokenGunFrame = "Boss04_Body03_02.png";

// The order has to match the Part enum, since the damage tables, the targets and the getPart calls
// use those enumerators as part numbers.
constexpr Family::PartLayout kParts[] = {
    {"Boss04_Body01_01.png", {0.5f, 0.703f}},
    {"Boss04_Body02_01.png", {0.5f, 0.203f}},
    {kGunFrame, {0.094f, 0.6f}},
    {kGunFrame, {0.906f, 0.6f}},
    {kGunFrame, {0.5f, 0.062f}},
};
constexpr Family::PictureChange kStage1Damage[] = {
    {CBossFour::kPartB, "Boss04_Body02_02.png"},
    {CBossFour::kBottomGun, kBrokenGunFrame},
};
constexpr Family::PictureChange kDeathDamage[] = {
    {CBossFour::kPartA, "Boss04_Body01_02.png"},
    {CBossFour::kLeftGun, kBrokenGunFrame},
    {CBossFour::kRightGun, kBrokenGunFrame},
};

// The design has room for three stages. This boss uses two, so the third target is -1 and the
// third end entry is empty.
constexpr Family::Design kDesign{
    .contentSize = {404.0f, 290.0f},
    .baseFrame = "Boss04_Base.png",
    .baseZ = BossBase::kZ,
    .explosionZ = BossBase::kZ,
    .parts = kParts,
    .stages = BossStages(15000, 20000),
    .targets = {CBossFour::kPartB, CBossFour::kPartA, -1},
    .ends = {{
        {kStage1Damage, false, 2.0f, {0.5f, 0.8f, -70.0f}},
        {kDeathDamage, true, 0.0f, {}},
        {{}, true, 0.0f, {}},
    }},
    .entry = {.start = {1.0f, 0.0f, 0.0f, -1.0f},
              .startScale = 1.5f,
              .overTime = 3.0f,
              .over = {0.5f, 1.2f, -70.0f},
              .shrinkTime = 2.0f,
              .settleTime = 2.0f,
              .settle = {0.5f, 0.8f, -70.0f},
              .finalTime = 0.5f,
              .finalPoint = {0.3f, 0.8f, -70.0f}},
    .startStageTime = 1.0f,
};

// Stage 1: a slow sweep; every second three pairs from beside the bottom gun, every 2 s a ring.
constexpr float kSweepTime = 3.0f;
constexpr Family::ScreenPoint kSweepRight{0.7f, 0.8f, -70.0f};
// Same point as the entry's finalPoint, so the boss starts the sweep from one of its ends; change
// the two together.
constexpr Family::ScreenPoint kSweepLeft{0.3f, 0.8f, -70.0f};
constexpr float kPairPeriod = 1.0f;
// Three directions with x running -1, 0, 1; fired from two muzzles, that makes six bullets a time.
constexpr Shots::Fan kPairFan{{Shots::kMotionUnset, 150.0f, 14, BT_BULLET03, 30}, 3, -1.0f, 1.0f};
constexpr float kPairSpread = 0.3f;  // of the bottom gun's width, each side of the boss
constexpr float kStage1RingPeriod = 2.0f;
constexpr int kStage1RingCount = 8;
constexpr Shots::Shot kRing{Shots::kMotionUnset, 300.0f, 14, BT_BULLET03, 35};
constexpr engine::Vec2 kRingFrom{0.0f, -0.034f};

// Stage 2: three-shot bursts from the left gun over six steps of 18 degrees, rockets and rings
// every e seconds, n bullets to a ring; e = 1 and n = 16 in rage, else 2 and 8.
constexpr float kBurstGap = 0.2f;
constexpr int kStreamSteps = 6;
constexpr float kStreamStepDegrees = 18.0f;
constexpr float kStreamSpeed = 150.0f;
constexpr float kStreamSpeedSpread = 100.0f;
constexpr Shots::Shot kStream{BT_BULLET03, kStreamSpeed, 14, BT_BULLET03, 35};
constexpr float kStage2Period = 2.0f;
constexpr float kStage2RagePeriod = 1.0f;
constexpr int kStage2RingCount = 8;
constexpr int kStage2RageRingCount = 16;
constexpr Shots::Directed kRocket{{BT_TRACKROCKET, 250.0f, 24, BT_TRACKROCKET, 31}, {-1.0f, 0.0f}};

} // namespace

engine::RefPtr<CBossFour> CBossFour::createBoss() { return createBossOf<CBossFour>(); }

CBossFour::CBossFour() : CBossThreeFamily(kDesign) {}

void CBossFour::beginStage(int stage) {
    if (stage == 0) {
        startMoveLoop(moveLoop(kSweepTime, kSweepRight, kSweepLeft));
        return;
    }
    m_nDirection = 0;
    // A lambda rather than one shared action, so that the sequence gets a separate CallFunc for
    // each of its three shots. Shots fall at 0, 0.2 and 0.4 s; no wait follows the third, so the
    // next round picks its direction straight away.
    auto fire = [this] { return engine::CallFunc::create([this] { stage2Fire(); }); };
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([this] { stage2Direction(); }), fire(), engine::DelayTime::create(kBurstGap), fire(),
        engine::DelayTime::create(kBurstGap), fire())));
}

// Works on a copy of kStream because the speed changes per burst: a draw of 0.5 gives 150 + 100 x
// 0.5 = 200. Six steps of 18 degrees cover 5 x 18 = 90 degrees from first to last.
void CBossFour::stage2Direction() {
    Shots::Shot shot = kStream;
    shot.speed = kStreamSpeed + kStreamSpeedSpread * engine::Random::shared().uniform();
    m_streamData = Shots::data(shot, sweepDirection(kStreamStepDegrees));
    advanceDirection(kStreamSteps);
}

void CBossFour::stage2Fire() {
    const engine::Sprite* gun = getPart(kLeftGun);
    const float halfHeight = gun ? gun->getContentSize().height / 2 : 0.0f;
    const engine::Vec2 at = partInParent(gun) - engine::Vec2{0.0f, halfHeight};
    BossShot::fire(getParent(), m_streamData, kStream.look, at, kStream.z);
}

// In other states, such as a stage change, neither branch runs, so these weapons stay silent.
void CBossFour::fireTimedWeapons(float dt) {
    if (m_nStageState == kStage1)
        fireStage1(dt);
    else if (m_nStageState == kStage2)
        fireStage2(dt);
}

void CBossFour::fireStage1(float dt) {
    // The fans and the rings have separate timers because their periods differ. Without a bottom
    // gun the offset is 0 and both muzzles fall on the boss's centre line.
    if (tick(m_fStageTime, dt, kPairPeriod)) {
        const engine::Sprite* gun = getPart(kBottomGun);
        const float offset = kPairSpread * (gun ? gun->getContentSize().width : 0.0f);
        const float y = getPositionY() - getContentSize().height / 2;
        const engine::Vec2 muzzles[] = {{getPositionX() - offset, y}, {getPositionX() + offset, y}};
        Shots::fireFan(*this, kPairFan, muzzles);
    }
    if (tick(m_fSecondTime, dt, kStage1RingPeriod))
        Shots::fireRing(*this, kRing, kStage1RingCount, Shots::pointOf(*this, kRingFrom));
}

void CBossFour::fireStage2(float dt) {
    // Chosen anew each frame, so rage shortens the period in the middle of the stage.
    const float period = m_bRage ? kStage2RagePeriod : kStage2Period;
    if (tick(m_fStageTime, dt, period)) Shots::fire(*this, kRocket, getPosition());
    if (tick(m_fSecondTime, dt, period))
        Shots::fireRing(*this, kRing, m_bRage ? kStage2RageRingCount : kStage2RingCount,
                        Shots::pointOf(*this, kRingFrom));
}
