#include "platform/controls/FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// A display refreshing at nearly 60 Hz gives frame times within this of the step. A step is
// due once the lag is this close to it, so timer jitter does not alternate zero and two steps;
// the lag keeps the difference (it may fall this far below zero), so the steps keep to real
// time on a display a little slower or faster than 60 Hz instead of to its frame count.
constexpr double kVsyncSnap = 0.002;
} // namespace

int FixedStepClock::advance(double elapsed) {
    if (!(elapsed > 0) || !std::isfinite(elapsed)) return 0;
    m_lag += elapsed;
    const double due = std::floor((m_lag + kVsyncSnap) / kStep);
    const int steps = int(std::min(due, double(kMaxCatchUp)));
    m_lag -= steps * kStep;
    if (due > kMaxCatchUp) m_lag = std::min(m_lag, m_keptLag);
    return steps;
}

} // namespace platform
