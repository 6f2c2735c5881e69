#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs its members one after the other; lasts the sum of their durations. The time left over
// when one member ends in a step goes to the next, so instant members fire on the step they are
// reached. Null members are skipped.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(FiniteTimeActionList actions);
    template <class First, class... Rest>
    static RefPtr<Sequence> create(const First& first, const Rest&... rest) {
        return create(FiniteTimeActionList{detail::asFinite(first), detail::asFinite(rest)...});
    }
    explicit Sequence(FiniteTimeActionList actions);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;

    const FiniteTimeActionList& getActions() const { return m_actions; }

private:
    FiniteTimeActionList m_actions;
    size_t m_current = 0;
};

} // namespace engine
