#include "platform/headless/StepLoop.h"

#include "engine/assets/TextureCache.h"
#include "engine/scene/Director.h"

namespace platform {

StepLoop::StepLoop(std::optional<InputScript> script, bool traceInput, bool waitForLoads)
    : m_script(std::move(script)), m_touches(traceInput), m_waitForLoads(waitForLoads) {}

void StepLoop::step() {
    engine::Director& director = engine::Director::shared();
    if (m_script) m_script->deliverDue(m_steps, director.getEventDispatcher(), m_touches);
    if (m_waitForLoads) engine::TextureCache::shared().waitForAsyncLoads();
    if (director.isAnimating()) director.step(kStep);
    ++m_steps;
}

} // namespace platform
