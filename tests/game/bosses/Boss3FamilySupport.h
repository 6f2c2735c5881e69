#pragma once
// The bosses of levels 3 to 7 on the boss test layer: player bullets that stand still where a
// test puts them, and frame checks for the damaged pictures.
#include <string>

#include "BossFixture.h"
#include "engine/assets/SpriteFrameCache.h"
#include "game/projectiles/CBullet.h"

class Boss3To7Test : public BossTest {
protected:
    // A player bullet that stays at `at` (layer coordinates) until it hits something.
    engine::RefPtr<CBullet> shootAt(engine::Vec2 at, int attack) {
        auto bullet = CBullet::createBullet(40000, BULLET_DATA{BT_DEFAULT, 0.0f, {0.0f, 1.0f}, attack, 0.0f},
                                            BT_DEFAULT);
        bullet->setPosition(at);
        layer->addChild(bullet, 40, 40000);
        return bullet;
    }

    // The escorts (air enemies) off the layer.
    void clearEscorts() {
        for (const auto& child : layer->childrenSnapshot())
            if (child->getTag() == 10000) child->removeFromParent();
    }

    static bool shows(const engine::Sprite* sprite, const std::string& frame) {
        auto wanted = engine::SpriteFrameCache::shared().getSpriteFrameByName(frame);
        return sprite && wanted && sprite->isFrameDisplayed(wanted.get());
    }

    static engine::Vec2 centreOf(const engine::Rect& box) { return {box.getMidX(), box.getMidY()}; }

    // A player bullet's box at `at`, to see whether it would meet `box`.
    static bool bulletWouldMeet(engine::Vec2 at, const engine::Rect& box) {
        auto probe = CBullet::createBullet(40000, BULLET_DATA{}, BT_DEFAULT);
        probe->setPosition(at);
        return probe->getBoundingBox().intersectsRect(box);
    }
};
