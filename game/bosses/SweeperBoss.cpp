/*
 * Runs a boss from its flight in, through two fighting stages, to its death. onEnter builds the
 * parts and queues the entry, whose last step calls bossCallback to begin stage 1. From then on
 * the stage state decides what a hit does: underAttack moves it to the stage change when stage 1
 * is used up, bossCallback takes it into stage 2, and die ends it with an explosion that calls
 * removeSelf.
 */
#include "game/bosses/SweeperBoss.h"
#include "game/data/SafeMath.h"

#include "engine/actions/Actions.h"

namespace {
constexpr float kEntryWait = 3.0f;
constexpr float kEntryFlight = 3.0f;  // the descent, and the growth with the climb
constexpr float kUnfoldWait = 3.0f;
constexpr float kToSweepStart = 0.5f;
constexpr float kSweepCrossing = 2.0f;
} // namespace

SweeperBoss::SweeperBoss(const Design& design) : m_design(design) {}

float SweeperBoss::flightY(float fraction) const { return fraction * m_winSize.height - kTopOffset; }

// ---------------------------------------------------------------- entry

void SweeperBoss::onEnter() {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(kContentSize);
    // Must come before runEntry, which reads the base picture's height to place the boss.
    buildParts();
    runEntry();
    if (m_pBaseSprite) saveTintColor(m_pBaseSprite.get());
    m_nStageState = kEntering;
    m_nHitPoints = m_design.stages.hitPoints(0);
    BossBase::onEnter();
}

void SweeperBoss::runEntry() {
    const float baseHeight = m_pBaseSprite ? m_pBaseSprite->getContentSize().height : kContentSize.height;
    const float midX = 0.5f * m_winSize.width;
    // Starts wholly above the screen. With the fallback height of 253 the centre is at H + 183,
    // and at scale 0.2 the body reaches only about 25 below that.
    setPosition(midX, m_winSize.height + baseHeight - kTopOffset);
    setScale(kStartScale);
    // Stage 1 starts 12.5 s after entry: 3 waiting, 3 descending, 3 climbing while growing, 3
    // after flareWeapon and 0.5 to the left end. isCheck stays false all that time.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kEntryWait),
        engine::MoveTo::create(kEntryFlight, {midX, flightY(m_design.entryLow)}),
        engine::Spawn::create(engine::ScaleTo::create(kEntryFlight, 1.0f),
                              engine::MoveTo::create(kEntryFlight, {midX, flightY(m_design.sweepHigh)})),
        engine::CallFunc::create([this] { flareWeapon(); }), engine::DelayTime::create(kUnfoldWait),
        engine::MoveTo::create(kToSweepStart, {kSweepLeftX * m_winSize.width, flightY(m_design.sweepHigh)}),
        engine::CallFunc::create([this] { bossCallback(); })));
}

// ---------------------------------------------------------------- stages

void SweeperBoss::bossCallback() {
    if (m_nStageState == kEntering)
        beginStage1();
    else if (m_nStageState == kChanging1)
        beginStage2();
}

void SweeperBoss::beginStage1() {
    startMoveLoop(makeSweepLoop());
    m_nPhase = kPhaseFighting;
    m_nStageState = kStage1;
}

// Expects the boss at the left end, where the entry leaves it. One round takes 2 x (8 x 0.1 + 2) =
// 5.6 s.
engine::RefPtr<engine::Action> SweeperBoss::makeSweepLoop() {
    // Called once for each side, so each place in the sequence gets its own Repeat with its own
    // progress.
    auto volley = [this] {
        return engine::Repeat::create(
            engine::Sequence::create(engine::CallFunc::create([this] { stage1Fire(); }),
                                     engine::DelayTime::create(kSweepShotGap)),
            kSweepShots);
    };
    const float y = flightY(m_design.sweepHigh);
    return engine::RepeatForever::create(engine::Sequence::create(
        volley(), engine::MoveTo::create(kSweepCrossing, {kSweepRightX * m_winSize.width, y}), volley(),
        engine::MoveTo::create(kSweepCrossing, {kSweepLeftX * m_winSize.width, y})));
}

// ---------------------------------------------------------------- hits

bool SweeperBoss::isCheck() { return m_nStageState == kStage1 || m_nStageState == kStage2; }

engine::Rect SweeperBoss::getCurBoundbox() { return getBoundingBox(); }

void SweeperBoss::underAttack(int damage) {
    if (isFightingStage()) tintOnHit();
    switch (m_nStageState) {
    case kStage1:
        if (!damageStage(damage, m_design.stages, 0)) return;
        // The state changes and the points are refilled before endStage1 runs, so further hits
        // fall to the default case and take nothing from stage 2's points.
        m_nStageState = kChanging1;
        m_nHitPoints = m_design.stages.hitPoints(1);
        endStage1();
        return;
    case kStage2:
        if (damageStage(damage, m_design.stages, 1)) die();
        return;
    case kStage3:
        // Never entered by these bosses.
        m_nHitPoints = saturatingSub(m_nHitPoints, damage);
        return;
    default: return;
    }
}

void SweeperBoss::die() {
    // Set first, so later hits do nothing and die cannot run twice.
    m_nStageState = kDestroyed;
    m_nPhase = kPhaseDying;
    // Ends the sweep before the explosion starts; stopping afterwards would also stop actions the
    // explosion had put on this node.
    stopAllActions();
    m_pMoveLoop.reset();
    runEffect();
}

void SweeperBoss::runEffect() {
    runExplosion(kDeathPlays, bodyArea(), [this] { removeSelf(); });
}

// ---------------------------------------------------------------- frame update

void SweeperBoss::bossUpdate(float dt) {
    fireTimedWeapons(dt);
    updateTint(dt);
    if (m_design.escorts) updateEscorts(dt);
}
