#pragma once
#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager starts it on its target, steps
// it once per director step after the scheduled updates, and stops it when done. An action does
// not own its target. Every action can be cloned, so one description can run on many nodes.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual RefPtr<Action> clone() const = 0;

    // Binds the action to `target` and resets it to its start.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds. Returns the part of dt left over when the action finished in this
    // step (handed on by sequences and repeats), else 0.
    virtual float step(float dt) = 0;
    // Applies the state at progress t in 0..1.
    virtual void update(float t);
    // Unbinds; subclasses undo temporary changes here (visibility, frames).
    virtual void stop();

    bool isDone() const { return m_done; }
    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    // Copies the tag into a clone.
    template <class T>
    RefPtr<Action> tagged(RefPtr<T> copy) const {
        copy->setTag(m_tag);
        return RefPtr<Action>(copy.get());
    }

    // Composite actions compare it around a member's step to notice a stop or restart from a
    // callback inside it.
    unsigned generation() const { return m_generation; }

    Node* m_target = nullptr;
    bool m_done = false;
    int m_tag = kInvalidTag;

private:
    friend class ActionManager;
    unsigned m_generation = 0;
};

} // namespace engine
