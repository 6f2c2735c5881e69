#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target by an angle (degrees, clockwise positive).
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float deltaAngle);
    RotateBy(float duration, float deltaAngle) : ActionInterval(duration), m_delta(deltaAngle) {}

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_delta;
    float m_start = 0;
};

} // namespace engine
