#pragma once
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration. It reaches exactly its end state (update(1)) on the step
// whose accumulated time crosses the duration; the rest of that step is left over.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    float getElapsed() const { return static_cast<float>(m_elapsed); }

    // Slack for "crosses the duration", so k steps of d/k always finish on the k-th step.
    static constexpr double kTimeEpsilon = 1e-6;

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    double m_elapsed = 0;
};

} // namespace engine
