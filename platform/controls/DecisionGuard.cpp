#include "platform/controls/DecisionGuard.h"

namespace platform {

void DecisionGuard::opened(bool guarded) {
    m_guarded = guarded;
    m_openedAt = m_now;
}

void DecisionGuard::used(int input) { m_lastUse[input] = m_now; }

bool DecisionGuard::accepts(int input) const {
    if (!m_guarded) return true;
    if (m_now - m_openedAt < kSettleSeconds) return false;
    const auto last = m_lastUse.find(input);
    return last == m_lastUse.end() || m_now - last->second >= kSettleSeconds;
}

} // namespace platform
