#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/headless/InputScript.h"
#include "platform/headless/TouchFeed.h"

namespace platform {

// One logic step as every runtime takes it: scripted input due now, then a director step of
// 1/60 s while the director animates. Fixed-step runs (headless, offscreen) also wait for the
// texture loader before each step, so asynchronous loads land on the same step every run.
class StepLoop {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    StepLoop(std::optional<InputScript> script, bool traceInput, bool waitForLoads);

    void step();
    // Called after every director step with its dt, also while the director is paused (the
    // desktop host's simulated videos keep their own time). One hook; an empty one clears it.
    static void setStepHook(std::function<void(float)> hook);
    // Steps taken so far; the frame number scripted events refer to.
    uint64_t stepsDone() const { return m_steps; }
    TouchFeed& touches() { return m_touches; }
    const std::optional<InputScript>& script() const { return m_script; }

private:
    std::optional<InputScript> m_script;
    TouchFeed m_touches;
    bool m_waitForLoads;
    uint64_t m_steps = 0;
};

} // namespace platform
