#pragma once
// The bullet battle fixture plus the item and pick-up label pictures, a plane that stands still
// on the layer as the battle plane, and helpers to drop items and count fresh shots.
#include <algorithm>
#include <string>
#include <vector>

#include "../projectiles/BattleFixture.h"
#include "engine/audio/AudioEngine.h"
#include "game/battle/CAssess.h"
#include "game/player/CItemSprite.h"
#include "game/player/CPlayerSprite.h"

namespace itemtest {

using namespace battletest;

inline void registerItemPictures() {
    static const PictureSet sets[] = {
        {"Item_HP_%02d.png", 3, 30, 30},          {"Item_FireDefault_%02d.png", 3, 30, 30},
        {"Item_FireBall_%02d.png", 3, 30, 30},    {"Item_IronCurtain_%02d.png", 3, 30, 30},
        {"Item_ShieldTaken_%02d.png", 3, 30, 30}, {"Item_TrackRocket_%02d.png", 3, 30, 30},
        {"Item_SuperGun_%02d.png", 3, 30, 30},    {"Item_Life_%02d.png", 3, 30, 30},
        {"Item_WingMan_%02d.png", 3, 30, 30},     {"Item_SideBullet_%02d.png", 3, 30, 30},
        {"CN_Assess%02d.png", 14, 80, 30},
    };
    auto& cache = engine::SpriteFrameCache::shared();
    for (const auto& set : sets) {
        for (int n = 1; n <= set.count; ++n) {
            const std::string name = frameName(set.pattern, n);
            auto texture = engine::makeRef<engine::Texture2D>(name, engine::Image{int(set.width), int(set.height), {}});
            cache.addSpriteFrame(engine::SpriteFrame::fromTexture(texture), name);
        }
    }
}

class ItemTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        registerItemPictures();
        data->m_bRun = true;
        data->m_nMissileCount = 0;
        data->m_bHasWingMan = false;
    }

    // An active plane at (240, 300) that the items and the battle take for the player: it fires
    // no main gun, so every bullet comes from an item weapon.
    CPlayerSprite* battlePlane(int bonusAttack = 0) {
        auto plane = CPlayerSprite::createShowPlayer(PK_DEFAULT, {240, 300});
        plane->setTag(20000);
        plane->m_nPowerLevel = 9;
        plane->m_curData.mBonusAttack = bonusAttack;
        return add(plane, 42);
    }

    CItemSprite* dropItem(ITEM_KINDS kind, engine::Vec2 at) {
        auto item = CItemSprite::createItem(kind);
        item->setPosition(at);
        return add(item, 42);
    }

    template <class T>
    std::vector<T*> childrenOf() const {
        std::vector<T*> found;
        for (const auto& child : layer->getChildren())
            if (auto* node = dynamic_cast<T*>(child.get())) found.push_back(node);
        return found;
    }

    // Steps one frame and returns the player bullets fired in it, taking them off the layer so
    // the next frame counts afresh.
    std::vector<BULLET_DATA> shotsOfOneFrame() {
        step();
        std::vector<BULLET_DATA> shots;
        for (CBullet* bullet : bullets(40000)) {
            shots.push_back(bullet->getData());
            bullet->removeFromParent();
        }
        return shots;
    }

    void clearShots() {
        for (CBullet* bullet : bullets(40000)) bullet->removeFromParent();
    }

    static int itemSounds() {
        int count = 0;
        for (const auto& call : engine::AudioEngine::shared().recording()->calls)
            count += call.op == "playEffect" && call.path == "sounds/Item01.ogg";
        return count;
    }
};

} // namespace itemtest
