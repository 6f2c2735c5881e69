#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 position) { return makeRef<MoveTo>(duration, position); }

RefPtr<Action> MoveTo::clone() const { return tagged(create(m_duration, m_end)); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    if (!m_target) return;
    m_target->setPosition(t >= 1 ? m_end : m_start + (m_end - m_start) * t);
}

} // namespace engine
