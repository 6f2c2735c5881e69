#include <gtest/gtest.h>

#include "game/battle/CGameLayer.h"
#include "game/battle/SpawnFactory.h"
#include "game/enemies/CArmySprite.h"
#include "game/enemies/CHelicopterSprite.h"
#include "game/enemies/HeliArmyTestSupport.h"

using heliarmy::HeliArmyTest;

namespace {

class HeliArmySpawnTest : public HeliArmyTest {
protected:
    template <class T>
    std::vector<T*> childrenOf() const {
        std::vector<T*> found;
        for (const auto& child : battle->getChildren())
            if (auto* node = dynamic_cast<T*>(child.get())) found.push_back(node);
        return found;
    }
    engine::RefPtr<CGameLayer> battle;
};

TEST_F(HeliArmySpawnTest, TheBattleScheduleMakesHelicoptersAndGroundUnits) {
    battle = CGameLayer::create();
    scene->addChild(battle);
    battle->m_vFlyQueue = {FLY_DATA{FA_HELICOPTER, 160.0f, 800.0f, 0.0f, EK_HELI02},
                           FLY_DATA{FA_HELICOPTER, 320.0f, 800.0f, 0.0f, EK_HELI01}};
    battle->m_vLandQueue = {LAND_DATA{240.0f, 730.0f, 0.0f, AK_BATTERY01},
                            LAND_DATA{360.0f, 730.0f, 0.0f, static_cast<ARMY_KINDS>(12)}};
    step(3);

    const auto helis = childrenOf<CHelicopterSprite>();
    ASSERT_EQ(helis.size(), 2u);
    EXPECT_EQ(helis[0]->getData().mKind, EK_HELI02);
    EXPECT_EQ(helis[1]->getData().mKind, EK_HELI01);
    for (auto* heli : helis) {
        EXPECT_EQ(heli->getTag(), CHelicopterSprite::kTag);
        EXPECT_EQ(heli->getLocalZOrder(), 31);
        ASSERT_NE(heli->getShadow(), nullptr);
        EXPECT_EQ(heli->getShadow()->getParent(), battle.get());
    }
    const auto units = childrenOf<CArmySprite>();
    ASSERT_EQ(units.size(), 1u) << "a kind outside the catalogue should make nothing";
    EXPECT_EQ(units[0]->getTag(), CArmySprite::kTag);
    EXPECT_EQ(units[0]->getLocalZOrder(), 11);
    EXPECT_TRUE(battle->m_vLandQueue.empty());
}

} // namespace
