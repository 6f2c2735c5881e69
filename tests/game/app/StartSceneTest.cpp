/*
 * Follows the loading screen from its first display to the fade into the main menu. StartScene
 * requests its sheets asynchronously and counts completions in loadingCallBack; the last one
 * queues a TransitionFade that already holds the menu scene. Some tests call the callback by hand
 * to check the counting alone, others let the texture cache load for real and step frames to
 * deliver the results. The parameterised test checks which UI sheet is chosen for a language.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/CMainUIScene.h"
#include "game/app/StartScene.h"
#include "game/battle/GameWorld.h"

using gameworld::GameWorld;

namespace {

class StartSceneTest : public GameWorld {
protected:
    // The loading screen, shown; its loads are requested but not delivered yet.
    StartScene* showLoadingScreen() {
        engine::Director::shared().runWithScene(StartScene::scene());
        auto* scene = engine::Director::shared().getRunningScene();
        return dynamic_cast<StartScene*>(scene->getChildren().at(0).get());
    }

    // Looks at the queued scene, not the running one, so it must be called before a step installs
    // the fade. Null means that nothing is queued or that it is no fade.
    static engine::TransitionFade* pendingFade() {
        return dynamic_cast<engine::TransitionFade*>(engine::Director::shared().getNextScene());
    }
};

TEST_F(StartSceneTest, CoversTheWindowWithBackgroundAndLogoScaledAlike) {
    StartScene* layer = showLoadingScreen();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    auto* background = layer->getChildren()[0].get();
    auto* logo = layer->getChildren()[1].get();
    const engine::Rect box = background->getBoundingBox();
    EXPECT_FLOAT_EQ(box.size.width, 480.0f);
    EXPECT_FLOAT_EQ(box.size.height, 800.0f);
    // Half the width of 480 and three quarters of the height of 800.
    EXPECT_EQ(logo->getPosition(), engine::Vec2(240.0f, 600.0f));
    EXPECT_FLOAT_EQ(logo->getScaleX(), background->getScaleX());
    EXPECT_FLOAT_EQ(logo->getScaleY(), background->getScaleY());
}

TEST_F(StartSceneTest, SwitchesToTheMenuOnlyOnTheFifteenthCompletion) {
    StartScene* layer = showLoadingScreen();
    // Makes kSheetCount - 1 calls, one short of the switch. No frame is stepped, so real
    // completions cannot add to the count.
    for (int i = 1; i < StartScene::kSheetCount; ++i) layer->loadingCallBack(nullptr);
    EXPECT_EQ(engine::Director::shared().getNextScene(), nullptr);

    layer->loadingCallBack(nullptr);
    engine::TransitionFade* fade = pendingFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 4.0f);
    ASSERT_NE(fade->getInScene(), nullptr);
    EXPECT_NE(fade->getInScene()->getChildByTag(CMainUIScene::kMainLayerTag), nullptr);

    // A stray extra completion does not start a second switch.
    layer->loadingCallBack(nullptr);
    EXPECT_EQ(pendingFade(), fade);
}

TEST_F(StartSceneTest, RealLoadsRegisterTheFramesAndFadeToTheMenuOnce) {
    showLoadingScreen();
    EXPECT_EQ(engine::TextureCache::shared().pendingAsyncLoads(), size_t(StartScene::kSheetCount));
    // Waiting only finishes the loads; their completions reach the layer during the next step.
    engine::TextureCache::shared().waitForAsyncLoads();
    gameworld::stepFrames(1);  // delivers every completion, then the fade is installed next step
    gameworld::stepFrames(1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::shared().getRunningScene());
    ASSERT_NE(fade, nullptr);
    // Holds a reference so that the menu scene can still be compared by address once the fade is
    // gone.
    engine::RefPtr<engine::Scene> menuScene(fade->getInScene());
    auto& frames = engine::SpriteFrameCache::shared();
    for (const char* name : {"GameBG.png", "Cloud_01.png", "LevelMap01.png", "LevelMap09.png", "Airport.png"})
        EXPECT_TRUE(frames.hasFrame(name)) << name;

    // The fade lasts 4 seconds, 240 frames at 60 a second. After 120 it must still be the same
    // object, and after 250 in total it must have given way to the menu.
    gameworld::stepFrames(120);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), fade) << "the fade restarted";
    gameworld::stepFrames(130);
    engine::Scene* menu = engine::Director::shared().getRunningScene();
    EXPECT_EQ(menu, menuScene.get());
    EXPECT_NE(menu->getChildByTag(CMainUIScene::kMainLayerTag), nullptr);
}

// The two paths are texture cache keys: one must be present after loading and the other absent, so
// loading both sheets would fail.
struct LanguageCase {
    engine::LanguageType language;
    const char* loaded;
    const char* notLoaded;
};

class StartSceneLanguageTest : public StartSceneTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StartSceneLanguageTest, LoadsTheUiSheetOfTheDeviceLanguage) {
    // Has to come before the loading screen is shown, because that is when the sheets are
    // requested.
    engine::Device::setLanguageOverride(GetParam().language);
    showLoadingScreen();
    engine::TextureCache::shared().waitForAsyncLoads();
    gameworld::stepFrames(1);
    EXPECT_NE(engine::TextureCache::shared().getTextureForKey(GetParam().loaded), nullptr);
    EXPECT_EQ(engine::TextureCache::shared().getTextureForKey(GetParam().notLoaded), nullptr);
    // Both UI lists carry the HUD frames; the chosen one was registered.
    EXPECT_TRUE(engine::SpriteFrameCache::shared().hasFrame("GameBG.png"));
}

// The last case feeds in a locale that matches no language and expects the English sheet as the
// fallback.
INSTANTIATE_TEST_SUITE_P(
    Languages, StartSceneLanguageTest,
    ::testing::Values(LanguageCase{engine::LanguageType::Chinese, "UI/UI.png", "UI/UI_eng.png"},
                      LanguageCase{engine::LanguageType::English, "UI/UI_eng.png", "UI/UI.png"},
                      LanguageCase{engine::Device::languageFromLocale("xx_YY"), "UI/UI_eng.png", "UI/UI.png"}));

} // namespace
