#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action `times` times back to back (leftover time carried into the next round).
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(FiniteTimeAction* action, unsigned times);
    template <class T>
    static RefPtr<Repeat> create(const RefPtr<T>& action, unsigned times) {
        return create(static_cast<FiniteTimeAction*>(action.get()), times);
    }
    Repeat(RefPtr<FiniteTimeAction> action, unsigned times);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;

    unsigned getTimesDone() const { return m_rounds; }

private:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times;
    unsigned m_rounds = 0;
};

} // namespace engine
