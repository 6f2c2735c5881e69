#pragma once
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
    // Observers added or removed during a post take effect from the next post.
    void postNotification(const std::string& name, Ref* object = nullptr);
    size_t observerCount() const { return m_observers.size(); }

private:
    struct Observer {
        const void* owner;
        std::string name;
        Callback callback;
        bool alive = true;
    };
    std::vector<Observer> m_observers;
    int m_posting = 0;
};

} // namespace engine
