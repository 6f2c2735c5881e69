#include "game/data/ConfigReader.h"

#include <string>

#include "game/data/JsonFields.h"

namespace {

// The four tuning keys shared by air and ground kinds.
template <typename Record>
void readTuning(const rapidjson::Value& entry, Record& record) {
    record.mAttack = JsonFields::getInt(entry, "mAttack");
    record.mHealthPoint = JsonFields::getInt(entry, "mHealthPoint");
    record.mMoveSpeed = JsonFields::getNumber(entry, "mMoveSpeed");
    record.mScoreValue = JsonFields::getInt(entry, "mScoreValue");
}

} // namespace

const rapidjson::Value& ConfigReader::levelMember(const rapidjson::Value& root, int level) {
    const std::string name = "Level" + std::to_string(level);
    return JsonFields::member(JsonFields::member(root, "LEVEL_DATA"), name.c_str());
}

std::vector<LEVEL_DATA> ConfigReader::readLevels(const rapidjson::Value& root) {
    std::vector<LEVEL_DATA> levels;
    if (!root.IsObject()) return levels;
    for (int n = 1; n <= kLevelCount; ++n) {
        const rapidjson::Value& entry = levelMember(root, n);
        LEVEL_DATA level;
        level.mLevelId = n;
        level.mBossTime = JsonFields::getNumber(entry, "mBossTime");
        level.mMapSpeed = JsonFields::getNumber(entry, "mMapSpeed");
        levels.push_back(level);
    }
    return levels;
}

std::vector<ENEMY_DATA> ConfigReader::readEnemies(const rapidjson::Value& root) {
    std::vector<ENEMY_DATA> enemies;
    if (!root.IsObject()) return enemies;
    const rapidjson::Value& table = JsonFields::member(root, "ENEMY_KINDS");
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        ENEMY_DATA enemy;
        enemy.mKind = static_cast<ENEMY_KINDS>(kind);
        enemy.mPictureIndex = enemyPictureIndex(kind);
        readTuning(JsonFields::member(table, enemyKindName(kind)), enemy);
        enemies.push_back(enemy);
    }
    return enemies;
}

std::vector<ARMY_DATA> ConfigReader::readArmies(const rapidjson::Value& root) {
    std::vector<ARMY_DATA> armies;
    if (!root.IsObject()) return armies;
    const rapidjson::Value& table = JsonFields::member(root, "ARMY_DATA");
    for (int kind = 0; kind < kArmyKindCount; ++kind) {
        ARMY_DATA army;
        army.mKind = static_cast<ARMY_KINDS>(kind);
        army.mPictureIndex = kind + 1;
        readTuning(JsonFields::member(table, armyKindName(kind)), army);
        armies.push_back(army);
    }
    return armies;
}
