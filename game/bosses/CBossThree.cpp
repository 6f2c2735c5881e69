/*
 * Gives the family base class the design of a three-stage boss and adds its movement and weapons.
 * beginStage starts the sweep in stage 1 and the burst loop in stage 2, while fireTimedWeapons
 * handles whatever runs on frame time, including all of stage 3's fire. Stages 2 and 3 both step
 * through directions with m_nDirection, so each resets it on entry. In stage 2, stage2Direction
 * must come before the shots, which read the m_streamData it writes.
 */
#include "game/bosses/CBossThree.h"

#include "engine/actions/Actions.h"
#include "game/bosses/BossShot.h"
#include "game/bosses/CBossThreeShots.h"

namespace {

using Family = CBossThreeFamily;
using Shots = CBossThreeShots;

// The damage tables, the targets and getPart refer to these entries by part number, so the order
// has to agree with the kPartA to kPartD enumerators.
constexpr Family::PartLayout kParts[] = {
    {"Boss03_Body01_01.png", {0.5f, 0.627f}},
    {"Boss03_Body02_01.png", {0.22f, 0.66f}},
    {"Boss03_Body03_01.png", {0.78f, 0.66f}},
    {"Boss03_Body04_01.png", {0.5f, 0.16f}},
};
constexpr Family::PictureChange kStage1Damage[] = {
    {CBossThree::kPartA, "Boss03_Body01_02.png"},
    {CBossThree::kPartD, "Boss03_Body04_02.png"},
};
constexpr Family::PictureChange kStage2Damage[] = {{CBossThree::kPartB, "Boss03_Body02_02.png"}};
constexpr Family::PictureChange kDeathDamage[] = {{CBossThree::kPartC, "Boss03_Body03_02.png"}};

constexpr Family::Design kDesign{
    .contentSize = {525.0f, 429.0f},
    .baseFrame = "Boss03_Base.png",
    .baseZ = BossBase::kZ,
    .explosionZ = BossBase::kZ,
    .parts = kParts,
    .stages = BossStages(5600, 5600, 6300),
    .targets = {CBossThree::kPartD, CBossThree::kPartB, CBossThree::kPartC},
    .ends = {{
        {kStage1Damage, false, 2.0f, {0.75f, 0.72f, -70.0f}},
        {kStage2Damage, true, 2.0f, {0.25f, 0.72f, -70.0f}},
        {kDeathDamage, true, 0.0f, {}},
    }},
    .entry = {.start = {0.0f, 0.0f, 0.0f, -1.0f},
              .startScale = 1.5f,
              .overTime = 3.0f,
              .over = {0.5f, 1.2f, -70.0f},
              .shrinkTime = 1.0f,
              .settleTime = 2.0f,
              .settle = {0.5f, 1.0f, -70.0f},
              .finalTime = 0.5f,
              .finalPoint = {0.2f, 1.0f, -70.0f}},
    .startStageTime = 1.0f,
};

// Stage 1: a sweep between the two upper points and a fan of 8 every second.
constexpr float kSweepTime = 2.0f;
constexpr Family::ScreenPoint kSweepRight{0.8f, 1.0f, -70.0f};
// Equal to the entry's finalPoint, so the boss begins the sweep at one of its ends; keep the two
// the same.
constexpr Family::ScreenPoint kSweepLeft{0.2f, 1.0f, -70.0f};
constexpr float kFanPeriod = 1.0f;
// Eight x values from -0.8 to -0.8 + 7 x 0.22857143 = 0.8, evenly spaced.
constexpr Shots::Fan kFan{{BT_DEFAULT, 150.0f, 12, BT_BULLET03, 30}, 8, -0.8f, 0.22857143f};
constexpr engine::Vec2 kFanFrom{0.0f, -0.4f};

// Stage 2: bursts of 8 from B, six steps of 18 degrees; a rocket every 2 s.
constexpr int kBurstShots = 8;
constexpr float kBurstGap = 0.1f;
constexpr int kStreamSteps = 6;
constexpr float kStreamStepDegrees = 18.0f;
constexpr Shots::Shot kStream{BT_BULLET03, 150.0f, 12, BT_BULLET03, 30};
constexpr float kStage2RocketPeriod = 2.0f;
constexpr Shots::Directed kStage2Rocket{{BT_TRACKROCKET, 250.0f, 22, BT_TRACKROCKET, 31}, {-1.0f, 0.0f}};

// Stage 3: rockets every e seconds and a stream from C every e / 20 over n directions of a
// quarter circle; e = 1 and n = 16 in rage, else 2 and 8.
constexpr float kStage3Period = 2.0f;
constexpr float kStage3RagePeriod = 1.0f;
constexpr int kStage3Steps = 8;
constexpr int kStage3RageSteps = 16;
// The stream fires every 2 / 20 = 0.1 s, or every 1 / 20 = 0.05 s in rage. Going through all
// directions takes 0.8 s either way (8 x 0.1 or 16 x 0.05), so rage makes the stream denser but no
// quicker to sweep.
constexpr float kStage3StreamDivisor = 20.0f;
constexpr float kQuarterCircle = 90.0f;
constexpr Shots::Directed kStage3Rocket{{BT_TRACKROCKET, 250.0f, 22, BT_TRACKROCKET, 31}, {1.0f, 0.0f}};
constexpr Shots::Shot kStage3Stream{BT_BULLET03, 150.0f, 12, BT_BULLET03, 30};

} // namespace

engine::RefPtr<CBossThree> CBossThree::createBoss() { return createBossOf<CBossThree>(); }

CBossThree::CBossThree() : CBossThreeFamily(kDesign) {}

void CBossThree::beginStage(int stage) {
    if (stage == 0) {
        startMoveLoop(moveLoop(kSweepTime, kSweepRight, kSweepLeft));
    } else if (stage == 1) {
        m_nDirection = 0;
        auto fire = [this] { return engine::CallFunc::create([this] { stage2Fire(); }); };
        // The first shot is fired outside the Repeat, so seven gaps separate eight shots and a
        // burst takes 0.7 s. No wait follows the last one, so the next direction is taken at once.
        runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::CallFunc::create([this] { stage2Direction(); }), fire(),
            engine::Repeat::create(engine::Sequence::create(engine::DelayTime::create(kBurstGap), fire()),
                                   kBurstShots - 1))));
    } else {
        // Stage 3 needs no action loop, just a fresh start for the direction count that stage 2
        // has left somewhere in its six steps.
        m_nDirection = 0;
    }
}

// Uses the current direction and then advances, so the first burst flies along direction 0. The
// stored record keeps all eight shots of a burst on one line.
void CBossThree::stage2Direction() {
    m_streamData = Shots::data(kStream, sweepDirection(kStreamStepDegrees));
    advanceDirection(kStreamSteps);
}

// The position of part B is read at each shot, while direction and speed stay those of the burst.
void CBossThree::stage2Fire() {
    BossShot::fire(getParent(), m_streamData, kStream.look, partInParent(getPart(kPartB)), kStream.z);
}

// The default case keeps these weapons silent outside the three stages, for example during a stage
// change.
void CBossThree::fireTimedWeapons(float dt) {
    switch (m_nStageState) {
    case kStage1:
        if (tick(m_fStageTime, dt, kFanPeriod)) Shots::fireFan(*this, kFan, Shots::pointOf(*this, kFanFrom));
        break;
    case kStage2:
        if (tick(m_fStageTime, dt, kStage2RocketPeriod)) Shots::fire(*this, kStage2Rocket, getPosition());
        break;
    case kStage3: fireStage3(dt); break;
    default: break;
    }
}

void CBossThree::fireStage3(float dt) {
    const float period = m_bRage ? kStage3RagePeriod : kStage3Period;
    const int steps = m_bRage ? kStage3RageSteps : kStage3Steps;
    if (tick(m_fStageTime, dt, period)) Shots::fire(*this, kStage3Rocket, getPosition());
    if (tick(m_fSecondTime, dt, period / kStage3StreamDivisor)) {
        // Dividing by steps - 1 puts the first and last directions on the two ends of the quarter
        // circle: 90 / 7 is about 12.9 degrees a step, and 90 / 15 = 6 in rage.
        const engine::Vec2 direction = sweepDirection(kQuarterCircle / static_cast<float>(steps - 1));
        Shots::fire(*this, kStage3Stream, direction, partInParent(getPart(kPartC)));
        advanceDirection(steps);
    }
}
