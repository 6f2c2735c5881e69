#pragma once
#include <optional>

#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressTarget;

// Drives a ProgressTarget (a progress timer) to a percentage, from its current one or from a
// given start. On a target that is not a ProgressTarget it only takes its time.
class ProgressTo : public ActionInterval {
public:
    static RefPtr<ProgressTo> create(float duration, float percentage);
    static RefPtr<ProgressTo> create(float duration, float fromPercentage, float toPercentage);
    ProgressTo(float duration, std::optional<float> from, float to)
        : ActionInterval(duration), m_from(from), m_to(to) {}

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::optional<float> m_from;
    float m_to;
    float m_start = 0;
    ProgressTarget* m_progress = nullptr;
};

} // namespace engine
