/*
 * Gives the family base class the design of a two-stage boss that stays in place, and adds two
 * turrets, a separate hit band and the weapons. beginStage starts two action loops in stage 1: the
 * fans, and the turret cycle of lockTarget and lockFire, which carries on into stage 2. Rockets
 * and rings are timed per frame in fireStage2 instead. buildExtraParts has to run before the first
 * stage, because the turret methods use the handles it fills.
 */
#include "game/bosses/CBossSix.h"

#include "engine/actions/Actions.h"
#include "game/bosses/BossShot.h"
#include "game/bosses/CBossThreeShots.h"
#include "game/projectiles/BulletMath.h"
#include "game/projectiles/CBullet.h"

namespace {

using Family = CBossThreeFamily;
using Shots = CBossThreeShots;

constexpr const char* kPodFrame = "Boss06_Body04_01.png";
constexpr const char* kBrokenPodFrame = "Boss06_Body04_02.png";

// The Part enumerators serve as numbers into this list, so the order has to match the enum.
constexpr Family::PartLayout kParts[] = {
    {"Boss06_Body01_01.png", {0.5f, 0.0f}, true},
    {"Boss06_Body02_01.png", {0.195f, 0.633f}},
    {"Boss06_Body03_01.png", {0.805f, 0.633f}},
    {kPodFrame, {0.355f, 0.287f}},
    {kPodFrame, {0.645f, 0.287f}},
};
constexpr Family::PictureChange kStage1Damage[] = {
    {CBossSix::kPartDL, kBrokenPodFrame},
    {CBossSix::kPartDR, kBrokenPodFrame},
};
constexpr Family::PictureChange kDeathDamage[] = {
    {CBossSix::kPartB, "Boss06_Body02_02.png"},
    {CBossSix::kPartC, "Boss06_Body03_02.png"},
    {CBossSix::kPartA, "Boss06_Body01_02.png"},
};

// The final time is 0 and the final point empty, as are the time and point of the stage ends,
// because this boss makes no further moves once it has settled. The third target is -1 as there
// are only two stages.
constexpr Family::Design kDesign{
    .contentSize = {400.0f, 275.0f},
    .baseFrame = "Boss06_Base.png",
    .baseZ = BossBase::kZ,
    .explosionZ = BossBase::kZ,
    .parts = kParts,
    .stages = BossStages(27500, 27500),
    .targets = {CBossSix::kPartDL, CBossSix::kPartDR, -1},
    .ends = {{
        {kStage1Damage, false, 0.0f, {}},
        {kDeathDamage, true, 0.0f, {}},
        {{}, true, 0.0f, {}},
    }},
    .entry = {.start = {1.0f, 1.0f, -70.0f, 1.0f},
              .startScale = 2.5f,
              .overTime = 3.0f,
              .over = {0.5f, 0.7f, -70.0f},
              .shrinkTime = 2.0f,
              .settleTime = 2.0f,
              .settle = {0.5f, 0.8f, -70.0f},
              .finalTime = 0.0f,
              .finalPoint = {}},
    .startStageTime = 1.0f,
};

// On a height of 275 the band's centre lies at about 106, so its 60 units reach from about 76 to
// 136 above the lower edge.
constexpr engine::Vec2 kBandAt{0.5f, 0.385f};

// The turrets: at (0.355, 0.487) and (0.645, 0.487) of the content size, turning about
// (0.5, 0.755) of themselves; they aim and fire from 0.15 w either side of the boss position.
constexpr const char* kTurretFrame = "Boss06_Gun01_01.png";
constexpr const char* kBrokenTurretFrame = "Boss06_Gun01_02.png";
constexpr engine::Vec2 kTurretAt[CBossSix::kTurretCount] = {{0.355f, 0.487f}, {0.645f, 0.487f}};
constexpr engine::Vec2 kTurretAnchor{0.5f, 0.755f};
// On a width of 400 this is 60 to either side, while the turret pictures sit 58 from the middle.
// Aim and shots use these points, not the pictures' positions, so moving a turret means changing
// both tables.
constexpr float kTurretPoint[CBossSix::kTurretCount] = {-0.15f, 0.15f};
constexpr float kTurnTime = 0.5f;
// lockFire takes rotation 0 as pointing straight down; the half turn brings the angle from
// lockAngle into line with that.
constexpr float kFacePlayer = 180.0f;
// Must not be shorter than kTurnTime, or the laser leaves before the turret has finished turning.
constexpr float kTurretWait = 0.5f;
constexpr engine::Vec2 kMuzzle{0.0f, -56.0f};
constexpr Shots::Shot kLaser{BT_LASER, 150.0f, 28, BT_LASER, 31};

// Stage 1: four fans 0.2 s apart, then 1.5 s of quiet.
constexpr int kFansPerRound = 4;
constexpr float kFanGap = 0.2f;
constexpr float kFanQuiet = 1.5f;
// The x values run from -1 in steps of 0.4 up to -1 + 5 x 0.4 = 1. Two muzzles make that 12
// bullets a call.
constexpr Shots::Fan kFan{{Shots::kMotionUnset, 150.0f, 18, BT_BULLET03, 30}, 6, -1.0f, 0.4f};
constexpr engine::Vec2 kFanMuzzles[] = {{-0.145f, -0.398f}, {0.145f, -0.398f}};

// Stage 2: a rocket every e seconds, a ring of n every ring period; e = 1, n = 32 and a period
// of 0.5 s in rage, else 2, 16 and 1 s.
struct Stage2Timing {
    float rocketPeriod;
    int ringCount;
    float ringPeriod;
};
constexpr Stage2Timing kCalmTiming{2.0f, 16, 1.0f};
// Twice the bullets at half the period: 64 ring bullets a second against 16 when calm.
constexpr Stage2Timing kRageTiming{1.0f, 32, 0.5f};
constexpr Shots::Directed kRocket{{BT_TRACKROCKET, 250.0f, 28, BT_TRACKROCKET, 31}, {-1.0f, 0.0f}};
constexpr Shots::Shot kRing{Shots::kMotionUnset, 300.0f, 18, BT_BULLET03, 35};
constexpr engine::Vec2 kRingFrom{0.0f, -0.034f};

} // namespace

engine::RefPtr<CBossSix> CBossSix::createBoss() { return createBossOf<CBossSix>(); }

CBossSix::CBossSix() : CBossThreeFamily(kDesign) {}

engine::Sprite* CBossSix::getTurret(int index) const {
    return index >= 0 && index < kTurretCount ? m_vTurrets[static_cast<size_t>(index)].get() : nullptr;
}

void CBossSix::buildExtraParts() {
    const engine::Size size = getContentSize();
    for (int i = 0; i < kTurretCount; ++i) {
        auto turret = engine::Sprite::create(kTurretFrame);
        turret->setAnchorPoint(kTurretAnchor);
        turret->setPosition(kTurretAt[i].x * size.width, kTurretAt[i].y * size.height);
        addChild(turret);
        m_vTurrets[static_cast<size_t>(i)] = turret;
    }
    // A sprite without a picture that only provides the box for hitPart, so hits are tested
    // against it and not against a visible part.
    m_pHitBand = engine::Sprite::create();
    m_pHitBand->setContentSize(kBandSize);
    m_pHitBand->setPosition(kBandAt.x * size.width, kBandAt.y * size.height);
    addChild(m_pHitBand);
}

// The hit band has nothing to show a tint on, so the three body parts flash instead. Parts that
// are missing are left out.
BossBase::TintedParts CBossSix::tintedParts() const {
    TintedParts parts;
    for (int part : {kPartA, kPartB, kPartC})
        if (engine::Sprite* sprite = getPart(part)) parts.emplace_back(sprite);
    return parts;
}

// ---------------------------------------------------------------- turrets

engine::Vec2 CBossSix::turretPoint(int index) const {
    return getPosition() + engine::Vec2{kTurretPoint[index] * getContentSize().width, 0.0f};
}

// Each turret gets its own angle, so the two lines of fire meet at the player. Without a player
// the turrets keep their rotation, and lockFire goes on firing that way.
void CBossSix::lockTarget() {
    const engine::Node* player = findPlayer();
    if (!player) return;
    for (int i = 0; i < kTurretCount; ++i) {
        const float angle = BossShot::lockAngle(turretPoint(i), player->getPosition()) + kFacePlayer;
        m_vTurrets[static_cast<size_t>(i)]->runAction(engine::RotateTo::create(kTurnTime, angle));
    }
}

void CBossSix::lockFire() {
    for (int i = 0; i < kTurretCount; ++i) {
        const float rotation = m_vTurrets[static_cast<size_t>(i)]->getRotation();
        // At a rotation of 90 the downward direction becomes (-1, 0), to the left, and the muzzle
        // offset (0, -56) becomes (-56, 0), so the laser starts at the barrel's end whichever way
        // it faces.
        const engine::Vec2 direction = BulletMath::turnClockwise({0.0f, -1.0f}, rotation);
        const engine::Vec2 at = turretPoint(i) + BulletMath::turnClockwise(kMuzzle, rotation);
        if (CBullet* laser = Shots::fire(*this, kLaser, direction, at)) laser->setRotation(rotation);
    }
}

// ---------------------------------------------------------------- stages

void CBossSix::beginStage(int stage) {
    if (stage != 0) return;  // stage 2 has only the timed weapons; the turret loop goes on
    // A round lasts 4 x 0.2 + 1.5 = 2.3 s. As the last fan is followed by its own gap too, 1.7 s
    // pass between it and the next round.
    startMoveLoop(engine::RepeatForever::create(engine::Sequence::create(
        engine::Repeat::create(engine::Sequence::create(engine::CallFunc::create([this] { stage1Fire(); }),
                                                        engine::DelayTime::create(kFanGap)),
                               kFansPerRound),
        engine::DelayTime::create(kFanQuiet))));
    // Aiming starts at 0 s, the shot follows at 0.5 s and the next aim at 1 s, so each turret
    // fires once a second.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([this] { lockTarget(); }), engine::DelayTime::create(kTurretWait),
        engine::CallFunc::create([this] { lockFire(); }), engine::DelayTime::create(kTurretWait))));
}

void CBossSix::stage1Fire() {
    const engine::Vec2 muzzles[] = {Shots::pointOf(*this, kFanMuzzles[0]), Shots::pointOf(*this, kFanMuzzles[1])};
    Shots::fireFan(*this, kFan, muzzles);
}

// Stage 1 leaves the turrets working. At the last stage their turns have to be stopped here, since
// those actions run on the turret sprites and not on the boss.
void CBossSix::endStageExtras(int stage) {
    if (!getDesign().stages.isLast(stage)) return;
    for (const auto& turret : m_vTurrets) {
        turret->stopAllActions();
        turret->setSpriteFrame(kBrokenTurretFrame);
    }
}

void CBossSix::fireTimedWeapons(float dt) {
    if (m_nStageState == kStage2) fireStage2(dt);
}

void CBossSix::fireStage2(float dt) {
    // Picked again each frame, so rage takes hold in the middle of the stage. Rockets and rings
    // keep separate timers because their periods differ.
    const Stage2Timing& timing = m_bRage ? kRageTiming : kCalmTiming;
    if (tick(m_fStageTime, dt, timing.rocketPeriod)) Shots::fire(*this, kRocket, getPosition());
    if (tick(m_fSecondTime, dt, timing.ringPeriod))
        Shots::fireRing(*this, kRing, timing.ringCount, Shots::pointOf(*this, kRingFrom));
}
