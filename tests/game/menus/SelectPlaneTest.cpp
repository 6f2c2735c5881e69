/*
 * Exercises the plane selection panel: paging by swipe, arrow and opening rule, the attribute
 * bars, the unlock texts and the way on to the missions. Page n stands for plane kind n - 1 and
 * rests at a table offset of -(n - 1) * 480. Page and selection change during the touch events,
 * while the table needs stepped frames to arrive. The fixture starts recording the show and hide
 * notifications before a panel exists, so those sent during opening are caught too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/battle/GameWorld.h"
#include "game/menus/SelectMission.h"
#include "game/menus/SelectPlaneLayer.h"
#include "game/player/CPlayerSprite.h"

using gameworld::stepFrames;

namespace {

constexpr float kPanelRaise = 64.0f;

class SelectPlaneTest : public gameworld::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        StartScene::loadSheetsNow();
        auto& center = engine::NotificationCenter::shared();
        center.addObserver(this, SelectPlaneLayer::kShowRefitNotification, [this](engine::Ref*) { posts.push_back("show"); });
        center.addObserver(this, SelectPlaneLayer::kHideRefitNotification, [this](engine::Ref*) { posts.push_back("hide"); });
    }
    void TearDown() override {
        // The observers capture this fixture, so they are removed before it is torn down.
        // Otherwise a later post would call into a destroyed object.
        engine::NotificationCenter::shared().removeAllObservers(this);
        GameWorld::TearDown();
    }

    // The panel as the main menu holds it: a child layer raised 64 units.
    SelectPlaneLayer* open() {
        scene = runEmptyScene();
        panel = SelectPlaneLayer::create();
        panel->setPosition(0, kPanelRaise);
        scene->addChild(panel);
        stepFrames(1);
        return panel.get();
    }

    // The page turn is decided by the distance between the two ends: 300 to 240 is 60 units to the
    // left and leads to the next page, the reverse leads back.
    static void swipe(float fromX, float toX) {
        auto& input = engine::Director::shared().getEventDispatcher();
        input.dispatchTouchBegan(1, {fromX, 300});
        input.dispatchTouchMoved(1, {(fromX + toX) / 2, 300});
        input.dispatchTouchEnded(1, {toX, 300});
    }

    // Presses the middle of an item through the real touch path. Converting to world space takes
    // in the panel's raise, without which the touch would land 64 units too low.
    static void tap(const engine::Node* item) {
        const engine::Vec2 at = item->convertToWorldSpace(
            {item->getContentSize().width / 2, item->getContentSize().height / 2});
        auto& input = engine::Director::shared().getEventDispatcher();
        input.dispatchTouchBegan(2, at);
        input.dispatchTouchEnded(2, at);
    }

    float tableOffsetX() const { return panel->m_pTableView->getContentOffset().x; }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<SelectPlaneLayer> panel;
    std::vector<std::string> posts;
};

TEST(SelectPlaneText, UnlockTextsTakeOnlyIntegerDirectives) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // The first two integer directives take 3 and 10, and a third stays as text. Other directives
    // are copied unchanged and use up no value, so in the %s%n%p case the later %d still receives
    // 3. A doubled percent sign becomes one, and a lone one at the end is kept.
    const Case cases[] = {
        {"Clear mission 7 (chips %d/%d)", "Clear mission 7 (chips 3/10)"},
        {"%i of %i", "3 of 10"},
        {"%02d/%02d", "03/10"},
        {"100%% done %d", "100% done 3"},
        {"%d %d %d", "3 10 %d"},
        {"%s%n%p %d", "%s%n%p 3"},
        {"ends with %", "ends with %"},
        {"", ""},
        {"碎片 %d/%d", "碎片 3/10"},
    };
    for (const Case& c : cases) EXPECT_EQ(SelectPlaneLayer::formatUnlockText(c.format, 3, 10), c.expected) << c.format;
}

TEST_F(SelectPlaneTest, OpensOnTheHighestOwnedPlane) {
    open();
    EXPECT_EQ(panel->m_nPage, 1);
    EXPECT_EQ(data->m_nSelectedPlayer, PK_DEFAULT);
    EXPECT_FALSE(panel->m_pLeftArrow->isEnabled());
    EXPECT_TRUE(panel->m_pRightArrow->isEnabled());
    EXPECT_EQ(SelectPlaneLayer::getInstance(), panel.get());

    data->setPlayerOwn(PK_HURRICANE, true);
    data->setPlayerOwn(PK_TITAN, true);
    open();
    // Both planes are owned, and the higher kind decides the page: kind 5 opens page 6, at rest
    // after five widths of 480.
    EXPECT_EQ(panel->m_nPage, 6);
    EXPECT_EQ(data->m_nSelectedPlayer, PK_TITAN);
    EXPECT_TRUE(panel->m_pLeftArrow->isEnabled());
    stepFrames(30);
    EXPECT_FLOAT_EQ(tableOffsetX(), -5 * 480.0f);
}

TEST_F(SelectPlaneTest, SwipesBeyondFiftyUnitsTurnThePage) {
    open();
    // 40 units stay under the threshold of 50, and the next swipe of 60 passes it.
    swipe(300, 260);
    EXPECT_EQ(panel->m_nPage, 1) << "a swipe of 40 units turned the page";
    swipe(300, 240);
    EXPECT_EQ(panel->m_nPage, 2);
    EXPECT_EQ(data->m_nSelectedPlayer, PK_HURRICANE);
    stepFrames(30);
    EXPECT_FLOAT_EQ(tableOffsetX(), -480.0f);
    swipe(240, 300);
    EXPECT_EQ(panel->m_nPage, 1);
    swipe(240, 300);
    EXPECT_EQ(panel->m_nPage, 1) << "paged before the first plane";

    // Seven swipes lead from page 1 to page 8, and the other three must have no effect.
    for (int i = 0; i < 10; ++i) swipe(300, 240);
    EXPECT_EQ(panel->m_nPage, 8);
    EXPECT_FALSE(panel->m_pRightArrow->isEnabled());
    swipe(300, 240);
    EXPECT_EQ(panel->m_nPage, 8);
    stepFrames(30);
    EXPECT_FLOAT_EQ(tableOffsetX(), -7 * 480.0f);
}

TEST_F(SelectPlaneTest, SwipesWaitWhileThePanelIsHiddenOrItsMenuIsOff) {
    open();
    panel->setVisible(false);
    // 100 units is well past the threshold, so only the hidden panel, and below it the disabled
    // menu, can hold the page back.
    swipe(300, 200);
    EXPECT_EQ(panel->m_nPage, 1);
    panel->setVisible(true);
    panel->m_pMenu->setEnabled(false);
    swipe(300, 200);
    EXPECT_EQ(panel->m_nPage, 1);
}

TEST_F(SelectPlaneTest, TheArrowsTurnOnePageEach) {
    open();
    tap(panel->m_pRightArrow);
    EXPECT_EQ(panel->m_nPage, 2);
    tap(panel->m_pRightArrow);
    EXPECT_EQ(panel->m_nPage, 3);
    tap(panel->m_pLeftArrow);
    EXPECT_EQ(panel->m_nPage, 2);
    EXPECT_TRUE(panel->m_pLeftArrow->isEnabled());
    EXPECT_TRUE(panel->m_pRightArrow->isEnabled());
}

TEST_F(SelectPlaneTest, TheDefaultPlaneShowsItsBasesOverItsCaps) {
    open();
    for (const RefitAttributeRow& row : panel->m_rows) {
        // On a scale of 20 units, 5 percent is a base of 1 and 50 percent a cap of 10.
        EXPECT_FLOAT_EQ(row.valueBar()->getPercentage(), 5.0f);
        EXPECT_FLOAT_EQ(row.capBar()->getPercentage(), 50.0f);
    }
    // Refit points count up to each plane's own cap.
    data->m_nPlayerArmor = 30;
    data->m_nPlayerAttack = 4;
    data->m_nPlayerBouns = 0;
    swipe(300, 240);  // PK_HURRICANE: bases 1, 3, 1; caps 12, 14, 12
    EXPECT_FLOAT_EQ(panel->m_rows[RA_ARMOR].valueBar()->getPercentage(), 60.0f);
    EXPECT_FLOAT_EQ(panel->m_rows[RA_ATTACK].valueBar()->getPercentage(), 35.0f);
    EXPECT_FLOAT_EQ(panel->m_rows[RA_BONUS].valueBar()->getPercentage(), 5.0f);
    EXPECT_FLOAT_EQ(panel->m_rows[RA_ATTACK].capBar()->getPercentage(), 70.0f);
}

TEST_F(SelectPlaneTest, OwnedPlanesOfferTheSelectButtonAndOthersTheirUnlockText) {
    open();
    EXPECT_TRUE(panel->m_pSelectButton->isVisible());
    EXPECT_FALSE(panel->m_pUnlockLabel->isVisible());
    EXPECT_FALSE(panel->m_pExtraLabel->isVisible());
    EXPECT_EQ(panel->m_pNameLabel->getString(), data->getPlayerKindName(PK_DEFAULT));
    ASSERT_FALSE(posts.empty());
    // Just the latest post is compared, so it does not matter how many times the panel announces
    // itself while opening.
    EXPECT_EQ(posts.back(), "show");

    swipe(300, 240);
    EXPECT_FALSE(panel->m_pSelectButton->isVisible());
    EXPECT_TRUE(panel->m_pUnlockLabel->isVisible());
    EXPECT_EQ(panel->m_pUnlockLabel->getString(), data->getPlayerKindUnlockDes(PK_HURRICANE));
    EXPECT_EQ(posts.back(), "hide");
    // Browsing selects, owned or not.
    EXPECT_EQ(data->m_nSelectedPlayer, PK_HURRICANE);
}

TEST_F(SelectPlaneTest, TheGhostPageCountsItsChips) {
    data->saveChip("PK_GHOST_CHIP", 3, false);
    open();
    // Six swipes count from page 1, where the panel opens because the chips alone do not make the
    // plane owned.
    for (int i = 0; i < 6; ++i) swipe(300, 240);
    ASSERT_EQ(panel->m_nPage, 7);
    const std::string format = data->getPlayerKindUnlockDes(PK_GHOST);
    // Without placeholders the formatted text would equal the raw one, and the comparison below
    // would pass without showing any chip count.
    ASSERT_NE(format.find("%d"), std::string::npos) << "the English document lost its placeholders";
    EXPECT_EQ(data->getLocalStringIntValue("PK_GHOST", 3), 10);
    EXPECT_EQ(panel->m_pUnlockLabel->getString(), SelectPlaneLayer::formatUnlockText(format, 3, 10));
    EXPECT_NE(panel->m_pUnlockLabel->getString().find("3/10"), std::string::npos);
    EXPECT_TRUE(panel->m_pExtraLabel->isVisible());
    EXPECT_EQ(panel->m_pExtraLabel->getString(), data->getPlayerInfo(PK_GHOST, 4));
}

TEST_F(SelectPlaneTest, TheLastPageIsNeverSelectable) {
    data->setPlayerOwn(PK_NEXT, true);  // a store edited by hand
    open();
    ASSERT_EQ(panel->m_nPage, 8);
    EXPECT_FALSE(panel->m_pSelectButton->isVisible());
    EXPECT_TRUE(panel->m_pUnlockLabel->isVisible());
    EXPECT_EQ(posts.back(), "hide");
    // The button is hidden on this page, so the callback is called directly to show that it
    // refuses by itself, even with the plane marked as owned.
    panel->selectMissionCallback(nullptr);
    EXPECT_EQ(engine::Director::shared().getNextScene(), nullptr);
}

TEST_F(SelectPlaneTest, TheSelectButtonSelectsThePlaneAndOpensTheMissions) {
    data->setPlayerOwn(PK_WOLFANG, true);
    open();
    ASSERT_EQ(panel->m_nPage, 3);
    // The selection is moved away from the page in view, so the tap has to take the plane from
    // page 3 and cannot rely on what was selected before.
    data->setSelectedPlayerID(PK_DEFAULT);  // whatever happened meanwhile
    tap(panel->m_pSelectButton);
    EXPECT_EQ(data->m_nSelectedPlayer, PK_WOLFANG);
    engine::Scene* next = engine::Director::shared().getNextScene();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(dynamic_cast<SelectMission*>(next->getChildByTag(SelectMission::kLayerTag)), nullptr);
}

TEST_F(SelectPlaneTest, EachPageShowsItsPlaneFlyingInPlace) {
    open();
    for (int page = 1; page <= 8; ++page) {
        // Gives the table time to reach the page and the show plane time to fire, as both are
        // checked below.
        stepFrames(30);
        const engine::TableViewCell* cell = panel->m_pTableView->cellAtIndex(page - 1);
        ASSERT_NE(cell, nullptr) << "page " << page;
        const CPlayerSprite* plane = nullptr;
        const engine::Sprite* shadow = nullptr;
        for (const auto& child : cell->getChildren()) {
            // The first match of each type is kept. The plain sprite matters on page 8 only, where
            // a turned picture stands in place of a flying plane.
            if (!plane) plane = dynamic_cast<const CPlayerSprite*>(child.get());
            if (!shadow) shadow = dynamic_cast<const engine::Sprite*>(child.get());
        }
        if (page == 8) {
            ASSERT_NE(shadow, nullptr);
            EXPECT_FLOAT_EQ(shadow->getRotation(), 180.0f);
            EXPECT_EQ(shadow->getPosition(), engine::Vec2(240, 440));
        } else {
            ASSERT_NE(plane, nullptr) << "page " << page;
            EXPECT_EQ(plane->m_curData.mKind, page - 1);
            EXPECT_EQ(plane->m_nState, CPlayerSprite::kActive);
            EXPECT_TRUE(plane->m_bShowMode);
            EXPECT_EQ(plane->getPosition(), engine::Vec2(240, 440));
            // Shots join the cell as further children, so more than one child means that the plane
            // has fired.
            EXPECT_GT(cell->getChildrenCount(), 1u) << "the show plane of page " << page << " did not fire";
        }
        swipe(300, 240);
    }
}

TEST_F(SelectPlaneTest, TheInstanceGoesWithThePanel) {
    open();
    scene->removeAllChildren();
    // The fixture's own reference has to go as well, or the panel would outlive its removal from
    // the scene and still be the instance.
    panel = nullptr;
    EXPECT_EQ(SelectPlaneLayer::getInstance(), nullptr);
}

} // namespace
