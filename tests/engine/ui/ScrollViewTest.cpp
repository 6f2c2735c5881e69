/*
 * Checks a ScrollView through simulated touches, offsets set from code and stepped frames. A drag
 * or an animation changes the content offset, and the delegate records the calls and the last
 * offset it was told. Offsets are zero or negative within the normal range, because the content
 * moves left to show what lies further right. A layer below the view counts the touches that the
 * view does not take.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace engine::uitest {
namespace {

class CountingDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override {
        ++calls;
        last = view->getContentOffset();
    }
    int calls = 0;
    Vec2 last;
};

class CountingLayer : public Layer {
public:
    bool onTouchBegan(Touch*, Event*) override { return ++began, true; }
    int began = 0;
};

// A 200 x 100 view at (100, 100) onto 600 x 100 of content, scrolling sideways.
class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        below = makeRef<CountingLayer>();
        below->setTouchEnabled(true);
        scene->addChild(below);
        auto content = Node::create();
        content->setContentSize({600, 100});
        // The content is 400 wider than the view, so the horizontal offset ranges from -400 to 0.
        view = ScrollView::create({200, 100}, content);
        view->setPosition(100, 100);
        view->setDirection(ScrollView::Direction::Horizontal);
        view->setDelegate(&delegate);
        scene->addChild(view, 1);
    }

    CountingDelegate delegate;
    RefPtr<CountingLayer> below;
    RefPtr<ScrollView> view;
};

TEST_F(ScrollViewTest, DragMovesTheContentAlongTheAllowedAxis) {
    view->setBounceable(false);
    input().dispatchTouchBegan(1, {250, 150});
    input().dispatchTouchMoved(1, {230, 160});
    // The finger moved by (-20, 10); the vertical part is dropped because only sideways scrolling
    // is allowed.
    EXPECT_EQ(view->getContentOffset(), Vec2(-20, 0));
    EXPECT_TRUE(view->isDragging());
    input().dispatchTouchMoved(1, {150, 170});
    input().dispatchTouchEnded(1, {150, 170});
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0));
    EXPECT_EQ(delegate.last, Vec2(-100, 0));
    EXPECT_EQ(below->began, 0);

    view->setDirection(ScrollView::Direction::Both);
    // The content is now 200 higher than the view, which gives the vertical axis a range from -200
    // to 0. The drag of (-10, -30) adds to the offset of -100 already reached.
    view->setContentSize({600, 300});
    drag({250, 150}, {{240, 120}});
    EXPECT_EQ(view->getContentOffset(), Vec2(-110, -30));
}

TEST_F(ScrollViewTest, MovesBelowTheThresholdDoNotScroll) {
    // A move of 5 sideways and 2 up is still treated as a tap: no offset change and no delegate
    // call.
    drag({250, 150}, {{245, 152}});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_EQ(delegate.calls, 0);
}

TEST_F(ScrollViewTest, WithoutBounceTheOffsetStaysInRange) {
    view->setBounceable(false);
    drag({250, 150}, {{350, 150}});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // The touch has to begin inside the view, which spans x = 100 to 300, but may move far outside
    // it. The total of -1190 is held at 200 - 600 = -400.
    drag({290, 150}, {{100, 150}, {-900, 150}});
    EXPECT_EQ(view->getContentOffset(), Vec2(-400, 0));
    // Offsets set from code are held in range as well; y goes back to 0 because content and view
    // are equally high.
    view->setContentOffset({-1000, 50});
    EXPECT_EQ(view->getContentOffset(), Vec2(-400, 0));
}

TEST_F(ScrollViewTest, WithBounceADragPastTheEndSpringsBackOnRelease) {
    drag({150, 150}, {{210, 150}});
    EXPECT_EQ(view->getContentOffset(), Vec2(60, 0));
    // The release only starts the way back: the offset is still 60 until the next frame.
    EXPECT_TRUE(view->isScrollAnimating());
    // Ten frames are about 0.167 s, just past the 0.15 s the animation takes.
    stepFrames(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isScrollAnimating());
}

TEST_F(ScrollViewTest, AnimatedOffsetStepsToItsTargetAndTellsTheDelegateEachStep) {
    view->setContentOffset({-300, 0}, true);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    stepFrames(1);
    EXPECT_NEAR(view->getContentOffset().x, -300.0f / 9, 1e-3);  // 1/60 s of 0.15 s
    // Nine frames cover 0.15 s exactly; the tenth leaves room for rounding in the summed time.
    stepFrames(9);
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, 0));
    EXPECT_GE(delegate.calls, 9);
    const int calls = delegate.calls;
    stepFrames(3);
    // Once the target is reached the stepping has to stop, or the delegate would be called on each
    // frame for no change.
    EXPECT_EQ(delegate.calls, calls);

    // A new offset replaces the animation in flight.
    view->setContentOffset({0, 0}, true);
    stepFrames(2);
    // An offset set without animation must also cancel the running one, which would otherwise pull
    // the content on towards 0.
    view->setContentOffset({-50, 0});
    stepFrames(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(-50, 0));
}

TEST_F(ScrollViewTest, OwnerCanStopAnAnimatedScrollByUnschedulingTheView) {
    view->setContentOffset({-300, 0}, true);
    stepFrames(3);
    view->unscheduleAllCallbacks();
    const Vec2 stoppedAt = view->getContentOffset();
    stepFrames(10);
    EXPECT_EQ(view->getContentOffset(), stoppedAt);
    // The view must not go on reporting an animation whose steps were unscheduled from outside,
    // and the next animated offset has to start stepping afresh.
    EXPECT_FALSE(view->isScrollAnimating());
    view->setContentOffset({-120, 0}, true);
    stepFrames(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(-120, 0));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrWithTouchOffAreNotTaken) {
    tap({50, 150});
    tap({350, 150});
    view->setTouchEnabled(false);
    drag({250, 150}, {{150, 150}});
    // Two taps miss the view to the left and right; the third touch lies inside it but touch is
    // off, so all three reach the layer.
    EXPECT_EQ(below->began, 3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ContentIsClippedToTheViewInWorldSpace) {
    auto sprite = Sprite::createWithSpriteFrame(makeFrame(10, 10));
    view->getContainer()->addChild(sprite);
    const DrawList& frame = drawFrame();
    const auto pushes = commandsOf<PushClipCommand>(frame);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].rect, Rect(100, 100, 200, 100));
    EXPECT_EQ(commandsOf<PopClipCommand>(frame).size(), 1u);
    ASSERT_EQ(frame.meshCount(), 1u);
    // The mesh is the second command, between the push and the pop, so the content is drawn while
    // the clip is in force.
    EXPECT_TRUE(std::holds_alternative<MeshCommand>(frame.commands()[1]));
}

} // namespace
} // namespace engine::uitest
