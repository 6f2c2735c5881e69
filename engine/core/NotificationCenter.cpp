#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared() {
    // Never destroyed: nodes released during static destruction still unregister here.
    static NotificationCenter* instance = new NotificationCenter;
    return *instance;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Callback callback) {
    // One observer per owner and name: a second registration replaces the first.
    removeObserver(owner, name);
    m_observers.push_back(Observer{owner, name, std::move(callback)});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    for (Observer& o : m_observers)
        if (o.owner == owner && o.name == name) o.alive = false;
    compact();
}

void NotificationCenter::removeAllObservers(const void* owner) {
    for (Observer& o : m_observers)
        if (o.owner == owner) o.alive = false;
    compact();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    struct PostScope {
        NotificationCenter& center;
        explicit PostScope(NotificationCenter& c) : center(c) { ++center.m_posting; }
        ~PostScope() {
            --center.m_posting;
            center.compact();
        }
    } scope(*this);
    // Only observers present when the post starts are asked; an observer removed meanwhile
    // (its owner may be gone) is skipped. The callback is copied because a callback that adds
    // observers may move the vector under it.
    const size_t count = m_observers.size();
    for (size_t i = 0; i < count; ++i) {
        if (!m_observers[i].alive || m_observers[i].name != name) continue;
        Callback callback = m_observers[i].callback;
        if (callback) callback(object);
    }
}

void NotificationCenter::compact() {
    if (m_posting > 0) return;
    std::erase_if(m_observers, [](const Observer& o) { return !o.alive; });
}

} // namespace engine
