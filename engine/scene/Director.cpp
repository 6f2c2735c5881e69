/*
 * Drives the world one step at a time: step does the housekeeping, installs a pending scene and
 * advances the scheduler and the actions, while drawScene separately renders whatever scene is
 * running. A requested scene is first parked in m_nextScene; setNextScene performs the swap, at
 * once only when runWithScene finds nothing running. Work from other threads enters through a
 * mutex-guarded list that step empties on its own thread.
 */
#include "engine/scene/Director.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/assets/TextureCache.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionFade.h"

namespace engine {

namespace {
constexpr Size kDefaultDesignSize{480, 800};
constexpr double kDefaultInterval = 1.0 / 60.0;
} // namespace

Director& Director::shared() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* director = new Director();
    return *director;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()), m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()), m_renderer(std::make_unique<Renderer>()) {}

Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    m_nextScene = scene;
    if (!m_runningScene) setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (scene) m_nextScene = scene;
}

void Director::setNextScene() {
    // Emptying the pending slot first lets a handler called below request another scene, which
    // then waits for the next step.
    RefPtr<Scene> next = std::move(m_nextScene);
    m_nextScene = nullptr;
    if (!next || next == m_runningScene) return;
    // This reference keeps the old scene alive through its exit and cleanup, and until the new one
    // has entered.
    RefPtr<Scene> old = m_runningScene;
    if (auto* transition = dynamic_cast<TransitionFade*>(next.get())) {
        // The old scene keeps running under the transition until it ends.
        m_eventDispatcher->setEnabled(false);
        transition->m_outScene = old;
        m_runningScene = next;
        if (!next->isRunning()) next->onEnter();
        return;
    }
    if (old) {
        old->onExit();
        old->cleanup();
    }
    m_runningScene = next;
    // Input was switched off if a transition came before; an ordinary scene turns it on again.
    m_eventDispatcher->setEnabled(true);
    if (!next->isRunning()) next->onEnter();
}

void Director::step(float dt) {
    // The negated comparison also catches NaN, which fails any ordering test. A bad dt becomes a
    // step of zero length, not a skipped step.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    m_deltaTime = dt;
    ++m_totalFrames;
    claimMainThread();
    m_releaseQueue.releaseShare();
    runHandedOverWork();
    TextureCache::shared().processAsyncCompletions();
    // Handed-over work has already run, so a replaceScene it made takes effect in this same step.
    if (m_nextScene) setNextScene();
    if (m_paused) return;
    m_scheduler->update(dt);
    m_actionManager->update(dt);
}

void Director::performOnMainThread(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(m_handOverMutex);
    m_handedOver.push_back(std::move(work));
}

void Director::runHandedOverWork() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(m_handOverMutex);
        // Swapping under the lock and running outside it lets an item call performOnMainThread
        // without locking the mutex twice.
        work.swap(m_handedOver);
    }
    // Work handed over while these run waits for the next step.
    for (auto& item : work) item();
}

void Director::drawScene(RendererBackend& backend) { m_renderer->render(m_runningScene.get(), backend); }

void Director::reset() {
    claimMainThread();
    m_nextScene = nullptr;
    if (RefPtr<Scene> old = std::move(m_runningScene)) {
        m_runningScene = nullptr;
        old->onExit();
        old->cleanup();
    }
    // The exit handlers above may have asked for another scene; that request is dropped too.
    m_nextScene = nullptr;
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    m_eventDispatcher->removeAllEventListeners();
    m_eventDispatcher->setEnabled(true);
    m_renderer->buildFrame(nullptr);
    m_releaseQueue.releaseAll();
    m_designSize = kDefaultDesignSize;
    m_animationInterval = kDefaultInterval;
    m_deltaTime = 0;
    m_totalFrames = 0;
    m_paused = false;
    m_animating = true;
    std::lock_guard<std::mutex> lock(m_handOverMutex);
    m_handedOver.clear();
}

} // namespace engine
