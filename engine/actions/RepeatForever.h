#pragma once
#include "engine/actions/Action.h"
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Restarts an action every time it ends, until stopped; never done. Leftover time goes into
// the next round (an instant or empty inner action runs once per step).
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(FiniteTimeAction* action);
    template <class T>
    static RefPtr<RepeatForever> create(const RefPtr<T>& action) {
        return create(static_cast<FiniteTimeAction*>(action.get()));
    }
    explicit RepeatForever(RefPtr<FiniteTimeAction> action) : m_inner(std::move(action)) {}

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;

    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }
    unsigned getRounds() const { return m_rounds; }

private:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_rounds = 0;
};

} // namespace engine
