#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Acceleration.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;
class EventListenerTouchOneByOne;

// Delivers input to listeners. Order for touches and keys: fixed priorities below 0 (lowest
// first), then node-bound listeners topmost first (reverse draw order of the running scene),
// then fixed priorities above 0. A node-bound touch listener is skipped while its node (or an
// ancestor) is invisible or the node does not run. Listeners may be added or removed, and nodes
// removed, from inside a handler.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (0 is the scene-graph band).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    template <class T>
    void addEventListenerWithSceneGraphPriority(const RefPtr<T>& listener, Node* node) {
        addEventListenerWithSceneGraphPriority(static_cast<EventListener*>(listener.get()), node);
    }
    template <class T>
    void addEventListenerWithFixedPriority(const RefPtr<T>& listener, int priority) {
        addEventListenerWithFixedPriority(static_cast<EventListener*>(listener.get()), priority);
    }
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t listenerCount() const;

    // While disabled nothing is delivered (scene transitions) and active touches are forgotten.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Runtime feed, positions in design coordinates.
    void dispatchTouchBegan(int id, Vec2 location);
    void dispatchTouchMoved(int id, Vec2 location);
    void dispatchTouchEnded(int id, Vec2 location);
    void dispatchTouchCancelled(int id, Vec2 location);
    void dispatchKeyPressed(int keyCode);
    void dispatchKeyReleased(int keyCode);
    void dispatchAcceleration(const Acceleration& acceleration);
    size_t activeTouchCount() const { return m_touches.size(); }

private:
    struct ActiveTouch {
        Touch touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    };
    enum class Phase { Moved, Ended, Cancelled };

    std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Type type,
                                                        bool needVisible) const;
    void finishTouch(int id, Vec2 location, Phase phase);
    static bool usable(const EventListener& listener);

    std::vector<RefPtr<EventListener>> m_listeners;  // in order of addition
    std::map<int, std::shared_ptr<ActiveTouch>> m_touches;
    unsigned long m_nextOrder = 1;
    bool m_enabled = true;
};

} // namespace engine
