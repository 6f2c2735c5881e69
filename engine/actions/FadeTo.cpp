#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) { return makeRef<FadeTo>(duration, opacity); }

RefPtr<Action> FadeTo::clone() const { return tagged(create(m_duration, m_end)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    if (t >= 1)
        m_target->setOpacity(m_end);
    else
        m_target->setOpacity(static_cast<uint8_t>(std::lround(m_start + (m_end - m_start) * t)));
}

} // namespace engine
