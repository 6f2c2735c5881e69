/*
 * Plays the two short effects that enemies share, the hit flash and the death explosion. Both run
 * a frame animation followed by a call-back: the flash's removes an overlay by tag, the
 * explosion's hands control back to the caller.
 */
#include "game/enemies/EnemyBase.h"

#include "engine/actions/Actions.h"
#include "engine/actions/AnimationCache.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int kHitFlashZ = 10;
constexpr const char* kHitFlashFrames = "Flash02_%02d.png";
} // namespace

void EnemyBase::runHitffect(engine::Vec2 point) { runHitFlash(this, point, kHitFlashTag); }

void EnemyBase::removeFlashSprite() { removeChildByTag(kHitFlashTag, true); }

void EnemyBase::runHitFlash(engine::Node* owner, engine::Vec2 point, int tag) {
    auto flash = engine::Sprite::create();
    // With the anchor at the lower left, `point` is the picture's corner, not its centre.
    flash->setAnchorPoint({0.0f, 0.0f});
    flash->setPosition(point);
    owner->addChild(flash, kHitFlashZ, tag);
    auto animation = engine::AnimationCache::shared().fromPattern(kHitFlashFrames, kHitFlashFrameDelay,
                                                    engine::Animation::kMaxPatternFrames, true);
    // The overlay dies with its owner, so the owner outlives this call-back.
    flash->runAction(engine::Sequence::create(engine::Animate::create(animation),
                                              engine::CallFunc::create([owner, tag] {
                                                  owner->removeChildByTag(tag, true);
                                              })));
}

void EnemyBase::playExplosion(engine::Node* carrier, const char* framePattern, float frameDelay,
                              std::function<void()> then) {
    // Here `then` runs before this function returns, so a caller must have set its own state
    // beforehand. Otherwise the call-back waits in the carrier's action, and whatever it captures
    // must live as long as that.
    if (!carrier) {
        then();
        return;
    }
    auto animation = engine::AnimationCache::shared().fromPattern(framePattern, frameDelay, engine::Animation::kMaxPatternFrames, true);
    carrier->runAction(engine::Sequence::create(engine::Animate::create(animation), engine::CallFunc::create(std::move(then))));
}
