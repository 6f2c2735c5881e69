#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/WorldFixture.h"

namespace engine {
namespace {

using testing::kDt;
using testing::stepFrames;

// A node that is also a progress target, standing in for a progress timer.
class Gauge : public Node, public ProgressTarget {
public:
    void setPercentage(float p) override { m_percentage = p; }
    float getPercentage() const override { return m_percentage; }

private:
    float m_percentage = 0;
};

class ActionTiming : public testing::WorldFixture {
protected:
    RefPtr<Node> addNode() {
        auto node = makeRef<Gauge>();
        scene->addChild(node);
        return node;
    }
};

struct EndCase {
    std::string name;
    float duration;
    std::function<RefPtr<FiniteTimeAction>(float)> make;
    std::function<void(Node&)> prepare;
    std::function<float(const Node&)> read;
    float end;
};

std::vector<EndCase> endCases() {
    auto fin = [](auto a) { return RefPtr<FiniteTimeAction>(a); };
    auto none = [](Node&) {};
    return {
        {"MoveToX", 1.0f, [=](float d) { return fin(MoveTo::create(d, {123.4f, -7.7f})); }, none,
         [](const Node& n) { return n.getPositionX(); }, 123.4f},
        {"MoveByY", 0.5f, [=](float d) { return fin(MoveBy::create(d, {0, 33.3f})); },
         [](Node& n) { n.setPosition(5, 10); }, [](const Node& n) { return n.getPositionY(); }, 43.3f},
        {"RotateTo", 1.1f, [=](float d) { return fin(RotateTo::create(d, 271.5f)); }, none,
         [](const Node& n) { return n.getRotation(); }, 271.5f},
        {"RotateBy", 2.0f, [=](float d) { return fin(RotateBy::create(d, -720.0f)); },
         [](Node& n) { n.setRotation(45); }, [](const Node& n) { return n.getRotation(); }, -675.0f},
        {"ScaleTo", 0.1f, [=](float d) { return fin(ScaleTo::create(d, 5.0f)); }, none,
         [](const Node& n) { return n.getScaleY(); }, 5.0f},
        {"ScaleBy", 0.8f, [=](float d) { return fin(ScaleBy::create(d, 0.3f, 3.0f)); },
         [](Node& n) { n.setScale(2); }, [](const Node& n) { return n.getScaleX(); }, 0.6f},
        {"TintTo", 0.1f, [=](float d) { return fin(TintTo::create(d, 255, 0, 0)); }, none,
         [](const Node& n) { return float(n.getColor().g); }, 0.0f},
        {"TintByClamped", 0.5f, [=](float d) { return fin(TintBy::create(d, 0, 0, -300)); }, none,
         [](const Node& n) { return float(n.getColor().b); }, 0.0f},
        {"FadeOut", 1.0f, [=](float d) { return fin(FadeOut::create(d)); }, none,
         [](const Node& n) { return float(n.getOpacity()); }, 0.0f},
        {"FadeIn", 1.0f, [=](float d) { return fin(FadeIn::create(d)); }, [](Node& n) { n.setOpacity(10); },
         [](const Node& n) { return float(n.getOpacity()); }, 255.0f},
        {"FadeTo", 0.25f, [=](float d) { return fin(FadeTo::create(d, 77)); }, none,
         [](const Node& n) { return float(n.getOpacity()); }, 77.0f},
        {"ProgressFromTo", 45.0f, [=](float d) { return fin(ProgressTo::create(d, 0, 100)); },
         [](Node& n) { dynamic_cast<Gauge&>(n).setPercentage(100); },
         [](const Node& n) { return dynamic_cast<const Gauge&>(n).getPercentage(); }, 100.0f},
    };
}

// Every interval action lands exactly on its end value on the step that crosses its duration,
// not one step early and not one late.
TEST_F(ActionTiming, IntervalActionsLandExactlyOnTheCrossingStep) {
    for (const EndCase& c : endCases()) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = addNode();
        c.prepare(*node);
        node->runAction(c.make(c.duration));
        const int steps = int(std::lround(c.duration / kDt));
        stepFrames(steps - 1);
        EXPECT_NE(c.read(*node), c.end);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        stepFrames(1);
        EXPECT_EQ(c.read(*node), c.end);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        stepFrames(5);
        EXPECT_EQ(c.read(*node), c.end);
    }
}

// Sums of float steps can fall a hair short of the duration; the action still ends on time.
TEST_F(ActionTiming, StepsSummingJustShortOfTheDurationStillFinishOnTime) {
    struct Case {
        float dt, duration;
        int steps;
    };
    for (const Case& c : std::vector<Case>{{0.1f, 0.3f, 3}, {0.05f, 0.15f, 3}, {0.1f, 0.7f, 7}}) {
        SCOPED_TRACE(c.duration);
        RefPtr<Node> node = addNode();
        node->runAction(MoveBy::create(c.duration, {1, 0}));
        stepFrames(c.steps, c.dt);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getPositionX(), 1);
    }
}

TEST_F(ActionTiming, HalfwayValuesInterpolate) {
    RefPtr<Node> node = addNode();
    node->runAction(MoveTo::create(1.0f, {100, 200}));
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
}

TEST_F(ActionTiming, SequenceLastsTheSumAndSpawnTheLongest) {
    auto sequence = Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.25f, {1, 0}), CallFunc::create([] {}));
    auto spawn = Spawn::create(MoveTo::create(1.0f, {10, 0}), Blink::create(1.1f, 5), DelayTime::create(0.2f));
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.1f);

    // The player's entry: a spawn of a 1.0 s move and a 1.1 s blink, then a call.
    RefPtr<Node> node = addNode();
    int calledAtStep = 0;
    int step = 0;
    node->runAction(Sequence::create(spawn, CallFunc::create([&] { calledAtStep = step; })));
    for (step = 1; step <= 80 && calledAtStep == 0; ++step) stepFrames(1);
    EXPECT_EQ(calledAtStep, 66);
    EXPECT_EQ(node->getPosition(), (Vec2{10, 0}));
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTiming, SequenceHandsLeftoverTimeToTheNextMember) {
    RefPtr<Node> node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.25f, {100, 0}), MoveBy::create(0.25f, {0, 100})));
    stepFrames(2, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 80, 1e-3);
    EXPECT_EQ(node->getPositionY(), 0);
    stepFrames(1, 0.1f);  // 0.05 s of this step belongs to the second move
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-3);
}

TEST_F(ActionTiming, InstantMembersFireOnTheStepTheyAreReached) {
    RefPtr<Node> node = addNode();
    std::vector<int> log;
    int step = 0;
    node->runAction(Sequence::create(CallFunc::create([&] { log.push_back(step); }), DelayTime::create(0.1f),
                                     CallFunc::create([&] { log.push_back(step); }),
                                     CallFunc::create([&] { log.push_back(step); })));
    for (step = 1; step <= 10; ++step) stepFrames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 6, 6}));
}

TEST_F(ActionTiming, RepeatForeverCarriesLeftoverAndNeverEnds) {
    RefPtr<Node> node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }))));
    stepFrames(10, 0.1f);  // rounds end at 0.25, 0.5, 0.75, 1.0: four calls, not three
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(100, 0.1f);
    EXPECT_EQ(calls, 44);
}

TEST_F(ActionTiming, RepeatForeverOfAnInstantRunsOncePerStep) {
    RefPtr<Node> node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    stepFrames(7);
    EXPECT_EQ(calls, 7);
}

TEST_F(ActionTiming, RepeatRunsItsRoundsBackToBack) {
    RefPtr<Node> node = addNode();
    int calls = 0;
    auto repeat = Repeat::create(Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ++calls; })), 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 0.3f);
    node->runAction(repeat);
    stepFrames(17);
    EXPECT_EQ(calls, 2);
    stepFrames(1);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, BlinkHidesOncePerBlinkAndRestoresVisibility) {
    for (bool visibleAtStart : {true, false}) {
        SCOPED_TRACE(visibleAtStart);
        RefPtr<Node> node = addNode();
        node->setVisible(visibleAtStart);
        node->runAction(Blink::create(1.0f, 5));
        int hides = 0;
        bool was = true;
        for (int i = 0; i < 59; ++i) {
            stepFrames(1);
            if (was && !node->isVisible()) ++hides;
            was = node->isVisible();
        }
        EXPECT_EQ(hides, 5);
        stepFrames(1);
        EXPECT_EQ(node->isVisible(), visibleAtStart);
    }
}

TEST_F(ActionTiming, StoppingABlinkEarlyRestoresVisibility) {
    RefPtr<Node> node = addNode();
    auto blink = Blink::create(11.0f, 88);
    blink->setTag(20086);
    node->runAction(blink);
    stepFrames(2);
    ASSERT_FALSE(node->isVisible());
    ASSERT_EQ(node->getActionByTag(20086), blink.get());
    node->stopActionByTag(20086);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getActionByTag(20086), nullptr);
}

TEST_F(ActionTiming, RotateToTakesTheShorterWay) {
    struct Case {
        float from, to, turn;
    };
    for (const Case& c : std::vector<Case>{{350, 10, 20},
                                           {10, 350, -20},
                                           {0, 180, 180},
                                           {0, -190, 170},
                                           {720, 90, 90},
                                           {-45, 45, 90},
                                           {90, 90, 0}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_FLOAT_EQ(RotateTo::shortestTurn(c.from, c.to), c.turn);
        RefPtr<Node> node = addNode();
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1.0f, c.to));
        stepFrames(30);
        EXPECT_NEAR(node->getRotation(), c.from + c.turn / 2, 1e-3);
        stepFrames(30);
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(ActionTiming, ProgressToStartsFromTheCurrentPercentage) {
    auto gauge = makeRef<Gauge>();
    scene->addChild(gauge);
    gauge->setPercentage(40);
    gauge->runAction(ProgressTo::create(1.0f, 60));
    stepFrames(30);
    EXPECT_NEAR(gauge->getPercentage(), 50, 1e-3);
    // On a plain node it only takes its time.
    RefPtr<Node> plain = Node::create();
    scene->addChild(plain);
    plain->runAction(ProgressTo::create(0.5f, 10));
    stepFrames(30);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, ActionsAreFoundAndStoppedByTag) {
    RefPtr<Node> node = addNode();
    auto move = MoveBy::create(1.0f, {60, 0});
    move->setTag(7);
    auto turn = RotateBy::create(1.0f, 60);
    turn->setTag(8);
    node->runAction(move);
    node->runAction(turn);
    EXPECT_EQ(node->getActionByTag(7), move.get());
    EXPECT_EQ(node->getActionByTag(99), nullptr);
    stepFrames(30);
    node->stopActionByTag(7);
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->getRotation(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, OneActionRunOnTwoNodesRunsAsTwoCopies) {
    RefPtr<Node> a = addNode();
    RefPtr<Node> b = addNode();
    b->setPosition(100, 0);
    auto move = MoveBy::create(1.0f, {10, 0});
    move->setTag(3);
    Action* first = a->runAction(move);
    Action* second = b->runAction(move);
    EXPECT_EQ(first, move.get());
    ASSERT_NE(second, move.get());
    EXPECT_EQ(second->getTag(), 3);
    stepFrames(60);
    EXPECT_EQ(a->getPositionX(), 10);
    EXPECT_EQ(b->getPositionX(), 110);
}

TEST_F(ActionTiming, FinishedActionCanRunAgain) {
    RefPtr<Node> node = addNode();
    auto move = MoveBy::create(0.5f, {10, 0});
    node->runAction(move);
    stepFrames(30);
    EXPECT_EQ(node->runAction(move), move.get());
    stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 20);
}

TEST_F(ActionTiming, ActionsWaitUntilTheNodeRuns) {
    RefPtr<Node> node = Node::create();
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
}

} // namespace
} // namespace engine
