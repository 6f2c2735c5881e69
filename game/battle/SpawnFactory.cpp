#include "game/battle/SpawnFactory.h"

#include <array>

#include "game/bosses/BossBat.h"
#include "game/bosses/CBoss.h"
#include "game/bosses/CBossFive.h"
#include "game/bosses/CBossFour.h"
#include "game/bosses/CBossSeven.h"
#include "game/bosses/CBossSix.h"
#include "game/bosses/CBossThree.h"
#include "game/bosses/CBossTwo.h"
#include "game/enemies/CArmySprite.h"
#include "game/enemies/CHelicopterSprite.h"
#include "game/player/CItemSprite.h"
#include "game/player/CItemSprite.h"

namespace {

using AirNode = SpawnFactory::AirNode;

// By ENEMY_KINDS value.
constexpr std::array<SpawnFactory::AirRow, kEnemyKindCount> kAirRows{{
    {AirNode::Enemy, EW_DEFAULT},       // EK_DEFAULT
    {AirNode::Enemy, EW_DEFAULT},       // EK_PLANE02
    {AirNode::Enemy, EW_DEFAULT},       // EK_PLANE03
    {AirNode::Enemy, EW_DEFAULT},       // EK_PLANE04
    {AirNode::Helicopter, EW_DEFAULT},  // EK_HELI01
    {AirNode::Helicopter, EW_DEFAULT},  // EK_HELI02
    {AirNode::Enemy, EW_MINELAYER},     // EK_AIRMINE
    {AirNode::Enemy, EW_AIMED},         // EK_ARMOR
    {AirNode::None, EW_NONE},           // EK_MINE: only mine layers lay mines
    {AirNode::Enemy, EW_DEFAULT},       // EK_GHOST
}};

using BossBuilder = engine::RefPtr<engine::Node> (*)();

template <class Boss>
engine::RefPtr<engine::Node> build() {
    return Boss::createBoss();
}

engine::RefPtr<engine::Node> buildCommandos() { return CBoss::createBoss(BK_BOSS01); }

// Boss level -> the boss of that level; a level without one leaves the battle in BS_BOSS.
constexpr std::array<BossBuilder, 10> kBossRows{{
    nullptr,            // no level 0
    buildCommandos,     // 1
    build<CBossTwo>,    // 2
    build<CBossThree>,  // 3
    build<CBossFour>,   // 4
    build<CBossFive>,   // 5
    build<CBossSix>,    // 6
    build<CBossSeven>,  // 7
    nullptr,            // 8: the endless level borrows the boss of its schedule level
    build<BossBat>,     // 9
}};

} // namespace

SpawnFactory::AirRow SpawnFactory::airRowFor(int kind) {
    if (kind < 0 || kind >= kEnemyKindCount) return {AirNode::None, EW_NONE};
    return kAirRows[static_cast<size_t>(kind)];
}

engine::RefPtr<engine::Node> SpawnFactory::createAirSpawn(const FLY_DATA& record) {
    const AirRow row = airRowFor(record.mKind);
    switch (row.node) {
    case AirNode::Enemy: return CEnemySprite::createEnemy(record.mKind, record, row.weapon);
    case AirNode::Helicopter: return CHelicopterSprite::createHeli(record.mKind, record);
    case AirNode::None: break;
    }
    return nullptr;
}

engine::RefPtr<engine::Node> SpawnFactory::createGroundSpawn(const LAND_DATA& record) {
    return CArmySprite::createArmy(record.mKind, record);
}

engine::RefPtr<engine::Node> SpawnFactory::createBoss(int bossLevel) {
    if (bossLevel < 0 || bossLevel >= static_cast<int>(kBossRows.size())) return nullptr;
    const BossBuilder builder = kBossRows[static_cast<size_t>(bossLevel)];
    return builder ? builder() : nullptr;
}

engine::RefPtr<engine::Node> SpawnFactory::createItem(int itemKind) {
    return CItemSprite::createItem(static_cast<ITEM_KINDS>(itemKind));
}
