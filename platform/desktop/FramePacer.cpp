#include "platform/desktop/FramePacer.h"

#include <thread>

namespace platform {

FramePacer::Clock::duration FramePacer::delayAt(Clock::time_point now) {
    if (!m_started) {
        m_started = true;
        m_deadline = now;
    }
    m_deadline += m_interval;
    if (m_deadline > now) return m_deadline - now;
    if (now - m_deadline > m_interval) m_deadline = now;
    return Clock::duration::zero();
}

void FramePacer::waitForNextFrame() {
    const Clock::duration delay = delayAt(Clock::now());
    if (delay > Clock::duration::zero()) std::this_thread::sleep_until(m_deadline);
}

} // namespace platform
