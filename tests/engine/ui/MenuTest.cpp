/*
 * Drives a Menu with simulated touches and checks which item reacts, when its callback runs and
 * whether the touch goes on to what lies below. The fixture puts a touch-counting layer under a
 * menu with one item, so a touch the menu lets through shows up in the layer's count. A press is
 * claimed when it begins on an item, selection follows the finger while it moves, and activation
 * waits for the release. The sprite, toggle and label items are also tested on their own by
 * calling their state methods directly.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"

namespace engine::uitest {
namespace {

// Counts the touches that reach it (it lies under the menu).
class CountingLayer : public Layer {
public:
    // Returns true to claim the touch. Only beginnings are counted, so one tap or drag adds at
    // most one.
    bool onTouchBegan(Touch*, Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

RefPtr<Sprite> box(float w = 100, float h = 50) { return Sprite::createWithSpriteFrame(makeFrame(w, h)); }

class MenuTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        below = makeRef<CountingLayer>();
        below->setTouchEnabled(true);
        // The lower z order puts the layer behind the menu, so a touch is offered to the menu
        // first.
        scene->addChild(below, 0);
        item = MenuItemSprite::create(box(), box(), [this](Ref* sender) {
            ++activations;
            lastSender = sender;
        });
        menu = Menu::create(item);
        scene->addChild(menu, 1);
    }

    RefPtr<CountingLayer> below;
    RefPtr<MenuItemSprite> item;
    RefPtr<Menu> menu;
    int activations = 0;
    // Does not own the item; it is only compared with the fixture's item, never followed.
    Ref* lastSender = nullptr;
};

// The item is 100 x 50 centred on the menu, which sits at the window centre.
constexpr Vec2 kOn{240, 400};
// The item covers (190, 375)-(290, 425), so this point is 75 above its top edge.
constexpr Vec2 kOff{240, 500};

TEST_F(MenuTest, SitsAtTheWindowCentreSoItemsArePlacedRelativeToIt) {
    EXPECT_EQ(menu->getPosition(), Vec2(240, 400));
    // Positions count from the menu's place at the window centre: 240 - 178 = 62 and 400 + 375 =
    // 775.
    item->setPosition(-178, 375);  // the battle's pause button, [62, 775] on screen
    tap({62, 775});
    EXPECT_EQ(activations, 1);
    // The item has left the centre, so a tap there must not raise the count.
    tap(kOn);
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, ActivatesOnlyWhenTheTouchEndsOnThePressedItem) {
    struct Case {
        const char* name;
        Vec2 begin;
        std::vector<Vec2> path;
        int activations;
    };
    // What counts is where the touch begins and ends, not the path between: leaving and coming
    // back still activates, but a touch that began outside is never taken up by the item it slides
    // onto.
    const Case cases[] = {
        {"tap", kOn, {}, 1},
        {"small move inside", kOn, {{260, 410}}, 1},
        {"slide off and release", kOn, {kOff}, 0},
        {"slide off and back", kOn, {kOff, {250, 395}}, 1},
        {"begin outside, end inside", kOff, {kOn}, 0},
    };
    for (const Case& c : cases) {
        // All cases share the fixture's item and counter, so the count starts again for each.
        activations = 0;
        drag(c.begin, c.path);
        EXPECT_EQ(activations, c.activations) << c.name;
        EXPECT_FALSE(item->isSelected()) << c.name;
    }
    tap(kOn);
    EXPECT_EQ(lastSender, item.get());
}

TEST_F(MenuTest, PressSelectsMovingOffUnselectsMovingBackReselects) {
    // The phases are sent one by one instead of through tap, so that the state between press and
    // release can be checked.
    input().dispatchTouchBegan(1, kOn);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(item->getDisplayedImage(), item->getSelectedImage());
    input().dispatchTouchMoved(1, kOff);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->getDisplayedImage(), item->getNormalImage());
    input().dispatchTouchMoved(1, kOn);
    EXPECT_TRUE(item->isSelected());
    // The item has been selected twice by now, yet the callback has to wait for the release.
    EXPECT_EQ(activations, 0);
    input().dispatchTouchEnded(1, kOn);
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, ClaimedTouchIsSwallowedOthersReachTheLayerBelow) {
    tap(kOn);
    EXPECT_EQ(below->began, 0);
    tap(kOff);
    EXPECT_EQ(below->began, 1);
    // Still 1 from the first tap: the second one missed the item and went to the layer instead.
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, DisabledInvisibleOrMenuDisabledIgnoreTouchesAndLetThemThrough) {
    item->setEnabled(false);
    tap(kOn);
    // Each obstacle is removed before the next is set, so every tap is refused for a single
    // reason. The three refused taps make the layer's count 3.
    item->setEnabled(true);
    item->setVisible(false);
    tap(kOn);
    item->setVisible(true);
    menu->setEnabled(false);
    tap(kOn);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(below->began, 3);
    menu->setEnabled(true);
    tap(kOn);
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, ItemDisabledDuringThePressIsNotActivated) {
    input().dispatchTouchBegan(1, kOn);
    // The touch is already claimed here, so being enabled has to be checked again on release, and
    // the selection must be cleared as well.
    item->setEnabled(false);
    input().dispatchTouchEnded(1, kOn);
    EXPECT_EQ(activations, 0);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, TopmostOverlappingItemWins) {
    int second = 0;
    auto top = MenuItemSprite::create(box(), nullptr, [&](Ref*) { ++second; });
    // Both items cover the same area and the higher z order decides; the item underneath gets no
    // activation from the same tap.
    menu->addChild(top, 1);
    tap(kOn);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, RotatedItemIsHitInItsOwnSpace) {
    // On screen the item now covers (215, 350)-(265, 450). The point (240, 440) would miss it
    // unrotated, and (280, 400) would hit, so the two taps tell the rotated shape from the plain
    // one.
    item->setRotation(90);  // now 50 wide and 100 high on screen
    tap({240, 440});
    EXPECT_EQ(activations, 1);
    tap({280, 400});
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    RefPtr<Menu> doomed = Menu::create();
    auto leaver = MenuItemSprite::create(box(), nullptr, [&](Ref*) {
        ++activations;
        // Taking the menu out of the scene and clearing the test's reference drops the known
        // owners while the menu is still handling this touch. The dispatch has to get through its
        // own menu being released inside the callback.
        doomed->removeFromParent();
        doomed = nullptr;
    });
    // Puts the item at (240, 200), clear of the fixture's item at the centre.
    leaver->setPosition(0, -200);
    doomed->addChild(leaver);
    scene->addChild(doomed, 2);
    // Drops the test's own reference, which would otherwise keep the item alive through the
    // callback.
    leaver = nullptr;
    tap({240, 200});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(doomed, nullptr);
}

TEST(MenuItemSpriteTest, ShowsTheImageOfItsStateWithFallbacks) {
    struct Case {
        bool withSelected, withDisabled, enabled, selected;
        int shown;  // 0 normal, 1 selected, 2 disabled
    };
    // Without an image for its state the item falls back to the normal one. In the last case the
    // item is disabled first and selected afterwards, and the selected image is shown.
    const Case cases[] = {
        {true, true, true, false, 0},   {true, true, true, true, 1},    {true, true, false, false, 2},
        {false, true, true, true, 0},   {true, false, false, false, 0}, {true, true, false, true, 1},
    };
    for (const Case& c : cases) {
        RefPtr<Node> images[3] = {box(), c.withSelected ? RefPtr<Node>(box()) : nullptr,
                                  c.withDisabled ? RefPtr<Node>(box()) : nullptr};
        auto sprite = MenuItemSprite::create(images[0], images[1], images[2]);
        sprite->setEnabled(c.enabled);
        if (c.selected) sprite->selected();
        EXPECT_EQ(sprite->getDisplayedImage(), images[c.shown].get());
        for (const RefPtr<Node>& image : images)
            if (image) {
                // The array holds references to the images, so it can be checked that the shown
                // one is visible and the others are hidden.
                EXPECT_EQ(image->isVisible(), image == images[c.shown]);
            }
    }
}

TEST(MenuItemToggleTest, ActivationAdvancesTheIndexThenCallsBack) {
    std::vector<unsigned> seen;
    RefPtr<MenuItemToggle> toggle;
    // The callback captures the variable by reference and reads it only on activation, when it has
    // been assigned. Seeing 1 first shows that the index moves before the callback runs; with
    // three items it wraps from 2 to 0.
    toggle = MenuItemToggle::createWithCallback(
        [&](Ref*) { seen.push_back(toggle->getSelectedIndex()); },
        MenuItemSprite::create(box(37, 37), nullptr), MenuItemSprite::create(box(20, 20), nullptr),
        MenuItemSprite::create(box(30, 30), nullptr));
    for (int i = 0; i < 4; ++i) toggle->activate();
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0, 1}));
    // The toggle takes the size of the item it shows, here index 1, so its touch area changes with
    // the state.
    EXPECT_EQ(toggle->getContentSize(), Size(20, 20));
    const auto& items = toggle->getSubItems();
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->isVisible(), i == 1);

    toggle->setSelectedIndex(7);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    toggle->setSelectedIndex(0);
    EXPECT_EQ(toggle->getContentSize(), Size(37, 37));

    toggle->setEnabled(false);
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    // Neither setting the index by hand nor activating while disabled has called back: the four
    // entries come from the loop.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MenuTest, ToggleCyclesThroughTouches) {
    // An empty callback is allowed; the toggle still advances.
    auto toggle = MenuItemToggle::createWithCallback({}, MenuItemSprite::create(box(), nullptr),
                                                     MenuItemSprite::create(box(), nullptr));
    toggle->setPosition(0, -200);
    menu->addChild(toggle);
    const Vec2 at{240, 200};
    tap(at);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    tap(at);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    // The release is 75 above the toggle's top edge at y = 225, so the index stays.
    drag(at, {{240, 300}});
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
}

TEST(MenuItemLabelTest, SelectedAndDisabledColoursAndResizingText) {
    auto label = LabelTTF::create("Main", "Arial", 25);
    label->setColor({10, 20, 30});
    auto item = MenuItemLabel::create(label);
    item->setSelectedColor({28, 218, 255});
    EXPECT_EQ(item->getContentSize(), label->getContentSize());

    item->selected();
    // The item recolours the label itself, and must remember the label's own colour to put it back
    // on unselecting or enabling.
    EXPECT_EQ(label->getColor(), (Color3B{28, 218, 255}));
    item->unselected();
    EXPECT_EQ(label->getColor(), (Color3B{10, 20, 30}));
    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), MenuItemLabel::kDefaultDisabledColor);
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), (Color3B{10, 20, 30}));

    const float before = item->getContentSize().width;
    // Setting the text through the item has to resize the item too, or its touch area would no
    // longer match the label.
    item->setString("Main menu");
    EXPECT_GT(item->getContentSize().width, before);
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
}

} // namespace
} // namespace engine::uitest
