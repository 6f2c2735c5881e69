#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return makeRef<ScaleBy>(duration, factorX, factorY);
}

RefPtr<Action> ScaleBy::clone() const { return tagged(create(m_duration, m_factorX, m_factorY)); }

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!m_target) return;
    const float endX = m_startX * m_factorX, endY = m_startY * m_factorY;
    if (t >= 1)
        m_target->setScale(endX, endY);
    else
        m_target->setScale(m_startX + (endX - m_startX) * t, m_startY + (endY - m_startY) * t);
}

} // namespace engine
