#include "engine/actions/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
uint8_t shifted(uint8_t from, int delta, float t) {
    const int end = std::clamp(from + delta, 0, 255);
    return static_cast<uint8_t>(std::lround(from + (end - from) * t));
}
} // namespace

RefPtr<TintBy> TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return makeRef<TintBy>(duration, dr, dg, db);
}

RefPtr<Action> TintBy::clone() const { return tagged(create(m_duration, m_dr, m_dg, m_db)); }

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintBy::update(float t) {
    if (!m_target) return;
    const float u = std::min(t, 1.0f);
    m_target->setColor({shifted(m_start.r, m_dr, u), shifted(m_start.g, m_dg, u), shifted(m_start.b, m_db, u)});
}

} // namespace engine
