#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Node;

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
    struct Slot {
        RefPtr<Action> action;
        uint64_t pass = 0;  // the pass it was added in
    };
    struct Element {
        Node* target = nullptr;
        std::vector<Slot> slots;
        bool dead = false;
    };
    Element* find(const Node* target) const;
    void retire(RefPtr<Action>&& action);
    void killElement(Element& element);
    void compact();
    void flush();

    std::vector<std::unique_ptr<Element>> m_elements;
    std::unordered_map<const Node*, Element*> m_byTarget;
    // Removed actions die here, after the pass: their destruction may release nodes.
    std::vector<RefPtr<Action>> m_retired;
    uint64_t m_pass = 0;
    bool m_updating = false;
    bool m_flushing = false;
    bool m_needsCompact = false;
};

} // namespace engine
