#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/PoolAllocator.h"
#include "engine/base/SmallObjectPool.h"

namespace engine {

class Node;

// The actions of one target. The target keeps a pointer to its live element, so finding it
// costs nothing; elements of targets that have no actions left are kept for reuse, slots and
// all, so a battle in its working size asks the heap for nothing here.
struct ActionElement {
    // From the pool: a target that gets its first action (a hit flash) is made every frame,
    // and the pool grows in chunks where the heap would be asked once per new element.
    static void* operator new(std::size_t size) { return SmallObjectPool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { SmallObjectPool::deallocate(p, size); }

    struct Slot {
        RefPtr<Action> action;
        uint64_t pass = 0;  // the pass it was added in
    };
    Node* target = nullptr;
    std::vector<Slot, PoolAllocator<Slot>> slots;
    bool dead = false;
};

// Runs actions: targets in the order they got their first action, each target's actions in
// the order they were run. A target's actions tick only while it runs and is not paused. The
// manager keeps the target and the action alive while stepping, so a callback may remove or
// destroy its own target. Actions added during the pass start ticking on the next step.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // An action that is already running elsewhere is cloned; returns the action that runs.
    Action* addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // The target is being destroyed: drop its actions without stopping them (stop() would
    // touch the dying node).
    void forgetTarget(Node* target);
    // First running action with the tag, in the order they were run.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t targetCount() const;

    void update(float dt);

private:
    using Slot = ActionElement::Slot;
    using Element = ActionElement;
    Element* find(const Node* target) const;
    Element* elementFor(Node* target);
    void retire(RefPtr<Action>&& action);
    void killElement(Element& element);
    void compact();
    void flush();

    std::vector<std::unique_ptr<Element>> m_elements;
    std::vector<std::unique_ptr<Element>> m_spare;  // dead elements, kept for reuse
    size_t m_made = 0;  // elements made, live or spare
    // Removed actions die here, after the pass: their destruction may release nodes.
    std::vector<RefPtr<Action>> m_retired;
    std::vector<RefPtr<Action>> m_releasing;
    int m_removing = 0;  // depth of removeAllActionsFromTarget, whose actions wait in m_retired
    uint64_t m_pass = 0;
    bool m_updating = false;
    bool m_flushing = false;
    bool m_needsCompact = false;
};

} // namespace engine
