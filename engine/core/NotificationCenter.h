#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Post and observe by name. Observers are keyed by their owner; Node's destructor calls
// removeAllObservers(this), so an observer that dies is forgotten.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter& shared();

    void addObserver(const void* owner, const std::string& name, Callback callback);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    // Observers added during a post are asked from the next post on; an observer removed
    // during a post is not called again, not even later in the same post (its owner may be gone).
    void postNotification(const std::string& name, Ref* object = nullptr);
    size_t observerCount() const {
        return size_t(std::count_if(m_observers.begin(), m_observers.end(),
                                    [](const Observer& o) { return o.alive; }));
    }

private:
    struct Observer {
        const void* owner;
        std::string name;
        Callback callback;
        bool alive = true;
    };
    void compact();  // drops removed observers once no post is running

    std::vector<Observer> m_observers;
    int m_posting = 0;
};

} // namespace engine
