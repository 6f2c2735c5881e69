#pragma once
#include "engine/scene/Node.h"

// Base node of the sprite bosses: the hit contract with the player's bullets and the super
// bomb, the hit overlay, and the boss hit-point bar (three battle-layer nodes made by the
// battle layer, found by tag when the boss enters).
class BossBase : public engine::Node {
public:
    static constexpr int kHitFlashTag = 9500;
    static constexpr float kHitFlashDrop = 15.0f;

    // Explosion of a stage change or of the death; the base gives only the vibration cue.
    virtual void runEffect();
    // Can the boss be hit now?
    virtual bool isCheck();
    // Where it can be hit now, in the parent's coordinates.
    virtual engine::Rect getCurBoundbox();
    // One hit of `damage` points; the base takes none.
    virtual void underAttack(int damage);

    // The hit overlay, 15 points below `point` (in the boss's own coordinates).
    void runHitffect(engine::Vec2 point);
    void removeFlashSprite();

    // Entry: rage cleared, the bar found on the parent, shown, and filled to 100 %.
    void onEnter() override;
    // The end of every boss: hides the bar's frame and fill.
    void removeSelf();

    bool isRage() const { return m_bRage; }

protected:
    // Sets the fill of the bar (0..100), if the bar exists.
    void setBarPercentage(float percentage);

    engine::RefPtr<engine::Node> m_pBarFrame;
    engine::RefPtr<engine::Node> m_pBarFill;
    engine::RefPtr<engine::Node> m_pBarTitle;
    bool m_bRage = false;
};
