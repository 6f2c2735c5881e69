/*
 * Advances the program one fixed step at a time: due script events go to the dispatcher first, so
 * the director step that follows already sees them.
 */
#include "platform/headless/StepLoop.h"

#include "engine/assets/TextureCache.h"
#include "engine/scene/Director.h"

namespace platform {

namespace {
std::function<void(float)>& stepHook() {
    static std::function<void(float)> hook;
    return hook;
}
} // namespace

void StepLoop::setStepHook(std::function<void(float)> hook) { stepHook() = std::move(hook); }

StepLoop::StepLoop(std::optional<InputScript> script, bool traceInput, bool waitForLoads)
    : m_script(std::move(script)), m_touches(traceInput), m_waitForLoads(waitForLoads) {}

void StepLoop::step() {
    engine::Director& director = engine::Director::shared();
    if (m_script) m_script->deliverDue(m_steps, director.getEventDispatcher(), m_touches);
    if (m_waitForLoads) engine::TextureCache::shared().waitForAsyncLoads();
    if (director.isAnimating()) {
        director.step(kStep);
        // Works on a copy, so a hook that replaces or clears itself does not destroy the function
        // being run.
        if (const auto hook = stepHook()) hook(kStep);
    }
    // Counts up even when the director is not animating, so scripted frames still come due.
    ++m_steps;
}

} // namespace platform
