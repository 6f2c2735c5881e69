/*
 * Steps the actions of many nodes, with one element per target holding its slots in order.
 * Callbacks may add or remove actions in the middle of a pass, so nothing is erased there: a
 * removed action leaves an empty slot and a dropped target a dead element. The removed actions
 * gather in m_retired. Once the pass is over, compact() closes the gaps and moves dead elements to
 * the spare list, then flush() releases the retired actions.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    return target ? target->m_actionElement : nullptr;
}

ActionManager::Element* ActionManager::elementFor(Node* target) {
    if (Element* element = find(target)) return element;
    std::unique_ptr<Element> fresh;
    if (m_spare.empty()) {
        fresh = std::make_unique<Element>();
        // Every element ever made may be spare at once: room for them all now, while a new one
        // is being made anyway, rather than in a later compact.
        if (m_spare.capacity() < ++m_made) m_spare.reserve(2 * m_made);
    } else {
        fresh = std::move(m_spare.back());
        m_spare.pop_back();
        // clear() keeps the capacity, so a reused element can take its first slots without
        // allocating.
        fresh->slots.clear();
        fresh->dead = false;
    }
    fresh->target = target;
    target->m_actionElement = fresh.get();
    m_elements.push_back(std::move(fresh));
    return m_elements.back().get();
}

void ActionManager::retire(RefPtr<Action>&& action) {
    if (action) m_retired.push_back(std::move(action));
    m_needsCompact = true;
}

// Clearing the node's pointer makes find() miss this element, so an action added later gets a
// fresh one. The target is not touched when the element is already dead, as the node may be gone
// by then.
void ActionManager::killElement(Element& element) {
    if (!element.dead && element.target->m_actionElement == &element) element.target->m_actionElement = nullptr;
    element.dead = true;
    m_needsCompact = true;
}

Action* ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return nullptr;
    RefPtr<Action> run(action);
    // One action object runs on one target at a time; a second target gets its own copy.
    if (action->getTarget()) run = action->clone();
    Element* element = elementFor(target);
    // The slot carries the current pass number, by which update() skips it until the next pass. It
    // is filled before the start, so the action can already be found from inside
    // startWithTarget().
    element->slots.push_back(Slot{run, m_pass});
    run->startWithTarget(target);
    return run.get();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getTarget());
    if (!element) return;
    for (Slot& slot : element->slots) {
        if (slot.action.get() != action) continue;
        // Taken out of its slot before stop(), so that code run by stop() no longer finds it here.
        RefPtr<Action> removed = std::move(slot.action);
        removed->stop();
        retire(std::move(removed));
        break;
    }
    flush();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) return;
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    killElement(*element);
    // The actions wait in the retired list (kept alive there) while they are stopped.
    const size_t first = m_retired.size();
    for (Slot& slot : element->slots)
        if (slot.action) m_retired.push_back(std::move(slot.action));
    const size_t end = m_retired.size();
    m_needsCompact = true;
    // stop() may run overridden setters that start new actions: those get a new element.
    ++m_removing;
    // Goes by index and holds its own reference, because stop() may retire more actions and make
    // the vector reallocate. m_removing holds back flush(), which would empty the list under this
    // loop.
    for (size_t i = first; i < end; ++i) {
        RefPtr<Action> action = m_retired[i];
        action->stop();
    }
    --m_removing;
    flush();
}

void ActionManager::forgetTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    killElement(*element);
    for (Slot& slot : element->slots) {
        if (!slot.action) continue;
        // Unbound directly in place of stop(), so no subclass code reaches the dying node.
        slot.action->m_target = nullptr;
        retire(std::move(slot.action));
    }
    flush();
}

void ActionManager::removeAllActions() {
    // The targets are copied first, since a stop() that starts new actions may append to
    // m_elements.
    std::vector<Node*> targets;
    for (auto& element : m_elements)
        if (!element->dead) targets.push_back(element->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
    if (!m_updating) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kInvalidTag) return nullptr;
    const Element* element = find(target);
    if (!element) return nullptr;
    for (const Slot& slot : element->slots)
        if (slot.action && slot.action->getTag() == tag) return slot.action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->slots.begin(), element->slots.end(),
                                             [](const Slot& s) { return s.action != nullptr; }));
}

size_t ActionManager::targetCount() const {
    return static_cast<size_t>(
        std::count_if(m_elements.begin(), m_elements.end(), [](const auto& e) { return !e->dead; }));
}

void ActionManager::update(float dt) {
    // A nested call from a callback is ignored; the outer pass goes on.
    if (m_updating) return;
    m_updating = true;
    ++m_pass;
    // Indexed because callbacks may append elements. The Element pointer survives that growth, as
    // the vector holds unique_ptrs.
    for (size_t i = 0; i < m_elements.size(); ++i) {
        Element* element = m_elements[i].get();
        if (element->dead) continue;
        Node* target = element->target;
        RefPtr<Node> keep(target->referenceCount() > 0 ? target : nullptr);
        for (size_t j = 0; j < element->slots.size(); ++j) {
            // A callback may have removed the target or dropped its actions.
            if (element->dead || !target->isRunning() || target->isPaused()) break;
            if (!element->slots[j].action || element->slots[j].pass == m_pass) continue;
            RefPtr<Action> action = element->slots[j].action;
            action->step(dt);
            // Another target, or none, means a callback stopped or moved the action during its
            // step, so it must not be stopped here again.
            if (!action->isDone() || action->getTarget() != target) continue;
            if (j < element->slots.size() && element->slots[j].action == action) {
                action->stop();
                // Checked again because stop() may itself have removed the action and emptied the
                // slot.
                if (j < element->slots.size() && element->slots[j].action == action)
                    retire(std::move(element->slots[j].action));
            }
        }
    }
    // Must be cleared before flush(), which returns at once during a pass.
    m_updating = false;
    compact();
    flush();
}

void ActionManager::compact() {
    if (!m_needsCompact) return;
    m_needsCompact = false;
    // Live elements slide down in order: with A, dead B, C, the C moves to index 1, B goes to the
    // spares and the size becomes 2. Moving a unique_ptr onto itself leaves it intact.
    size_t live = 0;
    for (auto& element : m_elements) {
        if (!element->dead) {
            std::erase_if(element->slots, [](const Slot& s) { return !s.action; });
            if (element->slots.empty()) killElement(*element);
        }
        if (!element->dead)
            m_elements[live++] = std::move(element);
        else
            m_spare.push_back(std::move(element));
    }
    m_elements.resize(live);
}

void ActionManager::flush() {
    // A nested call leaves its work to the outer loop, which runs until m_retired stays empty.
    if (m_updating || m_flushing || m_removing > 0) return;
    m_flushing = true;
    // Releasing actions may destroy nodes, which come back here to forget their actions: those
    // land in m_retired while the batch dies, and the storage of both lists is kept.
    while (!m_retired.empty()) {
        m_releasing.swap(m_retired);
        m_releasing.clear();
    }
    m_flushing = false;
}

} // namespace engine
