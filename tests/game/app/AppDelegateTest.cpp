/*
 * Drives AppDelegate through launch, background and foreground, and looks at the effects on the
 * director, the game data and the recorded audio. The options passed to
 * applicationDidFinishLaunching decide the first scene: a valid level jumps straight into battle,
 * otherwise the loading screen appears. Tests recognise the result by the type of the running
 * scene's first child.
 */
#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMainUIScene.h"
#include "game/app/StartScene.h"
#include "game/battle/CGameLayer.h"
#include "game/battle/GameWorld.h"
#include "game/data/ProgressStore.h"

using gameworld::GameWorld;

namespace {

class AppDelegateTest : public GameWorld {
protected:
    // Gives null when there is no running scene or it is empty. A dynamic_cast of null is null
    // too, so a missing layer fails the expectation instead of crashing.
    engine::Node* firstLayer() {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        return scene && scene->getChildrenCount() > 0 ? scene->getChildren()[0].get() : nullptr;
    }
};

TEST_F(AppDelegateTest, LaunchFixesTheFrameAndShowsTheLoadingScreen) {
    // Starts from a different size, so the 480 x 800 seen below can only come from the launch.
    engine::Director::shared().setDesignResolution(320, 480);
    AppDelegate app;
    EXPECT_TRUE(app.applicationDidFinishLaunching(platform::Options{}));
    auto& director = engine::Director::shared();
    EXPECT_EQ(director.getVisibleSize(), engine::Size(480, 800));
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_NE(dynamic_cast<StartScene*>(firstLayer()), nullptr);
}

TEST_F(AppDelegateTest, BattleJumpFliesTheLevelWithoutUnlockingIt) {
    platform::Options options;
    options.level = 5;
    options.plane = 2;
    const int unlockedBefore = data->m_nLevelUnlock;
    AppDelegate app;
    EXPECT_TRUE(app.applicationDidFinishLaunching(options));
    auto* battle = dynamic_cast<CGameLayer*>(firstLayer());
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->m_nLevelId, 5);
    EXPECT_EQ(data->m_nSelectedPlayer, PK_WOLFANG);
    EXPECT_EQ(data->m_nLevelUnlock, unlockedBefore);
    // Opens the same file through a second store to prove that the saved value is unchanged as
    // well, not just the one in memory.
    EXPECT_EQ(engine::KeyValueStore(m_store.path()).getIntegerForKey(ProgressStore::kLevelUnlock, -1), unlockedBefore);
    // The jump bypasses the loading screen, so the launch has to load the sprite sheets itself.
    EXPECT_TRUE(engine::SpriteFrameCache::shared().hasFrame("LevelMap01.png")) << "sheets were not loaded";
}

TEST_F(AppDelegateTest, AJumpToALevelThatDoesNotExistStartsNormally) {
    platform::Options options;
    options.level = 12;
    AppDelegate app;
    app.applicationDidFinishLaunching(options);
    EXPECT_NE(dynamic_cast<StartScene*>(firstLayer()), nullptr);
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndMusicForegroundRestartsThem) {
    AppDelegate app;
    app.applicationDidFinishLaunching(platform::Options{});
    auto* audio = engine::AudioEngine::shared().recording();
    ASSERT_NE(audio, nullptr);
    // Music must be running first, so that there is something for the background call to pause.
    audio->playMusic("sounds/MainUI.ogg", true);

    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::shared().isAnimating());
    EXPECT_TRUE(audio->musicPaused);
    EXPECT_FALSE(engine::Director::shared().isPaused()) << "actions are not paused, only the loop";

    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::shared().isAnimating());
    EXPECT_FALSE(audio->musicPaused);
}

} // namespace
