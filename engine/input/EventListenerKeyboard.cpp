/*
 * Builds a keyboard listener whose handlers start empty, for the caller to assign.
 */
#include "engine/input/EventListenerKeyboard.h"

namespace engine {

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() { return makeRef<EventListenerKeyboard>(); }

} // namespace engine
