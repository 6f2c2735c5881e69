/*
 * Drives the mission wheel through its callbacks and through synthetic touches and keys, then
 * compares chosen level, locks, highlighting, start button and pending scene with worked values.
 * The figures rest on one mapping: the content offset is the negated bar index times 85, the bar
 * in the middle slot is index + 3, and levels 1 to 9 repeat along the bars. Tests that need a live
 * wheel call open() first, which sets the unlock value before building the scene. An index changes
 * at once, while the scroll needs stepped frames to come to rest.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "game/app/CMainUIScene.h"
#include "game/battle/CGameLayer.h"
#include "game/battle/GameWorld.h"
#include "game/menus/SelectMission.h"

using gameworld::stepFrames;

namespace {

class MissionSelectTest : public gameworld::GameWorld {
protected:
    // The unlock value has to be set before scene() runs, because the wheel picks its opening
    // index from it. A failed lookup is reported with EXPECT, since ASSERT cannot be used in a
    // function that returns a value, so the caller may receive null.
    SelectMission* open(int levelUnlock) {
        StartScene::loadSheetsNow();
        data->m_nLevelUnlock = levelUnlock;
        engine::Director::shared().runWithScene(SelectMission::scene());
        stepFrames(1);
        auto* layer = dynamic_cast<SelectMission*>(
            engine::Director::shared().getRunningScene()->getChildByTag(SelectMission::kLayerTag));
        EXPECT_NE(layer, nullptr);
        return layer;
    }

    static bool hasLock(const engine::Sprite* bar) {
        for (const auto& child : bar->getChildren()) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
            // Frames are compared by pointer with the cached one. The null test comes first
            // because a sprite without a frame would otherwise equal a failed cache lookup and
            // count as a lock.
            if (sprite && sprite->getSpriteFrame() &&
                sprite->getSpriteFrame() == engine::SpriteFrameCache::shared().getSpriteFrameByName("Lock.png"))
                return true;
        }
        return false;
    }

    // The bar whose frame sits in the middle slot of the five in view.
    static const engine::Sprite* middleBar(const SelectMission& layer) {
        // Two slots lie below the middle one, so with the view at 290 and bars of 85 it starts at
        // 290 + 170 = 460. At index 46, bar 49 sits at content height 48 * 85, and the offset of
        // -46 * 85 brings it to exactly that place.
        const float slotBottom = layer.m_pScrollView->getPositionY() + 2 * SelectMission::height;
        for (const engine::Sprite* bar : layer.m_vBars) {
            const float y = bar->convertToWorldSpace({0, 0}).y;
            // The window is one bar high and shifted down by a unit, so rounding in the world
            // transform cannot push a resting bar out of it, and two neighbours cannot both match.
            if (y >= slotBottom - 1 && y < slotBottom + SelectMission::height - 1) return bar;
        }
        return nullptr;
    }

    // Sends a whole one-finger gesture without stepping a frame, so callers see the new index
    // immediately but must step frames before they read the settled offset.
    static void drag(float fromY, float toY) {
        auto& input = engine::Director::shared().getEventDispatcher();
        input.dispatchTouchBegan(1, {240, fromY});
        input.dispatchTouchMoved(1, {240, (fromY + toY) / 2});
        input.dispatchTouchMoved(1, {240, toY});
        input.dispatchTouchEnded(1, {240, toY});
    }

    // The offset the content should settle at for the current index, for example -3910 for index
    // 46.
    static float restingOffset(const SelectMission& layer) {
        return -static_cast<float>(layer.m_nBarIndex) * SelectMission::height;
    }
};

TEST(MissionWheel, EveryIndexShowsItsChosenLevelOnTheMiddleBar) {
    for (int index = SelectMission::kMinBarIndex; index <= SelectMission::kMaxBarIndex; ++index) {
        const int level = SelectMission::levelAtIndex(index);
        ASSERT_GE(level, 1);
        ASSERT_LE(level, 9);
        const int middle = index + 3;  // bars index+1 .. index+5 are in view
        // The array bounds are checked here because index + 3 is a bar number: -3 gives bar 0 and
        // 86 gives bar 89, the two ends of the ninety bars.
        if (middle >= 0 && middle < SelectMission::size_Count) {
            EXPECT_EQ(SelectMission::levelOfBar(middle), level) << "index " << index;
        }
    }
    // The level is the index modulo 9, with 0 read as 9: 86 = 9 * 9 + 5 gives level 5, and -3 lies
    // three steps before index 0 (level 9), which gives 6.
    EXPECT_EQ(SelectMission::levelAtIndex(-3), 6);
    EXPECT_EQ(SelectMission::levelAtIndex(0), 9);
    EXPECT_EQ(SelectMission::levelAtIndex(86), 5);
}

TEST_F(MissionSelectTest, TheSceneHoldsTheWheelWithTagAndNinetyTaggedBars) {
    SelectMission* layer = open(0);
    ASSERT_NE(layer, nullptr);
    // Ninety bars are ten full rounds of the nine levels.
    ASSERT_EQ(layer->m_vBars.size(), 90u);
    for (int k = 0; k < SelectMission::size_Count; ++k) {
        const engine::Sprite* bar = layer->m_vBars[static_cast<size_t>(k)];
        // Other tests subtract this 99 from a tag to get back the bar number, so the tag base and
        // the vector order must stay in step.
        EXPECT_EQ(bar->getTag(), k + 99);
        EXPECT_FLOAT_EQ(bar->getPositionY(), static_cast<float>(k - 1) * 85.0f);
    }
    EXPECT_FLOAT_EQ(layer->m_pScrollView->getPositionY(), 290.0f);
    EXPECT_FLOAT_EQ(layer->m_pScrollView->getViewSize().height, 425.0f);
}

TEST_F(MissionSelectTest, FirstRunOpensOnLevelOneWithLocksOnTwoToSevenAndNine) {
    SelectMission* layer = open(0);
    // 46 = 5 * 9 + 1, so the wheel opens on level 1 in the middle of its range, with room to turn
    // both ways.
    EXPECT_EQ(layer->m_nBarIndex, 46);
    EXPECT_EQ(layer->chosenLevel(), 1);
    EXPECT_FLOAT_EQ(layer->m_pScrollView->getContentOffset().y, -46 * 85.0f);
    const engine::Sprite* middle = middleBar(*layer);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(SelectMission::levelOfBar(middle->getTag() - 99), 1);

    for (const engine::Sprite* bar : layer->m_vBars) {
        const int level = SelectMission::levelOfBar(bar->getTag() - 99);
        const bool locked = level != 1 && level != 8;
        EXPECT_EQ(hasLock(bar), locked) << "level " << level;
    }
    EXPECT_TRUE(layer->m_pStartButton->isEnabled());
    EXPECT_EQ(layer->m_pStartButton->getOpacity(), 255);

    // Level 8 (index 44) has no lock and can be started; level 2 cannot.
    layer->m_nBarIndex = 43;
    layer->toUpCallback(nullptr);
    EXPECT_EQ(layer->chosenLevel(), 8);
    EXPECT_TRUE(layer->m_pStartButton->isEnabled());
    layer->m_nBarIndex = 46;
    layer->toUpCallback(nullptr);
    EXPECT_EQ(layer->chosenLevel(), 2);
    EXPECT_FALSE(layer->m_pStartButton->isEnabled());
    EXPECT_EQ(layer->m_pStartButton->getOpacity(), 100);
}

TEST_F(MissionSelectTest, HighestUnlockOpensOnLevelSevenWithEveryLevelOpen) {
    SelectMission* layer = open(6);
    // An unlock value n opens index 46 + n, so 6 gives 52 = 5 * 9 + 7, level 7.
    EXPECT_EQ(layer->m_nBarIndex, 52);
    EXPECT_EQ(layer->chosenLevel(), 7);
    for (const engine::Sprite* bar : layer->m_vBars) EXPECT_FALSE(hasLock(bar));
}

TEST_F(MissionSelectTest, LocksFollowTheUnlockedLevel) {
    struct Case {
        int unlock;
        const char* open;  // levels 1..9, '1' when unlocked
    };
    // Levels 1 to 7 open up to the unlock value plus one, level 8 is open in each row, and level 9
    // opens from 3 on. With 3, that makes levels 1 to 4, 8 and 9.
    const Case cases[] = {{0, "100000010"}, {2, "111000010"}, {3, "111100011"}, {5, "111111011"}, {6, "111111111"}};
    for (const Case& c : cases) {
        data->m_nLevelUnlock = c.unlock;
        for (int level = 1; level <= 9; ++level)
            EXPECT_EQ(SelectMission::isLevelUnlocked(level), c.open[level - 1] == '1')
                << "level " << level << " with LevelUnlock " << c.unlock;
    }
}

TEST_F(MissionSelectTest, TheChosenLevelsBarsAreHighlighted) {
    SelectMission* layer = open(3);
    auto& frames = engine::SpriteFrameCache::shared();
    // Expected frame for a bar after opening with unlock value 3, which chooses level 4. Bars of
    // level 9 are expected to carry the ordinary picture while they are not chosen.
    auto frameOf = [&](int level) {
        if (level == 4) return frames.getSpriteFrameByName("missionBarSelected.png");
        return frames.getSpriteFrameByName("missionBar.png");
    };
    for (const engine::Sprite* bar : layer->m_vBars)
        EXPECT_EQ(bar->getSpriteFrame(), frameOf(SelectMission::levelOfBar(bar->getTag() - 99)));

    // Level 9 has a picture of its own; with "LevelUnlock" 3 it is open.
    layer->m_nBarIndex = 44;
    layer->toUpCallback(nullptr);
    ASSERT_EQ(layer->chosenLevel(), 9);
    EXPECT_TRUE(layer->m_pStartButton->isEnabled());
    // Index 45 chooses level 9, and bar 3 is one of its bars because 3 - 3 = 0 also maps to level
    // 9. It lies far from the middle, so this shows that the highlight reaches repeats outside the
    // view.
    EXPECT_EQ(layer->m_vBars[3]->getSpriteFrame(), frames.getSpriteFrameByName("Halloween_selected.png"));
}

TEST_F(MissionSelectTest, DragsSnapByWholeBars) {
    struct Case {
        float dy;
        int indexChange;
    };
    // An upward drag lowers the index. Distances up to 8 are ignored, and from 9 on a started bar
    // counts as a whole one: 84 gives 1, 86 gives 2, and 200 / 85 = 2.35 gives 3.
    const Case cases[] = {{200, -3}, {-200, 3}, {8, 0}, {-8, 0}, {9, -1}, {84, -1}, {86, -2}};
    for (const Case& c : cases) {
        // The scene is rebuilt for each case so that the change is always counted from index 46.
        SelectMission* layer = open(0);
        drag(400, 400 + c.dy);
        EXPECT_EQ(layer->m_nBarIndex, 46 + c.indexChange) << "drag " << c.dy;
        stepFrames(20);
        EXPECT_FLOAT_EQ(layer->m_pScrollView->getContentOffset().y, restingOffset(*layer)) << "drag " << c.dy;
        const engine::Sprite* middle = middleBar(*layer);
        ASSERT_NE(middle, nullptr);
        EXPECT_EQ(SelectMission::levelOfBar(middle->getTag() - 99), layer->chosenLevel());
    }
}

TEST_F(MissionSelectTest, TheContentFollowsTheFingerDuringADrag) {
    SelectMission* layer = open(0);
    auto& input = engine::Director::shared().getEventDispatcher();
    input.dispatchTouchBegan(1, {240, 400});
    input.dispatchTouchMoved(1, {240, 430});
    // Read without stepping a frame: the content must move with the touch event itself, here from
    // -3910 to -3880.
    EXPECT_FLOAT_EQ(layer->m_pScrollView->getContentOffset().y, -46 * 85.0f + 30);
    // Ending the touch after 30 units would have turned the wheel by one bar. A cancelled touch
    // leaves the index alone and lets the content slide back.
    input.dispatchTouchCancelled(1, {240, 430});
    EXPECT_EQ(layer->m_nBarIndex, 46);
    stepFrames(20);
    EXPECT_FLOAT_EQ(layer->m_pScrollView->getContentOffset().y, -46 * 85.0f);
}

TEST_F(MissionSelectTest, TheWheelStopsAtBothEnds) {
    SelectMission* layer = open(0);
    layer->m_nBarIndex = 85;
    layer->toUpCallback(nullptr);
    EXPECT_EQ(layer->m_nBarIndex, 86);
    EXPECT_FALSE(layer->m_pUpArrow->isVisible());
    EXPECT_TRUE(layer->m_pDownArrow->isVisible());
    // A drag of 400 units down the screen would raise the index by five bars, so an unchanged 86
    // shows that the end limits drags as well as the callback.
    drag(400, 0);
    EXPECT_EQ(layer->m_nBarIndex, 86);

    // The count of twenty keeps the loop finite: a wheel that stops short of -3 fails the next
    // check and does not hang the test.
    for (int i = 0; i < 20 && layer->m_nBarIndex > -3; ++i) drag(0, 800);
    EXPECT_EQ(layer->m_nBarIndex, -3);
    EXPECT_FALSE(layer->m_pDownArrow->isVisible());
    EXPECT_TRUE(layer->m_pUpArrow->isVisible());
}

TEST_F(MissionSelectTest, StartingLevelFiveMakesItCurrentAndOpensTheBattle) {
    SelectMission* layer = open(4);
    // Index 50 = 5 * 9 + 5 is level 5, the highest of levels 1 to 7 that unlock value 4 opens.
    layer->m_nBarIndex = 49;
    layer->toUpCallback(nullptr);
    ASSERT_EQ(layer->chosenLevel(), 5);
    layer->startGameCallback(nullptr);
    EXPECT_EQ(data->m_curLevelData.mLevelId, 5);
    EXPECT_EQ(data->m_nLevelUnlock, 4);
    // The scene change is still pending because no frame has been stepped, so the battle is looked
    // up as the next scene and not as the running one.
    engine::Scene* next = engine::Director::shared().getNextScene();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<CGameLayer*>(next->getChildren()[0].get()), nullptr);
}

TEST_F(MissionSelectTest, ALockedLevelCannotBeStarted) {
    SelectMission* layer = open(0);
    layer->toUpCallback(nullptr);
    ASSERT_EQ(layer->chosenLevel(), 2);
    const int levelBefore = data->m_curLevelData.mLevelId;
    // Calling the callback directly goes around the disabled button, so the callback itself has to
    // refuse the locked level and leave the current level untouched.
    layer->startGameCallback(nullptr);
    EXPECT_EQ(engine::Director::shared().getNextScene(), nullptr);
    EXPECT_EQ(data->m_curLevelData.mLevelId, levelBefore);
    EXPECT_EQ(data->m_nLevelUnlock, 0);
}

TEST_F(MissionSelectTest, TheBackKeyReturnsToTheMainMenu) {
    open(0);
    engine::Director::shared().getEventDispatcher().dispatchKeyReleased(engine::KeyCode::Back);
    engine::Scene* next = engine::Director::shared().getNextScene();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->getChildByTag(CMainUIScene::kMainLayerTag), nullptr);
}

// Values outside 0 to 6 are limited before they become an index: 500 opens like 6 and -40 like 0.
TEST_F(MissionSelectTest, ADamagedUnlockValueStillOpensInsideTheWheel) {
    SelectMission* layer = open(500);
    EXPECT_EQ(layer->m_nBarIndex, 52);
    layer = open(-40);
    EXPECT_EQ(layer->m_nBarIndex, 46);
}

} // namespace
