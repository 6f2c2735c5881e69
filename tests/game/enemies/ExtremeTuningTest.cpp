// Records at the ends of the int range: "ConfigData" is brought into range where it is read,
// so only the records themselves can hold these. The level bonus and every hit still saturate
// instead of wrapping round.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "game/enemies/CArmySprite.h"
#include "game/enemies/CEnemySprite.h"
#include "game/enemies/CHelicopterSprite.h"
#include "game/enemies/HeliArmyTestSupport.h"

namespace {

const char* kTuning = R"({
 "isUseConfigPlaneData": false, "isConfigLandData": false,
 "ENEMY_KINDS": {
  "EK_PLANE02": {"mAttack": 1, "mHealthPoint": 1, "mMoveSpeed": 0, "mScoreValue": 1},
  "EK_PLANE03": {"mAttack": 1, "mHealthPoint": 1, "mMoveSpeed": 0, "mScoreValue": 1},
  "EK_HELI01": {"mAttack": 1, "mHealthPoint": 1, "mMoveSpeed": 0, "mScoreValue": 1},
  "EK_HELI02": {"mAttack": 1, "mHealthPoint": 1, "mMoveSpeed": 0, "mScoreValue": 1}
 },
 "ARMY_DATA": {
  "AK_DEFAULT": {"mAttack": 1, "mHealthPoint": 1, "mMoveSpeed": 0, "mScoreValue": 1},
  "AK_MISSILEARMY": {"mAttack": 1, "mHealthPoint": 1, "mMoveSpeed": 0, "mScoreValue": 1}
 },
 "LEVEL_DATA": {
  "Level1": {"mBossTime": 100, "mMapSpeed": 50}, "Level2": {"mBossTime": 100, "mMapSpeed": 50},
  "Level3": {"mBossTime": 100, "mMapSpeed": 50}
 }
})";

// Attack and hit points put straight into the records after reading.
struct ExtremeRecord {
    int kind;
    int attack, healthPoint;
};
constexpr ExtremeRecord kAirRecords[] = {
    {EK_PLANE02, INT_MAX, INT_MAX}, {EK_PLANE03, INT_MIN, INT_MIN}, {EK_HELI01, 1, INT_MIN}, {EK_HELI02, 1, INT_MAX}};
constexpr ExtremeRecord kGroundRecords[] = {{AK_DEFAULT, 1, INT_MIN}, {AK_MISSILEARMY, INT_MAX, INT_MAX}};

template <typename Record, size_t N>
void putExtremes(std::vector<Record>& records, const ExtremeRecord (&extremes)[N]) {
    for (const ExtremeRecord& e : extremes) {
        records[static_cast<size_t>(e.kind)].mAttack = e.attack;
        records[static_cast<size_t>(e.kind)].mHealthPoint = e.healthPoint;
    }
}

class ExtremeTuningTest : public heliarmy::HeliArmyTest {
protected:
    void SetUp() override {
        HeliArmyTest::SetUp();
        m_resources.write("ConfigData", kTuning);
        data = CGlobalData::resetForTests(m_store.path(), m_resources.path());
        putExtremes(data->m_vEnemyData, kAirRecords);
        putExtremes(data->m_vArmyData, kGroundRecords);
        setLevel(1);
    }
    void setLevel(int level) {
        data->setLevelID(static_cast<unsigned>(level - 1));
        data->resetLevelScore();
    }
    engine::RefPtr<CEnemySprite> spawnPlane(ENEMY_KINDS kind, ENEMY_WEAPON weapon = EW_NONE) {
        auto enemy = CEnemySprite::createEnemy(kind, FLY_DATA{static_cast<FLYING_ATTITUDE>(15), 240, 600, 0, kind},
                                               weapon);
        layer->addChild(enemy, 31, 10000);
        return enemy;
    }
};

// A hit on a unit whose hit points sit at one end of the range, by each kind of unit.
struct HitCase {
    const char* unit;
    int damage;
    bool destroyed;
};

TEST_F(ExtremeTuningTest, HitsOnHitPointsAtTheEndsOfTheRangeSaturate) {
    struct Unit {
        const char* name;
        std::function<int(int damage)> hit;  // the unit's state after one hit
        int dying;
    };
    const Unit units[] = {
        {"air, lowest", [this](int d) { auto u = spawnPlane(EK_PLANE03); u->underAttack(d); return u->getState(); },
         CEnemySprite::kDying},
        {"air, highest", [this](int d) { auto u = spawnPlane(EK_PLANE02); u->underAttack(d); return u->getState(); },
         CEnemySprite::kDying},
        {"heli, lowest",
         [this](int d) {
             auto u = CHelicopterSprite::createHeli(EK_HELI01, FLY_DATA{FA_TOP_DIVE, 240, 600, 0, EK_HELI01});
             layer->addChild(u, 31, 13000);
             u->underAttack(d);
             return u->getState();
         },
         CHelicopterSprite::kDying},
        {"heli, highest",
         [this](int d) {
             auto u = CHelicopterSprite::createHeli(EK_HELI02, FLY_DATA{FA_TOP_DIVE, 240, 600, 0, EK_HELI02});
             layer->addChild(u, 31, 13000);
             u->underAttack(d);
             return u->getState();
         },
         CHelicopterSprite::kDying},
        {"ground, lowest",
         [this](int d) {
             auto u = CArmySprite::createArmy(AK_DEFAULT, LAND_DATA{240, 600, 0, AK_DEFAULT});
             layer->addChild(u, 11, 11000);
             u->underAttack(d);
             return u->getState();
         },
         CArmySprite::kDying},
        {"ground, highest",
         [this](int d) {
             auto u = CArmySprite::createArmy(AK_MISSILEARMY, LAND_DATA{240, 600, 0, AK_MISSILEARMY});
             layer->addChild(u, 11, 11000);
             u->underAttack(d);
             return u->getState();
         },
         CArmySprite::kDying},
    };
    // Below the range a positive hit still destroys; at the top a negative hit leaves it standing.
    const HitCase cases[] = {
        {"air, lowest", 5, true},       {"air, highest", -5, false},    {"heli, lowest", 5, true},
        {"heli, highest", -5, false},   {"ground, lowest", 5, true},    {"ground, highest", -5, false},
        {"air, lowest", INT_MAX, true}, {"heli, lowest", INT_MAX, true}, {"ground, highest", INT_MIN, false},
    };
    for (const HitCase& c : cases) {
        const Unit* unit = nullptr;
        for (const Unit& u : units)
            if (std::string(u.name) == c.unit) unit = &u;
        ASSERT_NE(unit, nullptr) << c.unit;
        EXPECT_EQ(unit->hit(c.damage) == unit->dying, c.destroyed) << c.unit << " hit by " << c.damage;
    }
}

TEST_F(ExtremeTuningTest, TheLevelBonusStopsAtTheTopOfTheRange) {
    setLevel(3);
    placeTarget({240, 100});
    auto strongest = spawnPlane(EK_PLANE02, EW_SPREAD);
    EXPECT_EQ(strongest->getData().mAttack, INT_MAX);
    EXPECT_EQ(strongest->getData().mHealthPoint, INT_MAX);
    strongest->underAttack(1);
    EXPECT_NE(strongest->getState(), CEnemySprite::kDying) << "one point off the most hit points there are";

    step(2);
    ASSERT_FALSE(seenBullets.empty());
    for (const auto& seen : seenBullets) EXPECT_EQ(seen.data.mAttack, INT_MAX);
}

TEST_F(ExtremeTuningTest, AGroundRocketOfTheStrongestAttackKeepsIt) {
    placeTarget({100, 100});
    auto unit = CArmySprite::createArmy(AK_MISSILEARMY, LAND_DATA{300, 650, 0, AK_MISSILEARMY});
    layer->addChild(unit, 11, 11000);
    stepSeconds(4.0f);
    ASSERT_FALSE(seenBullets.empty());
    EXPECT_EQ(seenBullets[0].data.mKind, BT_TRACKROCKET);
    EXPECT_EQ(seenBullets[0].data.mAttack, INT_MAX);
}

} // namespace
