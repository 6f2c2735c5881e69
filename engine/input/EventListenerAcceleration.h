/*
 * Carries a single callback for accelerometer readings; the dispatcher passes over the listener
 * while that callback is empty, so it can be assigned after registration too.
 */
#pragma once
#include <functional>

#include "engine/input/Acceleration.h"
#include "engine/input/EventListener.h"

namespace engine {

class Event;

// Accelerometer readings; every running listener gets them.
class EventListenerAcceleration : public EventListener {
public:
    static RefPtr<EventListenerAcceleration> create(
        std::function<void(const Acceleration&, Event*)> callback = {});
    EventListenerAcceleration() : EventListener(Type::Acceleration) {}

    std::function<void(const Acceleration&, Event*)> onAcceleration;
};

} // namespace engine
