#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target to an angle (degrees clockwise) the shorter way round; ends exactly on the
// given angle.
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float angle);
    RotateTo(float duration, float angle) : ActionInterval(duration), m_end(angle) {}

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    // Signed turn from `from` to `to` in (-180, 180].
    static float shortestTurn(float from, float to);

private:
    float m_end;
    float m_start = 0;
    float m_turn = 0;
};

} // namespace engine
