#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform::sim {

// A mission's difficulty for one plane as a number that does not saturate: the pilot's
// reaction delay at which its win rate falls to 50 %, read off a few delays flown R times
// each. The win rates are first made to fall with the delay (pooling neighbours that rise,
// which only noise can do), then the 50 % crossing is found between two delays. Its 95 %
// interval runs from where the Wilson interval's upper bound of the rate drops under 50 %
// back to where its lower bound does.
class DifficultyScore {
public:
    struct Point {
        int delay = 0;  // ms
        int wins = 0;
        int runs = 0;
    };
    struct Interval {
        double low = 0;
        double high = 1;
    };
    // A delay bound; `open` when it lies beyond the delays flown (below the first or above the last).
    struct Bound {
        double delay = 0;
        bool open = false;
    };

    std::optional<double> estimate;  // ms; none when the rate never crosses 50 % on the delays flown
    bool belowFirst = false;         // under 50 % already at the first delay
    Bound low, high;

    // The 95 % Wilson score interval of a rate of `wins` in `runs`.
    static Interval wilson(int wins, int runs, double z = 1.96);
    // Points in rising delay; none with no runs.
    static std::optional<DifficultyScore> of(const std::vector<Point>& points);

    // "240 ms (180-310)", "> 600 ms", "< 0 ms".
    std::string text() const;
};

} // namespace platform::sim
