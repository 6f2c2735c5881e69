// "ConfigData": the tuning tables and both configured schedule readers of every level.
#include <cmath>
#include <cstdint>

#include "engine/base/Random.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/ConfigReader.h"
#include "game/data/GameKinds.h"
#include "game/data/JsonFields.h"
#include "game/data/ScheduleBuilder.h"

namespace {

rapidjson::SizeType lengthOf(const rapidjson::Value* array) { return array ? array->Size() : 0; }

void checkPlaneSchedule(const rapidjson::Value& level, engine::Random& random) {
    const rapidjson::Value* array = JsonFields::getArray(level, "PlaneData");
    const auto schedule = ScheduleBuilder::configuredPlaneSchedule(array, random, "PlaneData");
    FUZZ_CHECK(schedule.size() <= lengthOf(array));
    for (const FLY_DATA& entry : schedule) {
        FUZZ_CHECK(!std::isnan(entry.m_fTime));
        FUZZ_CHECK(std::isfinite(entry.x) && std::isfinite(entry.y));
    }
}

void checkLandSchedule(const rapidjson::Value& level) {
    const rapidjson::Value* array = JsonFields::getArray(level, "LandData");
    const auto schedule = ScheduleBuilder::configuredLandSchedule(array, "LandData");
    FUZZ_CHECK(schedule.size() <= lengthOf(array));
    for (const LAND_DATA& entry : schedule) {
        FUZZ_CHECK(!std::isnan(entry.m_fTime));
        FUZZ_CHECK(std::isfinite(entry.x) && std::isfinite(entry.y));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    rapidjson::Document doc;
    const bool isObject = JsonFields::parse(fuzz::text(data, size), doc);
    FUZZ_CHECK(isObject == doc.IsObject());

    const auto levels = ConfigReader::readLevels(doc);
    const auto enemies = ConfigReader::readEnemies(doc);
    const auto armies = ConfigReader::readArmies(doc);
    FUZZ_CHECK(levels.size() == (isObject ? size_t(kLevelCount) : 0));
    FUZZ_CHECK(enemies.size() == (isObject ? size_t(kEnemyKindCount) : 0));
    FUZZ_CHECK(armies.size() == (isObject ? size_t(kArmyKindCount) : 0));
    for (const LEVEL_DATA& level : levels) FUZZ_CHECK(std::isfinite(level.mBossTime) && std::isfinite(level.mMapSpeed));
    for (const ENEMY_DATA& enemy : enemies) FUZZ_CHECK(std::isfinite(enemy.mMoveSpeed));
    for (const ARMY_DATA& army : armies) FUZZ_CHECK(std::isfinite(army.mMoveSpeed));

    // Levels outside 1..9 too: a caller may ask for any number.
    engine::Random random(7);
    for (int level = -1; level <= kLevelCount + 1; ++level) {
        const rapidjson::Value& entry = ConfigReader::levelMember(doc, level);
        checkPlaneSchedule(entry, random);
        checkLandSchedule(entry);
    }
    return 0;
}
