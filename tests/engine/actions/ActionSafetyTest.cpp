#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/WorldFixture.h"

namespace engine {
namespace {

using testing::stepFrames;

// Reports its own destruction.
class Tracked : public Node {
public:
    explicit Tracked(bool& destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

class ActionSafety : public testing::WorldFixture {};

TEST_F(ActionSafety, CallbackThatRemovesItsOwnTargetStopsTheRest) {
    bool destroyed = false;
    int later = 0;
    {
        auto node = makeRef<Tracked>(destroyed);
        scene->addChild(node);
        node->runAction(Sequence::create(DelayTime::create(0.05f), CallFuncN::create([](Node* n) {
                                             n->removeFromParent();
                                             n->setVisible(false);  // still valid until the callback returns
                                         }),
                                         CallFunc::create([&] { ++later; }), MoveBy::create(1, {1, 1})));
    }
    stepFrames(3);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(later, 0);
    stepFrames(3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionSafety, CallbackThatRemovesTheParentOfItsTarget) {
    bool parentGone = false, childGone = false;
    {
        auto parent = makeRef<Tracked>(parentGone);
        auto child = makeRef<Tracked>(childGone);
        parent->addChild(child);
        scene->addChild(parent);
        child->runAction(Sequence::create(CallFunc::create([p = parent.get()] { p->removeFromParent(); }),
                                          MoveBy::create(0.5f, {10, 0})));
        // A second action on the same target is not stepped after the removal.
        child->runAction(MoveBy::create(0.5f, {0, 10}));
    }
    stepFrames(1);
    EXPECT_TRUE(parentGone);
    EXPECT_TRUE(childGone);
}

TEST_F(ActionSafety, CallbackThatStopsEveryActionOfItsTarget) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(CallFuncN::create([&](Node* n) {
        ++calls;
        n->stopAllActions();
    }), DelayTime::create(0.1f))));
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    stepFrames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 0);
}

TEST_F(ActionSafety, CallbackThatRemovesAnotherTargetKeepsItFromTickingThisStep) {
    auto first = Node::create();
    auto second = Node::create();
    scene->addChild(first);
    scene->addChild(second);
    first->runAction(CallFunc::create([&] { second->removeFromParent(); }));
    second->runAction(MoveBy::create(1.0f, {60, 0}));
    stepFrames(1);
    EXPECT_EQ(second->getPositionX(), 0);
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);  // removed with cleanup
}

TEST_F(ActionSafety, RemovalWithoutCleanupPausesActionsUntilReAdded) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    stepFrames(30);
    node->removeFromParentAndCleanup(false);
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    scene->addChild(node);
    stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionSafety, ActionsRunFromACallbackStartOnTheNextStep) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(CallFuncN::create([](Node* n) { n->runAction(MoveBy::create(1.0f, {60, 0})); }));
    stepFrames(1);
    EXPECT_EQ(node->getPositionX(), 0);
    stepFrames(1);
    EXPECT_NEAR(node->getPositionX(), 1, 1e-4);
}

TEST_F(ActionSafety, CallbackThatReplacesItsOwnSequence) {
    auto node = Node::create();
    scene->addChild(node);
    auto sequence = Sequence::create(CallFuncN::create([](Node* n) {
        n->stopAllActions();
        n->runAction(MoveTo::create(0.5f, {10, 10}));
    }), MoveTo::create(0.5f, {-10, -10}));
    node->runAction(sequence);
    stepFrames(40);
    EXPECT_EQ(node->getPosition(), (Vec2{10, 10}));
}

TEST_F(ActionSafety, DestroyingANodeDropsItsActionsWithoutTouchingIt) {
    const long before = Ref::liveCount();
    {
        auto node = Node::create();
        scene->addChild(node);
        node->runAction(Blink::create(1, 3));
        node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        stepFrames(5);
        node->removeFromParentAndCleanup(false);
    }
    stepFrames(1);
    EXPECT_EQ(Ref::liveCount(), before);
}

} // namespace
} // namespace engine
