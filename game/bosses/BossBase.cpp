#include "game/bosses/BossBase.h"

#include "engine/actions/ProgressTarget.h"
#include "game/app/Music.h"
#include "game/battle/BattleTypes.h"
#include "game/enemies/EnemyBase.h"

void BossBase::runEffect() { Music::vibrate(); }

bool BossBase::isCheck() { return true; }

engine::Rect BossBase::getCurBoundbox() { return getBoundingBox(); }

void BossBase::underAttack(int /*damage*/) {}

void BossBase::runHitffect(engine::Vec2 point) {
    EnemyBase::runHitFlash(this, {point.x, point.y - kHitFlashDrop}, kHitFlashTag);
}

void BossBase::removeFlashSprite() { removeChildByTag(kHitFlashTag, true); }

void BossBase::onEnter() {
    engine::Node::onEnter();
    m_bRage = false;
    if (engine::Node* parent = getParent()) {
        m_pBarFrame = parent->getChildByTag(BattleTag::kBossHPFrame);
        m_pBarFill = parent->getChildByTag(BattleTag::kBossHPBar);
        m_pBarTitle = parent->getChildByTag(BattleTag::kBossHPTitle);
    }
    for (const auto& bar : {m_pBarFrame, m_pBarFill, m_pBarTitle})
        if (bar) bar->setVisible(true);
    setBarPercentage(100.0f);
}

void BossBase::removeSelf() {
    if (m_pBarFrame) m_pBarFrame->setVisible(false);
    if (m_pBarFill) m_pBarFill->setVisible(false);
}

void BossBase::setBarPercentage(float percentage) {
    if (auto* fill = dynamic_cast<engine::ProgressTarget*>(m_pBarFill.get())) fill->setPercentage(percentage);
}
