#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/WorldFixture.h"

namespace engine {
namespace {

using testing::makeFrame;

RefPtr<Node> named(const std::string& name, int tag = Node::kInvalidTag) {
    auto node = Node::create();
    node->setName(name);
    node->setTag(tag);
    return node;
}

std::string order(const Node& parent) {
    std::string out;
    for (const auto& child : parent.getChildren()) out += child->getName();
    return out;
}

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

TEST(NodeTree, ChildrenSortByZThenArrival) {
    auto parent = Node::create();
    parent->addChild(named("a"), 5);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 5);
    parent->addChild(named("d"), 0);
    parent->addChild(named("e"), -1);
    EXPECT_EQ(order(*parent), "bedac");
}

TEST(NodeTree, FirstChildByTagFollowsChildOrder) {
    auto parent = Node::create();
    parent->addChild(named("a"), 0, 10000);
    parent->addChild(named("b"), 0, 10000);
    EXPECT_EQ(parent->getChildByTag(10000)->getName(), "a");
    parent->addChild(named("c"), -1, 10000);  // later, but drawn first
    EXPECT_EQ(parent->getChildByTag(10000)->getName(), "c");
    EXPECT_EQ(parent->getChildByTag(404), nullptr);
    parent->removeChildByTag(10000);
    EXPECT_EQ(order(*parent), "ab");
}

TEST(NodeTree, ReorderIsStableForTheOthers) {
    auto parent = Node::create();
    for (const char* n : {"a", "b", "c", "d"}) parent->addChild(named(n));
    Node* b = parent->getChildByName("b");
    b->setLocalZOrder(1);
    EXPECT_EQ(order(*parent), "acdb");
    b->setLocalZOrder(0);  // back to z 0: after the siblings already there
    EXPECT_EQ(order(*parent), "acdb");
    parent->getChildByName("a")->setLocalZOrder(0);  // same z: nothing moves
    EXPECT_EQ(order(*parent), "acdb");
    parent->getChildByName("d")->setLocalZOrder(-3);
    EXPECT_EQ(order(*parent), "dacb");
}

TEST(NodeTree, AddingAnAncestorOrItselfIsRefused) {
    auto root = Node::create();
    auto child = Node::create();
    root->addChild(child);
    child->addChild(root);
    child->addChild(child);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

TEST(NodeTree, AddingAChildOfAnotherParentMovesIt) {
    auto first = Node::create();
    auto second = Node::create();
    auto child = named("x", 3);
    first->addChild(child);
    second->addChild(child, 2, 9);
    EXPECT_EQ(first->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), second.get());
    EXPECT_EQ(child->getTag(), 9);
    EXPECT_EQ(child->getLocalZOrder(), 2);
}

TEST(NodeTree, SnapshotKeepsChildrenAliveThroughRemoval) {
    auto parent = Node::create();
    for (int i = 0; i < 4; ++i) parent->addChild(Node::create(), 0, i);
    int visited = 0;
    for (const auto& child : parent->childrenSnapshot()) {
        ++visited;
        parent->removeAllChildren();
        EXPECT_EQ(child->getParent(), nullptr);
    }
    EXPECT_EQ(visited, 4);
}

// Many children leaving at once, among many of the same z, in any order: the rest keep their
// order, each removed child is released at once, and adds and reorders after the removals
// land where they would have without them.
TEST(NodeTree, MassRemovalKeepsOrderAndReleasesAtOnce) {
    auto parent = Node::create();
    std::vector<Node*> kids;
    for (int i = 0; i < 300; ++i) {
        auto kid = named(std::to_string(i));
        parent->addChild(kid, i % 3);  // three runs of equal z
        kids.push_back(kid.get());
    }
    // Remove every child whose number is not a multiple of 7, last first for half of them.
    std::vector<RefPtr<Node>> watched;
    for (int i = 299; i >= 0; --i) {
        if (i % 7 == 0) continue;
        if (i % 2 == 0) continue;
        watched.push_back(RefPtr<Node>(kids[size_t(i)]));
        kids[size_t(i)]->removeFromParent();
    }
    for (int i = 0; i < 300; ++i)
        if (i % 7 != 0 && i % 2 == 0) kids[size_t(i)]->removeFromParent();
    for (const auto& node : watched) {
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_EQ(node->referenceCount(), 1) << "the parent let go of it at once";
    }
    EXPECT_EQ(parent->getChildrenCount(), 43u);
    parent->addChild(named("new"), 1);
    parent->reorderChild(kids[0], 2);
    std::string expected;
    for (int z = 0; z < 3; ++z) {
        for (int i = 0; i < 300; ++i)
            if (i % 7 == 0 && i % 3 == z && i != 0) expected += std::to_string(i);
        if (z == 1) expected += "new";
        if (z == 2) expected += "0";
    }
    EXPECT_EQ(order(*parent), expected);
    EXPECT_EQ(parent->getChildrenCount(), 44u);
    EXPECT_EQ(parent->getChildByName("new")->getLocalZOrder(), 1);
}

// A busy frame: children leave and arrive in turn, too few removals for the list to be closed
// up; every arrival still lands after its z's last sibling and every search finds its child.
TEST(NodeTree, ArrivalsBetweenRemovalsLandInOrder) {
    auto parent = Node::create();
    std::vector<RefPtr<Node>> kids;
    for (int i = 0; i < 20; ++i) {
        // Appended: GCC 12 at -O3 warns falsely (-Wrestrict) on "k" + a temporary string.
        kids.push_back(named(std::string("k").append(std::to_string(i)), i));
        parent->addChild(kids.back(), i % 2 ? 30 : 40);
    }
    kids[3]->removeFromParent();
    parent->addChild(named("a", 100), 30);
    kids[8]->removeFromParent();
    parent->addChild(named("b", 101), 40);
    kids[4]->removeFromParent();
    parent->addChild(named("c", 102), 30);
    kids[5]->setLocalZOrder(40);
    kids[19]->removeFromParent();
    EXPECT_EQ(parent->getChildByTag(101)->getName(), "b");
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("k6"), kids[6].get());
    EXPECT_EQ(order(*parent), "k1k7k9k11k13k15k17ack0k2k6k10k12k14k16k18bk5");
    EXPECT_EQ(parent->getChildrenCount(), 19u);
}

// Adds, removals, reorders and reads in random turns against a plain model of the contract:
// sorted by z, ties in order of arrival (a reorder is a new arrival), no holes, the first child
// by tag in that order, the count, and a removed child let go of at once. Long stretches
// without a read let holes and arrivals pile up past the limits that settle the list unread.
TEST(NodeTree, ChildListFollowsAModelThroughRandomChurn) {
    struct Entry {
        RefPtr<Node> node;
        int z;
        uint64_t arrival;
    };
    auto parent = Node::create();
    auto elsewhere = Node::create();
    std::vector<Entry> model;
    uint64_t arrivals = 0;
    std::mt19937 random(12345);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    auto sorted = [&] {
        std::vector<Entry> out = model;
        std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
            return a.z < b.z || (a.z == b.z && a.arrival < b.arrival);
        });
        return out;
    };
    auto expectSameAsModel = [&](int step) {
        SCOPED_TRACE(step);
        const auto expected = sorted();
        const auto& children = parent->getChildren();
        ASSERT_EQ(children.size(), expected.size());
        for (size_t i = 0; i < children.size(); ++i) {
            ASSERT_EQ(children[i].get(), expected[i].node.get()) << "at " << i;
        }
    };
    int readEvery = 1;
    for (int step = 0; step < 6000; ++step) {
        if (step % 500 == 0) readEvery = step % 1000 == 0 ? 1 + pick(5) : 150 + pick(100);
        const int op = pick(10);
        if (op < 4 || model.size() < 10) {
            auto node = Node::create();
            const int z = pick(7) - 2;
            parent->addChild(node, z, pick(6));
            model.push_back({node, z, ++arrivals});
        } else if (op < 7) {
            const size_t at = size_t(pick(int(model.size())));
            RefPtr<Node> leaving = model[at].node;
            model.erase(model.begin() + std::ptrdiff_t(at));
            if (op == 6) {
                elsewhere->addChild(leaving);  // moved to another parent
                EXPECT_EQ(leaving->getParent(), elsewhere.get());
                elsewhere->removeChild(leaving.get());
            } else {
                leaving->removeFromParent();
            }
            EXPECT_EQ(leaving->getParent(), nullptr);
            EXPECT_EQ(leaving->referenceCount(), 1) << "step " << step;
        } else if (op < 9) {
            Entry& entry = model[size_t(pick(int(model.size())))];
            const int z = pick(7) - 2;
            entry.node->setLocalZOrder(z);
            if (z != entry.z) entry.arrival = ++arrivals;
            entry.z = z;
        } else {
            const int tag = pick(7);  // 6 is on no child
            const auto expected = sorted();
            Node* first = nullptr;
            for (const auto& e : expected)
                if (e.node->getTag() == tag) {
                    first = e.node.get();
                    break;
                }
            EXPECT_EQ(parent->getChildByTag(tag), first) << "step " << step;
        }
        ASSERT_EQ(parent->getChildrenCount(), model.size());
        if (step % readEvery == 0) expectSameAsModel(step);
    }
    expectSameAsModel(-1);
}

// The stamp tells an index over the children that the order changed: every add and every move
// takes a fresh value, a removal or a read does not.
TEST(NodeTree, ChildOrderStampChangesOnAddsAndMovesOnly) {
    struct Family {
        RefPtr<Node> parent = Node::create(), other = Node::create();
        RefPtr<Node> a = named("a"), b = named("b"), c = named("c");
    } family;
    family.parent->addChild(family.a, 1);
    family.parent->addChild(family.b, 2);
    const struct {
        const char* name;
        void (*change)(Family&);
        bool fresh;
    } cases[] = {
        {"add after the others", [](Family& f) { f.parent->addChild(f.c, 5); }, true},
        {"read", [](Family& f) { (void)f.parent->getChildren(); }, false},
        {"move", [](Family& f) { f.a->setLocalZOrder(3); }, true},
        {"move to its own z", [](Family& f) { f.a->setLocalZOrder(3); }, false},
        {"remove a waiting arrival", [](Family& f) { f.a->removeFromParent(); }, false},
        {"add before the others", [](Family& f) { f.parent->addChild(f.a, -1); }, true},
        {"remove a listed child", [](Family& f) { (void)f.parent->getChildren(), f.b->removeFromParent(); }, false},
        {"taken by another parent", [](Family& f) { f.other->addChild(f.c); }, false},
        {"reorder through the parent", [](Family& f) { f.parent->reorderChild(f.a.get(), 9); }, true},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.name);
        const uint64_t before = family.parent->getChildOrderStamp();
        step.change(family);
        EXPECT_EQ(family.parent->getChildOrderStamp() != before, step.fresh);
    }
    EXPECT_EQ(order(*family.parent), "a");
}

TEST(NodeTree, ChangeWatchRisesOnTagAndTransformChanges) {
    auto node = Node::create();
    bool changed = false;
    node->setChangeWatch(&changed);
    const struct {
        const char* name;
        void (*change)(Node&);
    } cases[] = {
        {"position", [](Node& n) { n.setPosition(3, 4); }},
        {"rotation", [](Node& n) { n.setRotation(30); }},
        {"scale", [](Node& n) { n.setScale(2); }},
        {"anchor", [](Node& n) { n.setAnchorPoint({0.5f, 0.5f}); }},
        {"content size", [](Node& n) { n.setContentSize({10, 10}); }},
        {"tag", [](Node& n) { n.setTag(7); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changed = false;
        c.change(*node);
        EXPECT_TRUE(changed);
    }
    changed = false;
    node->setVisible(false);
    node->setColor({1, 2, 3});
    EXPECT_FALSE(changed) << "what no box depends on leaves it down";
    node->setChangeWatch(nullptr);
    node->setPosition(5, 5);
    EXPECT_FALSE(changed);
}

struct BoxCase {
    const char* name;
    Vec2 anchor;
    Vec2 position;
    float rotation;
    float scaleX, scaleY;
    Rect expected;
};

TEST(NodeGeometry, BoundingBoxFollowsAnchorScaleAndRotation) {
    const std::vector<BoxCase> cases = {
        {"plain", {0, 0}, {10, 20}, 0, 1, 1, {10, 20, 40, 20}},
        {"centred", {0.5f, 0.5f}, {100, 100}, 0, 1, 1, {80, 90, 40, 20}},
        {"scaled about the anchor", {0.5f, 0.5f}, {100, 100}, 0, 2, 0.5f, {60, 95, 80, 10}},
        {"quarter turn", {0.5f, 0.5f}, {100, 100}, 90, 1, 1, {90, 80, 20, 40}},
        {"quarter turn about the corner", {0, 0}, {0, 0}, 90, 1, 1, {0, -40, 20, 40}},
        {"half turn", {0, 0}, {0, 0}, 180, 1, 1, {-40, -20, 40, 20}},
        {"mirrored", {0, 0}, {0, 0}, 0, -1, 1, {-40, 0, 40, 20}},
        {"eighth turn", {0.5f, 0.5f}, {0, 0}, 45, 1, 1,
         {-21.2132f, -21.2132f, 42.4264f, 42.4264f}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = Node::create();
        node->setContentSize({40, 20});
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setRotation(c.rotation);
        node->setScale(c.scaleX, c.scaleY);
        expectRect(node->getBoundingBox(), c.expected);
    }
}

TEST(NodeGeometry, RotationIsClockwise) {
    auto node = Node::create();
    node->setRotation(90);
    Vec2 p = node->convertToWorldSpace({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, -1, 1e-6);
}

TEST(NodeGeometry, WorldAndNodeSpaceRoundTrip) {
    auto root = Node::create();
    auto mid = Node::create();
    auto leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setPosition(30, -12);
    root->setScale(1.5f);
    mid->setContentSize({50, 30});
    mid->setAnchorPoint({0.3f, 0.7f});
    mid->setPosition(7, 9);
    mid->setRotation(-33);
    leaf->setContentSize({10, 10});
    leaf->setAnchorPoint({0.5f, 0.5f});
    leaf->setPosition(12, 4);
    leaf->setRotation(200);
    leaf->setScale(0.5f, 2.0f);
    for (Vec2 world : {Vec2{0, 0}, Vec2{240, 400}, Vec2{-55.5f, 901}}) {
        Vec2 back = leaf->convertToWorldSpace(leaf->convertToNodeSpace(world));
        EXPECT_NEAR(back.x, world.x, 1e-3);
        EXPECT_NEAR(back.y, world.y, 1e-3);
    }
    // The anchor point of the leaf sits at its position in the parent's space.
    Vec2 anchorInWorld = leaf->convertToWorldSpaceAR({0, 0});
    Vec2 expected = mid->convertToWorldSpace({12, 4});
    EXPECT_NEAR(anchorInWorld.x, expected.x, 1e-3);
    EXPECT_NEAR(anchorInWorld.y, expected.y, 1e-3);
}

TEST(NodeGeometry, LayersPlaceTheirCornerOnThePosition) {
    Director::shared().reset();
    auto layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), (Size{480, 800}));
    layer->setPosition(10, 20);
    expectRect(layer->getBoundingBox(), {10, 20, 480, 800});
}

TEST(NodeColor, CascadingMultipliesIntoChildrenOnlyWhenOn) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
}

class NodeLifeCycle : public testing::WorldFixture {};

TEST_F(NodeLifeCycle, RunningFollowsTheRunningScene) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
}

// Removing every child: each one stops, and what their exit handlers add in the meantime stays,
// in child order, even when it goes before the children being removed.
TEST_F(NodeLifeCycle, RemovingAllKeepsWhatExitHandlersAdd) {
    struct Leaving : Node {
        std::function<void()> onLeave;
        void onExit() override {
            Node::onExit();
            if (onLeave) std::exchange(onLeave, nullptr)();
        }
    };
    auto parent = Node::create();
    scene->addChild(parent);
    std::vector<RefPtr<Leaving>> kids;
    for (int i = 0; i < 6; ++i) {
        kids.push_back(makeRef<Leaving>());
        kids.back()->setName(std::to_string(i));
        parent->addChild(kids.back(), i);
    }
    kids[1]->onLeave = [p = parent.get()] { p->addChild(named("x"), 10); };
    kids[4]->onLeave = [p = parent.get()] { p->addChild(named("y"), -5); };
    parent->removeAllChildren();
    EXPECT_EQ(order(*parent), "yx");
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    for (const auto& kid : kids) {
        EXPECT_FALSE(kid->isRunning());
        EXPECT_EQ(kid->getParent(), nullptr);
        EXPECT_EQ(kid->referenceCount(), 1);
    }
    EXPECT_TRUE(parent->getChildByName("x")->isRunning());
}

TEST_F(NodeLifeCycle, DroppingASceneLeavesNoLiveObjects) {
    auto frame = makeFrame(16, 16, "Leak_01.png");
    const long before = Ref::liveCount();
    {
        auto next = Scene::create();
        auto layer = Layer::create();
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        next->addChild(layer);
        for (int i = 0; i < 20; ++i) {
            auto sprite = Sprite::create("Leak_01.png");
            sprite->scheduleUpdate();
            sprite->schedule([s = sprite.get()](float) { s->setRotation(s->getRotation() + 1); }, 0.1f, "spin");
            layer->addChild(sprite);
        }
        Director::shared().replaceScene(next);
        testing::stepFrames(10);
        EXPECT_GT(Ref::liveCount(), before);
    }
    Director::shared().replaceScene(Scene::create());
    testing::stepFrames(2);
    // Only the fresh scene itself is new.
    EXPECT_EQ(Ref::liveCount(), before + 1);
    scene = nullptr;
    Director::shared().reset();
    EXPECT_EQ(Ref::liveCount(), before - 1);
}

} // namespace
} // namespace engine
