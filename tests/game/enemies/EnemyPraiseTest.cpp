#include "EnemyTestSupport.h"
#include "game/battle/CAssess.h"

namespace {

using enemytest::EnemyTest;

class EnemyPraiseTest : public EnemyTest {};

TEST_F(EnemyPraiseTest, APopUpShowsItsKindsPictureSwellsAndGoesAfterAThirdOfASecond) {
    EXPECT_EQ(CAssess::frameNameOf(3), "CN_Assess04.png");
    EXPECT_EQ(CAssess::frameNameOf(13), "CN_Assess14.png");

    auto assess = CAssess::createAssess({3, {200, 300}});
    layer->addChild(assess, 58);
    EXPECT_EQ(assess->getSpriteFrame(), engine::SpriteFrameCache::shared().getSpriteFrameByName("CN_Assess04.png"));
    EXPECT_EQ(assess->getPosition(), engine::Vec2(200, 300));
    step(6);
    EXPECT_FLOAT_EQ(assess->getScale(), 1.5f);
    step(11);
    EXPECT_TRUE(onLayer(assess.get()));
    step(1);
    EXPECT_FLOAT_EQ(assess->getScale(), 1.0f);
    EXPECT_FALSE(onLayer(assess.get()));
}

} // namespace
