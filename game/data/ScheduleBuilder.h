#pragma once
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/data/GameRecords.h"
#include "rapidjson/document.h"

namespace engine {
class Random;
}

// Builds the air and ground spawn schedules of a level: the built-in ones, and those
// configured as "PlaneData" / "LandData" arrays. Every random choice draws from `random`.
class ScheduleBuilder {
public:
    // Entry position of an attitude; a random x for FA_TOP_DIVE, (0, 0) for the special
    // and unknown attitudes.
    static engine::Vec2 posByFlyAttitude(int attitude, engine::Random& random);

    // The built-in air schedule, the same for every level.
    static std::vector<FLY_DATA> builtInPlaneSchedule(engine::Random& random);
    // The built-in ground schedule; empty for level 4.
    static std::vector<LAND_DATA> builtInLandSchedule(int level, engine::Random& random);

    // A configured "PlaneData" array (null: none). A JSON null element ends the list. `place`
    // names the array in the log.
    static std::vector<FLY_DATA> configuredPlaneSchedule(const rapidjson::Value* array, engine::Random& random,
                                                         std::string_view place);
    // A configured "LandData" array (null: none). A JSON null element ends the list.
    static std::vector<LAND_DATA> configuredLandSchedule(const rapidjson::Value* array, std::string_view place);

    // Configured ground units stand this much lower than their "y".
    static constexpr float kLandYOffset = 70.0f;
};
