#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RefPtr<RotateTo> RotateTo::create(float duration, float angle) { return makeRef<RotateTo>(duration, angle); }

RefPtr<Action> RotateTo::clone() const { return tagged(create(m_duration, m_end)); }

float RotateTo::shortestTurn(float from, float to) {
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f) turn -= 360.0f;
    if (turn <= -180.0f) turn += 360.0f;
    return turn;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    m_turn = shortestTurn(m_start, m_end);
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(t >= 1 ? m_end : m_start + m_turn * t);
}

} // namespace engine
