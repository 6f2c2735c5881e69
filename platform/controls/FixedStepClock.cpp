#include "platform/controls/FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// A display refreshing at nearly 60 Hz gives frame times within this of the step; taking them
// as exactly one step avoids alternating zero and two steps from timer jitter.
constexpr double kVsyncSnap = 0.002;
} // namespace

int FixedStepClock::advance(double elapsed) {
    if (!(elapsed > 0) || !std::isfinite(elapsed)) return 0;
    if (std::fabs(elapsed - kStep) < kVsyncSnap) elapsed = kStep;
    m_lag += elapsed;
    const double due = std::floor(m_lag / kStep + 1e-9);
    const int steps = int(std::min(due, double(kMaxCatchUp)));
    m_lag = std::max(0.0, m_lag - steps * kStep);
    if (due > kMaxCatchUp) m_lag = std::min(m_lag, m_keptLag);
    return steps;
}

} // namespace platform
