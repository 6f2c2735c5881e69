/*
 * Builds the listener with its callback in place; without one, onAcceleration stays empty and the
 * dispatcher skips it.
 */
#include "engine/input/EventListenerAcceleration.h"

namespace engine {

RefPtr<EventListenerAcceleration> EventListenerAcceleration::create(
    std::function<void(const Acceleration&, Event*)> callback) {
    auto listener = makeRef<EventListenerAcceleration>();
    listener->onAcceleration = std::move(callback);
    return listener;
}

} // namespace engine
