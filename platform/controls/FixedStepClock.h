#pragma once

namespace platform {

// Turns wall-clock time between rendered frames into whole logic steps of 1/60 s. A frame runs
// at most kMaxCatchUp steps, so the game never races ahead. Lag beyond that is kept up to
// `keptLag` seconds and run off by the next frames, three steps at a time, so a short stall
// costs no game time; what is over `keptLag` is dropped (with none kept, all of it: the game
// slows down through the stall).
class FixedStepClock {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxCatchUp = 3;

    explicit FixedStepClock(double keptLag = 0) : m_keptLag(keptLag) {}

    // Steps to run for `elapsed` more seconds.
    int advance(double elapsed);
    void reset() { m_lag = 0; }
    double lag() const { return m_lag; }

private:
    double m_keptLag;
    double m_lag = 0;
};

} // namespace platform
