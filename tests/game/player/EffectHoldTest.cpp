#include "ItemFixture.h"

using namespace itemtest;

namespace {

// The "Run" option off: picked-up items wait in the held slot until the player uses them.
class EffectHoldTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        data->m_bRun = false;
        data->m_nHoldItemKind = 0;
    }
};

TEST_F(EffectHoldTest, CollectedWeaponsAreHeldAndTheLastOneReplacesTheSlot) {
    CPlayerSprite* plane = battlePlane();
    plane->m_nPowerLevel = 1;
    struct Case {
        ITEM_KINDS kind;
        bool held;  // otherwise applied at once
    };
    const Case cases[] = {
        {IK_FIREBALL, true},      {IK_SHIELDTAKEN, true},   {IK_IRONCURTAIN, true},
        {IK_SUPERGUN, true},      {IK_WINGMAN, true},       {IK_FIREDEFAULT, false},
        {IK_TRACKROCKET, false},  {IK_SIDEBULLET, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int heldBefore = data->m_nHoldItemKind;
        dropItem(c.kind, {240, 300});
        shotsOfOneFrame();
        if (c.held) {
            EXPECT_EQ(data->m_nHoldItemKind, c.kind);
            EXPECT_FALSE(plane->isExistItem(c.kind));
        } else {
            EXPECT_EQ(data->m_nHoldItemKind, heldBefore);
            EXPECT_TRUE(plane->isExistItem(c.kind));
        }
    }
    EXPECT_FALSE(plane->m_pWingManLeft);
    EXPECT_FALSE(plane->m_pShield->isVisible());
}

TEST_F(EffectHoldTest, UsingTheHeldItemAppliesItOnceAndEmptiesTheSlot) {
    CPlayerSprite* plane = battlePlane();
    dropItem(IK_FIREBALL, {240, 300});
    shotsOfOneFrame();
    EXPECT_TRUE(shotsOfOneFrame().empty());  // held: no fire balls yet

    EXPECT_TRUE(plane->usingHoldItem());
    EXPECT_EQ(data->m_nHoldItemKind, 0);
    EXPECT_TRUE(plane->isExistItem(IK_FIREBALL));
    EXPECT_EQ(shotsOfOneFrame().size(), 1u);
    EXPECT_FALSE(plane->usingHoldItem());  // nothing left to use
    EXPECT_EQ(std::count(plane->m_vItems.begin(), plane->m_vItems.end(), IK_FIREBALL), 1);
}

TEST_F(EffectHoldTest, APlaneOutOfTheFightKeepsTheSlotForTheNextOne) {
    CPlayerSprite* plane = battlePlane();
    data->m_nHoldItemKind = IK_SHIELDTAKEN;
    for (int state : {CPlayerSprite::kAutoFlight, CPlayerSprite::kDestroyed, CPlayerSprite::kExplosionOver}) {
        plane->m_nState = state;
        EXPECT_FALSE(plane->usingHoldItem()) << state;
        EXPECT_EQ(data->m_nHoldItemKind, IK_SHIELDTAKEN);
        EXPECT_FALSE(plane->isShieldTaken());
    }
    auto next = CPlayerSprite::createPlayer(PK_DEFAULT);  // entering: it may use it
    add(next, 42);
    EXPECT_TRUE(next->usingHoldItem());
    EXPECT_TRUE(next->isShieldTaken());
}

TEST_F(EffectHoldTest, AHeldIronCurtainKeepsTheItemsTenSecondsAfterAShorterGrant) {
    CPlayerSprite* plane = battlePlane(0);
    dropItem(IK_IRONCURTAIN, {240, 300});
    step();
    ASSERT_EQ(data->m_nHoldItemKind, IK_IRONCURTAIN);
    plane->grantItemKind(IK_IRONCURTAIN, 5);  // the invincibility skill: at once, not held
    EXPECT_TRUE(plane->isExistItem(IK_IRONCURTAIN));
    EXPECT_EQ(data->m_nHoldItemKind, IK_IRONCURTAIN);
    step(5 * 60 + 2);
    EXPECT_FALSE(plane->isExistItem(IK_IRONCURTAIN));

    step();  // the finished entry is gone
    ASSERT_TRUE(plane->usingHoldItem());
    step(10 * 60 - 2);
    EXPECT_TRUE(plane->isExistItem(IK_IRONCURTAIN));
    step(4);
    EXPECT_FALSE(plane->isExistItem(IK_IRONCURTAIN));
}

TEST_F(EffectHoldTest, BattleGrantsRunAtOnceWhateverTheOption) {
    auto revived = CPlayerSprite::createPlayer(PK_DEFAULT);
    add(revived, 42);
    revived->grantItemKind(IK_IRONCURTAIN, 10);
    EXPECT_TRUE(revived->isExistItem(IK_IRONCURTAIN));
    EXPECT_FLOAT_EQ(revived->m_fIronCurtainBase, 10);
    EXPECT_EQ(data->m_nHoldItemKind, 0);
    step(70);  // the entry flight is over
    ASSERT_EQ(revived->m_nState, CPlayerSprite::kActive);
    revived->underAttack(50);
    EXPECT_EQ(revived->m_curData.mHealthPoint, revived->m_maxData.mHealthPoint);
}

} // namespace
