#pragma once
#include <cstddef>
#include <vector>

#include "platform/sim/BattleView.h"

namespace platform::sim {

// The pilot's reaction time: hands back the threats of `frames` looks ago. A ring of past
// views whose storage is kept from frame to frame; early in a battle, before there is that
// much past, the oldest view there is.
class ThreatDelay {
public:
    explicit ThreatDelay(int frames);

    // Takes this frame's threats and returns those the pilot sees now.
    const std::vector<Threat>& see(const std::vector<Threat>& now);
    int frames() const { return static_cast<int>(m_ring.size()) - 1; }

private:
    std::vector<std::vector<Threat>> m_ring;
    size_t m_next = 0;
    size_t m_filled = 0;
};

} // namespace platform::sim
