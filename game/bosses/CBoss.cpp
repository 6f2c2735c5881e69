/*
 * Runs the boss as a timed sequence on one timer, m_fTime: wait, send planes one by one, pass the
 * level. createBoss schedules bossUpdate, and onEnter fills the plane count that commandosUpdate
 * works down. The timer restarts when the wait ends and with each plane, so the first plane leaves
 * about 4 s in, the 23rd at about 26 s, and the level passes at about 31 s.
 */
#include "game/bosses/CBoss.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "game/data/CGlobalData.h"
#include "game/enemies/CEnemySprite.h"

namespace {
// A draw above the threshold picks the kind; the rows are tried in order.
struct CommandoRow {
    float above;
    ENEMY_KINDS kind;
};
constexpr CommandoRow kCommandoRows[] = {{0.75f, EK_DEFAULT}, {0.5f, EK_PLANE02}, {0.25f, EK_PLANE03}};
constexpr ENEMY_KINDS kLastCommando = EK_PLANE04;
} // namespace

engine::RefPtr<CBoss> CBoss::createBoss(BOSS_KINDS kind) {
    auto boss = engine::makeRef<CBoss>();
    boss->m_nKind = kind;
    boss->createSprite();
    boss->setTag(kTag);
    return boss;
}

void CBoss::createSprite() {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    m_nState = kWaiting;
    schedule([this](float dt) { bossUpdate(dt); }, "bossUpdate");
}

void CBoss::onEnter() {
    // A count still at 0 when sending starts would read as all planes sent, and the level would
    // pass without any.
    m_nCommandosLeft = kCommandos;
    m_fCommandoInterval = kCommandoInterval;
    engine::Node::onEnter();
}

void CBoss::bossUpdate(float dt) {
    switch (m_nState) {
    case kWaiting:
        m_fTime += dt;
        if (m_fTime > kWaitTime) {
            m_nState = kSending;
            m_fTime = 0.0f;
        }
        break;
    case kSending: commandosUpdate(dt); break;
    default: break;
    }
}

void CBoss::commandosUpdate(float dt) {
    m_fTime += dt;
    if (m_nCommandosLeft <= 0) {
        if (m_fTime > kFinishTime) {
            // bossUpdate does nothing in this state, so the level is marked as passed once.
            m_nState = kFinished;
            CGlobalData::getSingleton()->m_bLevelPassed = true;
        }
        return;
    }
    if (m_fTime > m_fCommandoInterval) sendCommando();
}

void CBoss::sendCommando() {
    --m_nCommandosLeft;
    m_fTime = 0.0f;
    const ENEMY_KINDS kind = commandoKind(engine::Random::shared().uniform());
    // The count is already lowered, so the lanes run 22 % 3 = 1, then 0, then 2: x = 240, 100,
    // 380, and round again.
    const float x = kCommandoFirstX + kCommandoStepX * static_cast<float>(m_nCommandosLeft % kCommandoLanes);
    auto commando = CEnemySprite::createEnemy(kind, FLY_DATA{FA_TOP_DIVE, x, kCommandoY, 0.0f, kind}, EW_SPREAD);
    if (engine::Node* parent = getParent()) parent->addChild(commando, kCommandoZ);
    CGlobalData::getSingleton()->addAirScore(kind);
}

ENEMY_KINDS CBoss::commandoKind(float r) {
    // The first match wins, so the thresholds must fall from row to row: 0.6 fails 0.75, passes
    // 0.5 and gives EK_PLANE02.
    for (const CommandoRow& row : kCommandoRows)
        if (r > row.above) return row.kind;
    return kLastCommando;
}
