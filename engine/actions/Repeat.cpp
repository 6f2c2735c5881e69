#include "engine/actions/Repeat.h"

#include <algorithm>

namespace engine {

RefPtr<Repeat> Repeat::create(FiniteTimeAction* action, unsigned times) {
    return makeRef<Repeat>(RefPtr<FiniteTimeAction>(action), times);
}

Repeat::Repeat(RefPtr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(0), m_inner(std::move(action)), m_times(m_inner ? times : 0) {
    m_duration = m_inner ? m_inner->getDuration() * static_cast<float>(m_times) : 0;
}

RefPtr<Action> Repeat::clone() const {
    RefPtr<FiniteTimeAction> copy;
    if (m_inner) copy = RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(m_inner->clone().get()));
    return tagged(makeRef<Repeat>(copy, m_times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_rounds = 0;
    if (m_times > 0) m_inner->startWithTarget(target);
}

float Repeat::step(float dt) {
    if (m_done) return dt;
    m_elapsed += std::max(0.0f, dt);
    float remaining = std::max(0.0f, dt);
    if (m_times == 0) {
        m_done = true;
        return remaining;
    }
    Node* const target = m_target;
    const unsigned run = generation();
    auto interrupted = [&] { return m_target != target || generation() != run; };
    for (;;) {
        const float left = m_inner->step(remaining);
        if (interrupted() || !m_inner->isDone()) return 0;
        m_inner->stop();
        if (interrupted()) return 0;
        if (++m_rounds >= m_times) {
            m_done = true;
            return left;
        }
        m_inner->startWithTarget(target);
        remaining = left;
    }
}

void Repeat::stop() {
    if (m_target && m_inner && m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

} // namespace engine
