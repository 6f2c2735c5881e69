#include "engine/actions/ProgressTo.h"

#include "engine/actions/ProgressTarget.h"
#include "engine/scene/Node.h"

namespace engine {

RefPtr<ProgressTo> ProgressTo::create(float duration, float percentage) {
    return makeRef<ProgressTo>(duration, std::nullopt, percentage);
}

RefPtr<ProgressTo> ProgressTo::create(float duration, float fromPercentage, float toPercentage) {
    return makeRef<ProgressTo>(duration, fromPercentage, toPercentage);
}

RefPtr<Action> ProgressTo::clone() const { return tagged(makeRef<ProgressTo>(m_duration, m_from, m_to)); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_progress = dynamic_cast<ProgressTarget*>(target);
    m_start = m_from ? *m_from : (m_progress ? m_progress->getPercentage() : 0.0f);
}

void ProgressTo::update(float t) {
    if (!m_target || !m_progress) return;
    m_progress->setPercentage(t >= 1 ? m_to : m_start + (m_to - m_start) * t);
}

} // namespace engine
