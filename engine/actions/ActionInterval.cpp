/*
 * Turns elapsed time into progress for update() and returns the unused time.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

float ActionInterval::step(float dt) {
    if (m_done) return dt;
    m_elapsed += std::max(0.0f, dt);
    // A zero duration finishes at once, so the division below never sees zero.
    const bool finished = m_elapsed + kTimeEpsilon >= m_duration;
    if (finished) m_done = true;
    update(finished ? 1.0f : static_cast<float>(m_elapsed / m_duration));
    return finished ? static_cast<float>(std::max(0.0, m_elapsed - m_duration)) : 0.0f;
}

} // namespace engine
