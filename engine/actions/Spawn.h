#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs its members together; lasts as long as the longest. Null members are skipped.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(const FiniteTimeActionList& actions);
    template <class First, class... Rest>
    static RefPtr<Spawn> create(const First& first, const Rest&... rest) {
        return create(FiniteTimeActionList{detail::asFinite(first), detail::asFinite(rest)...});
    }
    explicit Spawn(FiniteTimeActionList actions);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;

    const FiniteTimeActionList& getActions() const { return m_actions; }

private:
    FiniteTimeActionList m_actions;
};

} // namespace engine
