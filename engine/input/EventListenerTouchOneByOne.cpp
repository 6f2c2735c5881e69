/*
 * Builds a touch listener with empty handlers and swallowing off.
 */
#include "engine/input/EventListenerTouchOneByOne.h"

namespace engine {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return makeRef<EventListenerTouchOneByOne>();
}

} // namespace engine
