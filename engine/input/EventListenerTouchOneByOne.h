#pragma once
#include <functional>

#include "engine/input/EventListener.h"

namespace engine {

class Event;
struct Touch;

// Touches one at a time. onTouchBegan returns whether the listener claims the touch; a claimer
// gets that touch's moves and its end or cancel. A swallowing claimer keeps the touch from
// every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool m_swallow = false;
};

} // namespace engine
