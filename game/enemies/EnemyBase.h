#pragma once
#include <functional>

#include "engine/scene/Node.h"

// Common base of every small enemy (air planes, helicopters, ground units): the hit-flash
// overlay, and the two operations a player bullet calls on whatever enemy it meets.
class EnemyBase : public engine::Node {
public:
    static constexpr int kHitFlashTag = 9522;
    static constexpr float kHitFlashFrameDelay = 0.015f;

    // Can the enemy be hit now?
    virtual bool isCheck() const = 0;
    // One hit of `damage` points.
    virtual void underAttack(int damage) = 0;

    // Plays the hit overlay at `point` (in the enemy's own coordinates).
    void runHitffect(engine::Vec2 point);
    // Removes one overlay (the first child tagged 9522).
    void removeFlashSprite();

    // The overlay itself, shared with the bosses: an empty sprite at `point` on `owner` (z 10,
    // tag `tag`) playing "Flash02_%02d.png" once, then removing the first `tag` child of `owner`.
    static void runHitFlash(engine::Node* owner, engine::Vec2 point, int tag);

    // The death explosion: `carrier` plays the frames of `framePattern` once (ending on its
    // previous frame), then `then` runs. Without a carrier (a build cut short) `then` runs at once.
    static void playExplosion(engine::Node* carrier, const char* framePattern, float frameDelay,
                              std::function<void()> then);
};
