#pragma once
#include <functional>

#include "engine/input/EventListener.h"

namespace engine {

class Event;

// Key events (KeyCode values). Every running listener gets them, topmost first, until one
// calls Event::stopPropagation().
class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create();
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}

    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;
};

} // namespace engine
