// The autopilot flies a mission over our "ConfigData" with every number at the int limit, and
// the hits it weighs, thousands at once, are summed within int (the sanitizers catch an
// overflow anywhere on the way).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <vector>

#include "ExtremeConfig.h"
#include "engine/scene/Director.h"
#include "game/data/CGlobalData.h"
#include "platform/sim/Simulator.h"
#include "platform/sim/TempFolder.h"
#include "platform/sim/ThreatMap.h"

namespace {

using platform::sim::TempFolder;

TEST(ExtremeConfigFlight, TheAutopilotWeighsHitsOfTheLargestAttackWithinInt) {
    const extremeconfig::Limits limits{"largest", INT_MAX, 1e300};
    // A boss that never comes and a map that stands: the waves alone, with every attack at the limit.
    const std::string text = extremeconfig::document(limits, [](rapidjson::Document& doc) {
        extremeconfig::forEachMember(doc["LEVEL_DATA"], [](auto& level) {
            level.value["mBossTime"] = 600.0;
            level.value["mMapSpeed"] = 80.0;
        });
    });
    ASSERT_FALSE(text.empty());
    TempFolder folder("tessaro-extreme-config");
    const std::string path = folder.path() + "/ConfigData";
    std::ofstream(path) << text;

    platform::sim::SimOptions options;
    options.levels = {1};
    options.config = path;
    options.maxTime = 40.0;
    platform::sim::Simulator simulator(options);
    std::string error;
    ASSERT_TRUE(simulator.prepareDocuments(error)) << error;
    const platform::sim::MissionStats stats = simulator.fly(1, 1, 5, nullptr, false);
    engine::Director::shared().reset();
    EXPECT_GT(stats.hitsTaken, 0) << "nothing reached the plane";

    // Every kind's bullets at once on the plane, as a boss's spread can put them.
    const engine::Vec2 plane{240, 130};
    std::vector<platform::sim::Threat> threats;
    int64_t summed = 0;
    for (const ENEMY_DATA& enemy : CGlobalData::getSingleton()->m_vEnemyData)
        for (int bullet = 0; bullet < 400; ++bullet) {
            threats.push_back({plane, {0, -300}, {4, 4}, enemy.mAttack});
            summed += enemy.mAttack;
        }
    platform::sim::ThreatMap map{platform::sim::ThreatMap::Reach{}};
    map.gather(threats, plane, 100);
    EXPECT_EQ(map.hold(plane).damage, summed);
}

} // namespace
