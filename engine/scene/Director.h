#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/ReleaseQueue.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class RendererBackend;
class Scene;
class Scheduler;

// Runs the world: the running scene, the scheduler, the actions and the input dispatcher.
// Per step: let go of a share of what left the world earlier (ReleaseQueue), deliver finished
// asynchronous texture loads, apply a pending scene replace, then (unless paused) the scheduled
// updates in order of scheduling, then the actions.
class Director {
public:
    static Director& shared();

    // Shows `scene` at once when nothing runs yet; otherwise the same as replaceScene.
    void runWithScene(Scene* scene);
    // The replace takes effect at the start of the next step. A TransitionFade is a scene too:
    // it fades out over the first half of its duration, in over the second, then replaces.
    void replaceScene(Scene* scene);
    template <class T>
    void runWithScene(const RefPtr<T>& scene) { runWithScene(static_cast<Scene*>(scene.get())); }
    template <class T>
    void replaceScene(const RefPtr<T>& scene) { replaceScene(static_cast<Scene*>(scene.get())); }
    Scene* getRunningScene() const { return m_runningScene.get(); }
    // The scene a replace will install at the next step, or null.
    Scene* getNextScene() const { return m_nextScene.get(); }

    // Stops scheduled updates and actions (not input, not scene replaces) until resume().
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }

    // The design frame (480 x 800 unless set), origin bottom-left.
    Size getVisibleSize() const { return m_designSize; }
    Size getWinSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    void setDesignResolution(float width, float height) { m_designSize = {width, height}; }

    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    // dt of the last step.
    float getDeltaTime() const { return m_deltaTime; }

    // The runtime stops calling step() while not animating (the app is in the background).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }

    void step(float dt);
    // The thread that steps the director. Until a runtime claims it (or resets or steps the
    // director) no thread is: whatever a host hands over early waits for the first step.
    bool isMainThread() const { return std::this_thread::get_id() == m_mainThread.load(); }
    void claimMainThread() { m_mainThread = std::this_thread::get_id(); }
    // Runs `work` on the main thread at the start of the next step, even a paused one, in the
    // order handed over. Safe from any thread.
    void performOnMainThread(std::function<void()> work);
    // Walks the running scene into a draw list and hands it to `backend`.
    void drawScene(RendererBackend& backend);

    Scheduler& getScheduler() { return *m_scheduler; }
    ActionManager& getActionManager() { return *m_actionManager; }
    EventDispatcher& getEventDispatcher() { return *m_eventDispatcher; }
    Renderer& getRenderer() { return *m_renderer; }
    ReleaseQueue& getReleaseQueue() { return m_releaseQueue; }
    uint64_t getTotalFrames() const { return m_totalFrames; }

    // Back to a fresh state (tests): drops the scenes, clears the scheduler, actions and input
    // listeners and work handed over, resumes, restores the default design frame and interval.
    void reset();

private:
    Director();
    ~Director();
    void setNextScene();
    void runHandedOverWork();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    std::unique_ptr<Renderer> m_renderer;
    ReleaseQueue m_releaseQueue;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    Size m_designSize{480, 800};
    double m_animationInterval = 1.0 / 60.0;
    float m_deltaTime = 0;
    uint64_t m_totalFrames = 0;
    bool m_paused = false;
    bool m_animating = true;
    std::atomic<std::thread::id> m_mainThread{};  // no thread yet
    std::mutex m_handOverMutex;
    std::vector<std::function<void()>> m_handedOver;
};

} // namespace engine
