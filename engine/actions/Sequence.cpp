#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

namespace {
FiniteTimeActionList withoutNulls(FiniteTimeActionList actions) {
    std::erase_if(actions, [](const RefPtr<FiniteTimeAction>& a) { return !a; });
    return actions;
}
float totalDuration(const FiniteTimeActionList& actions) {
    float sum = 0;
    for (const auto& a : actions) sum += a->getDuration();
    return sum;
}
} // namespace

RefPtr<Sequence> Sequence::create(FiniteTimeActionList actions) { return makeRef<Sequence>(std::move(actions)); }

Sequence::Sequence(FiniteTimeActionList actions)
    : ActionInterval(0), m_actions(withoutNulls(std::move(actions))) {
    m_duration = totalDuration(m_actions);
}

RefPtr<Action> Sequence::clone() const {
    FiniteTimeActionList copies;
    for (const auto& a : m_actions)
        copies.push_back(RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(a->clone().get())));
    return tagged(create(copies));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    if (!m_actions.empty()) m_actions[0]->startWithTarget(target);
}

float Sequence::step(float dt) {
    if (m_done) return dt;
    Node* const target = m_target;
    const unsigned run = generation();
    auto interrupted = [&] { return m_target != target || generation() != run; };
    m_elapsed += std::max(0.0f, dt);
    float remaining = std::max(0.0f, dt);
    while (m_current < m_actions.size()) {
        FiniteTimeAction* current = m_actions[m_current].get();
        const float left = current->step(remaining);
        if (interrupted() || !current->isDone()) return 0;
        current->stop();
        if (interrupted()) return 0;
        if (++m_current < m_actions.size()) m_actions[m_current]->startWithTarget(target);
        remaining = left;
    }
    m_done = true;
    return remaining;
}

void Sequence::stop() {
    if (m_target && m_current < m_actions.size() && m_actions[m_current]->getTarget())
        m_actions[m_current]->stop();
    ActionInterval::stop();
}

} // namespace engine
