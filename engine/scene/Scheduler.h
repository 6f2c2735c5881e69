#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;
struct SchedulerEntry;

// Per-step callbacks in order of scheduling: node updates (Node::update) and timed callbacks
// with interval, repeat and delay. An entry of a node acts only while the node runs and is not
// paused. An entry removed during a step (unscheduled, or its node cleaned up or destroyed)
// never fires again, even later in the same step; entries made during a step start on the next.
// A null target is allowed for callbacks that belong to no node; they always run.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // Scheduling a key the target already has replaces that entry's callback and timing.
    void schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key, Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();

    // One step: every live entry in order of scheduling.
    void update(float dt);

    // Live entries (tests).
    size_t entryCount() const;

private:
    using Entry = SchedulerEntry;
    // The first entry of `target`'s list (each node keeps the head of its own; callbacks of no
    // node share one here).
    Entry*& headOf(const Node* target) const;
    Entry* find(const Node* target, bool isUpdate, const std::string& key) const;
    void add(Entry* entry);
    void kill(Entry* entry);
    void fire(Entry& entry, float dt);
    void compact();

    std::vector<Entry*> m_entries;  // owned, in order of scheduling
    std::vector<Entry*> m_dying;    // taken out by compact(), destroyed after it
    mutable Entry* m_untargeted = nullptr;
    bool m_updating = false;
    bool m_needsCompact = false;
};

} // namespace engine
