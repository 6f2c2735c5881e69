#include "engine/actions/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
uint8_t mix(uint8_t from, int to, float t) {
    return static_cast<uint8_t>(std::lround(from + (to - from) * t));
}
} // namespace

RefPtr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return makeRef<TintTo>(duration, Color3B{r, g, b});
}

RefPtr<Action> TintTo::clone() const { return tagged(create(m_duration, m_end.r, m_end.g, m_end.b)); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    if (t >= 1) {
        m_target->setColor(m_end);
        return;
    }
    m_target->setColor({mix(m_start.r, m_end.r, t), mix(m_start.g, m_end.g, t), mix(m_start.b, m_end.b, t)});
}

} // namespace engine
