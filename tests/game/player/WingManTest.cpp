#include "ItemFixture.h"

using namespace itemtest;
using engine::Vec2;

namespace {

class WingManTest : public ItemTest {
protected:
    static std::vector<engine::Node*> wingMenOf(CPlayerSprite* plane) {
        std::vector<engine::Node*> found;
        for (const auto& child : plane->getChildren())
            if (child.get() != plane->m_pShield && child.get() != plane->m_pExplodeNode &&
                child.get() != plane->m_pFlash &&
                std::none_of(plane->m_vFrames.begin(), plane->m_vFrames.end(),
                             [&](const auto& picture) { return picture.get() == child.get(); }))
                found.push_back(child.get());
        return found;
    }
};

TEST_F(WingManTest, WingMenFlyInFromTheCornersFiringAndTakeTheirPlaces) {
    CPlayerSprite* plane = battlePlane(0);
    dropItem(IK_WINGMAN, {240, 300});
    const std::vector<BULLET_DATA> first = shotsOfOneFrame();  // picked up, the pair appears
    ASSERT_NE(plane->m_pWingManLeft, nullptr);
    ASSERT_NE(plane->m_pWingManRight, nullptr);
    EXPECT_TRUE(data->m_bHasWingMan);
    EXPECT_FLOAT_EQ(plane->m_pWingManLeft->getScale(), 0.8f);
    // Just beyond the lower corners of the window, in the plane's own coordinates.
    EXPECT_NEAR(plane->m_pWingManLeft->getPositionX(), -25 - 240, 5);
    EXPECT_NEAR(plane->m_pWingManRight->getPositionX(), 25 + 480 - 240, 5);
    EXPECT_NEAR(plane->m_pWingManLeft->getPositionY(), -27.5 - 300, 5);

    // The first pair of bullets leaves on the next update, while the wing men still fly in.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(shotsOfOneFrame().size(), 2u);

    step(100);
    EXPECT_EQ(plane->m_pWingManLeft->getPosition(), Vec2(-12.5f, -27.5f));
    EXPECT_EQ(plane->m_pWingManRight->getPosition(), Vec2(37.5f, -27.5f));
    clearShots();
    std::vector<Vec2> from;
    while (from.empty()) {
        step();
        for (CBullet* b : bullets(40000)) {
            from.push_back(b->getPosition());
            EXPECT_EQ(b->getData().mDirection, Vec2(0, 1));
            b->removeFromParent();
        }
    }
    ASSERT_EQ(from.size(), 2u);
    // One plane width either side of the plane's centre (the y is the plane's plus the wing
    // man's; bullets may already have flown their first step).
    EXPECT_FLOAT_EQ(from[0].x, 240 - 12.5f - 12.5f);
    EXPECT_FLOAT_EQ(from[1].x, 240 + 37.5f - 12.5f);
    EXPECT_NEAR(from[0].y, 300 - 27.5f, 700 * kDt + 1e-3);
}

TEST_F(WingManTest, ANewPairCollectedWhileTheOldOneLeavesStays) {
    CPlayerSprite* plane = battlePlane(0);
    dropItem(IK_WINGMAN, {240, 300});
    step();
    engine::RefPtr<engine::Sprite> oldLeft(plane->m_pWingManLeft), oldRight(plane->m_pWingManRight);
    step(13 * 60 + 2);  // the effect is over: the old pair flies away
    ASSERT_FALSE(plane->isExistItem(IK_WINGMAN));
    EXPECT_EQ(oldLeft->getParent(), plane);
    EXPECT_TRUE(data->m_bHasWingMan);  // still in sight

    step(30);
    dropItem(IK_WINGMAN, {240, 300});
    step();
    engine::Sprite* newLeft = plane->m_pWingManLeft;
    engine::Sprite* newRight = plane->m_pWingManRight;
    ASSERT_NE(newLeft, oldLeft.get());
    EXPECT_EQ(wingMenOf(plane).size(), 4u);

    step(90);  // the old pair's 1.5 s flight ends
    EXPECT_EQ(oldLeft->getParent(), nullptr);
    EXPECT_EQ(oldRight->getParent(), nullptr);
    EXPECT_EQ(plane->m_pWingManLeft, newLeft);
    EXPECT_EQ(plane->m_pWingManRight, newRight);
    EXPECT_EQ(wingMenOf(plane), (std::vector<engine::Node*>{newLeft, newRight}));
    EXPECT_TRUE(data->m_bHasWingMan);
    EXPECT_TRUE(plane->isExistItem(IK_WINGMAN));
    clearShots();
    int shots = 0;
    for (int i = 0; i < 26; ++i) shots += static_cast<int>(shotsOfOneFrame().size());
    EXPECT_EQ(shots, 4);  // the new pair fires, a pair every 13 frames

    // The new pair's own time ends in turn; then no wing man is left.
    step(13 * 60);
    step(95);
    EXPECT_EQ(plane->m_pWingManLeft, nullptr);
    EXPECT_EQ(plane->m_pWingManRight, nullptr);
    EXPECT_TRUE(wingMenOf(plane).empty());
    EXPECT_FALSE(data->m_bHasWingMan);
}

TEST_F(WingManTest, ALevelEndSendsThePairAwayAndANewBattlePlaneFliesAlone) {
    CPlayerSprite* plane = battlePlane(0);
    plane->addItem(IK_WINGMAN);
    plane->setAutoFly();
    EXPECT_TRUE(plane->m_vItems.empty());
    step(95);
    EXPECT_TRUE(wingMenOf(plane).empty());
    EXPECT_FALSE(data->m_bHasWingMan);

    // A battle left with wing men flying must not block them in the next one.
    data->m_bHasWingMan = true;
    EXPECT_NE(CPlayerSprite::createPlayer(PK_DEFAULT), nullptr);
    EXPECT_FALSE(data->m_bHasWingMan);
    data->m_bHasWingMan = true;
    EXPECT_NE(CPlayerSprite::createShowPlayer(PK_DEFAULT, {100, 100}), nullptr);
    EXPECT_TRUE(data->m_bHasWingMan);  // the plane list's show planes leave the battle flag
}

} // namespace
