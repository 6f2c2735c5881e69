#pragma once
#include <deque>
#include <string>

namespace platform {

// Figures of the window's drawn frames over the last few seconds: frames drawn per second, the
// time the logic steps and the drawing of a frame took (median and 99th percentile), and the
// share of one core the process used.
class FrameStats {
public:
    struct Summary {
        int frames = 0;  // loop frames in the window, drawn or not
        double framesPerSecond = 0;  // frames drawn
        double stepMedianMs = 0, stepP99Ms = 0;
        double renderMedianMs = 0, renderP99Ms = 0;
        double cpuShare = 0;  // 1 = one core busy
    };

    explicit FrameStats(double windowSeconds = 5.0) : m_window(windowSeconds) {}

    // A frame of the loop that ended at `at` (seconds on a steady clock), whose steps took
    // `stepSeconds` and whose drawing took `renderSeconds`, with `cpuSeconds` of process CPU
    // time used by then. `drawn` is false when the picture had not changed and was kept.
    void addFrame(double at, double stepSeconds, double renderSeconds, double cpuSeconds, bool drawn = true);
    Summary summary() const;

    // "60.0 fps  step 0.41 / 0.95 ms  draw 2.10 / 3.52 ms  cpu 14 %" (medians / 99th percentiles).
    static std::string describe(const Summary& summary);
    // CPU seconds this process has used.
    static double processCpuSeconds();
    // Seconds on a steady clock.
    static double now();

private:
    struct Frame {
        double at, step, render, cpu;
        bool drawn;
    };
    double m_window;
    std::deque<Frame> m_frames;
};

} // namespace platform
