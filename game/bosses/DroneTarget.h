#pragma once
#include "engine/base/Geometry.h"

// What a player bullet needs of a drone (tag 14000): the drone node implements it beside its
// engine node base, so bullets can hit drones through this alone.
class DroneTarget {
public:
    virtual ~DroneTarget() = default;
    // Can the drone be hit now?
    virtual bool isCheck() const = 0;
    // Where it can be hit, in the battle layer's coordinates.
    virtual engine::Rect getCurBoundbox() const = 0;
    // One hit of `damage` points (drones show no hit overlay).
    virtual void underAttack(int damage) = 0;
};
