#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Multiplies the target's scales by the given factors.
class ScaleBy : public ActionInterval {
public:
    static RefPtr<ScaleBy> create(float duration, float factor) { return create(duration, factor, factor); }
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);
    ScaleBy(float duration, float factorX, float factorY)
        : ActionInterval(duration), m_factorX(factorX), m_factorY(factorY) {}

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_factorX, m_factorY;
    float m_startX = 1, m_startY = 1;
};

} // namespace engine
