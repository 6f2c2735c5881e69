#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/battle/BattleTypes.h"
#include "platform/sim/Autopilot.h"
#include "platform/sim/PilotViews.h"

using platform::sim::Autopilot;
using platform::sim::BattleView;
using platform::sim::PilotMove;
using platform::sim::Threat;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr engine::Vec2 kSmallBullet{4.0f, 4.0f};  // the size fallingOnto() gives
constexpr int kBombs = 3;

} // namespace

TEST(Autopilot, ContactTimeFollowsTheFlightOfAThreat) {
    const Autopilot pilot;
    const engine::Vec2 p{240, 130};
    // The boxes meet once the gap closes to the two half heights plus the margin.
    const float reach = kSmallBullet.y + 13.75f + pilot.tuning().margin;
    EXPECT_NEAR(pilot.contactTime(fallingOnto(p, 0.3f), p), 0.3f - reach / 300.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pilot.contactTime(fallingOnto(p, 0.0f), p), 0.0f);            // already touching
    EXPECT_LT(pilot.contactTime(fallingOnto(p, 0.3f, 40.0f), p), 0.0f);           // passes beside
    EXPECT_LT(pilot.contactTime(fallingOnto(p, 2.0f), p), 0.0f);                  // beyond the look-ahead
    const Threat rising{{240, 160}, {0, 300}, kSmallBullet};                        // flies away
    EXPECT_LT(pilot.contactTime(rising, p), 0.0f);
    const Threat standing{{250, 140}, {0, 0}, kSmallBullet};                         // a mine in the way
    EXPECT_FLOAT_EQ(pilot.contactTime(standing, p), 0.0f);
}

TEST(Autopilot, DodgesABulletThatWouldHit) {
    Autopilot pilot;
    const engine::Vec2 p{240, 130};
    BattleView view = flying(p, kBombs);
    view.threats.push_back(fallingOnto(p, 0.25f));
    ASSERT_GT(pilot.danger(view, p), 0.0f);
    const PilotMove move = pilot.decide(view, kDt);
    ASSERT_TRUE(move.drag.has_value());
    const engine::Vec2 next = p + *move.drag;
    EXPECT_LT(pilot.danger(view, next), pilot.danger(view, p));
    EXPECT_LE(std::hypot(move.drag->x, move.drag->y), pilot.tuning().maxDrag + 1e-3f);
}

TEST(Autopilot, StaysUnderItsTarget) {
    Autopilot pilot;
    BattleView view = flying({240, 130}, kBombs);
    view.targets.push_back({nullptr, {100, 600}, {0, 0}, {{80, 580}, {40, 40}}});
    const PilotMove move = pilot.decide(view, kDt);
    ASSERT_TRUE(move.drag.has_value());
    EXPECT_LT(move.drag->x, 0.0f);  // toward x 100
}

TEST(Autopilot, BombsWhenBulletsCloseInFromAllSides) {
    Autopilot pilot;
    const engine::Vec2 p{240, 130};
    BattleView view = flying(p, kBombs);
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
        const engine::Vec2 at{p.x + 60.0f * std::cos(a), p.y + 60.0f * std::sin(a)};
        view.threats.push_back({at, (p - at) * 2.0f, kSmallBullet});
    }
    const PilotMove move = pilot.decide(view, kDt);
    ASSERT_TRUE(move.tap.has_value());
    EXPECT_EQ(*move.tap, view.bombButton);
    // One bomb clears the screen; the next waits for the cool-down.
    EXPECT_FALSE(pilot.decide(view, kDt).tap.has_value());
}

TEST(Autopilot, KeepsBombsWhenNoneAreLeftOrTheScreenIsQuiet) {
    Autopilot pilot;
    const engine::Vec2 p{240, 130};
    BattleView quiet = flying(p, kBombs);
    quiet.threats.push_back(fallingOnto(p, 0.3f));
    EXPECT_FALSE(pilot.decide(quiet, kDt).tap.has_value());

    BattleView crowdedButEmpty = flying(p, kBombs);
    for (int i = 0; i < 12; ++i) crowdedButEmpty.threats.push_back(fallingOnto(p, 0.05f * i, -20.0f + 4.0f * i));
    crowdedButEmpty.superBombs = 0;
    EXPECT_FALSE(pilot.decide(crowdedButEmpty, kDt).tap.has_value());
}

TEST(Autopilot, DeclinesTheReviveOffer) {
    Autopilot pilot;
    BattleView view = flying({240, 130}, kBombs);
    view.paused = true;
    view.reviveOffered = true;
    view.declineButton = {330, 300};
    const PilotMove move = pilot.decide(view, kDt);
    ASSERT_TRUE(move.tap.has_value());
    EXPECT_EQ(*move.tap, view.declineButton);
    EXPECT_FALSE(move.drag.has_value());
}

TEST(Autopilot, LeavesThePlaneAloneWhenItCannotBeSteered) {
    Autopilot pilot;
    BattleView entering = flying({240, 130}, kBombs);
    entering.player.active = false;
    entering.threats.push_back(fallingOnto({240, 130}, 0.2f));
    EXPECT_FALSE(pilot.decide(entering, kDt).drag.has_value());

    BattleView landing = flying({240, 130}, kBombs);
    landing.gameState = BS_TO_AIRFIELD;
    landing.threats.push_back(fallingOnto({240, 130}, 0.2f));
    EXPECT_FALSE(pilot.decide(landing, kDt).drag.has_value());
}

// Bullets take their step and hit before the plane's next drag, so a move is safe only if the
// plane is clear of every bullet's next step where the move leaves it.
TEST(Autopilot, NeverStepsIntoWhereABulletIsAboutToBe) {
    struct Case {
        const char* name;
        engine::Vec2 plane;
        Threat threat;
        float targetX;  // the enemy the plane attacks, high up: where it would rather be
    };
    const Case cases[] = {
        {"a slanting laser closing in", {242.2f, 122.1f}, {{272.9f, 156.7f}, {-66.7f, -343.6f}, {9.7f, 25.5f}}, 260},
        {"a fast shot from straight above", {240, 130}, {{246, 190}, {0, -600}, {5, 12}}, 250},
        {"a shot crossing from the side", {240, 130}, {{205, 140}, {420, -60}, {6, 6}}, 200},
    };
    constexpr float kPlaneHalfX = 12.5f, kPlaneHalfY = 13.75f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Autopilot pilot;
        BattleView view = flying(c.plane, kBombs);
        view.gameState = BS_BOSS;
        view.threats.push_back(c.threat);
        view.targets.push_back({nullptr, {c.targetX, 600}, {0, 0}, {{c.targetX - 20, 580}, {40, 40}}});
        const PilotMove move = pilot.decide(view, kDt);
        const engine::Vec2 at = c.plane + move.drag.value_or(engine::Vec2{});
        const engine::Vec2 next = c.threat.center + c.threat.velocity * kDt;
        const bool touching = std::fabs(next.x - at.x) < c.threat.half.x + kPlaneHalfX &&
                              std::fabs(next.y - at.y) < c.threat.half.y + kPlaneHalfY;
        EXPECT_FALSE(touching) << "plane at " << at.x << "," << at.y;
    }
}

// A wall of fire too wide to get round, half a second away: a heavy hit calls for the
// invincibility skill when it is ready, else for a bomb; a light one for neither.
TEST(Autopilot, MeetsAHeavyHitItCannotDodgeWithTheSkillOrABomb) {
    struct Case {
        const char* name;
        int damage;
        bool wuDiReady;
        float ahead;  // seconds until the wall arrives
        const char* expected;  // "bomb", "wudi" or "none"
    };
    const Case cases[] = {
        {"heavy, bomb in time", 88, false, 0.3f, "bomb"},
        {"heavy, skill ready", 88, true, 0.3f, "wudi"},
        {"light", 5, false, 0.3f, "none"},
        {"heavy but far off", 88, false, 2.0f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Autopilot pilot;
        const engine::Vec2 p{240, 130};
        BattleView view = flying(p, kBombs);
        view.wuDiReady = c.wuDiReady;
        view.wuDiButton = {410, 160};
        view.threats.push_back({{240, p.y + 400.0f * c.ahead + 30.0f}, {0, -400}, {400, 10}, c.damage});
        const PilotMove move = pilot.decide(view, kDt);
        const std::string tapped = !move.tap ? "none" : *move.tap == view.bombButton ? "bomb" : *move.tap == view.wuDiButton ? "wudi" : "elsewhere";
        EXPECT_EQ(tapped, c.expected);
    }
}
