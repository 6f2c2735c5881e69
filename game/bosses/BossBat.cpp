/*
 * Drives the two fighting stages of a sweeping boss whose shots all leave from its own position.
 * fireTimedWeapons picks the weapons by stage state, and each fan raises m_nFanCount, which
 * decides when rings may follow. When stage 1 ends, endStage1 plays two bursts, and the callback
 * of the second goes through flareWeapon to bring on stage 2. removeSelf takes the boss off the
 * layer, then settles the chip and the level.
 */
#include "game/bosses/BossBat.h"

#include "engine/base/Random.h"
#include "game/bosses/BossShot.h"
#include "game/data/CGlobalData.h"
#include "game/projectiles/BulletMath.h"

namespace {

// Both stages have 7500 hit points, so the bar stands at 100 x 7500 / 15000 = 50 % when stage 1 is
// beaten.
const SweeperBoss::Design kDesign{"Boss09_Base.png", 0.7f, 0.85f,
                                  BossStages{BossBat::kStageHitPoints, BossBat::kStageHitPoints}, false};

constexpr float kFanGap = 0.5f;
constexpr float kFanSpeed = 300.0f;
constexpr int kFanAttack = 15;
constexpr float kFanTurn = 25.0f;  // degrees between neighbouring fan bullets
constexpr int kFansBeforeRing = 4;  // a ring follows once more fans than this are counted
constexpr int kRingBullets = 20;
constexpr float kRingSpeed = 200.0f;
constexpr int kRingAttack = 10;
constexpr float kStage2RingGap = 0.35f;
constexpr int kStage2Rings = 3;
constexpr int kShotZ = 30;
constexpr engine::Vec2 kSecondBurst{10.0f, -28.0f};  // from the centre
constexpr float kSecondBurstDelay = 1.0f;

} // namespace

engine::RefPtr<BossBat> BossBat::createBoss() { return createBossOf<BossBat>(); }

BossBat::BossBat() : SweeperBoss(kDesign) {}

void BossBat::buildParts() {
    addBaseSprite(kDesign.baseFrame, kZ);
    addExplosionSprite(kZ);
}

// The state test matters because a call during the entry must not reach bossCallback.
void BossBat::flareWeapon() {
    if (m_nStageState == kChanging1) bossCallback();
}

// ---------------------------------------------------------------- weapons

void BossBat::fireFan(std::initializer_list<float> turns) {
    const engine::Vec2 d0 = BulletMath::turnClockwise({0.0f, -1.0f}, getRotation());
    auto fire = [this](engine::Vec2 direction) {
        fireBullet(BossShot::data(BT_BULLET15, kFanSpeed, direction, kFanAttack), BT_BULLET15, getPosition(), kShotZ);
    };
    fire(d0);
    for (const float turn : turns) {
        fire(BulletMath::turnClockwise(d0, -turn));
        fire(BulletMath::turnClockwise(d0, turn));
    }
    ++m_nFanCount;
}

void BossBat::fireBatRing(BULLET_KINDS motion) {
    fireRing(kRingBullets, BossShot::data(motion, kRingSpeed, {}, kRingAttack), BT_BULLET15, getPosition(), kShotZ);
}

void BossBat::fireStage1(float dt) {
    m_fStageTime += dt;
    if (m_fStageTime <= kFanGap) return;
    m_fStageTime = 0.0f;
    fireFan({kFanTurn});
    // The fan just fired is already counted, so the fifth one brings the ring in the same frame.
    if (m_nFanCount > kFansBeforeRing) {
        fireBatRing(BT_BULLET15);
        m_nFanCount = 0;
    }
}

void BossBat::fireStage2(float dt) {
    bool firedFan = false;
    m_fStageTime += dt;
    if (m_fStageTime > kFanGap) {
        m_fStageTime = 0.0f;
        fireFan({kFanTurn, 2 * kFanTurn});
        firedFan = true;
    }
    // The ring timer also runs while fans are counted, so it is well past 0.35 s when the fifth
    // fan goes out at about 2.5 s, and the first ring comes with it. The others follow at about
    // 2.85 s and 3.2 s; the count is then cleared, and the next burst waits for five new fans.
    m_fRingTime += dt;
    if (m_nFanCount <= kFansBeforeRing || m_fRingTime <= kStage2RingGap) return;
    m_fRingTime = 0.0f;
    fireBatRing(firedFan ? BT_BULLET15 : BossShot::unsetMotion(BT_BULLET15));
    if (++m_nRingCount >= kStage2Rings) {
        m_nFanCount = 0;
        m_nRingCount = 0;
    }
}

void BossBat::fireTimedWeapons(float dt) {
    if (m_nStageState == kStage1)
        fireStage1(dt);
    else if (m_nStageState == kStage2)
        fireStage2(dt);
}

// ---------------------------------------------------------------- stages

void BossBat::endStage1() {
    // The sweep goes on through the stage change.
    const engine::Vec2 centre{getContentSize().width / 2, getContentSize().height / 2};
    runBurst(centre, 0.0f);
    runBurst(centre + kSecondBurst, kSecondBurstDelay, [this] { flareWeapon(); });
}

// Stage 1 may end with three fans counted, say; if that were kept, the first ring here would come
// after only two more.
void BossBat::beginStage2() {
    m_fStageTime = 0.0f;
    m_fRingTime = 0.0f;
    m_nFanCount = 0;
    m_nRingCount = 0;
    m_nStageState = kStage2;
}

// ---------------------------------------------------------------- removal

void BossBat::dropChip() {
    if (engine::Random::shared().uniform() < kChipDrawAtLeast) return;
    CGlobalData::diaoLuoChip = 1;
    CGlobalData::getSingleton()->saveChip(kChipKey, 1, true);
}

void BossBat::removeSelf() {
    // Leaving the layer can drop the last reference to the boss, while BossBase::removeSelf still
    // needs its members.
    engine::RefPtr<BossBat> keepAlive(this);
    leaveBattleLayer();
    dropChip();
    CGlobalData::getSingleton()->m_bLevelPassed = true;
    BossBase::removeSelf();
}
