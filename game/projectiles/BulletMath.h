#pragma once
#include <algorithm>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

// The two pieces of vector arithmetic every weapon shares.
class BulletMath {
public:
    // Heading of (dx, dy) in degrees clockwise from +y, as node rotations are measured:
    // atan(dx / dy) in degrees, moved into the lower half-plane when dy < 0.
    static float heading(engine::Vec2 v);
    // `v` turned clockwise on screen by `degrees`.
    static engine::Vec2 turnClockwise(engine::Vec2 v, float degrees);
    // (0, 1) turned clockwise by `degrees`: (sin, cos) of the angle.
    static engine::Vec2 directionOfRotation(float degrees);
    // A box that holds `node`'s bounding box, straight from its cached transform, widened a
    // little for rounding.
    struct Extent {
        float minX, maxX, minY, maxY;
    };
    static Extent extentOf(const engine::Node& node);
    // False only when `node`'s bounding box surely misses `box`. A cheap first test before the
    // exact one.
    static bool mayMeet(const engine::Rect& box, const engine::Node& node) { return mayMeet(box, extentOf(node)); }
    static bool mayMeet(const engine::Rect& box, const Extent& extent) {
        return !(extent.maxX < box.getMinX() || box.getMaxX() < extent.minX || extent.maxY < box.getMinY() ||
                 box.getMaxY() < extent.minY);
    }
    // A square about `node`'s centre of turning that holds its bounding box at any rotation:
    // the farthest corner's reach, scaled, widened for rounding. Needs no trigonometry, so a
    // spinning bullet far from everything never has its exact box computed.
    static engine::Rect reachBox(const engine::Node& node) { return reachBox(node, reachRadius(node)); }
    // The half side of that square, which depends only on the size, anchor and scale.
    static float reachRadius(const engine::Node& node);
    // It always holds the node's position too. Inline: every bullet asks for its square every
    // frame.
    static engine::Rect reachBox(const engine::Node& node, float radius) {
        const engine::Vec2 p = node.getPosition();
        if (!node.isIgnoreAnchorPointForPosition()) return engine::Rect{p.x - radius, p.y - radius, 2 * radius, 2 * radius};
        // A node placed by its corner turns about position + anchor.
        const engine::Vec2 centre = p + node.getAnchorPointInPoints();
        const float minX = std::min(p.x, centre.x - radius), minY = std::min(p.y, centre.y - radius);
        const float maxX = std::max(p.x, centre.x + radius), maxY = std::max(p.y, centre.y + radius);
        return engine::Rect{minX, minY, maxX - minX, maxY - minY};
    }
};
