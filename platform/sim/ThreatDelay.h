#pragma once
#include <cstddef>
#include <vector>

#include "platform/sim/BattleView.h"

namespace platform::sim {

// The pilot's reaction time: hands back the threats of `frames` looks ago, each carried on
// along the motion it had then by `lead` seconds, as a player's eye runs ahead of a moving
// thing it saw. A threat that came in since is not seen yet, a turn is seen late. A ring of
// past views whose storage is kept from frame to frame; early in a battle, before there is
// that much past, the oldest view there is.
class ThreatDelay {
public:
    explicit ThreatDelay(int frames, float lead = 0.0f);

    // Takes this frame's threats and returns those the pilot sees now.
    const std::vector<Threat>& see(const std::vector<Threat>& now);
    int frames() const { return static_cast<int>(m_ring.size()) - 1; }

private:
    std::vector<std::vector<Threat>> m_ring;
    std::vector<Threat> m_seen;
    float m_fLead;
    size_t m_next = 0;
    size_t m_filled = 0;
};

} // namespace platform::sim
