/*
 * Gives the rewards for a kill: two praise pop-ups, and an item limited by a clock kept in
 * CGlobalData.
 */
#include "game/enemies/EnemyReward.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "game/battle/CAssess.h"
#include "game/battle/SpawnFactory.h"
#include "game/data/CGlobalData.h"
#include "game/player/ItemKinds.h"

void EnemyReward::showPraise(engine::Node* parent, engine::Vec2 first, int secondKind, engine::Vec2 second) {
    if (!parent) return;
    const int firstKind = engine::Random::shared().uniform() > 0.5f ? 1 : 0;
    parent->addChild(CAssess::createAssess({firstKind, first}), kPopUpZ);
    parent->addChild(CAssess::createAssess({secondKind, second}), kPopUpZ);
}

bool EnemyReward::dropItem(engine::Node* parent, engine::Vec2 at) {
    CGlobalData* data = CGlobalData::getSingleton();
    const float sinceLastDrop = data->m_fGameTime - data->m_fLastDropTime;
    // Truncation makes the real gap six seconds: 5.9 becomes 5 and fails, 6.0 passes. The absolute
    // value keeps drops possible if the game time is ever behind the last drop's.
    const bool due = std::fabs(std::trunc(sinceLastDrop)) > static_cast<float>(kDropGapSeconds);
    // A failed roll leaves the clock alone, so the next kill may roll again.
    if (!due || !(engine::Random::shared().uniform() < kDropChance)) return false;
    data->m_fLastDropTime = data->m_fGameTime;
    auto item = SpawnFactory::createItem(IK_DEFAULT);
    if (item && parent) {
        item->setPosition(at);
        parent->addChild(item, kItemZ);
    }
    return true;
}
