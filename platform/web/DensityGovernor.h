#pragma once
#include <vector>

namespace platform {

// The drawing density (device pixels per CSS pixel) the page can keep at the display's rate:
// it starts at the viewport's cap and, while frames keep coming slower than kSlowFrame (the
// median of kWindow frames), steps down by kStep to kMinDensity. A phone whose GPU cannot
// fill its pixels in time gets fewer, bigger ones instead of a game in slow motion. It never
// steps back up: going back and forth would blur and sharpen the picture every few seconds.
class DensityGovernor {
public:
    static constexpr int kWindow = 90;
    static constexpr double kSlowFrame = 1.0 / 50.0;
    static constexpr double kStep = 0.5;
    static constexpr double kMinDensity = 1.0;
    // A longer gap is no frame of the game's drawing (a hidden tab, a stall while loading).
    static constexpr double kLongestFrame = 0.25;

    explicit DensityGovernor(double start) : m_density(start) {}

    // One frame's time since the last, in seconds; true when the density has just stepped down.
    bool frame(double seconds);
    double density() const { return m_density; }

private:
    std::vector<double> m_times;
    double m_density;
};

} // namespace platform
