#pragma once
#include "engine/base/Geometry.h"

namespace engine {
class EventDispatcher;
class Node;
} // namespace engine

namespace platform {

// A tap as a finger makes it: down and up at one point, on a touch id of its own, so whatever
// a tap there would reach (a button, a dialog in front of it) is what it reaches.
class ButtonTap {
public:
    static constexpr int kTouchId = 8;

    static void at(engine::EventDispatcher& dispatcher, engine::Vec2 point);
    // On the centre of a node's content; false (no tap) when the node is null, hidden or off
    // the scene.
    static bool on(engine::EventDispatcher& dispatcher, const engine::Node* node);
    // A node and its ancestors visible, and the node on the running scene.
    static bool shown(const engine::Node* node);
    static engine::Vec2 centreOf(const engine::Node* node);
};

} // namespace platform
