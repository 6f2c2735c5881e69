#include "engine/scene/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
} // namespace

RefPtr<TransitionFade> TransitionFade::create(float duration, Scene* scene, Color3B color) {
    return makeRef<TransitionFade>(duration, scene, color);
}

TransitionFade::TransitionFade(float duration, Scene* scene, Color3B color)
    : m_inScene(scene ? RefPtr<Scene>(scene) : Scene::create()), m_duration(std::max(0.0f, duration)),
      m_color(color) {}

uint8_t TransitionFade::overlayOpacity() const {
    const double t = m_duration > 0 ? std::clamp(m_elapsed / m_duration, 0.0, 1.0) : 1.0;
    const double alpha = t < 0.5 ? t * 2 : (1 - t) * 2;
    return static_cast<uint8_t>(std::lround(alpha * 255));
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    m_elapsed = 0;
    m_finished = false;
    if (m_inScene && !m_inScene->isRunning()) m_inScene->onEnter();
    scheduleUpdate();
}

void TransitionFade::onExit() {
    Scene::onExit();
    unscheduleUpdate();
    RefPtr<Scene> out = std::move(m_outScene);
    RefPtr<Scene> in = std::move(m_inScene);
    m_outScene = nullptr;
    m_inScene = nullptr;
    if (out && out->isRunning()) {
        out->onExit();
        out->cleanup();
    }
    // Replaced before the end: the new scene never became the running one.
    if (!m_finished && in && in->isRunning()) {
        in->onExit();
        in->cleanup();
    }
}

void TransitionFade::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    if (m_elapsed + kTimeEpsilon >= m_duration) finish();
}

void TransitionFade::finish() {
    m_elapsed = m_duration;
    m_finished = true;
    unscheduleUpdate();
    Director::shared().replaceScene(m_inScene.get());
}

void TransitionFade::visit(RenderContext& context, const AffineTransform& parentWorld) {
    if (!isVisible()) return;
    const bool firstHalf = m_duration > 0 && m_elapsed * 2 < m_duration && !m_finished;
    Scene* shown = firstHalf ? m_outScene.get() : m_inScene.get();
    const AffineTransform world = parentWorld * nodeToParentTransform();
    if (shown) shown->visit(context, world);
    const uint8_t alpha = overlayOpacity();
    if (alpha == 0) return;
    const Size size = getContentSize();
    context.drawList.addSolidRect(world, Rect{0, 0, size.width, size.height},
                                  Color4B{m_color.r, m_color.g, m_color.b, alpha});
}

} // namespace engine
