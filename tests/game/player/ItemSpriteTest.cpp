/*
 * Drives pick-up items through their whole life: the random draw of a kind, the diagonal flight
 * that bounces inside the window, the timed shrinking and expiry, and collection by the player
 * plane. The cases put an item and, where needed, a plane on the fixture's layer, advance frames
 * with step(), and read positions, states, child nodes and recorded sounds. Removal takes two
 * frames: an item first leaves kInPlay and its parent lets go of it on the following step, so
 * several cases step once more before checking getParent(). The stock values in the shared battle
 * data steer the draws and must be set before items are created.
 */
#include <cmath>
#include <functional>
#include <map>

#include "ItemFixture.h"
#include "engine/store/KeyValueStore.h"

using namespace itemtest;
using engine::Vec2;

namespace {

class ItemSpriteTest : public ItemTest {
protected:
    // Kinds of `count` random items drawn from one seed (items that never enter the scene draw
    // nothing for their direction, so every run sees the same numbers).
    std::vector<ITEM_KINDS> drawKinds(int missiles, bool hasWingMan, int count = 3000) {
        // Reseeding on each call replays one number sequence, so index i in two runs comes from
        // the same draw and a difference can only stem from the stock arguments. The
        // index-by-index comparison with the base run depends on this.
        engine::Random::shared().setSeed(77);
        data->m_nMissileCount = missiles;
        data->m_bHasWingMan = hasWingMan;
        std::vector<ITEM_KINDS> kinds;
        for (int i = 0; i < count; ++i) kinds.push_back(CItemSprite::createItem(IK_DEFAULT)->getKind());
        return kinds;
    }
};

TEST_F(ItemSpriteTest, RandomItemsNeverShowRocketsAndSwapRulesFollowTheStock) {
    const std::vector<ITEM_KINDS> base = drawKinds(0, false);
    std::array<int, 11> tally{};
    for (ITEM_KINDS kind : base) {
        // Both bounds are asserted, not just expected, because the kind is used as an index into
        // tally right after them.
        ASSERT_GE(kind, IK_HP);
        ASSERT_LE(kind, IK_SIDEBULLET);
        ++tally[static_cast<size_t>(kind)];
    }
    EXPECT_EQ(tally[IK_TRACKROCKET], 0);
    // Rockets turn into fire balls and nearly every life into a power-up: twice the share.
    EXPECT_NEAR(tally[IK_FIREBALL] / 3000.0, 0.2, 0.03);
    // The tolerances are shares of 3000 draws: 0.198 within 0.03 accepts roughly 504 to 684
    // power-ups, and 0.1 within 0.02 accepts about 240 to 360 shields.
    EXPECT_NEAR(tally[IK_FIREDEFAULT] / 3000.0, 0.198, 0.03);
    EXPECT_NEAR(tally[IK_SHIELDTAKEN] / 3000.0, 0.1, 0.02);
    // An even tenth would give some 300 lives, so fewer than 20 shows that nearly all of them were
    // swapped.
    EXPECT_LT(tally[IK_LIFE], 20);

    struct Case {
        const char* name;
        int missiles;
        bool hasWingMan;
        ITEM_KINDS from, to;  // the one change allowed against the base draws
        ITEM_KINDS never;
    };
    // The base run holds no rockets, so a drawn rocket already appears there as a fire ball. With
    // 31 in stock the same draw becomes a repair item instead, which is why that row goes from
    // IK_FIREBALL to IK_HP. Fire balls drawn as such stay equal in both runs and are not counted
    // as changes.
    const Case cases[] = {
        {"30 rockets: no change", 30, false, IK_DEFAULT, IK_DEFAULT, IK_TRACKROCKET},
        {"31 rockets: drawn rocket is repair", 31, false, IK_FIREBALL, IK_HP, IK_TRACKROCKET},
        {"wing men flying: no new pair", 0, true, IK_WINGMAN, IK_HP, IK_WINGMAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ITEM_KINDS> kinds = drawKinds(c.missiles, c.hasWingMan);
        int changed = 0;
        for (size_t i = 0; i < kinds.size(); ++i) {
            EXPECT_NE(kinds[i], c.never);
            if (kinds[i] == base[i]) continue;
            ++changed;
            EXPECT_EQ(base[i], c.from) << i;
            EXPECT_EQ(kinds[i], c.to) << i;
        }
        // IK_DEFAULT is not a kind that gets drawn, so here it marks the row in which both runs
        // must agree completely.
        if (c.from == IK_DEFAULT) {
            EXPECT_EQ(changed, 0);
        } else {
            EXPECT_GT(changed, 150);  // about one draw in ten
        }
    }
}

// An item that crosses an edge is mirrored back by the distance it overshot, and only the velocity
// component of that axis changes sign. At the right edge 479 + 3.75 = 482.75 lies 2.75 beyond 480,
// so the item ends at 477.25. The drop from 800 shows that a large overshoot folds back in a
// single frame as well: 803.75 becomes 1480 - 803.75 = 676.25, now heading down.
TEST_F(ItemSpriteTest, ItemsBounceInsideTheWindowBelowTheHud) {
    constexpr float kStep = 300.0f * kDt * 0.75f;  // 3.75 points per frame and axis
    struct Case {
        const char* edge;
        Vec2 start, velocity;
        Vec2 end, endVelocity;
    };
    const Case cases[] = {
        {"right", {479, 400}, {0.75f, 0.75f}, {2 * 480 - 479 - kStep, 400 + kStep}, {-0.75f, 0.75f}},
        {"left", {1, 400}, {-0.75f, -0.75f}, {kStep - 1, 400 - kStep}, {0.75f, -0.75f}},
        {"under the HUD", {100, 739}, {0.75f, 0.75f}, {100 + kStep, 2 * 740 - 739 - kStep}, {0.75f, -0.75f}},
        {"bottom", {100, 1}, {-0.75f, -0.75f}, {100 - kStep, kStep - 1}, {-0.75f, 0.75f}},
        {"periodic drop at the top", {240, 800}, {0.75f, 0.75f}, {240 + kStep, 2 * 740 - 800 - kStep}, {0.75f, -0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        CItemSprite* item = dropItem(IK_HP, c.start);
        // The velocity has to be set after the drop, since entering the scene draws a random
        // direction that would overwrite it.
        item->m_velocity = c.velocity;
        step();
        EXPECT_NEAR(item->getPositionX(), c.end.x, 1e-3);
        EXPECT_NEAR(item->getPositionY(), c.end.y, 1e-3);
        EXPECT_EQ(item->m_velocity, c.endVelocity);
        item->removeFromParent();
    }
}

TEST_F(ItemSpriteTest, EveryItemLeavesAlongARandomDiagonal) {
    int left = 0, down = 0;
    for (int i = 0; i < 40; ++i) {
        CItemSprite* item = dropItem(IK_HP, {240, 400});
        EXPECT_FLOAT_EQ(std::fabs(item->m_velocity.x), 0.75f);
        EXPECT_FLOAT_EQ(std::fabs(item->m_velocity.y), 0.75f);
        // Each comparison adds 0 or 1. With 40 items, a count from 6 to 34 per axis leaves wide
        // room for chance but still catches a direction that is stuck.
        left += item->m_velocity.x < 0;
        down += item->m_velocity.y < 0;
        item->removeFromParent();
    }
    EXPECT_GT(left, 5);
    EXPECT_LT(left, 35);
    EXPECT_GT(down, 5);
    EXPECT_LT(down, 35);
}

TEST_F(ItemSpriteTest, ItemsShrinkEveryTwoSecondsStayInsideAndGoAfterTen) {
    CItemSprite* item = dropItem(IK_SHIELDTAKEN, {240, 400});
    EXPECT_TRUE(item->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName("Item_HP_01.png").get()));
    // The samples sit two frames either side of a two-second mark where possible: frame 118 is
    // still full size and frame 122 is down to 0.9. The scale then loses 0.1 every 120 frames and
    // rests at 0.6 until the end.
    const std::map<int, float> scales{{1, 1.0f},   {118, 1.0f}, {122, 0.9f}, {238, 0.9f},
                                      {242, 0.8f}, {362, 0.7f}, {482, 0.6f}, {598, 0.6f}};
    for (int frame = 1; frame <= 598; ++frame) {
        step();
        ASSERT_GE(item->getPositionX(), 0.0f);
        ASSERT_LE(item->getPositionX(), 480.0f);
        ASSERT_GE(item->getPositionY(), 0.0f);
        ASSERT_LE(item->getPositionY(), 740.0f);
        if (auto it = scales.find(frame); it != scales.end()) {
            EXPECT_FLOAT_EQ(item->getScale(), it->second) << "frame " << frame;
        }
    }
    // The kind's own frames play after the shared first picture.
    ASSERT_NE(item->getSpriteFrame(), nullptr);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the name begins with this prefix.
    EXPECT_EQ(item->getSpriteFrame()->texture()->name().rfind("Item_ShieldTaken_", 0), 0u);

    // This reference keeps the item alive after the layer releases it, so that getParent() can
    // still be read below.
    engine::RefPtr<CItemSprite> keep(item);
    int frames = 0;
    while (item->m_nState == CItemSprite::kInPlay && frames < 10) {
        step();
        ++frames;
    }
    EXPECT_LE(frames, 4);  // 10 s are over by frame 602
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(item->getParent(), layer.get());  // removed at the next update
    step();
    EXPECT_EQ(item->getParent(), nullptr);
}

TEST_F(ItemSpriteTest, AnItemThatExpiresOnThePlaneIsNotCollected) {
    CPlayerSprite* plane = battlePlane();
    CItemSprite* item = dropItem(IK_SUPERGUN, {240, 300});
    // One more frame of 1/60 s takes the age past ten seconds while the item lies right on the
    // plane. Expiry and pick-up fall due in the same step, and expiry has to win.
    item->m_fAge = 9.999f;
    item->m_nShrinkStep = 5;
    engine::RefPtr<CItemSprite> keep(item);
    step();
    EXPECT_FALSE(plane->isExistItem(IK_SUPERGUN));
    EXPECT_TRUE(childrenOf<CAssess>().empty());
    EXPECT_EQ(itemSounds(), 0);
    step();
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_FALSE(plane->isExistItem(IK_SUPERGUN));
}

// The item lies at (250, 290), off the plane's centre at (240, 300) but still touching it. The
// label position therefore proves that the label appears where the item was and not where the
// plane is.
TEST_F(ItemSpriteTest, PickingUpAppliesTheEffectShowsTheLabelAndSounds) {
    struct Case {
        ITEM_KINDS kind;
        int label;
        std::function<bool(CPlayerSprite&)> applied;
    };
    const Case cases[] = {
        {IK_HP, 5, [](CPlayerSprite& p) { return p.m_curData.mHealthPoint == p.m_maxData.mHealthPoint - 10; }},
        {IK_FIREDEFAULT, 4, [](CPlayerSprite& p) { return p.m_nPowerLevel == 2 && p.isExistItem(IK_FIREDEFAULT); }},
        {IK_FIREBALL, 7, [](CPlayerSprite& p) { return p.isExistItem(IK_FIREBALL); }},
        {IK_IRONCURTAIN, 8, [](CPlayerSprite& p) { return p.isExistItem(IK_IRONCURTAIN); }},
        {IK_SHIELDTAKEN, 9, [](CPlayerSprite& p) { return p.isShieldTaken() && p.m_pShield->isVisible(); }},
        {IK_TRACKROCKET, 10, [this](CPlayerSprite& p) { return p.isExistItem(IK_TRACKROCKET) && data->m_nMissileCount == 10; }},
        {IK_SUPERGUN, 11, [](CPlayerSprite& p) { return p.isExistItem(IK_SUPERGUN); }},
        {IK_LIFE, 6, [this](CPlayerSprite&) { return data->m_nLifeNumber == 3; }},
        {IK_WINGMAN, 12, [](CPlayerSprite& p) { return p.isExistItem(IK_WINGMAN) && p.m_pWingManLeft; }},
        {IK_SIDEBULLET, 13, [](CPlayerSprite& p) { return p.isExistItem(IK_SIDEBULLET); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        data->m_nMissileCount = 0;
        data->m_nLifeNumber = 2;
        CPlayerSprite* plane = battlePlane();
        plane->m_nPowerLevel = 1;
        plane->m_curData.mHealthPoint = plane->m_maxData.mHealthPoint - 20;
        // The recording keeps growing from case to case, so only the difference counts.
        const int soundsBefore = itemSounds();
        CItemSprite* item = dropItem(c.kind, {250, 290});
        engine::RefPtr<CItemSprite> keep(item);
        step();
        EXPECT_TRUE(c.applied(*plane));
        EXPECT_EQ(item->m_nState, CItemSprite::kRemoving);
        EXPECT_EQ(itemSounds(), soundsBefore + 1);
        const std::vector<CAssess*> labels = childrenOf<CAssess>();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->getData().mKind, c.label);
        EXPECT_EQ(labels[0]->getData().mPosition, Vec2(250, 290));
        step();
        EXPECT_EQ(item->getParent(), nullptr);
        // Labels, shots and the plane must all go before the next case, which expects exactly one
        // label and a plane without earlier items.
        for (CAssess* label : childrenOf<CAssess>()) label->removeFromParent();
        clearShots();
        plane->removeFromParent();
    }
}

TEST_F(ItemSpriteTest, LifeItemsStopAtNineAndStillShowTheirLabel) {
    battlePlane();
    for (const int before : {3, 8, 9}) {
        SCOPED_TRACE(before);
        data->m_nLifeNumber = before;
        dropItem(IK_LIFE, {240, 300});
        step();
        // 3 becomes 4, 8 becomes 9, and 9 stays 9. The stored value is read with -1 as its
        // default, so a missing entry cannot pass for a valid number.
        const int expected = std::min(before + 1, 9);
        EXPECT_EQ(data->m_nLifeNumber, expected);
        EXPECT_EQ(data->m_pUserDefault->getIntegerForKey("LifeNumber", -1), expected);
        const std::vector<CAssess*> labels = childrenOf<CAssess>();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->getData().mKind, 6);
        labels[0]->removeFromParent();
        step();
    }
}

TEST_F(ItemSpriteTest, OnlyALivePlayerPlaneCollects) {
    CPlayerSprite* plane = battlePlane();
    auto decoy = TestEnemy::make(10000, {100, 300});  // not a player, whatever it touches
    add(decoy, 31);
    // This item is 140 points away from the plane, so only the decoy could take it.
    CItemSprite* onDecoy = dropItem(IK_FIREBALL, {100, 300});
    plane->m_nState = CPlayerSprite::kDestroyed;
    CItemSprite* onWreck = dropItem(IK_SUPERGUN, {240, 300});
    step();
    EXPECT_EQ(onDecoy->m_nState, CItemSprite::kInPlay);
    EXPECT_EQ(onWreck->m_nState, CItemSprite::kInPlay);
    EXPECT_TRUE(plane->m_vItems.empty());
    EXPECT_EQ(itemSounds(), 0);
}

TEST_F(ItemSpriteTest, ADestroyedPlaneScattersItsItemsAndLetsWingMenDropAgain) {
    CPlayerSprite* plane = battlePlane();
    plane->addItem(IK_SUPERGUN);
    plane->addItem(IK_WINGMAN);
    ASSERT_TRUE(data->m_bHasWingMan);
    // Without armour the hit takes the full amount and leaves -1, which is below zero and
    // therefore fatal.
    plane->m_curData.mArmor = 0;
    plane->underAttack(plane->m_curData.mHealthPoint + 1);
    ASSERT_TRUE(plane->isDead());
    EXPECT_FALSE(data->m_bHasWingMan);

    // No frame has run since the hit, so the items still stand on the plane's position although
    // their velocities are already drawn.
    const std::vector<CItemSprite*> items = childrenOf<CItemSprite>();
    std::vector<ITEM_KINDS> kinds;
    for (CItemSprite* item : items) {
        kinds.push_back(item->getKind());
        EXPECT_EQ(item->getPosition(), Vec2(240, 300));
        EXPECT_FLOAT_EQ(std::fabs(item->m_velocity.x), 0.75f);
        EXPECT_FLOAT_EQ(std::fabs(item->m_velocity.y), 0.75f);
        EXPECT_EQ(item->getLocalZOrder(), 42);
    }
    // Held items come in the order they were added, followed by one power-up that this plane never
    // picked up.
    EXPECT_EQ(kinds, (std::vector<ITEM_KINDS>{IK_SUPERGUN, IK_WINGMAN, IK_FIREDEFAULT}));
}

} // namespace
