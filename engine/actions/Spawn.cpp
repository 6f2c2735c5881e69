#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

namespace {
FiniteTimeActionList withoutNulls(FiniteTimeActionList actions) {
    std::erase_if(actions, [](const RefPtr<FiniteTimeAction>& a) { return !a; });
    return actions;
}
float longestDuration(const FiniteTimeActionList& actions) {
    float longest = 0;
    for (const auto& a : actions) longest = std::max(longest, a->getDuration());
    return longest;
}
} // namespace

RefPtr<Spawn> Spawn::create(const FiniteTimeActionList& actions) { return makeRef<Spawn>(actions); }

Spawn::Spawn(FiniteTimeActionList actions) : ActionInterval(0), m_actions(withoutNulls(std::move(actions))) {
    m_duration = longestDuration(m_actions);
}

RefPtr<Action> Spawn::clone() const {
    FiniteTimeActionList copies;
    for (const auto& a : m_actions)
        copies.push_back(RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(a->clone().get())));
    return tagged(create(copies));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& a : m_actions) a->startWithTarget(target);
}

float Spawn::step(float dt) {
    if (m_done) return dt;
    Node* const target = m_target;
    const unsigned run = generation();
    auto interrupted = [&] { return m_target != target || generation() != run; };
    m_elapsed += std::max(0.0f, dt);
    bool allDone = true;
    for (auto& member : m_actions) {
        if (member->isDone()) continue;
        member->step(std::max(0.0f, dt));
        if (interrupted()) return 0;
        if (!member->isDone()) {
            allDone = false;
            continue;
        }
        member->stop();
        if (interrupted()) return 0;
    }
    if (!allDone) return 0;
    m_done = true;
    return static_cast<float>(std::max(0.0, m_elapsed - m_duration));
}

void Spawn::stop() {
    if (m_target)
        for (auto& member : m_actions)
            if (!member->isDone() && member->getTarget()) member->stop();
    ActionInterval::stop();
}

} // namespace engine
