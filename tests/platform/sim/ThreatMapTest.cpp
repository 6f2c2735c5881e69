#include <gtest/gtest.h>

#include "platform/sim/ThreatMap.h"

using platform::sim::DodgePlan;
using platform::sim::Threat;
using platform::sim::ThreatMap;

namespace {

constexpr float kDt = 1.0f / 60.0f;

DodgePlan holding(const Threat& threat, engine::Vec2 plane, int hitPoints = 100) {
    ThreatMap map{ThreatMap::Reach{}};
    map.gather({threat}, plane, hitPoints);
    return map.hold(plane);
}

} // namespace

// A plane running for the edge stops there; what falls onto that spot still hits it.
TEST(ThreatMap, AFlightThatMeetsTheEdgeWaitsThere) {
    const engine::Vec2 plane{240, 45};
    const engine::Vec2 down{0, -840};
    // Falls onto the bottom edge (y 30) half a second from now.
    const Threat shot{{240, 30 + 300 * 0.5f}, {0, -300}, {5, 5}, 10};
    ThreatMap map{ThreatMap::Reach{}};
    map.gather({shot}, plane, 100);
    const DodgePlan going = map.keepGoing(plane, down, kDt);
    EXPECT_GE(going.firstContact, 0.3f);
    EXPECT_LE(going.firstContact, 0.5f);
    // Running sideways gets away.
    EXPECT_LT(map.keepGoing(plane, {840, 0}, kDt).firstContact, 0.0f);
}

// The same contact costs more when it would take more of what the plane has left.
TEST(ThreatMap, HarderHitsWeighMore) {
    const engine::Vec2 plane{240, 130};
    const auto falling = [&](int damage) { return Threat{{240, 230}, {0, -300}, {5, 5}, damage}; };
    const float graze = holding(falling(8), plane).danger;
    const float heavy = holding(falling(60), plane).danger;
    const float lethal = holding(falling(100), plane).danger;
    const float lethalToAWreck = holding(falling(8), plane, 8).danger;
    EXPECT_GT(graze, 0.0f);
    EXPECT_GT(heavy, graze);
    EXPECT_GT(lethal, heavy);
    EXPECT_FLOAT_EQ(lethalToAWreck, lethal);
    EXPECT_FLOAT_EQ(holding(falling(500), plane).danger, lethal);  // dead is dead
}
