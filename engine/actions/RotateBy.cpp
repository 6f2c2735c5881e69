#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RefPtr<RotateBy> RotateBy::create(float duration, float deltaAngle) {
    return makeRef<RotateBy>(duration, deltaAngle);
}

RefPtr<Action> RotateBy::clone() const { return tagged(create(m_duration, m_delta)); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

} // namespace engine
