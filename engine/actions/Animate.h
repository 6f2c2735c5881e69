#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"

namespace engine {

class Sprite;

// Plays an Animation on a Sprite: frame i shows from i * delay; the last frame holds until the
// end. When the animation restores, stopping (at the end or early) puts back the frame the
// sprite showed at the start (possibly none). On a node that is not a sprite it only waits.
class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(Animation* animation);
    static RefPtr<Animate> create(const RefPtr<Animation>& animation) { return create(animation.get()); }
    explicit Animate(RefPtr<Animation> animation);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    Animation* getAnimation() const { return m_animation.get(); }
    // Index of the frame shown last, or -1.
    int getCurrentFrameIndex() const { return m_lastIndex; }

private:
    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_originalFrame;
    Sprite* m_sprite = nullptr;
    int m_lastIndex = -1;
};

} // namespace engine
