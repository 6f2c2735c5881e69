/*
 * Holds where a touch began, was before and is now; at its start the dispatcher sets all three
 * alike, so the delta is zero.
 */
#pragma once
#include "engine/base/Geometry.h"

namespace engine {

// One finger, in design coordinates.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    int getID() const { return id; }
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

} // namespace engine
