/*
 * Holds a layer's target index to what a plain walk of the layer's children finds. Two tests
 * change a layer at random from a fixed seed and, after each round, put the same question to the
 * index and to the naive helpers; the second also moves and turns nodes, reports its adds through
 * childAdded and compares the cached probes with the nodes. A third checks what is listed and that
 * a layer keeps one index. The last stands apart from the index and holds BulletMath::reachBox to
 * the exact bounding box.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "BattleFixture.h"
#include "game/projectiles/TargetIndex.h"

using namespace battletest;

namespace {

// The first child in child order for which pred holds: the rule the index must reproduce.
template <class Pred>
engine::Node* naiveFirst(engine::Node* layer, Pred pred) {
    for (const auto& child : layer->getChildren())
        if (pred(child.get())) return child.get();
    // Null means no match, so the tests can compare this pointer directly with what findFirst
    // returns, hit or miss.
    return nullptr;
}

class TargetIndexTest : public BattleTest {};

TEST_F(TargetIndexTest, AgreesWithAWalkOfAllChildrenThroughAddsRemovesAndReorders) {
    // No lookup by tag below asks for 0 or 40000; they put children in the walk that such a search
    // must pass over.
    const int tags[] = {10000, 11000, 12000, 13000, 14000, 20000, 30000, 40000, 0};
    // So few values that children often share one, which makes the order within an equal z count
    // as well.
    const int zs[] = {1, 11, 30, 31, 34, 40, 42};
    // The fixed seed repeats the same rounds on the next run, so the round printed by a failure
    // can be found again.
    std::mt19937 rng(7);
    // Taken by reference so the list stays an array; by value it would decay to a pointer and
    // std::size would not compile.
    auto pick = [&rng](auto& list) { return list[rng() % std::size(list)]; };
    // Fetched once, before the loop, so this one index has to keep up with every later change.
    auto index = TargetIndex::of(layer.get());
    int seen = 0;

    for (int round = 0; round < 400; ++round) {
        const unsigned op = rng() % 4;
        // Below five children every op becomes an add, so the remainders by children.size()
        // further down never divide by zero.
        if (op == 0 || layer->getChildrenCount() < 5) {
            engine::RefPtr<engine::Node> node;
            const int tag = pick(tags);
            if (tag == 30000 || tag == 40000) {
                // Both kinds occur under tag 30000, so the tag alone does not settle whether a
                // bullet is a rocket to be found.
                const BULLET_KINDS kind = rng() % 2 ? BT_TRACKROCKET : BT_DEFAULT;
                node = CBullet::createBullet(tag, BULLET_DATA{kind, 0, {0, 1}, 1, 0}, BT_DEFAULT);
            } else {
                node = TestEnemy::make(tag, {0, 0});
            }
            layer->addChild(node, pick(zs));
        } else if (op == 1) {
            const auto& children = layer->getChildren();
            children[rng() % children.size()]->removeFromParent();
        } else if (op == 2) {
            const auto& children = layer->getChildren();
            // The z picked may be the one the child already has, so a round can also leave the
            // order as it was.
            children[rng() % children.size()]->setLocalZOrder(pick(zs));
        }
        // Every tag bullets look for, checked the index's way and the plain way.
        for (int tag : {10000, 11000, 12000, 13000, 14000, 20000}) {
            auto hasTag = [tag](engine::Node* n) { return n->getTag() == tag; };
            // ASSERT ends the test at the first mismatch, since later rounds would build on the
            // same wrong state.
            ASSERT_EQ(index->findFirst(hasTag), naiveFirst(layer.get(), hasTag)) << round << " " << tag;
        }
        auto rocket = [](engine::Node* n) { return n->getTag() == 30000 && CBullet::isShootableRocket(n); };
        engine::Node* expected = naiveFirst(layer.get(), rocket);
        ASSERT_EQ(index->findFirst(rocket), expected) << round;
        // Rockets belong to the foes, so the shorter list must give the same first hit as the full
        // one above.
        ASSERT_EQ(index->findFirst(index->foes(), rocket), expected) << round;
        seen += expected != nullptr;
        // Each side's own list: the players for enemy bullets, the rest for player bullets.
        auto player = [](engine::Node* n) { return n->getTag() == 20000; };
        // isTarget is needed for the plain walk: the layer also holds children that the index does
        // not list.
        auto foe = [](engine::Node* n) { return n->getTag() != 20000 && TargetIndex::isTarget(n); };
        ASSERT_EQ(index->findFirst(index->players(), player), naiveFirst(layer.get(), player)) << round;
        ASSERT_EQ(index->findFirst(index->foes(), foe), naiveFirst(layer.get(), foe)) << round;
    }
    EXPECT_GT(seen, 50);  // the walk met rockets often enough to mean something
}

TEST_F(TargetIndexTest, ListsOnlyWhatBulletsTestAndLivesOnTheLayer) {
    add(TestEnemy::make(10000, {0, 0}), 31);
    for (int i = 0; i < 50; ++i) fire(30000, BULLET_DATA{}, BT_DEFAULT, {0, 0});
    fire(30000, BULLET_DATA{BT_TRACKROCKET, 0, {0, 1}, 1, 0}, BT_TRACKROCKET, {0, 0});
    auto index = TargetIndex::of(layer.get());
    // The enemy and the track rocket make the 2; the 50 plain bullets add nothing.
    EXPECT_EQ(index->all().size(), 2u);
    EXPECT_EQ(index->foes().size(), 2u);
    EXPECT_TRUE(index->players().empty());
    EXPECT_EQ(TargetIndex::of(layer.get()).get(), index.get());  // one per layer
    // The index sits in the layer's user object, so that slot is not free for other use.
    EXPECT_EQ(layer->getUserObject(), index.get());
}

} // namespace

namespace {

// A layer that reports its adds to its index, as the battle layer does.
class ReportingLayer : public engine::Layer {
public:
    using engine::Layer::addChild;
    // The using line keeps the shorter addChild overloads callable, as this override would
    // otherwise hide them by name.
    void addChild(engine::Node* child, int z, int tag) override {
        // Read before the base call, because childAdded is to be given the stamp as it was without
        // this child.
        const uint64_t before = getChildOrderStamp();
        engine::Layer::addChild(child, z, tag);
        // A null child, or one that did not end up on this layer, is not reported.
        if (child && child->getParent() == this) TargetIndex::of(this)->childAdded(child, before);
    }
};

// The index's list with the nodes that left the layer taken out.
std::vector<engine::Node*> live(const TargetIndex::List& list, const engine::Node* layer) {
    std::vector<engine::Node*> out;
    // Order is kept, so the comparisons below check the sequence of the targets and not just which
    // ones are there.
    for (const auto& node : list)
        if (node->getParent() == layer) out.push_back(node.get());
    return out;
}

// The flag picks the side: with players false, tag 10000 gives false == false and is taken, while
// 20000 is left out.
std::vector<engine::Node*> naiveAll(engine::Node* layer, bool players) {
    std::vector<engine::Node*> out;
    for (const auto& child : layer->getChildren())
        if (TargetIndex::isTarget(child.get()) && (child->getTag() == 20000) == players) out.push_back(child.get());
    return out;
}

TEST_F(TargetIndexTest, ReportedAddsAndCachedProbesMatchTheLayerAsItChanges) {
    auto reporting = engine::makeRef<ReportingLayer>();
    scene->addChild(reporting);
    const int tags[] = {10000, 11000, 12000, 13000, 14000, 20000, 30000, 40000, 0};
    const int zs[] = {1, 11, 30, 31, 34, 40, 42};
    std::mt19937 rng(11);
    auto pick = [&rng](auto& list) { return list[rng() % std::size(list)]; };
    auto index = TargetIndex::of(reporting.get());
    std::vector<engine::RefPtr<engine::Node>> removed;
    int incremental = 0;

    for (int round = 0; round < 600; ++round) {
        const unsigned op = rng() % 6;
        const auto& children = reporting->getChildren();
        if (op <= 1 || children.size() < 5) {
            engine::RefPtr<engine::Node> node;
            const int tag = pick(tags);
            if (tag == 30000 || tag == 40000) {
                const BULLET_KINDS kind = rng() % 2 ? BT_TRACKROCKET : BT_DEFAULT;
                node = CBullet::createBullet(tag, BULLET_DATA{kind, 0, {0, 1}, 1, 0}, BT_DEFAULT);
            } else if (!removed.empty() && rng() % 4 == 0) {
                // The tag picked above goes unused here, as the returning node keeps its own.
                node = removed.back();  // a node back on the layer it left
                removed.pop_back();
            } else {
                node = TestEnemy::make(tag, {0, 0});
            }
            const uint64_t stamp = reporting->getChildOrderStamp();
            reporting->addChild(node, pick(zs));
            incremental += reporting->getChildOrderStamp() != stamp;
        } else if (op == 2) {
            // A copy of the holder, not a reference into the list: it keeps the node alive through
            // the removal until removed owns it.
            auto node = children[rng() % children.size()];
            node->removeFromParent();
            removed.push_back(node);
        } else if (op == 3) {
            children[rng() % children.size()]->setLocalZOrder(pick(zs));
        } else if (op == 4) {
            // Moving and turning leave the child order alone but make cached positions and extents
            // stale, which the probe checks below would show.
            children[rng() % children.size()]->setPosition(float(rng() % 480), float(rng() % 800));
        } else {
            children[rng() % children.size()]->setRotation(float(rng() % 360));
        }
        ASSERT_EQ(live(index->players(), reporting.get()), naiveAll(reporting.get(), true)) << round;
        ASSERT_EQ(live(index->foes(), reporting.get()), naiveAll(reporting.get(), false)) << round;
        // Every probe says what the node says now.
        for (const TargetIndex::View view : {index->foeView(), index->playerView()}) {
            // nodes and probes run in parallel: probe i describes node i.
            for (size_t i = 0; i < view.count; ++i) {
                const engine::Node& node = *view.nodes[i];
                // Worked out anew from the node and compared exactly, with no tolerance for a
                // cached extent that is merely close.
                const BulletMath::Extent fresh = BulletMath::extentOf(node);
                ASSERT_EQ(view.probes[i].tag, node.getTag()) << round;
                ASSERT_EQ(view.probes[i].position.x, node.getPosition().x) << round;
                ASSERT_EQ(view.probes[i].position.y, node.getPosition().y) << round;
                ASSERT_EQ(view.probes[i].extent.minX, fresh.minX) << round;
                ASSERT_EQ(view.probes[i].extent.maxY, fresh.maxY) << round;
            }
        }
    }
    // Two ops in six add, so about 200 of the 600 rounds do; 150 leaves room for chance.
    EXPECT_GT(incremental, 150);
    reporting->removeFromParent();
}

TEST(BulletReach, HoldsTheExactBoxAtAnyTurnScaleAndAnchor) {
    const struct {
        engine::Size size;
        engine::Vec2 anchor;
        float scaleX, scaleY;
        bool cornerPlaced;
    } cases[] = {
        {{12, 12}, {0.5f, 0.5f}, 1, 1, false},  {{8, 18}, {0.5f, 0.5f}, 0.3f, 0.3f, false},
        {{34, 12}, {0, 0}, 1.5f, 0.5f, false},  {{20, 40}, {1, 0.25f}, -1, 2, false},
        {{60, 50}, {0.5f, 0.5f}, 1, 1, true},   {{0, 0}, {0.5f, 0.5f}, 1, 1, false},
    };
    std::mt19937 rng(3);
    for (const auto& c : cases) {
        auto node = engine::Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->ignoreAnchorPointForPosition(c.cornerPlaced);
        for (int i = 0; i < 500; ++i) {
            // Sevenths give fractions that floats must round; x runs from -40 to about 531 and y
            // from -40 to 817.
            node->setPosition(float(rng() % 4000) / 7.0f - 40, float(rng() % 6000) / 7.0f - 40);
            node->setRotation(float(rng() % 36000) / 100.0f);
            const engine::Rect box = node->getBoundingBox(), reach = BulletMath::reachBox(*node);
            // No tolerance here: reachBox has to be wide enough to cover its own rounding too.
            ASSERT_LE(reach.getMinX(), box.getMinX());
            ASSERT_LE(reach.getMinY(), box.getMinY());
            ASSERT_GE(reach.getMaxX(), box.getMaxX());
            ASSERT_GE(reach.getMaxY(), box.getMaxY());
        }
        // Not so wide that it stops sorting out the far: within a point of the farthest corner.
        const float far = std::hypot(std::max(c.anchor.x, 1 - c.anchor.x) * c.size.width,
                                     std::max(c.anchor.y, 1 - c.anchor.y) * c.size.height) *
                          std::max(std::fabs(c.scaleX), std::fabs(c.scaleY));
        // For the 12 by 12 case far is hypot(6, 6), about 8.49, so the width may be at most about
        // 18.97; the empty node may still have 2.
        EXPECT_LE(BulletMath::reachBox(*node).size.width, 2 * far + 2);
    }
}

} // namespace
