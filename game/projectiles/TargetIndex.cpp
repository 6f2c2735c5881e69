#include "game/projectiles/TargetIndex.h"

#include "game/battle/BattleTypes.h"
#include "game/projectiles/CBullet.h"

engine::RefPtr<TargetIndex> TargetIndex::of(engine::Node* layer) {
    if (auto* index = dynamic_cast<TargetIndex*>(layer->getUserObject()); index && index->layer() == layer)
        return engine::RefPtr<TargetIndex>(index);
    auto index = engine::makeRef<TargetIndex>(layer);
    layer->setUserObject(engine::RefPtr<engine::Ref>(index.get()));
    return index;
}

TargetIndex& TargetIndex::refreshed() {
    if (!m_built || m_stamp != m_layer->getChildOrderStamp()) rebuild();
    return *this;
}

bool TargetIndex::isTarget(const engine::Node* child) {
    switch (child->getTag()) {
    case BattleTag::kAirEnemy:
    case BattleTag::kGroundUnit:
    case BattleTag::kBoss:
    case BattleTag::kHelicopter:
    case BattleTag::kDrone:
    case BattleTag::kPlayer: return true;
    case BattleTag::kEnemyBullet: return CBullet::isShootableRocket(child);
    default: return false;
    }
}

void TargetIndex::rebuild() {
    m_all.clear();
    m_players.clear();
    m_foes.clear();
    for (const auto& child : m_layer->getChildren()) {
        if (!isTarget(child.get())) continue;
        m_all.push_back(child);
        (child->getTag() == BattleTag::kPlayer ? m_players : m_foes).push_back(child);
    }
    m_stamp = m_layer->getChildOrderStamp();
    m_built = true;
}
