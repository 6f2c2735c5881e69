#include "platform/web/DensityGovernor.h"

#include <algorithm>

namespace platform {

bool DensityGovernor::frame(double seconds) {
    if (!(seconds > 0) || seconds > kLongestFrame || m_density <= kMinDensity) return false;
    m_times.push_back(seconds);
    if (m_times.size() < size_t(kWindow)) return false;
    const auto middle = m_times.begin() + kWindow / 2;
    std::nth_element(m_times.begin(), middle, m_times.end());
    const bool slow = *middle > kSlowFrame;
    m_times.clear();
    if (!slow) return false;
    m_density = std::max(kMinDensity, m_density - kStep);
    return true;
}

} // namespace platform
