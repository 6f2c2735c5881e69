/*
 * Routes touches, keys and accelerometer readings to registered listeners. A key event, a reading
 * or a touch start takes a sorted snapshot of the listeners of its type and offers the event down
 * that list until one stops it. Listeners that claim a touch at its start are stored under the
 * touch id, and its later phases go straight to them without a new sort. Handlers may change the
 * listener list while a dispatch runs, so the snapshot holds references and each listener is
 * checked again just before its call.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/input/Event.h"
#include "engine/input/EventListenerAcceleration.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

using DrawOrder = std::unordered_map<const Node*, int>;

// Keeps a listener's node alive while its handler runs, so a handler may remove its own node.
RefPtr<Node> keepAlive(Node* node) { return RefPtr<Node>(node && node->referenceCount() > 0 ? node : nullptr); }

// Draw order of the nodes that have listeners: children with z < 0, the node, the rest.
void numberInDrawOrder(const Node& node, bool skipInvisible, DrawOrder& order, int& next) {
    // Returns before the children are visited, so a hidden node takes its whole subtree out of the
    // order.
    if (skipInvisible && !node.isVisible()) return;
    const auto& children = node.getChildren();
    size_t i = 0;
    // Relies on the children being sorted by z. With children at -1, 0 and 3, listeners on all
    // four nodes and a count starting at 0, the child at -1 gets 0, the node 1 and the others 2
    // and 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(*children[i], skipInvisible, order, next);
    if (node.eventListenerCount() > 0) order[&node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(*children[i], skipInvisible, order, next);
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener that is already registered stays as it is; it must be removed before it can take
    // another node or priority.
    if (!listener || !node || listener->m_registered) return;
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    listener->m_order = m_nextOrder++;
    listener->m_registered = true;
    // numberInDrawOrder numbers only nodes whose count is above zero, so adding and removing must
    // keep it exact.
    ++node->m_eventListenerCount;
    m_listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || priority == 0 || listener->m_registered) return;
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    listener->m_order = m_nextOrder++;
    listener->m_registered = true;
    m_listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->m_registered) return;
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) return;
    // Released after the list is consistent again: the listener's callbacks may own nodes.
    RefPtr<EventListener> removed = std::move(*it);
    m_listeners.erase(it);
    // A running dispatch or an active touch may still hold this listener; with the flag off,
    // usable() turns it away.
    removed->m_registered = false;
    if (removed->m_node) --removed->m_node->m_eventListenerCount;
    removed->m_node = nullptr;
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    // Holds the references until return, so no listener is destroyed while the loop is still
    // walking the list.
    std::vector<RefPtr<EventListener>> removed;
    for (auto& listener : m_listeners) {
        if (listener->m_node != node) continue;
        listener->m_registered = false;
        listener->m_node = nullptr;
        removed.push_back(std::move(listener));
    }
    // The entries moved out above are null now, which is how they are told from the ones to keep.
    std::erase_if(m_listeners, [](const RefPtr<EventListener>& l) { return !l; });
    node->m_eventListenerCount = 0;
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> removed;
    removed.swap(m_listeners);
    for (auto& listener : removed) {
        listener->m_registered = false;
        if (listener->m_node) --listener->m_node->m_eventListenerCount;
        listener->m_node = nullptr;
    }
    // Touches in flight are dropped without a cancel call, as their claimers are no longer
    // registered.
    m_touches.clear();
}

size_t EventDispatcher::listenerCount() const { return m_listeners.size(); }

// Asked right before a handler is called, not when the list is built: an earlier handler of the
// same event may have removed or disabled this listener or stopped its node.
bool EventDispatcher::usable(const EventListener& listener) {
    return listener.m_registered && listener.m_enabled && (!listener.m_node || listener.m_node->isRunning());
}

// Builds a separate list of references, so handlers can add or remove listeners while the caller
// iterates. A listener added meanwhile is first asked at the next event.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Type type,
                                                                     bool needVisible) const {
    struct Ranked {
        int band;   // 0 fixed below zero, 1 scene graph, 2 fixed above zero
        int key;    // priority, or minus the draw index so the topmost comes first
        long order; // later additions first within the scene graph
        EventListener* listener;
    };
    DrawOrder drawOrder;
    // The scene is walked only when a listener of this type is bound to a node; fixed priorities
    // need no draw order.
    bool anyBound = std::any_of(m_listeners.begin(), m_listeners.end(),
                                [type](const auto& l) { return l->getType() == type && l->getNode(); });
    if (anyBound) {
        int next = 0;
        if (Scene* scene = Director::shared().getRunningScene())
            numberInDrawOrder(*scene, needVisible, drawOrder, next);
    }
    std::vector<Ranked> ranked;
    for (const auto& l : m_listeners) {
        if (l->getType() != type) continue;
        const long order = static_cast<long>(l->m_order);
        if (!l->m_node) {
            ranked.push_back({l->m_fixedPriority < 0 ? 0 : 2, l->m_fixedPriority, order, l.get()});
            continue;
        }
        auto it = drawOrder.find(l->m_node);
        // A node without a number is outside the running scene or, if needVisible is set, hidden,
        // and its listener is left out. Draw indices 0, 1 and 2 become keys 0, -1 and -2, so the
        // node drawn last sorts first. Two listeners on one node with orders 4 and 7 become -4 and
        // -7, so the newer one leads; equal fixed priorities keep the order of addition.
        if (it != drawOrder.end()) ranked.push_back({1, -it->second, -order, l.get()});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.key != b.key) return a.key < b.key;
        return a.order < b.order;
    });
    std::vector<RefPtr<EventListener>> out;
    out.reserve(ranked.size());
    for (const Ranked& r : ranked) out.emplace_back(r.listener);
    return out;
}

void EventDispatcher::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    if (!enabled) {
        // Claimers of touches in flight hear that they are over.
        std::vector<std::pair<int, Vec2>> live;
        // Copied first because finishTouch erases from m_touches. Passing the last known location
        // makes the delta of the cancel zero.
        for (const auto& [id, record] : m_touches) live.emplace_back(id, record->touch.location);
        for (const auto& [id, location] : live) finishTouch(id, location, Phase::Cancelled);
        // Input is still enabled while the cancel handlers run, so a touch they begin is dropped
        // here.
        m_touches.clear();
    }
    m_enabled = enabled;
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location) {
    if (!m_enabled) return;
    // An id that begins again while still active has its old touch cancelled first, so its
    // claimers are not left waiting for an end.
    if (m_touches.count(id)) finishTouch(id, location, Phase::Cancelled);
    // Shared, because a handler may end this touch and so erase the map entry while the loop still
    // uses the record.
    auto record = std::make_shared<ActiveTouch>();
    record->touch = Touch{id, location, location, location};
    m_touches[id] = record;

    Event event(Event::Type::Touch);
    for (const auto& listener : orderedListeners(EventListener::Type::TouchOneByOne, true)) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
        if (!usable(*touchListener) || !touchListener->onTouchBegan) continue;
        event.setCurrentTarget(touchListener->getNode());
        const RefPtr<Node> keep = keepAlive(touchListener->getNode());
        const bool claimed = touchListener->onTouchBegan(&record->touch, &event);
        if (claimed) record->claimers.emplace_back(touchListener);
        // Swallowing counts only together with a claim, while stopPropagation() ends the round
        // even if the listener declined the touch.
        if ((claimed && touchListener->isSwallowTouches()) || event.isStopped()) break;
    }
    // Nobody claimed it: its moves and end go nowhere.
    auto it = m_touches.find(id);
    // The comparison matters when a handler has already ended this touch or begun another with the
    // same id: that newer entry must stay.
    if (record->claimers.empty() && it != m_touches.end() && it->second == record) m_touches.erase(it);
}

// Needs no check of m_enabled: disabling empties m_touches, so finishTouch finds no such id.
void EventDispatcher::dispatchTouchMoved(int id, Vec2 location) { finishTouch(id, location, Phase::Moved); }

void EventDispatcher::dispatchTouchEnded(int id, Vec2 location) { finishTouch(id, location, Phase::Ended); }

void EventDispatcher::dispatchTouchCancelled(int id, Vec2 location) {
    finishTouch(id, location, Phase::Cancelled);
}

// Serves moves as well as ends and cancels; a move leaves the touch active.
void EventDispatcher::finishTouch(int id, Vec2 location, Phase phase) {
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    std::shared_ptr<ActiveTouch> record = it->second;
    // Erased before the handlers run, so one that disables input or begins the same id again does
    // not trigger a second end or cancel for this touch.
    if (phase != Phase::Moved) m_touches.erase(it);
    // A touch at (10, 10) that moves to (14, 13) now has previous location (10, 10) and delta (4,
    // 3); the start location is untouched.
    record->touch.previousLocation = record->touch.location;
    record->touch.location = location;

    Event event(Event::Type::Touch);
    const auto claimers = record->claimers;
    for (const auto& listener : claimers) {
        if (!usable(*listener)) continue;
        const auto& handler = phase == Phase::Moved   ? listener->onTouchMoved
                              : phase == Phase::Ended ? listener->onTouchEnded
                                                      : listener->onTouchCancelled;
        if (!handler) continue;
        event.setCurrentTarget(listener->getNode());
        const RefPtr<Node> keep = keepAlive(listener->getNode());
        handler(&record->touch, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKeyPressed(int keyCode) {
    if (!m_enabled) return;
    Event event(Event::Type::Keyboard);
    // Visibility is not required for keys, so a listener on a hidden node is still asked if the
    // node runs in the current scene.
    for (const auto& listener : orderedListeners(EventListener::Type::Keyboard, false)) {
        auto* keys = static_cast<EventListenerKeyboard*>(listener.get());
        if (!usable(*keys) || !keys->onKeyPressed) continue;
        event.setCurrentTarget(keys->getNode());
        const RefPtr<Node> keep = keepAlive(keys->getNode());
        keys->onKeyPressed(keyCode, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKeyReleased(int keyCode) {
    if (!m_enabled) return;
    Event event(Event::Type::Keyboard);
    for (const auto& listener : orderedListeners(EventListener::Type::Keyboard, false)) {
        auto* keys = static_cast<EventListenerKeyboard*>(listener.get());
        if (!usable(*keys) || !keys->onKeyReleased) continue;
        event.setCurrentTarget(keys->getNode());
        const RefPtr<Node> keep = keepAlive(keys->getNode());
        keys->onKeyReleased(keyCode, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acceleration) {
    if (!m_enabled) return;
    Event event(Event::Type::Acceleration);
    // Follows the same order as keys, so a handler that stops the event keeps the reading from the
    // listeners after it.
    for (const auto& listener : orderedListeners(EventListener::Type::Acceleration, false)) {
        auto* accel = static_cast<EventListenerAcceleration*>(listener.get());
        if (!usable(*accel) || !accel->onAcceleration) continue;
        event.setCurrentTarget(accel->getNode());
        const RefPtr<Node> keep = keepAlive(accel->getNode());
        accel->onAcceleration(acceleration, &event);
        if (event.isStopped()) break;
    }
}

} // namespace engine
