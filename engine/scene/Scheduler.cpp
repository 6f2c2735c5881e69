#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SmallObjectPool.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Slack for "the interval has passed", so k steps of interval / k always fire on the k-th.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

struct SchedulerEntry {
    static void* operator new(std::size_t size) { return SmallObjectPool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { SmallObjectPool::deallocate(p, size); }

    Node* target = nullptr;
    SchedulerEntry* nextOfTarget = nullptr;
    bool isUpdate = false;
    std::string key;
    Scheduler::Callback callback;
    double interval = 0;
    double delay = 0;
    unsigned repeat = Scheduler::kRepeatForever;
    double elapsed = 0;
    unsigned timesFired = 0;
    bool useDelay = false;
    bool dead = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    unscheduleAll();
    compact();
}

Scheduler::Entry*& Scheduler::headOf(const Node* target) const {
    return target ? const_cast<Node*>(target)->m_firstSchedule : m_untargeted;
}

Scheduler::Entry* Scheduler::find(const Node* target, bool isUpdate, const std::string& key) const {
    for (Entry* e = headOf(target); e; e = e->nextOfTarget)
        if (e->isUpdate == isUpdate && (isUpdate || e->key == key)) return e;
    return nullptr;
}

void Scheduler::add(Entry* entry) {
    Entry*& head = headOf(entry->target);
    Entry** link = &head;
    while (*link) link = &(*link)->nextOfTarget;
    *link = entry;
    m_entries.push_back(entry);
}

// The entry stays in memory (its callback may be running) until the next compaction.
void Scheduler::kill(Entry* entry) {
    if (entry->dead) return;
    entry->dead = true;
    m_needsCompact = true;
    for (Entry** link = &headOf(entry->target); *link; link = &(*link)->nextOfTarget) {
        if (*link != entry) continue;
        *link = entry->nextOfTarget;
        break;
    }
    entry->nextOfTarget = nullptr;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target || find(target, true, {})) return;
    auto* entry = new Entry;
    entry->target = target;
    entry->isUpdate = true;
    add(entry);
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (Entry* e = find(target, true, {})) kill(e);
}

bool Scheduler::isUpdateScheduled(const Node* target) const { return find(target, true, {}) != nullptr; }

void Scheduler::schedule(Callback callback, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (!callback) return;
    // A re-schedule is a new entry (placed last): the old callback may be the one running now.
    if (Entry* old = find(target, false, key)) kill(old);
    auto* entry = new Entry;
    entry->target = target;
    entry->key = key;
    entry->callback = std::move(callback);
    entry->interval = std::max(0.0f, interval);
    entry->delay = std::max(0.0f, delay);
    entry->repeat = repeat;
    entry->useDelay = entry->delay > 0;
    add(entry);
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    if (Entry* e = find(target, false, key)) kill(e);
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return find(target, false, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    Entry*& head = headOf(target);
    for (Entry* e = head; e;) {
        Entry* next = e->nextOfTarget;
        e->dead = true;
        e->nextOfTarget = nullptr;
        m_needsCompact = true;
        e = next;
    }
    head = nullptr;
}

void Scheduler::unscheduleAll() {
    for (Entry* e : m_entries) {
        if (!e->dead) headOf(e->target) = nullptr;
        e->dead = true;
        e->nextOfTarget = nullptr;
    }
    m_untargeted = nullptr;
    m_needsCompact = true;
    if (!m_updating) compact();
}

size_t Scheduler::entryCount() const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry* e) { return !e->dead; }));
}

void Scheduler::fire(Entry& e, float dt) {
    if (e.isUpdate) {
        e.target->update(dt);
        return;
    }
    e.elapsed += dt;
    // Every step, for ever (a bullet's update): nothing is due or carried over.
    if (e.interval <= 0 && !e.useDelay && e.repeat == kRepeatForever) {
        if (e.elapsed + kTimeEpsilon < 0) return;
        const float sinceLast = static_cast<float>(e.elapsed);
        e.elapsed = 0.0;
        ++e.timesFired;
        e.callback(sinceLast);
        return;
    }
    double due = e.useDelay ? e.delay : e.interval;
    if (e.elapsed + kTimeEpsilon < due) return;
    const float sinceLast = static_cast<float>(e.elapsed);
    // At most one call per step; the remainder carries over, a backlog does not.
    e.elapsed = due > 0 ? std::max(0.0, e.elapsed - due) : 0.0;
    if (e.interval > 0 && e.elapsed > e.interval) e.elapsed = std::fmod(e.elapsed, e.interval);
    e.useDelay = false;
    ++e.timesFired;
    const bool last = e.repeat != kRepeatForever && e.timesFired > e.repeat;
    if (last) kill(&e);  // before the call, so a re-schedule from inside it survives
    e.callback(sinceLast);
}

void Scheduler::update(float dt) {
    if (m_updating) return;
    m_updating = true;
    const size_t count = m_entries.size();  // entries made during the pass wait for the next step
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];
        if (e.dead) continue;
        Node* target = e.target;
        if (target && (!target->isRunning() || target->isPaused())) continue;
        // Keeps the target alive through a callback that removes it from its parent.
        RefPtr<Node> keep(target && target->referenceCount() > 0 ? target : nullptr);
        fire(e, dt);
    }
    m_updating = false;
    compact();
}

void Scheduler::compact() {
    if (!m_needsCompact || m_updating || !m_dying.empty()) return;
    m_needsCompact = false;
    size_t live = 0;
    for (Entry* e : m_entries) {
        if (e->dead)
            m_dying.push_back(e);
        else
            m_entries[live++] = e;
    }
    m_entries.resize(live);
    // Last: destroying callbacks may release nodes, which unschedule themselves.
    for (size_t i = 0; i < m_dying.size(); ++i) delete m_dying[i];
    m_dying.clear();
}

} // namespace engine
