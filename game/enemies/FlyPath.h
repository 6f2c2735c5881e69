#pragma once
#include <optional>

#include "engine/base/Geometry.h"
#include "game/data/GameRecords.h"

// How an air enemy flies in, by FLYING_ATTITUDE: one table row per attitude, read by
// CEnemySprite::startPath.
enum class PathMotion {
    None,         // stays where it is
    MoveTo,       // straight to the target in the row's duration
    TurnTo,       // swings about its pivot (the anchor) to the end rotation
    MoveAtSpeed,  // straight to the target, timed by the height to cover and the move speed
};

struct FLY_PATH {
    PathMotion motion = PathMotion::None;
    int frameShift = 0;                 // banked picture: current frame index moves by this
    engine::Vec2 anchor{0.5f, 0.5f};    // outside the picture on the arcs: the pivot
    float rotation = 0.0f;              // at the start
    std::optional<float> toX;           // move target; empty keeps the spawn's coordinate
    std::optional<float> toY;
    float endRotation = 0.0f;           // turn target
    float duration = 0.0f;              // seconds (MoveTo, TurnTo)
    float scale = 1.0f;
    std::optional<float> fireInterval;  // replaces the random firing period
    std::optional<float> fireAccumulator;
    bool mineAnimation = false;
};

class FlyPath {
public:
    // Off-screen coordinate the straight paths leave to.
    static constexpr float kExitLow = -100.0f;
    static constexpr float kExitHigh = 580.0f;
    // Picture radius unit of the arcs: the node is 84 points wide.
    static constexpr float kNodeWidth = 84.0f;

    // The row of `attitude`; unused and unknown values give the row that does not move.
    static const FLY_PATH& pathOf(int attitude);
    // Where a move ends for this spawn.
    static engine::Vec2 targetOf(const FLY_PATH& path, const FLY_DATA& spawn);
    // Seconds the path's motion lasts, or none when it does not move: the still rows, and a
    // speed-timed row at a speed that is not positive (a tuning miss would divide by zero).
    static std::optional<float> durationOf(const FLY_PATH& path, const FLY_DATA& spawn, float moveSpeed);
    // The signed turn of a swing: literally end minus start, so the half turns go across the
    // screen (a shortest-way rotation could pick the way round the outside on a 180 tie).
    static float turnOf(const FLY_PATH& path) { return path.endRotation - path.rotation; }
};
