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
    return nullptr;
}

class TargetIndexTest : public BattleTest {};

TEST_F(TargetIndexTest, AgreesWithAWalkOfAllChildrenThroughAddsRemovesAndReorders) {
    const int tags[] = {10000, 11000, 12000, 13000, 14000, 20000, 30000, 40000, 0};
    const int zs[] = {1, 11, 30, 31, 34, 40, 42};
    std::mt19937 rng(7);
    auto pick = [&rng](auto& list) { return list[rng() % std::size(list)]; };
    auto index = TargetIndex::of(layer.get());
    int seen = 0;

    for (int round = 0; round < 400; ++round) {
        const unsigned op = rng() % 4;
        if (op == 0 || layer->getChildrenCount() < 5) {
            engine::RefPtr<engine::Node> node;
            const int tag = pick(tags);
            if (tag == 30000 || tag == 40000) {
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
            children[rng() % children.size()]->setLocalZOrder(pick(zs));
        }
        // Every tag bullets look for, checked the index's way and the plain way.
        for (int tag : {10000, 11000, 12000, 13000, 14000, 20000}) {
            auto hasTag = [tag](engine::Node* n) { return n->getTag() == tag; };
            ASSERT_EQ(index->findFirst(hasTag), naiveFirst(layer.get(), hasTag)) << round << " " << tag;
        }
        auto rocket = [](engine::Node* n) { return n->getTag() == 30000 && CBullet::isShootableRocket(n); };
        engine::Node* expected = naiveFirst(layer.get(), rocket);
        ASSERT_EQ(index->findFirst(rocket), expected) << round;
        ASSERT_EQ(index->findFirst(index->foes(), rocket), expected) << round;
        seen += expected != nullptr;
        // Each side's own list: the players for enemy bullets, the rest for player bullets.
        auto player = [](engine::Node* n) { return n->getTag() == 20000; };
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
    EXPECT_EQ(index->all().size(), 2u);
    EXPECT_EQ(index->foes().size(), 2u);
    EXPECT_TRUE(index->players().empty());
    EXPECT_EQ(TargetIndex::of(layer.get()).get(), index.get());  // one per layer
    EXPECT_EQ(layer->getUserObject(), index.get());
}

} // namespace
