#include "game/data/ConfigReader.h"

#include <string>

#include "game/data/ConfigField.h"
#include "game/data/JsonFields.h"

namespace {

// The four tuning keys shared by air and ground kinds.
template <typename Record>
void readTuning(const rapidjson::Value& entry, Record& record, const ConfigField::Place& place) {
    record.mAttack = ConfigField::readInt(entry, "mAttack", place);
    record.mHealthPoint = ConfigField::readInt(entry, "mHealthPoint", place);
    record.mMoveSpeed = ConfigField::readNumber(entry, "mMoveSpeed", place);
    record.mScoreValue = ConfigField::readInt(entry, "mScoreValue", place);
}

std::string quoted(const char* table, const std::string& entry) {
    // Appended, not a literal plus a string: GCC 12 warns falsely of the latter at -O3.
    std::string text = "\"";
    text += table;
    text += "\".\"";
    text += entry;
    text += '"';
    return text;
}

} // namespace

std::string ConfigReader::levelPlace(int level, const char* array) {
    std::string place = quoted("LEVEL_DATA", "Level" + std::to_string(level));
    return array ? place + ".\"" + array + "\"" : place;
}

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
        const std::string place = levelPlace(n);
        level.mBossTime = ConfigField::readNumber(entry, "mBossTime", {place});
        level.mMapSpeed = ConfigField::readNumber(entry, "mMapSpeed", {place});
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
        const std::string place = quoted("ENEMY_KINDS", enemyKindName(kind));
        readTuning(JsonFields::member(table, enemyKindName(kind)), enemy, {place});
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
        const std::string place = quoted("ARMY_DATA", armyKindName(kind));
        readTuning(JsonFields::member(table, armyKindName(kind)), army, {place});
        armies.push_back(army);
    }
    return armies;
}
