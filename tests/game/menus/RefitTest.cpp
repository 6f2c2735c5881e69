/*
 * Checks how refit points move from the unspent pool into a plane's attributes, on the dialog
 * alone and on the real main menu. The bars count 5 percent per unit, and a value is the plane's
 * base plus the stored points, limited to that plane's cap. open() writes the data to the store
 * before creating the dialog, so both start from the same numbers. Each press is then followed
 * through the bars, the shared data and the store.
 */
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/LabelAtlas.h"
#include "game/app/CMainUIScene.h"
#include "game/battle/GameWorld.h"
#include "game/menus/CMainUILayer.h"
#include "game/menus/RefitLayer.h"

using gameworld::stepFrames;

namespace {

class RefitTest : public gameworld::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        StartScene::loadSheetsNow();
        // The flag is static and outlives a test, so it is cleared on both sides to keep one
        // test's ready video out of the next.
        CGlobalData::isRewordADOK = false;
    }
    void TearDown() override {
        CGlobalData::isRewordADOK = false;
        GameWorld::TearDown();
    }

    // The dialog over the stored refit values with `kind` selected.
    RefitLayer* open(PLAYER_KINDS kind, int points, int armour) {
        data->m_nPlayerPoint = points;
        data->m_nPlayerArmor = armour;
        data->saveFighterConfigure();
        data->setSelectedPlayerID(kind);
        scene = runEmptyScene();
        dialog = RefitLayer::create();
        scene->addChild(dialog);
        stepFrames(1);
        return dialog.get();
    }

    float armourBar() const { return dialog->m_rows[RA_ARMOR].valueBar()->getPercentage(); }
    float armourCap() const { return dialog->m_rows[RA_ARMOR].capBar()->getPercentage(); }
    // The default of -1 tells a key that was not written from a stored 0.
    int stored(const char* key) const { return data->m_pUserDefault->getIntegerForKey(key, -1); }
    // Reads through a second store opened on the same path, so it sees what has reached the file
    // and not what the running game holds in memory.
    int storedAfterRestart(const char* key) const { return engine::KeyValueStore(m_store.path()).getIntegerForKey(key, -1); }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<RefitLayer> dialog;
};

TEST_F(RefitTest, ArmourOfTheDefaultPlaneStopsAtItsCap) {
    open(PK_DEFAULT, 12, 0);
    EXPECT_FLOAT_EQ(armourBar(), 5.0f);
    EXPECT_FLOAT_EQ(armourCap(), 50.0f);
    // Base 1 and cap 10 leave room for nine points, so the ninth press ends at 10 * 5 = 50
    // percent.
    for (int press = 1; press <= 9; ++press) {
        dialog->addArmorCallback(nullptr);
        EXPECT_FLOAT_EQ(armourBar(), 5.0f * static_cast<float>(1 + press));
        EXPECT_EQ(storedAfterRestart("PlayerArmor"), press) << "a press was not stored at once";
        EXPECT_EQ(storedAfterRestart("PlayerPoint"), 12 - press);
    }
    EXPECT_FLOAT_EQ(armourBar(), 50.0f);
    EXPECT_EQ(data->m_nPlayerPoint, 3);
    // Three points are still unspent, so this refusal comes from the cap alone, and it must not
    // cost a point.
    EXPECT_FALSE(dialog->addPoint(RA_ARMOR));
    EXPECT_FLOAT_EQ(armourBar(), 50.0f);
    EXPECT_EQ(data->m_nPlayerPoint, 3);
    EXPECT_EQ(data->m_nPlayerArmor, 9);
}

TEST_F(RefitTest, StoredArmourCountsTowardAnotherPlanesCap) {
    open(PK_HURRICANE, 5, 9);
    EXPECT_FLOAT_EQ(armourBar(), 50.0f);  // 1 + 9 = 10
    EXPECT_FLOAT_EQ(armourCap(), 60.0f);  // 12
    // The nine stored points already bring this plane to 10 of 12, so two more fit and the third
    // is refused: 9 + 2 = 11 stored, 5 - 2 = 3 left.
    EXPECT_TRUE(dialog->addPoint(RA_ARMOR));
    EXPECT_TRUE(dialog->addPoint(RA_ARMOR));
    EXPECT_FALSE(dialog->addPoint(RA_ARMOR));
    EXPECT_FLOAT_EQ(armourBar(), 60.0f);
    EXPECT_EQ(stored("PlayerArmor"), 11);
    EXPECT_EQ(stored("PlayerPoint"), 3);
}

TEST_F(RefitTest, APlaneWithLowerRoomKeepsThePointsPlacedForAnother) {
    // Set before open(), which saves it together with the armour. Base 1 plus 12 makes 13, one
    // above the cap, so storing the limited value would lose a point and leave 11.
    data->m_nPlayerAttack = 12;  // more than PK_WOLFANG leaves (base 1, cap 12)
    open(PK_WOLFANG, 4, 15);
    EXPECT_FLOAT_EQ(armourBar(), 90.0f);
    EXPECT_FLOAT_EQ(armourCap(), 90.0f);
    EXPECT_FALSE(dialog->addPoint(RA_ARMOR));
    EXPECT_EQ(stored("PlayerArmor"), 15);

    // A point into bonus attack stores all five values: the limited copies stay out of it.
    EXPECT_TRUE(dialog->addPoint(RA_BONUS));
    EXPECT_EQ(storedAfterRestart("PlayerBouns"), 1);
    EXPECT_EQ(storedAfterRestart("PlayerArmor"), 15);
    EXPECT_EQ(storedAfterRestart("PlayerAttack"), 12);
    EXPECT_EQ(storedAfterRestart("PlayerPoint"), 3);
}

TEST_F(RefitTest, NoUnspentPointsChangeNothing) {
    open(PK_DEFAULT, 0, 2);
    // Armour is at 3 of 10, so it is the empty pool and not the cap that refuses the point.
    for (int attribute = 0; attribute < kRefitAttributeCount; ++attribute) EXPECT_FALSE(dialog->addPoint(attribute));
    EXPECT_FLOAT_EQ(armourBar(), 15.0f);
    EXPECT_EQ(stored("PlayerArmor"), 2);
    EXPECT_EQ(stored("PlayerPoint"), 0);
}

TEST_F(RefitTest, EachButtonRaisesItsOwnAttribute) {
    open(PK_EAGLEEYE, 3, 0);  // bases 4, 4, 4
    dialog->addAttackCallback(nullptr);
    dialog->addBonusCallback(nullptr);
    dialog->addBonusCallback(nullptr);
    // Armour stays at its base of 4 (20 percent), one press brings attack to 5 (25), and two bring
    // bonus to 6 (30).
    EXPECT_FLOAT_EQ(dialog->m_rows[RA_ARMOR].valueBar()->getPercentage(), 20.0f);
    EXPECT_FLOAT_EQ(dialog->m_rows[RA_ATTACK].valueBar()->getPercentage(), 25.0f);
    EXPECT_FLOAT_EQ(dialog->m_rows[RA_BONUS].valueBar()->getPercentage(), 30.0f);
    EXPECT_EQ(stored("PlayerAttack"), 1);
    EXPECT_EQ(stored("PlayerBouns"), 2);
    EXPECT_EQ(stored("PlayerPoint"), 0);
    EXPECT_EQ(stored("PlayerSpeed"), 0);
}

TEST_F(RefitTest, TheGetStarsButtonFollowsTheReadyVideo) {
    open(PK_DEFAULT, 0, 0);
    EXPECT_FALSE(dialog->m_pGetStarButton->isEnabled());
    CGlobalData::isRewordADOK = true;
    // The flag is a plain variable that announces nothing, so the button catches up when the next
    // frame runs.
    stepFrames(1);
    EXPECT_TRUE(dialog->m_pGetStarButton->isEnabled());
    CGlobalData::isRewordADOK = false;
    stepFrames(1);
    EXPECT_FALSE(dialog->m_pGetStarButton->isEnabled());

    CGlobalData::isRewordADOK = true;
    open(PK_DEFAULT, 0, 0);
    EXPECT_TRUE(dialog->m_pGetStarButton->isEnabled()) << "a ready video at opening was not offered";
}

TEST_F(RefitTest, TheInstanceGoesWithTheDialog) {
    open(PK_DEFAULT, 0, 0);
    EXPECT_EQ(RefitLayer::getInstance(), dialog.get());
    scene->removeAllChildren();
    // The scene and the fixture each hold a reference. The dialog is destroyed when the second one
    // goes, and getInstance() must not keep pointing at it.
    dialog = nullptr;
    EXPECT_EQ(RefitLayer::getInstance(), nullptr);
}

// On the real main menu: the counter follows each press and the menu's other buttons wait
// until the dialog is closed.
class RefitOnMainMenuTest : public RefitTest {
protected:
    // Saves the points before the menu scene is built. The dialog is opened later by the menu
    // itself, so tests reach it through getInstance() and not through the fixture's dialog member.
    CMainUILayer* openMenu(int points) {
        data->m_nPlayerPoint = points;
        data->saveFighterConfigure();
        engine::Director::shared().runWithScene(CMainUIScene::scene());
        stepFrames(2);
        CMainUILayer* menu = CMainUILayer::getInstance();
        EXPECT_NE(menu, nullptr);
        return menu;
    }
};

TEST_F(RefitOnMainMenuTest, PressesShowOnTheMenusCounterAndCloseLeadsBack) {
    CMainUILayer* menu = openMenu(7);
    ASSERT_NE(menu, nullptr);
    menu->refitAirPlane(nullptr);
    RefitLayer* refit = RefitLayer::getInstance();
    ASSERT_NE(refit, nullptr);
    stepFrames(1);
    EXPECT_FALSE(menu->m_pPlaneButton->isEnabled());
    EXPECT_FALSE(menu->m_pSettingButton->isEnabled());
    EXPECT_TRUE(menu->m_pRefitButton->isEnabled());

    refit->addArmorCallback(nullptr);
    auto* counter = dynamic_cast<engine::LabelAtlas*>(menu->getChildByTag(RefitLayer::kMainMenuPointLabelTag));
    ASSERT_NE(counter, nullptr);
    // One press takes 7 down to 6, padded to two digits, and the counter shows it without a frame
    // in between.
    EXPECT_EQ(counter->getString(), "06");

    refit->close(nullptr);
    // close() hides the dialog at once, and no frame is stepped before these checks, so the menu's
    // buttons must be given back within the call itself.
    EXPECT_FALSE(refit->isVisible());
    EXPECT_TRUE(menu->m_pPlaneButton->isEnabled());
    EXPECT_TRUE(menu->m_pSettingButton->isEnabled());
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelPlanes);
}

} // namespace
