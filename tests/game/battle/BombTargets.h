#pragma once
// Stand-ins for what a super bomb hits: they only record the damage they are dealt, so a test
// sees exactly which explosion reached which tag.
#include <vector>

#include "game/bosses/BossBase.h"
#include "game/bosses/DroneTarget.h"
#include "game/enemies/EnemyBase.h"

class CountingEnemy final : public EnemyBase {
public:
    bool isCheck() const override { return true; }
    void underAttack(int damage) override { hits.push_back(damage); }
    std::vector<int> hits;
};

class CountingBoss final : public BossBase {
public:
    bool isCheck() override { return checkable; }
    void underAttack(int damage) override { hits.push_back(damage); }
    bool checkable = true;
    std::vector<int> hits;
};

class CountingDrone final : public engine::Node, public DroneTarget {
public:
    bool isCheck() const override { return checkable; }
    engine::Rect getCurBoundbox() const override { return getBoundingBox(); }
    void underAttack(int damage) override { hits.push_back(damage); }
    bool checkable = true;
    std::vector<int> hits;
};
