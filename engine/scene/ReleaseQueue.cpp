#include "engine/scene/ReleaseQueue.h"

#include <algorithm>

namespace engine {

void ReleaseQueue::hold(Ref* object) {
    if (!object) return;
    // Released entries are closed up before the list would grow, so it grows only with the
    // number waiting.
    if (!m_releasing && m_first > 0 && m_held.size() == m_held.capacity()) {
        m_held.erase(m_held.begin(), m_held.begin() + std::ptrdiff_t(m_first));
        m_first = 0;
    }
    m_held.emplace_back(object);
}

void ReleaseQueue::releaseShare() {
    const std::size_t waitingNow = waiting();
    const std::size_t share = std::max(kLeastPerStep, (waitingNow + kShareDivisor - 1) / kShareDivisor);
    const std::size_t end = m_first + std::min(share, waitingNow);
    // A destructor may hold more: it lands past `end` and waits for a later step.
    m_releasing = true;
    while (m_first < end) {
        RefPtr<Ref> last = std::move(m_held[m_first]);
        ++m_first;
        last = nullptr;  // the list may grow under this; nothing here points into it
    }
    m_releasing = false;
    if (m_first == m_held.size()) {
        m_held.clear();
        m_first = 0;
    }
}

void ReleaseQueue::releaseAll() {
    while (waiting() > 0) releaseShare();
}

} // namespace engine
