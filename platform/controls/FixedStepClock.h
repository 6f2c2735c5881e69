#pragma once

namespace platform {

// Turns wall-clock time between rendered frames into whole logic steps of 1/60 s. After a
// stall it runs at most `maxCatchUp` steps and drops the rest of the lag, so the game slows
// down instead of racing ahead.
class FixedStepClock {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxCatchUp = 3;

    // Steps to run for `elapsed` more seconds.
    int advance(double elapsed);
    void reset() { m_lag = 0; }
    double lag() const { return m_lag; }

private:
    double m_lag = 0;
};

} // namespace platform
