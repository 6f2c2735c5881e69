#include "engine/actions/RepeatForever.h"

#include <algorithm>

#include "engine/actions/ActionInterval.h"

namespace engine {

RefPtr<RepeatForever> RepeatForever::create(FiniteTimeAction* action) {
    return makeRef<RepeatForever>(RefPtr<FiniteTimeAction>(action));
}

RefPtr<Action> RepeatForever::clone() const {
    RefPtr<FiniteTimeAction> copy;
    if (m_inner) copy = RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(m_inner->clone().get()));
    return tagged(makeRef<RepeatForever>(copy));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_rounds = 0;
    if (m_inner) m_inner->startWithTarget(target);
}

float RepeatForever::step(float dt) {
    if (!m_inner) return 0;
    Node* const target = m_target;
    const unsigned run = generation();
    auto interrupted = [&] { return m_target != target || generation() != run; };
    float remaining = std::max(0.0f, dt);
    for (;;) {
        const float left = m_inner->step(remaining);
        if (interrupted() || !m_inner->isDone()) return 0;
        m_inner->stop();
        if (interrupted()) return 0;
        ++m_rounds;
        m_inner->startWithTarget(target);
        // An empty round or no time left: the next round starts on the next step.
        if (m_inner->getDuration() <= 0 || left <= ActionInterval::kTimeEpsilon || left >= remaining)
            return 0;
        remaining = left;
    }
}

void RepeatForever::stop() {
    if (m_target && m_inner && m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

} // namespace engine
