#pragma once
// What the autopilot's tests show a pilot: a plane in flight and bullets falling onto it.
#include "game/battle/BattleTypes.h"
#include "platform/sim/BattleView.h"

// A plane at full health flying through the waves at `at`, its bomb button shown.
inline platform::sim::BattleView flying(engine::Vec2 at, int superBombs = 0) {
    platform::sim::BattleView view;
    view.gameState = BS_WAVES;
    view.player.present = true;
    view.player.active = true;
    view.player.position = at;
    view.player.hitPoints = view.player.maxHitPoints = 100;
    view.superBombs = superBombs;
    view.bombButtonShown = true;
    view.bombButton = {70, 160};
    return view;
}

// A small bullet `ahead` seconds from the plane's centre (and `dx` beside it), coming straight
// down at 300 points/s.
inline platform::sim::Threat fallingOnto(engine::Vec2 plane, float ahead, float dx = 0.0f, int damage = 0) {
    return {{plane.x + dx, plane.y + 300.0f * ahead}, {0.0f, -300.0f}, {4.0f, 4.0f}, damage};
}
