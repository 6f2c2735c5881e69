#include "game/battle/SpawnFactory.h"

#include <array>

#include "game/bosses/BossBat.h"
#include "game/bosses/CBoss.h"
#include "game/bosses/CBossTwo.h"
#include "game/enemies/CArmySprite.h"
#include "game/enemies/CHelicopterSprite.h"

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

// Boss level -> the boss of that level.
enum class BossNode { None, Commandos, Two, Three, Four, Five, Six, Seven, Bat };
constexpr std::array<BossNode, 10> kBossRows{{
    BossNode::None, BossNode::Commandos, BossNode::Two, BossNode::Three, BossNode::Four,
    BossNode::Five, BossNode::Six, BossNode::Seven, BossNode::None, BossNode::Bat,
}};

// NOTE: CBossThree … CBossSeven come with their bosses; until then their levels make no node
// and the battle waits in BS_BOSS.
engine::RefPtr<engine::Node> buildBoss(BossNode boss) {
    switch (boss) {
    case BossNode::Commandos: return CBoss::createBoss(BK_BOSS01);
    case BossNode::Two: return CBossTwo::createBoss();
    case BossNode::Bat: return BossBat::createBoss();
    default: return nullptr;
    }
}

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
    const BossNode boss = kBossRows[static_cast<size_t>(bossLevel)];
    return boss == BossNode::None ? nullptr : buildBoss(boss);
}

// NOTE: CItemSprite::createItem comes with the power-ups; until then no item drops.
engine::RefPtr<engine::Node> SpawnFactory::createItem(int /*itemKind*/) { return nullptr; }
