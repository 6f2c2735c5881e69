/*
 * Describes the flight paths as a constant table indexed by attitude, and works out a path's end
 * point and duration for a given spawn. Small builder functions fill the rows; a coordinate left
 * unset means the spawn's own value, so one row serves spawns at different places.
 */
#include "game/enemies/FlyPath.h"

#include <array>

namespace {

constexpr float kPathTime = 3.0f;
constexpr float kLow = FlyPath::kExitLow;
constexpr float kHigh = FlyPath::kExitHigh;

constexpr FLY_PATH moveTo(std::optional<float> x, std::optional<float> y, float rotation = 0.0f, int shift = 0) {
    FLY_PATH p;
    p.motion = PathMotion::MoveTo;
    p.toX = x;
    p.toY = y;
    p.rotation = rotation;
    p.frameShift = shift;
    p.duration = kPathTime;
    return p;
}

// An anchor far outside 0 to 1 puts the pivot beside the plane, so a plain rotation swings it
// along an arc. The radius is the anchor's distance from 0.5 in plane widths: 4.5 and -3.5 are
// both 4 widths, to opposite sides.
constexpr FLY_PATH turnTo(int shift, float anchorX, float rotation, float endRotation) {
    FLY_PATH p;
    p.motion = PathMotion::TurnTo;
    p.frameShift = shift;
    p.anchor = {anchorX, 0.5f};
    p.rotation = rotation;
    p.endRotation = endRotation;
    p.duration = kPathTime;
    return p;
}

// Leaves the duration alone, because it depends on the enemy's speed and spawn; durationOf works
// it out.
constexpr FLY_PATH moveAtSpeed(std::optional<float> x, std::optional<float> y) {
    FLY_PATH p;
    p.motion = PathMotion::MoveAtSpeed;
    p.toX = x;
    p.toY = y;
    return p;
}

constexpr FLY_PATH mineLayer() {
    FLY_PATH p = moveAtSpeed(kLow, std::nullopt);
    p.fireInterval = 1.1f;
    p.fireAccumulator = 0.0f;
    return p;
}

constexpr FLY_PATH floatingMine() {
    FLY_PATH p = moveAtSpeed(std::nullopt, kLow);
    p.mineAnimation = true;
    p.fireInterval = 50.0f;
    return p;
}

constexpr FLY_PATH armoured() {
    FLY_PATH p = moveAtSpeed(std::nullopt, kLow);
    p.scale = 1.5f;
    p.fireInterval = 0.8f;
    return p;
}

// By FLYING_ATTITUDE value. With rotation 0 a plane faces down the screen.
constexpr std::array<FLY_PATH, 20> kPaths{{
    moveTo(std::nullopt, kLow),            // 0 FA_TOP_DIVE
    moveTo(kHigh, std::nullopt, 270.0f),   // 1 FA_LEFT_CROSS
    moveTo(kLow, std::nullopt, 90.0f),     // 2 FA_RIGHT_CROSS
    moveTo(kHigh, kLow, -30.0f, +2),       // 3 FA_TOPLEFT_DIAGONAL
    moveTo(kLow, kLow, 30.0f, -2),         // 4 FA_TOPRIGHT_DIAGONAL
    turnTo(-2, -3.5f, -90.0f, 90.0f),      // 5 FA_LEFT_ARC1
    turnTo(+2, 4.5f, 90.0f, -90.0f),       // 6 FA_RIGHT_ARC1
    turnTo(+2, 4.5f, -90.0f, -270.0f),     // 7 FA_LEFT_ARC2
    turnTo(-2, -3.5f, 90.0f, 270.0f),      // 8 FA_RIGHT_ARC2
    turnTo(+2, 2.5f, 0.0f, -180.0f),       // 9 FA_TOP_ARC1
    turnTo(-2, -1.5f, 0.0f, 180.0f),       // 10 FA_TOP_ARC2
    turnTo(-2, -5.5f, -90.0f, 0.0f),       // 11 FA_BOTTOMLEFT_ARC
    turnTo(+2, 6.5f, 90.0f, 0.0f),         // 12 FA_BOTTOMRIGHT_ARC
    turnTo(+2, 5.5f, 0.0f, -90.0f),        // 13 FA_TOPRIGHT_ARC
    turnTo(-2, -4.5f, 0.0f, 90.0f),        // 14 FA_TOPLEFT_ARC
    FLY_PATH{},                            // 15 not used
    FLY_PATH{},                            // 16 FA_HELICOPTER: helicopters fly their own way
    mineLayer(),                           // 17 FA_MINELAYER
    floatingMine(),                        // 18 FA_MINE
    armoured(),                            // 19 FA_ARMORED
}};

// The same default record as rows 15 and 16. It has static storage because pathOf returns a
// reference to it.
constexpr FLY_PATH kStill{};

} // namespace

const FLY_PATH& FlyPath::pathOf(int attitude) {
    // Valid indices are 0 to 19; -1 or 20 gets kStill. The negative test must come before the
    // cast, which would turn -1 into a huge index.
    if (attitude < 0 || attitude >= static_cast<int>(kPaths.size())) return kStill;
    return kPaths[static_cast<size_t>(attitude)];
}

engine::Vec2 FlyPath::targetOf(const FLY_PATH& path, const FLY_DATA& spawn) {
    // For row 2, a spawn at (500, 700) gives (kLow, 700): only x is set, so the plane crosses at
    // its own height.
    return {path.toX.value_or(spawn.x), path.toY.value_or(spawn.y)};
}

std::optional<float> FlyPath::durationOf(const FLY_PATH& path, const FLY_DATA& spawn, float moveSpeed) {
    switch (path.motion) {
    case PathMotion::None: return std::nullopt;
    case PathMotion::MoveTo:
    case PathMotion::TurnTo: return path.duration;
    case PathMotion::MoveAtSpeed: break;
    }
    // Written as a negation so that NaN is refused along with zero and negative speeds. An empty
    // result means there is no timed motion, so callers must test it before use.
    if (!(moveSpeed > 0.0f)) return std::nullopt;
    // The height to cover sets the time, also for the mine layer that crosses sideways.
    return (spawn.y - kExitLow) / moveSpeed;
}
