/*
 * Maps progress to a frame index and sets that frame on the sprite only when the index changes.
 * The start remembers the sprite's frame, which stop() may put back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

namespace {
RefPtr<Animation> orEmpty(RefPtr<Animation> animation) {
    // A null animation becomes an empty one, so m_animation is never tested for null.
    return animation ? animation : Animation::create({}, 0);
}
} // namespace

RefPtr<Animate> Animate::create(Animation* animation) { return makeRef<Animate>(RefPtr<Animation>(animation)); }

Animate::Animate(RefPtr<Animation> animation)
    : ActionInterval(0), m_animation(orEmpty(std::move(animation))) {
    // Set here because the base is built before m_animation exists.
    m_duration = m_animation->getDuration();
}

RefPtr<Action> Animate::clone() const { return tagged(makeRef<Animate>(m_animation)); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    m_originalFrame = m_sprite ? m_sprite->getSpriteFrame() : nullptr;
    // No index equals -1, so the first update() always sets a frame.
    m_lastIndex = -1;
}

void Animate::update(float t) {
    const auto& frames = m_animation->getFrames();
    if (!m_sprite || frames.empty()) return;
    const int count = static_cast<int>(frames.size());
    // Frame i shows from i * delay; the slack keeps a frame boundary hit exactly on its frame.
    int index = static_cast<int>(std::floor(static_cast<double>(t) * count + 1e-6));
    // At t = 1 four frames give index 4, which is held at 3; t = 0.5 gives 2.
    index = std::clamp(index, 0, count - 1);
    if (index == m_lastIndex) return;
    m_lastIndex = index;
    m_sprite->setSpriteFrame(frames[static_cast<size_t>(index)]);
}

void Animate::stop() {
    // Runs before the base clears m_target; a second stop() finds no sprite and restores nothing.
    if (m_sprite && m_target && m_animation->getRestoreOriginalFrame()) m_sprite->setSpriteFrame(m_originalFrame);
    m_sprite = nullptr;
    m_originalFrame = nullptr;
    ActionInterval::stop();
}

} // namespace engine
