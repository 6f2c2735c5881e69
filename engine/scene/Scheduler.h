#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Node;
struct SchedulerEntry;

// Per-step callbacks in order of scheduling: node updates (Node::update) and timed callbacks
// with interval, repeat and delay. An entry of a node acts only while the node runs and is not
// paused. An entry removed during a step (unscheduled, or its node cleaned up or destroyed)
// never fires again, even later in the same step; entries made during a step start on the next.
// A null target is allowed for callbacks that belong to no node; they always run.
class Scheduler {
    struct Slot;

public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    // Entries scheduled one after another with the same run function, handed over in one call:
    // a kind of node that thousands of instances schedule (bullets) then costs one call per run
    // instead of one per node, and can share what its members look up. The members come in
    // order of scheduling, each only while its entry lives and its node runs unpaused, asked
    // when its turn comes, since a member's update may remove or unschedule later ones. A
    // member that its own update may release must be held by the run function.
    class Run {
    public:
        // The next member that acts, or null once the run is over. Inline: every member asks.
        inline Node* next();
        // Where the run stands between two members. A run function that fetches members ahead
        // of their turn returns to a mark once an update may have changed the later ones, so
        // each is asked again when its turn comes.
        class Mark {
            friend class Run;
            Slot* m_at = nullptr;
        };
        Mark mark() const {
            Mark m;
            m.m_at = m_at;
            return m;
        }
        // Back to `m`, a mark of this run taken in this pass.
        void rewind(Mark m) { m_at = m.m_at; }

    private:
        friend class Scheduler;
        Run(Slot* begin, Slot* end) : m_at(begin), m_end(end), m_function(begin->run) {}
        Slot* m_at;
        Slot* m_end;
        void (*m_function)(Run&, float);
    };
    using RunFunction = void (*)(Run& run, float dt);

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
    // An every-step callback for ever of `target`, as schedule() makes one, that joins the run
    // of the entries before and after it with the same `run`. `callback` is what the entry does
    // on its own (a step that carries time over, such as one with a negative dt) and must do
    // what `run` does for a run of one.
    void scheduleRun(RunFunction run, Callback callback, Node* target, const std::string& key);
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
    // What update() does with a slot. A node's every-step callback for ever (every bullet's)
    // and a node's update read nothing but the slot and the node before the call; timed
    // callbacks and those of no node read their entry.
    enum Kind : unsigned char { kNodeEveryStep, kNodeUpdate, kTimed, kDead, kNodeRun };
    // The hot half of an entry, walked in order of scheduling; the rest (key, timing, the
    // node's list) stays in the entry. Slots do not move during a pass (entries made then wait
    // in m_pending), so a running callback is never relocated.
    struct Slot {
        Node* target;  // null for callbacks of no node, and once dead
        Entry* entry;  // null once reaped: a hole until the next compaction
        Callback callback;
        RunFunction run;  // kNodeRun entries only
        Kind kind;
    };

    // How many slots ahead of the pass a node's memory is asked for.
    static constexpr std::ptrdiff_t kAhead = 6;
    // What a step reads of every node lies in its first two cache lines (the reference count and
    // the moving node's fields). The bullets there are thousands of are mostly stepped from a
    // store of their own and read nothing further in; asking for more only crowds the cache
    // (8,000 bullets: 5 % off the frame without it).
    static void prefetchNode(const Node* node) {
        if (!node) return;
        const char* at = reinterpret_cast<const char*>(node);
        for (const int offset : {0, 64}) __builtin_prefetch(at + offset);
    }
    // Does the node act (runs, not paused)?
    static bool acts(const Node* target) { return target->isRunning() && !target->isPaused(); }

    // The first entry of `target`'s list (each node keeps the head of its own; callbacks of no
    // node share one here).
    Entry*& headOf(const Node* target) const;
    Entry* find(const Node* target, bool isUpdate, const std::string& key) const;
    Entry* newEntry(Node* target);
    void recycle(Entry* entry);
    void add(Entry* entry, Kind kind, Callback callback, RunFunction run = nullptr);
    Slot& slotOf(const Entry* entry);
    void markDead(Entry* entry);
    void kill(Entry* entry);
    void fireTimed(Slot& slot, float dt);
    void mergePending();
    void reap();
    // Closes up the holes of a share of the slots (see m_compacting).
    void compact(size_t share);

    std::vector<Slot> m_slots;        // in order of scheduling, holes included
    std::vector<Slot> m_pending;      // made during the pass, appended after it
    // A dead entry whose callback is not yet destroyed, with its slot (kPendingSlot while it
    // was made in this pass), so the reap need not read the entry again.
    struct Killed {
        size_t slot;
        Entry* entry;
    };
    static constexpr size_t kPendingSlot = ~size_t{0};
    std::vector<Killed> m_killed;
    std::vector<Entry*> m_spare;      // recycled entries
    size_t m_holes = 0;               // reaped slots in m_slots
    // A closing pass under way: [0, m_compactedTo) is closed up, [m_compactedTo,
    // m_compactedFrom) holes, the rest still to be read.
    bool m_compacting = false;
    size_t m_compactedTo = 0;
    size_t m_compactedFrom = 0;
    size_t m_live = 0;
    mutable Entry* m_untargeted = nullptr;
    bool m_updating = false;
    bool m_reaping = false;
};

// Slots of other run functions end the run, dead ones do not: they do nothing either way.
inline Node* Scheduler::Run::next() {
    for (; m_at != m_end; ++m_at) {
        const Slot* s = m_at;
        if (s->kind == kDead) continue;
        if (s->kind != kNodeRun || s->run != m_function) return nullptr;
        if (m_end - s > kAhead) prefetchNode(s[kAhead].target);
        if (!acts(s->target)) continue;
        ++m_at;
        return s->target;
    }
    return nullptr;
}

} // namespace engine
