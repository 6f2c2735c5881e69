#pragma once
#include <chrono>

namespace platform {

// Holds the window's loop to one frame per interval: after each frame it sleeps until the next
// deadline, whether or not the driver claims to wait for the display (some claim it and return
// at once, and the loop would spin). A frame that ends late keeps the rhythm if it is less than
// one interval late, and otherwise starts it again from now instead of racing to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(Clock::duration interval) : m_interval(interval) {}
    explicit FramePacer(double intervalSeconds)
        : m_interval(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(intervalSeconds))) {}

    // Sleeps until the next deadline.
    void waitForNextFrame();
    // How long to wait at `now` for the next deadline, which it moves on (the arithmetic alone).
    Clock::duration delayAt(Clock::time_point now);
    // Forgets the rhythm (after a pause): the next frame starts it again.
    void reset() { m_started = false; }

private:
    Clock::duration m_interval;
    Clock::time_point m_deadline{};
    bool m_started = false;
};

} // namespace platform
