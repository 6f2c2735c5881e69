#include <gtest/gtest.h>

#include <ctime>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "game/menus/MainUIFixture.h"
#include "game/menus/RefitLayer.h"
#include "game/menus/SelectPlaneLayer.h"
#include "game/menus/VedioLayer.h"

namespace {

using namespace mainui;

class MainUITest : public MainUIWorld {
protected:
    CMainUILayer* openSignedIn() {
        signedInToday();
        return openMainMenu();
    }
    static std::string pointText(CMainUILayer* menu) {
        return dynamic_cast<engine::LabelAtlas*>(menu->getChildByTag(CMainUILayer::kPointLabelTag))->getString();
    }
    static int refitPanels(CMainUILayer* menu) {
        int count = 0;
        for (const auto& child : menu->getChildren()) count += dynamic_cast<RefitLayer*>(child.get()) ? 1 : 0;
        return count;
    }
};

TEST_F(MainUITest, OpensOnThePlanePanelWithTheStoredCountersAndNothingModal) {
    data->m_nPlayerPoint = 7;
    data->m_nSuperBombNum = 12;
    CMainUILayer* menu = openSignedIn();
    EXPECT_EQ(pointText(menu), "07");
    EXPECT_EQ(dynamic_cast<engine::LabelAtlas*>(menu->getChildByTag(CMainUILayer::kBombLabelTag))->getString(), "12");
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelPlanes);
    EXPECT_TRUE(menu->m_pPlaneButton->isSelected());
    EXPECT_TRUE(menu->m_pPlanePanel->isVisible());
    EXPECT_FLOAT_EQ(menu->m_pPlanePanel->getPositionY(), CMainUILayer::kPlanePanelRaise);
    EXPECT_FALSE(menu->m_pSettingDialog->isVisible());
    EXPECT_FALSE(menu->m_pVideoLayer->isVisible());
    EXPECT_EQ(signInDialog(menu), nullptr);
    EXPECT_TRUE(menu->m_pMenu->isEnabled());
}

// The menu seeds the generator from the clock; a run given a fixed seed seeds it from that seed
// every time, so a recorded session through the menus replays alike.
TEST_F(MainUITest, TheMenuSeedsFromTheClockUnlessTheRunHasAFixedSeed) {
    engine::Random::fixClockSeed(424242);
    engine::Random::shared().setSeed(1);
    openSignedIn();
    engine::Random expected(424242);
    EXPECT_EQ(engine::Random::shared().next31(), expected.next31());

    engine::Random::fixClockSeed(std::nullopt);
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t seed = engine::Random::clockSeed();
    EXPECT_GE(seed, before);
    EXPECT_LE(seed, static_cast<int64_t>(std::time(nullptr)));
}

TEST_F(MainUITest, CountersChangeOnScreenOnlyWhenARefreshIsRequested) {
    CMainUILayer* menu = openSignedIn();
    data->addPlayerPoint(5);
    stepFrames(30);
    EXPECT_EQ(pointText(menu), "00") << "a change without a refresh request stays off screen";

    menu->doAddStarNumber(nullptr);
    EXPECT_EQ(data->m_nPlayerPoint, 6);
    EXPECT_EQ(store().getIntegerForKey("PlayerPoint"), 6);
    stepFrames(7);  // a little over 0.1 s
    EXPECT_EQ(pointText(menu), "06");

    menu->AddPointNumber(4);
    stepFrames(7);
    EXPECT_EQ(pointText(menu), "10");
}

TEST_F(MainUITest, TabsShowOnePanelAtATimeAndEveryRefitOpeningIsAFreshDialog) {
    CMainUILayer* menu = openSignedIn();

    tap(menu->m_pRefitButton);
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelRefit);
    ASSERT_NE(menu->m_pRefitPanel, nullptr);
    EXPECT_TRUE(menu->m_pRefitPanel->isVisible());
    EXPECT_FALSE(menu->m_pPlanePanel->isVisible());
    EXPECT_FALSE(menu->m_pRefitButton->isVisible());

    menu->refitAirPlane(nullptr);
    EXPECT_EQ(refitPanels(menu), 1) << "the previous refit dialog is removed";
    EXPECT_EQ(RefitLayer::getInstance(), menu->m_pRefitPanel);

    menu->settingCallback(nullptr);
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelSettings);
    EXPECT_TRUE(menu->m_pSettingDialog->isVisible());
    EXPECT_TRUE(menu->m_pMusicToggle->isVisible());
    EXPECT_TRUE(menu->m_pSettingButton->isSelected());
    EXPECT_FALSE(menu->m_pPlaneButton->isSelected());
    EXPECT_FALSE(menu->m_pRefitPanel->isVisible());
    EXPECT_FALSE(menu->m_pPlanePanel->isVisible());
    EXPECT_FALSE(menu->m_pRefitButton->isVisible());

    menu->closeSetting(nullptr);
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelPlanes);
    EXPECT_FALSE(menu->m_pSettingDialog->isVisible());
    EXPECT_TRUE(menu->m_pPlanePanel->isVisible());
    EXPECT_TRUE(menu->m_pRefitButton->isVisible()) << "the default plane is owned";
    EXPECT_TRUE(menu->m_pPlaneButton->isSelected());
}

TEST_F(MainUITest, TheRefitButtonStaysUsableWhileTheOtherItemsAreDisabled) {
    CMainUILayer* menu = openSignedIn();
    menu->setOtherButtonUsed(false);
    for (const auto& child : menu->m_pMenu->getChildren()) {
        auto* item = dynamic_cast<engine::MenuItem*>(child.get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), item == menu->m_pRefitButton);
    }
    tap(menu->m_pSettingButton);
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelPlanes);
    tap(menu->m_pRefitButton);
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelRefit);
}

TEST_F(MainUITest, ThePlanePanelsNotificationsShowAndHideTheRefitButton) {
    CMainUILayer* menu = openSignedIn();
    engine::NotificationCenter::shared().postNotification(SelectPlaneLayer::kHideRefitNotification);
    EXPECT_FALSE(menu->m_pRefitButton->isVisible());
    engine::NotificationCenter::shared().postNotification(SelectPlaneLayer::kShowRefitNotification);
    EXPECT_TRUE(menu->m_pRefitButton->isVisible());
}

TEST_F(MainUITest, SettingsTogglesFlipTheStoredOptionsAndSetTheVolumesByTheRule) {
    CMainUILayer* menu = openSignedIn();
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    tap(menu->m_pSettingButton);
    ASSERT_TRUE(menu->m_pMusicToggle->isVisible());

    struct Step {
        engine::MenuItemToggle* toggle;
        const char* key;
        bool on;
        float musicVolume;
        float effectVolume;
    };
    const Step steps[] = {
        {menu->m_pMusicToggle, "Music", false, 0.0f, 0.3f},
        {menu->m_pSoundToggle, "FX", false, 0.0f, 0.0f},
        {menu->m_pMusicToggle, "Music", true, 1.0f, 0.0f},
        {menu->m_pSoundToggle, "FX", true, 1.0f, 0.3f},
    };
    for (const Step& step : steps) {
        tap(step.toggle);
        EXPECT_EQ(store().getBoolForKey(step.key), step.on) << step.key;
        EXPECT_EQ(step.toggle->getSelectedIndex(), step.on ? 0u : 1u) << "state 0 is the tick";
        EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), step.musicVolume) << step.key;
        EXPECT_FLOAT_EQ(audio.effectsVolume(), step.effectVolume) << step.key;
    }
}

TEST_F(MainUITest, OptionsStoredOffShowTheEmptyToggles) {
    data->m_bMusic = false;
    data->m_bFX = false;
    CMainUILayer* menu = openSignedIn();
    EXPECT_EQ(menu->m_pMusicToggle->getSelectedIndex(), 1u);
    EXPECT_EQ(menu->m_pSoundToggle->getSelectedIndex(), 1u);
}

TEST_F(MainUITest, TheBackKeyAndMoreGamesGoToTheHostAndTheGameCarriesOn) {
    CMainUILayer* menu = openSignedIn();
    auto& input = engine::Director::shared().getEventDispatcher();
    input.dispatchKeyReleased(engine::KeyCode::Menu);
    EXPECT_TRUE(hostCalls.empty());
    input.dispatchKeyReleased(engine::KeyCode::Back);
    tap(menu->m_pMoreGameButton);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"exitGame", "moreGame"}));
    stepFrames(2);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), menu->getParent());
}

TEST_F(MainUITest, TheStrengthenPathOpensTheRefitPanelOnTheNewMainMenu) {
    signedInToday();
    CMainUILayer* first = openMainMenu();
    CMainUILayer* second = openMainMenu();
    ASSERT_NE(first, second);
    EXPECT_EQ(CMainUILayer::getInstance(), second) << "the newest main menu is the instance";
    second->refitAirPlane(nullptr);
    EXPECT_TRUE(second->m_pRefitPanel->isVisible());
}

} // namespace

namespace {

float bottomOnScreen(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(box.origin).y;
}

// The hangar's show plane fires for ever; its bullets are drawn only on the stage, which ends
// under the top row of buttons and the counters' bar.
TEST_F(MainUITest, TheShowPlanesBulletsAreDrawnOnlyOnTheStageUnderTheTopRow) {
    CMainUILayer* menu = openSignedIn();
    stepFrames(60);
    const SelectPlaneLayer* panel = menu->m_pPlanePanel;
    const auto* stage = dynamic_cast<const engine::ClippingNode*>(panel->m_pTableView->getParent());
    ASSERT_NE(stage, nullptr) << "the table of show planes sits in a clipping stage";
    const std::optional<engine::Rect> clip = stage->getClipRect();
    ASSERT_TRUE(clip.has_value());
    const engine::Vec2 low = stage->convertToWorldSpace(clip->origin);
    const float top = low.y + clip->size.height;
    for (const engine::Node* button : std::initializer_list<const engine::Node*>{
             menu->m_pPlaneButton, menu->m_pSignInButton, menu->m_pMoreGameButton, menu->m_pSettingButton})
        EXPECT_LE(top, bottomOnScreen(button));
    const engine::Vec2 plane{240, 440 + CMainUILayer::kPlanePanelRaise};
    EXPECT_TRUE((engine::Rect{low, clip->size}.containsPoint(plane))) << "the show plane itself is on the stage";
}

} // namespace
