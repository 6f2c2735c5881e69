#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/AddressSanitizer.h"
#include "engine/base/SmallObjectPool.h"
#include "engine/scene/Node.h"

namespace engine {

struct SchedulerEntry {
    static void* operator new(std::size_t size) { return SmallObjectPool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { SmallObjectPool::deallocate(p, size); }

    Node* target = nullptr;
    SchedulerEntry* nextOfTarget = nullptr;
    size_t slot = 0;  // index in the scheduler's slots, or in its pending ones while `pending`
    bool isUpdate = false;
    bool pending = false;
    bool dead = false;
    bool useDelay = false;
    unsigned repeat = Scheduler::kRepeatForever;
    unsigned timesFired = 0;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    std::string key;

    // As new (keeping the key's buffer), for a recycled entry.
    void reset(Node* of) {
        target = of;
        nextOfTarget = nullptr;
        slot = 0;
        isUpdate = pending = dead = useDelay = false;
        repeat = Scheduler::kRepeatForever;
        timesFired = 0;
        interval = delay = elapsed = 0;
        key.clear();
    }
};

namespace {
// Slack for "the interval has passed", so k steps of interval / k always fire on the k-th.
constexpr double kTimeEpsilon = 1e-6;

constexpr bool kRecycleEntries = !kUnderAddressSanitizer;

// Reaped slots are left as holes and closed once they are this many and a quarter of all: a few
// bullets leaving each step then cost no move of the others. The closing pass is spread over
// the steps, a share of the slots at each (at least kLeastCompactedPerStep and an eighth), so no
// step moves thousands of slots and touches every entry.
constexpr size_t kMinHolesToCompact = 64;
constexpr size_t kHoleShare = 4;
constexpr size_t kLeastCompactedPerStep = 256;
constexpr size_t kCompactShareDivisor = 8;
} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Destroying callbacks may release nodes whose own entries then die in turn.
    do {
        unscheduleAll();
    } while (m_live > 0 || !m_killed.empty());
    for (Entry* e : m_spare) delete e;
}

// Entries come and go with every bullet: dead ones wait on a list of spares for the next
// schedule (under AddressSanitizer they go back to the heap, so a stale one is caught).
Scheduler::Entry* Scheduler::newEntry(Node* target) {
    if (m_spare.empty()) {
        auto* e = new Entry;
        e->target = target;
        return e;
    }
    Entry* e = m_spare.back();
    m_spare.pop_back();
    e->reset(target);
    return e;
}

void Scheduler::recycle(Entry* e) {
    if (!kRecycleEntries) {
        delete e;
        return;
    }
    // Kept in a list of their own: the reap of many dead entries then writes none of them.
    m_spare.push_back(e);
}

Scheduler::Entry*& Scheduler::headOf(const Node* target) const {
    return target ? const_cast<Node*>(target)->m_firstSchedule : m_untargeted;
}

Scheduler::Entry* Scheduler::find(const Node* target, bool isUpdate, const std::string& key) const {
    for (Entry* e = headOf(target); e; e = e->nextOfTarget)
        if (e->isUpdate == isUpdate && (isUpdate || e->key == key)) return e;
    return nullptr;
}

void Scheduler::add(Entry* entry, Kind kind, Callback callback, RunFunction run) {
    Entry*& head = headOf(entry->target);
    Entry** link = &head;
    while (*link) link = &(*link)->nextOfTarget;
    *link = entry;
    ++m_live;
    std::vector<Slot>& slots = m_updating ? m_pending : m_slots;
    entry->pending = m_updating;
    entry->slot = slots.size();
    slots.push_back(Slot{entry->target, entry, std::move(callback), run, kind});
}

Scheduler::Slot& Scheduler::slotOf(const Entry* entry) {
    return entry->pending ? m_pending[entry->slot] : m_slots[entry->slot];
}

// The entry and its callback stay in memory (the callback may be running) until reap().
void Scheduler::markDead(Entry* entry) {
    entry->dead = true;
    entry->nextOfTarget = nullptr;
    Slot& slot = slotOf(entry);
    slot.kind = kDead;
    slot.target = nullptr;  // the node may go before the slot does
    m_killed.push_back({entry->pending ? kPendingSlot : entry->slot, entry});
    --m_live;
}

void Scheduler::kill(Entry* entry) {
    if (entry->dead) return;
    for (Entry** link = &headOf(entry->target); *link; link = &(*link)->nextOfTarget) {
        if (*link != entry) continue;
        *link = entry->nextOfTarget;
        break;
    }
    markDead(entry);
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target || find(target, true, {})) return;
    Entry* entry = newEntry(target);
    entry->isUpdate = true;
    add(entry, kNodeUpdate, {});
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
    Entry* entry = newEntry(target);
    entry->key = key;
    entry->interval = std::max(0.0f, interval);
    entry->delay = std::max(0.0f, delay);
    entry->repeat = repeat;
    entry->useDelay = entry->delay > 0;
    const bool everyStep = target && entry->interval <= 0 && !entry->useDelay && repeat == kRepeatForever;
    add(entry, everyStep ? kNodeEveryStep : kTimed, std::move(callback));
}

void Scheduler::scheduleRun(RunFunction run, Callback callback, Node* target, const std::string& key) {
    if (!callback || !run || !target) return;
    if (Entry* old = find(target, false, key)) kill(old);
    Entry* entry = newEntry(target);
    entry->key = key;
    add(entry, kNodeRun, std::move(callback), run);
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
        markDead(e);
        e = next;
    }
    head = nullptr;
}

void Scheduler::unscheduleAll() {
    for (std::vector<Slot>* slots : {&m_slots, &m_pending}) {
        for (Slot& s : *slots) {
            if (s.kind == kDead) continue;
            headOf(s.target) = nullptr;
            markDead(s.entry);
        }
    }
    m_untargeted = nullptr;
    reap();
}

size_t Scheduler::entryCount() const { return m_live; }

namespace {
// Runs `call` if the node acts (runs, not paused), keeping the node alive through a call that
// removes it from its parent. A node nothing holds yet (count 0) is left to its owner.
template <class Call>
inline void callOn(Node* target, const Call& call) {
    if (!target->isRunning() || target->isPaused()) return;
    if (target->referenceCount() > 0) {
        RefPtr<Node> keep(target);
        call();
    } else {
        call();
    }
}

} // namespace

void Scheduler::update(float dt) {
    if (m_updating) return;
    m_updating = true;
    // An every-step entry for ever fires each step with nothing carried over, so it is given
    // this step's time as its own would be; a step that would leave time over (a negative dt)
    // sends such entries through the general path instead.
    const double stepTime = 0.0 + static_cast<double>(dt);
    const bool carriesOver = stepTime + kTimeEpsilon < 0;
    const int fastKind = carriesOver ? -1 : kNodeEveryStep;
    const int runKind = carriesOver ? -1 : kNodeRun;
    const float sinceLast = static_cast<float>(stepTime);
    Slot* const slots = m_slots.data();
    const size_t count = m_slots.size();  // entries made during the pass wait in m_pending
    for (Slot *s = slots, *const end = slots + count; s != end; ++s) {
        // With thousands of nodes out of cache, the wait for each node's memory is the cost of
        // the pass: ask for it a few slots early.
        if (end - s > kAhead) prefetchNode(s[kAhead].target);
        const int kind = s->kind;
        if (kind == fastKind) [[likely]] {
            callOn(s->target, [&] { s->callback(sinceLast); });
        } else if (kind == kDead) {
            continue;
        } else if (kind == runKind) {
            Run run(s, end);
            s->run(run, sinceLast);
            // On from where the run ended (at least past its first slot).
            s = std::max(run.m_at, s + 1) - 1;
        } else if (kind == kNodeUpdate) {
            Node* target = s->target;
            callOn(target, [&] { target->update(dt); });
        } else {
            Node* target = s->target;
            if (target)
                callOn(target, [&] { fireTimed(*s, dt); });
            else
                fireTimed(*s, dt);
        }
    }
    m_updating = false;
    mergePending();  // here, not only in reap(): a pass may run while a reap is under way
    reap();
}

void Scheduler::fireTimed(Slot& s, float dt) {
    Entry& e = *s.entry;
    e.elapsed += dt;
    const double due = e.useDelay ? e.delay : e.interval;
    const bool fires = !(e.elapsed + kTimeEpsilon < due);
    const float sinceLast = static_cast<float>(e.elapsed);
    if (fires) {
        // At most one call per step; the remainder carries over, a backlog does not.
        e.elapsed = due > 0 ? std::max(0.0, e.elapsed - due) : 0.0;
        if (e.interval > 0 && e.elapsed > e.interval) e.elapsed = std::fmod(e.elapsed, e.interval);
        e.useDelay = false;
        ++e.timesFired;
    }
    // Time carried over leaves the fast path for good; this path gives the same calls.
    if ((s.kind == kNodeEveryStep || s.kind == kNodeRun) && e.elapsed != 0) s.kind = kTimed;
    if (!fires) return;
    const bool last = e.repeat != kRepeatForever && e.timesFired > e.repeat;
    if (last) kill(&e);  // before the call, so a re-schedule from inside it survives
    s.callback(sinceLast);
}

void Scheduler::mergePending() {
    for (Slot& s : m_pending) {
        s.entry->pending = false;
        s.entry->slot = m_slots.size();
        m_slots.push_back(std::move(s));
    }
    m_pending.clear();
}

void Scheduler::reap() {
    if (m_updating || m_reaping) return;
    m_reaping = true;
    mergePending();
    // The entries dead so far, in order of scheduling; ones that die while these callbacks are
    // destroyed wait for the next reap.
    const size_t count = m_killed.size();
    if (count > 0) {
        // Those made in the pass have just joined the slots.
        for (size_t i = 0; i < count; ++i)
            if (m_killed[i].slot == kPendingSlot) m_killed[i].slot = m_killed[i].entry->slot;
        const auto bySlot = [](const Killed& a, const Killed& b) { return a.slot < b.slot; };
        const auto first = m_killed.begin(), last = m_killed.begin() + static_cast<std::ptrdiff_t>(count);
        if (!std::is_sorted(first, last, bySlot)) std::sort(first, last, bySlot);
        for (size_t i = 0; i < count; ++i) {
            Entry* e = m_killed[i].entry;
            Callback doomed;
            Slot& s = m_slots[m_killed[i].slot];
            doomed.swap(s.callback);
            s.entry = nullptr;
            ++m_holes;
            recycle(e);
            // `doomed` goes last: destroying a callback may release nodes, which unschedule
            // themselves (or schedule others) and so touch the slots.
        }
        m_killed.erase(m_killed.begin(), m_killed.begin() + static_cast<std::ptrdiff_t>(count));
    }
    if (!m_compacting && m_holes >= kMinHolesToCompact && m_holes * kHoleShare >= m_slots.size()) {
        m_compacting = true;
        m_compactedTo = m_compactedFrom = 0;
    }
    // Entries killed while the dead callbacks went wait for the next reap with the slot they
    // were killed at: no slot moves until they are reaped.
    if (m_compacting && m_killed.empty())
        compact(std::max(kLeastCompactedPerStep, m_slots.size() / kCompactShareDivisor));
    m_reaping = false;
}

// Slots before m_compactedTo are closed up, those from m_compactedFrom on are still to be read,
// and those between are holes. Slots that die behind the pass stay holes for the next one.
void Scheduler::compact(size_t share) {
    size_t live = m_compactedTo, i = m_compactedFrom;
    const size_t end = std::min(m_slots.size(), i + share);
    for (; i < end; ++i) {
        if (!m_slots[i].entry) continue;
        if (live != i) {
            // Every slot in [live, i) is a hole with an empty callback: a swap moves this one
            // down and leaves a hole behind.
            Slot& to = m_slots[live];
            Slot& from = m_slots[i];
            to.target = from.target;
            to.entry = from.entry;
            to.kind = from.kind;
            to.run = from.run;
            to.callback.swap(from.callback);
            from.target = nullptr;
            from.entry = nullptr;
            from.kind = kDead;
            from.run = nullptr;
            to.entry->slot = live;
        }
        ++live;
    }
    m_compactedTo = live;
    m_compactedFrom = i;
    if (i < m_slots.size()) return;
    m_holes -= m_slots.size() - live;
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(live), m_slots.end());
    m_compacting = false;
}

} // namespace engine
