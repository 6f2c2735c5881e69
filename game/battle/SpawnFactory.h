#pragma once
#include "engine/scene/Node.h"
#include "game/data/GameRecords.h"
#include "game/enemies/CEnemySprite.h"

// The nodes the battle layer's clocks release: scheduled air and ground spawns, the level's
// boss and the periodic item. Each returns null when the kind makes no node; the caller adds
// what it gets at the kind's z-order.
class SpawnFactory {
public:
    static engine::RefPtr<engine::Node> createAirSpawn(const FLY_DATA& record);
    static engine::RefPtr<engine::Node> createGroundSpawn(const LAND_DATA& record);
    static engine::RefPtr<engine::Node> createBoss(int bossLevel);
    static engine::RefPtr<engine::Node> createItem(int itemKind);

    // What an air record turns into, by kind (EK_MINE and unknown kinds: nothing).
    enum class AirNode { None, Enemy, Helicopter };
    struct AirRow {
        AirNode node;
        ENEMY_WEAPON weapon;
    };
    static AirRow airRowFor(int kind);
};
