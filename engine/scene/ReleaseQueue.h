#pragma once
#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Keeps the last references to objects that leave the world in great numbers (a screenful of
// bullets flying off at once) and lets go of them over the next steps, oldest first, a share per
// step: their destruction reads memory the frame has not touched, and all of it in one frame
// would be a spike. A step lets go of at least kLeastPerStep and of an eighth of what waits, so a
// busy battle's few leavers go at the next step and any crowd is gone within a few dozen steps.
// Nothing must depend on when a held object is destroyed; it has already left the scene.
class ReleaseQueue {
public:
    static constexpr std::size_t kLeastPerStep = 256;
    static constexpr std::size_t kShareDivisor = 8;

    void hold(Ref* object);
    void releaseShare();
    void releaseAll();
    std::size_t waiting() const { return m_held.size() - m_first; }

private:
    std::vector<RefPtr<Ref>> m_held;  // released from m_first on; kept storage, no heap in a step
    std::size_t m_first = 0;
    bool m_releasing = false;
};

} // namespace engine
