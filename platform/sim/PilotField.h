#pragma once
#include "engine/base/Geometry.h"
#include "game/player/CPlayerSprite.h"

namespace platform::sim {

// Where the autopilot keeps the plane's centre: inside the screen, below the HUD bar.
struct PilotField {
    static constexpr float kLeft = 20.0f;
    static constexpr float kRight = 460.0f;
    static constexpr float kBottom = 30.0f;
    static constexpr float kTop = 730.0f;
    static constexpr engine::Vec2 kPlaneHalf{CPlayerSprite::kWidth / 2, CPlayerSprite::kHeight / 2};
};

} // namespace platform::sim
