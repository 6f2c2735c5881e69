/*
 * Runs a table-described boss fight as a cycle around m_nStageState. bossCallback turns an
 * entering or changing state into the next fighting stage; underAttack drains that stage's hit
 * points and hands over to endStage, whose explosion finishes in effectCallback. That either calls
 * bossCallback again or hides and removes the boss. m_pTarget follows the same cycle: set when a
 * stage begins, kept through its closing explosion, cleared before the next.
 */
#include "game/bosses/CBossThreeFamily.h"

#include "engine/actions/Actions.h"
#include "game/projectiles/BulletMath.h"

// The design is held by reference, so it must outlive the boss.
CBossThreeFamily::CBossThreeFamily(const Design& design) : m_design(design) {}

engine::Sprite* CBossThreeFamily::getPart(int index) const {
    if (index < 0 || index >= static_cast<int>(m_vParts.size())) return nullptr;
    return m_vParts[static_cast<size_t>(index)].get();
}

// ---------------------------------------------------------------- entry

void CBossThreeFamily::onEnter() {
    setAnchorPoint({0.5f, 0.5f});
    // The size comes before buildParts, which places parts at fractions of it.
    setContentSize(m_design.contentSize);
    buildParts();
    runEntry();
    m_fStageTime = m_design.startStageTime;
    m_nHitPoints = m_design.stages.hitPoints(0);
    m_pTarget = nullptr;
    saveTintColor(m_pBaseSprite.get());
    m_nStageState = kEntering;
    BossBase::onEnter();
}

void CBossThreeFamily::buildParts() {
    addBaseSprite(m_design.baseFrame, m_design.baseZ)->setVisible(false);
    const engine::Size size = getContentSize();
    m_vParts.clear();
    for (const PartLayout& layout : m_design.parts) {
        auto part = engine::Sprite::create(layout.frame);
        const float y = layout.onLowerEdge ? part->getContentSize().height / 2 : layout.at.y * size.height;
        part->setPosition(layout.at.x * size.width, y);
        addChild(part);
        m_vParts.push_back(part);
    }
    // Runs once m_vParts is full, so an override can already look up the table's parts with
    // getPart.
    buildExtraParts();
    addExplosionSprite(m_design.explosionZ);
}

void CBossThreeFamily::runEntry() {
    const Entry& entry = m_design.entry;
    setPosition(screenPoint(entry.start));
    setScale(entry.startScale);
    engine::FiniteTimeActionList steps{
        engine::DelayTime::create(kEntryWait),
        engine::MoveTo::create(entry.overTime, screenPoint(entry.over)),
        engine::Spawn::create(engine::ScaleTo::create(entry.shrinkTime, kEntryScale),
                              engine::MoveTo::create(entry.settleTime, screenPoint(entry.settle))),
    };
    if (entry.finalTime > 0.0f) steps.push_back(engine::MoveTo::create(entry.finalTime, screenPoint(entry.finalPoint)));
    steps.push_back(engine::CallFunc::create([this] { bossCallback(); }));
    runAction(engine::Sequence::create(steps));
}

// ---------------------------------------------------------------- stages

void CBossThreeFamily::bossCallback() {
    // Stays -1 in any other state, so a stray call while fighting or destroyed changes nothing.
    int stage = -1;
    if (m_nStageState == kEntering)
        stage = 0;
    else if (m_nStageState == kChanging1)
        stage = 1;
    else if (m_nStageState == kChanging2)
        stage = 2;
    if (stage < 0 || stage >= m_design.stages.count()) return;
    if (stage == 0) m_nPhase = kPhaseFighting;
    m_pTarget = getPart(m_design.targets[static_cast<size_t>(stage)]);
    // Stage 1 gives kStage1 + 2: the state enum must keep fighting and changing states
    // alternating, here and in endStage.
    m_nStageState = kStage1 + 2 * stage;
    beginStage(stage);
}

void CBossThreeFamily::endStage(int stage) {
    const StageEnd& end = m_design.ends[static_cast<size_t>(stage)];
    const bool last = m_design.stages.isLast(stage);
    if (last) {
        m_nStageState = kDestroyed;
        m_nPhase = kPhaseDying;
        m_nHitPoints = 0;
    } else {
        m_nStageState = kChanging1 + 2 * stage;
        // The next stage's hit points are loaded here already; bossCallback does not set them.
        m_nHitPoints = m_design.stages.hitPoints(stage + 1);
    }
    for (const PictureChange& change : end.pictures)
        if (engine::Sprite* part = getPart(change.part)) part->setSpriteFrame(change.frame);
    stopMoveLoop();
    // Must come before endStageExtras and the flight below, or it would cancel the actions they
    // start.
    if (last || end.stopEverything) stopAllActions();
    endStageExtras(stage);
    if (end.flyTime > 0.0f) runAction(engine::MoveTo::create(end.flyTime, screenPoint(end.flyTo)));
    runEffect();
}

void CBossThreeFamily::runEffect() {
    // m_pTarget is still the part of the stage just ended, now with its changed picture.
    const engine::Rect area = m_pTarget ? m_pTarget->getBoundingBox() : bodyArea();
    runExplosion(kExplosionPlays, area, [this] { effectCallback(); });
}

void CBossThreeFamily::effectCallback() {
    if (m_nStageState == kChanging1 || m_nStageState == kChanging2) {
        // Cleared first, so no old part stays the target if bossCallback finds no stage to begin.
        m_pTarget = nullptr;
        bossCallback();
    } else if (m_nStageState == kDestroyed) {
        setVisible(false);
        runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelay),
                                           engine::CallFunc::create([this] { removeSelf(); })));
    }
}

void CBossThreeFamily::removeSelf() { finishBoss(); }

// ---------------------------------------------------------------- hits

bool CBossThreeFamily::isCheck() { return isFightingStage(); }

engine::Rect CBossThreeFamily::getCurBoundbox() {
    const engine::Node* part = hitPart();
    return part ? partBoxInParent(part) : engine::Rect{};
}

void CBossThreeFamily::underAttack(int damage) {
    const int stage = BossStages::stageOf(m_nStageState);
    if (stage < 0 || stage >= m_design.stages.count()) return;
    tintOnHit();
    if (damageStage(damage, m_design.stages, stage)) endStage(stage);
}

BossBase::TintedParts CBossThreeFamily::tintedParts() const {
    if (!m_pTarget) return {};
    return {engine::RefPtr<engine::Sprite>(m_pTarget)};
}

// ---------------------------------------------------------------- frame update

void CBossThreeFamily::bossUpdate(float dt) {
    fireTimedWeapons(dt);
    updateTint(dt);
    updateEscorts(dt);
}

// ---------------------------------------------------------------- helpers

bool CBossThreeFamily::tick(float& timer, float dt, float period) {
    // Time beyond the period is dropped: with period 2, a timer at 1.99 and dt 0.02 fires at 2.01
    // and restarts at 0, not 0.01. A long frame therefore gives one shot, not several.
    timer += dt;
    if (timer <= period) return false;
    timer = 0.0f;
    return true;
}

engine::Vec2 CBossThreeFamily::pointInParent(engine::Vec2 local) const {
    // The anchor is the centre, so half the size leads back to the lower left corner. A 200 x 100
    // boss at (160, 400) puts local (50, 20) at (110, 370). Scale and rotation are not applied.
    const engine::Size size = getContentSize();
    return getPosition() - engine::Vec2{size.width / 2, size.height / 2} + local;
}

engine::Vec2 CBossThreeFamily::partInParent(const engine::Node* part) const {
    return part ? pointInParent(part->getPosition()) : getPosition();
}

engine::Vec2 CBossThreeFamily::screenPoint(const ScreenPoint& point) const {
    // With y 1, h 0.5 and dy 0 the centre lies half a body above the top edge, so at scale 1 the
    // boss is just out of view.
    return {point.x * m_winSize.width,
            point.y * m_winSize.height + point.h * m_design.contentSize.height + point.dy};
}

engine::Vec2 CBossThreeFamily::sweepDirection(float stepDegrees) const {
    // With 18-degree steps, counter 2 turns down-left by 36 degrees, almost straight down; counter
    // 5 turns it by 90, to down-right.
    return BulletMath::turnClockwise(kSweepStart.normalized(), -stepDegrees * static_cast<float>(m_nDirection));
}

// A step count of 0 or less resets the counter instead of dividing by zero.
void CBossThreeFamily::advanceDirection(int steps) { m_nDirection = steps > 0 ? (m_nDirection + 1) % steps : 0; }

engine::RefPtr<engine::Action> CBossThreeFamily::moveLoop(float time, const ScreenPoint& first,
                                                          const ScreenPoint& second) const {
    // Only builds the loop; the caller must run it. A round trip takes twice `time`, and the first
    // leg starts from wherever the boss is.
    return engine::RepeatForever::create(engine::Sequence::create(engine::MoveTo::create(time, screenPoint(first)),
                                                                  engine::MoveTo::create(time, screenPoint(second))));
}
