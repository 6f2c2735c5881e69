#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RefPtr<Blink> Blink::create(float duration, int times) { return makeRef<Blink>(duration, times); }

RefPtr<Action> Blink::clone() const { return tagged(create(m_duration, m_times)); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!m_target || m_times == 0) return;
    // Each blink: hidden for the first half of its slice, shown for the second.
    const double phase = static_cast<double>(t) * m_times;
    m_target->setVisible(phase - std::floor(phase) >= 0.5);
}

void Blink::stop() {
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

} // namespace engine
