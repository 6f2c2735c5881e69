#include "platform/sim/ThreatDelay.h"

#include <algorithm>

namespace platform::sim {

ThreatDelay::ThreatDelay(int frames, float lead)
    : m_ring(static_cast<size_t>(std::max(frames, 0)) + 1), m_fLead(lead) {}

const std::vector<Threat>& ThreatDelay::see(const std::vector<Threat>& now) {
    if (m_ring.size() == 1) return now;
    m_ring[m_next] = now;
    m_next = (m_next + 1) % m_ring.size();
    m_filled = std::min(m_filled + 1, m_ring.size());
    // Once full, the slot written next holds the oldest view.
    const std::vector<Threat>& then = m_filled < m_ring.size() ? m_ring[0] : m_ring[m_next];
    if (m_fLead <= 0.0f) return then;
    m_seen = then;
    for (Threat& threat : m_seen) threat.center = threat.center + threat.velocity * m_fLead;
    return m_seen;
}

} // namespace platform::sim
