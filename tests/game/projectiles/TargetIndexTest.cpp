#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "BattleFixture.h"
#include "engine/actions/CallFunc.h"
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
protected:
    void childInserted(engine::Node* child, uint64_t stampBefore) override {
        TargetIndex::of(this)->childAdded(child, stampBefore);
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

// A target whose entry and exit run a change of the layer, as a boss launching its drones does.
class NestingEnemy : public TestEnemy {
public:
    std::function<void(engine::Node* parent)> onEntry, onLeave;
    void onEnter() override {
        TestEnemy::onEnter();
        if (onEntry && getParent()) onEntry(getParent());
    }
    void onExit() override {
        if (onLeave && getParent()) onLeave(getParent());
        TestEnemy::onExit();
    }
};

// Scheduled just before its probe bullet, so it sees the layer as that bullet will: after every
// change made earlier in the same step. It names the node the bullet must hit, by the rule.
class HitOracle : public engine::Node {
public:
    static constexpr int kTag = 777;
    // The rounds' changes leave the probes and their oracles alone.
    static bool isProbe(const engine::Node* node) { return node->getTag() == kTag || node->getTag() == 40000; }

    engine::RefPtr<CBullet> bullet;
    engine::Node* expected = nullptr;
    int damage = 0;
    bool asked = false;

    static bool hittable(engine::Node* node, const engine::Rect& box) {
        const int tag = node->getTag();
        if (tag == 10000 || tag == 11000 || tag == 13000) {
            auto* enemy = dynamic_cast<EnemyBase*>(node);
            return enemy && enemy->isCheck() && box.intersectsRect(node->getBoundingBox());
        }
        if (tag == 14000) {
            auto* drone = dynamic_cast<DroneTarget*>(node);
            return drone && drone->isCheck() && box.intersectsRect(drone->getCurBoundbox());
        }
        return false;
    }
    void look(engine::Node* layer) {
        asked = true;
        expected = nullptr;
        const engine::Rect box = bullet->getBoundingBox();
        for (const auto& child : layer->getChildren())
            if (hittable(child.get(), box)) {
                expected = child.get();
                return;
            }
    }
};

// The node that recorded a hit of `damage`, or null.
engine::Node* hitBy(engine::Node* layer, const std::vector<engine::RefPtr<engine::Node>>& also, int damage) {
    auto took = [damage](engine::Node* node) {
        if (auto* enemy = dynamic_cast<TestEnemy*>(node))
            return std::find(enemy->hits.begin(), enemy->hits.end(), damage) != enemy->hits.end();
        if (auto* drone = dynamic_cast<TestDrone*>(node))
            return std::find(drone->hits.begin(), drone->hits.end(), damage) != drone->hits.end();
        return false;
    };
    for (const auto& child : layer->getChildren())
        if (took(child.get())) return child.get();
    for (const auto& node : also)
        if (took(node.get())) return node.get();
    return nullptr;
}

// Random battles of changes made from every place a battle makes them: straight adds, adds from
// a node's entry and exit, removals and adds in the middle of a walk of the children, scheduled
// callbacks, actions and hits, re-parenting and nodes coming back. After every round, probe
// bullets at random places must each hit the first qualifying child in child order, as a
// brute-force walk at the moment of the bullet's own test finds it.
TEST_F(TargetIndexTest, EveryProbeHitsWhatAWalkOfTheChildrenFindsWhateverChangedTheLayer) {
    auto reporting = engine::makeRef<ReportingLayer>();
    scene->addChild(reporting);
    auto elsewhere = engine::Node::create();  // where re-parented nodes wait
    scene->addChild(elsewhere);
    std::mt19937 rng(25);
    auto chance = [&rng](int percent) { return int(rng() % 100) < percent; };
    auto real = [&rng](float lo, float hi) { return lo + (hi - lo) * float(rng() % 100000) / 100000.0f; };
    const int tags[] = {10000, 11000, 13000, 14000, 14000, 20000, 0};
    const int zs[] = {11, 30, 31, 34, 40, 42};
    std::vector<engine::RefPtr<engine::Node>> removed;

    std::function<engine::RefPtr<engine::Node>(int depth)> makeNode = [&](int depth) -> engine::RefPtr<engine::Node> {
        const int tag = tags[rng() % std::size(tags)];
        const engine::Vec2 at{real(0, 480), real(0, 800)};
        const engine::Size size{real(10, 120), real(10, 120)};
        if (tag == 14000) {
            auto drone = TestDrone::make(at);
            drone->setContentSize(size);
            return drone;
        }
        if (depth < 2 && chance(30)) {
            auto nesting = engine::makeRef<NestingEnemy>();
            nesting->setTag(tag == 0 ? 10000 : tag);
            nesting->setContentSize(size);
            nesting->setAnchorPoint({0.5f, 0.5f});
            nesting->setPosition(at);
            // Its entry adds a few more, as a boss adds its drones; its exit adds one more.
            nesting->onEntry = [&, depth](engine::Node* parent) {
                for (int n = 1 + int(rng() % 3); n > 0; --n) parent->addChild(makeNode(depth + 1), zs[rng() % std::size(zs)]);
                const auto& children = parent->getChildren();
                if (chance(30) && !children.empty()) {
                    auto& victim = children[rng() % children.size()];
                    if (!HitOracle::isProbe(victim.get())) victim->removeFromParent();
                }
            };
            if (chance(30)) nesting->onLeave = [&, depth](engine::Node* parent) {
                parent->addChild(makeNode(depth + 1), zs[rng() % std::size(zs)]);
            };
            return nesting;
        }
        auto enemy = TestEnemy::make(tag, at, size);
        enemy->hittable = chance(85);
        return enemy;
    };
    auto anyChild = [&]() -> engine::RefPtr<engine::Node> {
        const auto& children = reporting->getChildren();
        if (children.empty()) return nullptr;
        auto& node = children[rng() % children.size()];
        return HitOracle::isProbe(node.get()) ? nullptr : node;
    };
    auto addOne = [&] { reporting->addChild(makeNode(0), zs[rng() % std::size(zs)]); };
    auto removeOne = [&] {
        if (auto node = anyChild()) {
            node->removeFromParentAndCleanup(false);
            removed.push_back(node);
        }
    };
    auto mutate = [&] { chance(50) ? addOne() : removeOne(); };

    // The nodes' hooks hold this test's locals: they leave while those still live.
    struct LeaveFirst {
        engine::Node* nodes[2];
        ~LeaveFirst() {
            for (engine::Node* node : nodes) node->removeFromParent();
        }
    } leaveFirst{{reporting.get(), elsewhere.get()}};

    int probes = 0, hits = 0;
    for (int round = 0; round < 500; ++round) {
        switch (rng() % 9) {
        case 0: case 1: addOne(); break;
        case 2: removeOne(); break;
        case 3:  // a node back on the layer it left
            if (!removed.empty()) {
                auto node = removed[rng() % removed.size()];
                if (!node->getParent()) reporting->addChild(node, zs[rng() % std::size(zs)]);
            }
            break;
        case 4:  // a walk that removes and adds as it goes
            for (const auto& child : reporting->childrenSnapshot()) {
                if (chance(15)) child->removeFromParent();
                if (chance(10)) addOne();
            }
            break;
        case 5:  // a scheduled callback and an action, both in the next step
            reporting->scheduleOnce([&](float) { mutate(); }, 0.0f, "mutate" + std::to_string(round));
            if (auto node = anyChild()) node->runAction(engine::CallFunc::create([&] { mutate(); }));
            break;
        case 6:  // a hit that changes the layer
            if (auto* enemy = dynamic_cast<TestEnemy*>(anyChild().get()))
                enemy->onHit = [&](TestEnemy*) { mutate(); };
            break;
        case 7:  // re-parented away and, sometimes, straight back
            if (auto node = anyChild()) {
                elsewhere->addChild(node);
                if (chance(50)) reporting->addChild(node, zs[rng() % std::size(zs)]);
            }
            break;
        default:
            if (auto node = anyChild()) node->setLocalZOrder(zs[rng() % std::size(zs)]);
            break;
        }

        std::vector<engine::RefPtr<HitOracle>> oracles;
        for (int k = 0; k < 6; ++k) {
            auto oracle = engine::makeRef<HitOracle>();
            HitOracle* self = oracle.get();
            engine::Node* layerNode = reporting.get();
            oracle->schedule([self, layerNode](float) { self->look(layerNode); }, "look");
            const int damage = 1000 + round * 10 + k;
            oracle->damage = damage;
            oracle->bullet = CBullet::createBullet(40000, BULLET_DATA{BT_DEFAULT, 0.0f, {0, 1}, damage, 0}, BT_DEFAULT);
            oracle->bullet->setPosition(real(10, 470), real(10, 790));
            reporting->addChild(oracle, 0, HitOracle::kTag);
            reporting->addChild(oracle->bullet, 40);
            oracles.push_back(oracle);
        }
        step();
        for (size_t k = 0; k < oracles.size(); ++k) {
            const HitOracle& oracle = *oracles[k];
            ASSERT_TRUE(oracle.asked) << round;
            engine::Node* actual = hitBy(reporting.get(), removed, oracle.damage);
            ASSERT_EQ(actual, oracle.expected) << "round " << round << ", probe " << k;
            ++probes;
            hits += actual != nullptr;
            oracle.bullet->removeFromParent();
            oracles[k]->removeFromParent();
        }
        ASSERT_EQ(live(TargetIndex::of(reporting.get())->foes(), reporting.get()), naiveAll(reporting.get(), false)) << round;
        ASSERT_EQ(live(TargetIndex::of(reporting.get())->players(), reporting.get()), naiveAll(reporting.get(), true)) << round;
    }
    EXPECT_GT(hits, probes / 4) << "the probes met targets often enough to mean something";
    EXPECT_LT(hits, probes);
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
