#include "platform/desktop/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace platform {

namespace {

// The value below which `share` of `values` lie (nearest rank), in milliseconds.
double percentileMs(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    const size_t rank = std::min(values.size() - 1, size_t(share * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(rank), values.end());
    return values[rank] * 1000.0;
}

} // namespace

void FrameStats::addFrame(double at, double stepSeconds, double renderSeconds, double cpuSeconds, bool drawn) {
    m_frames.push_back({at, stepSeconds, renderSeconds, cpuSeconds, drawn});
    while (!m_frames.empty() && m_frames.front().at < at - m_window) m_frames.pop_front();
}

FrameStats::Summary FrameStats::summary() const {
    Summary s;
    s.frames = int(m_frames.size());
    if (m_frames.empty()) return s;
    std::vector<double> steps, renders;
    int drawn = 0;
    for (const Frame& f : m_frames) {
        steps.push_back(f.step);
        renders.push_back(f.render);
        // The first frame opens the span; the frames drawn after it fill it.
        if (&f != &m_frames.front()) drawn += f.drawn;
    }
    s.stepMedianMs = percentileMs(steps, 0.5);
    s.stepP99Ms = percentileMs(steps, 0.99);
    s.renderMedianMs = percentileMs(renders, 0.5);
    s.renderP99Ms = percentileMs(std::move(renders), 0.99);
    const double span = m_frames.back().at - m_frames.front().at;
    if (span > 0) {
        s.framesPerSecond = double(drawn) / span;
        s.cpuShare = (m_frames.back().cpu - m_frames.front().cpu) / span;
    }
    return s;
}

std::string FrameStats::describe(const Summary& s) {
    char line[160];
    std::snprintf(line, sizeof line, "%.1f fps  step %.2f / %.2f ms  draw %.2f / %.2f ms  cpu %.0f %%",
                  s.framesPerSecond, s.stepMedianMs, s.stepP99Ms, s.renderMedianMs, s.renderP99Ms, s.cpuShare * 100.0);
    return line;
}

double FrameStats::processCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double FrameStats::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace platform
