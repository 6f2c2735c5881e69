#include <sstream>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/base/Ref.h"
#include "game/battle/CGameLayer.h"
#include "game/projectiles/BulletPool.h"
#include "game/projectiles/TargetIndex.h"

using namespace battletest;
using engine::Vec2;

namespace {

constexpr int kPlayerSide = 40000;
constexpr int kEnemySide = 30000;

std::string frameNameOf(const engine::Sprite& sprite) {
    if (!sprite.getSpriteFrame()) return "none";
    auto& cache = engine::SpriteFrameCache::shared();
    for (const auto& name : cache.frameNames())
        if (cache.getSpriteFrameByName(name) == sprite.getSpriteFrame()) return name;
    return "unnamed";
}

// Everything a node shows of itself and of its subtree, as one text to compare.
void describe(const engine::Node& node, std::ostringstream& out) {
    const engine::Rect box = node.getBoundingBox();
    out << "tag " << node.getTag() << " z " << node.getLocalZOrder() << " at " << node.getPosition().x << ","
        << node.getPosition().y << " rot " << node.getRotation() << " scale " << node.getScaleX() << ","
        << node.getScaleY() << " anchor " << node.getAnchorPoint().x << "," << node.getAnchorPoint().y << " size "
        << node.getContentSize().width << "x" << node.getContentSize().height << " box " << box.origin.x << ","
        << box.origin.y << "," << box.size.width << "," << box.size.height << " visible " << node.isVisible()
        << " colour " << int(node.getColor().r) << "," << int(node.getColor().g) << "," << int(node.getColor().b)
        << " opacity " << int(node.getOpacity()) << " cascade " << node.isCascadeOpacityEnabled()
        << node.isCascadeColorEnabled() << " ignoresAnchor " << node.isIgnoreAnchorPointForPosition() << " name '"
        << node.getName() << "' running " << node.isRunning() << " paused " << node.isPaused() << " parent "
        << (node.getParent() != nullptr) << " user " << (node.getUserObject() != nullptr) << " watched "
        << (node.getChangeWatch() != nullptr) << " actions " << node.getNumberOfRunningActions() << " update "
        << node.isUpdateScheduled() << " listeners " << node.eventListenerCount();
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node))
        out << " frame " << frameNameOf(*sprite) << " flipped " << sprite->isFlippedX() << sprite->isFlippedY()
            << " additive " << sprite->isBlendAdditive();
    if (const auto* bullet = dynamic_cast<const CBullet*>(&node)) {
        const BULLET_DATA& d = bullet->getData();
        out << " state " << bullet->getState() << " kind " << d.mKind << " speed " << d.mSpeed << " dir "
            << d.mDirection.x << "," << d.mDirection.y << " attack " << d.mAttack << " param " << d.mParam
            << " target " << bullet->getTargetTag() << (bullet->getTarget() != nullptr) << " hp "
            << bullet->getHealthPoint() << " turn " << bullet->getTurnRate() << " start " << bullet->getStartPos().x
            << "," << bullet->getStartPos().y << " effect " << (bullet->getEffectNode() != nullptr) << " scheduled "
            << bullet->isScheduled("bulletUpdate");
    }
    out << " children " << node.getChildrenCount() << " [";
    for (const auto& child : node.getChildren()) {
        describe(*child, out);
        out << "; ";
    }
    out << "]";
}

std::string describe(const engine::Node& node) {
    std::ostringstream out;
    describe(node, out);
    return out.str();
}

class BulletPoolTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The battle whose pool the bullets come from; it need not run.
        battle = CGameLayer::create();
        ASSERT_EQ(CGameLayer::getInstance(), battle.get());
        pool = battle->getBulletPool();
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override {
        held.clear();
        pool = nullptr;
        battle = nullptr;
        BattleTest::TearDown();
    }

    // A bullet of `from` flown, changed and dropped, so the pool keeps it; its address.
    const CBullet* dropDirty(int tag, BULLET_KINDS from) {
        auto bullet = fire(tag, BULLET_DATA{from, 300, {0.6f, 0.8f}, 40, 25}, from, {200, 300});
        step(20);
        // Whatever a battle may do to a bullet: shoot a rocket down, reflect it, tint it.
        bullet->underAttack(100);
        bullet->setTag(kPlayerSide);
        bullet->setVisible(false);
        bullet->setColor({255, 0, 0});
        bullet->setOpacity(90);
        bullet->setName("dirty");
        bullet->setFlippedX(true);
        bullet->setBlendAdditive(true);
        bullet->setScale(2.5f, 0.5f);
        bullet->setCascadeOpacityEnabled(true);
        bullet->addChild(engine::Sprite::create());
        step(3);
        bullet->removeFromParent();
        const CBullet* address = bullet.get();
        bullet = nullptr;
        forgetLeavers();
        return address;
    }

    // The layer's index of targets holds what it listed until the children change.
    void forgetLeavers() {
        layer->addChild(engine::Node::create());
        TargetIndex::of(layer.get())->all();
    }

    static engine::RefPtr<CBullet> create(int tag, BULLET_KINDS look) {
        engine::Random::shared().setSeed(99);  // the crescent draws its start rotation
        return CBullet::createBullet(tag, BULLET_DATA{look, 240, {-0.28f, -0.96f}, 12, 3}, look);
    }

    engine::RefPtr<CGameLayer> battle;
    BulletPool* pool = nullptr;
    // Taken out of the pool and kept aside, off the layer.
    std::vector<engine::RefPtr<CBullet>> held;
};

} // namespace

// A bullet of one look made again as another, against one made new, at creation and over the
// frames after: the same node state, children, actions, schedule and pictures.
TEST_F(BulletPoolTest, AReusedBulletIsANewOne) {
    struct Case {
        int fromTag;
        BULLET_KINDS from;
        int toTag;
        BULLET_KINDS to;
    };
    const Case cases[] = {
        {kEnemySide, BT_TRACKROCKET, kPlayerSide, BT_DEFAULT},   // shot down mid-explosion
        {kPlayerSide, BT_THUNDERBALL, kEnemySide, BT_TRACKROCKET},
        {kEnemySide, BT_CRESCENT01, kPlayerSide, BT_FIREBALL},
        {kPlayerSide, BT_LASER, kEnemySide, BT_SINBALL01},
        {kEnemySide, BT_BULLET04, kPlayerSide, BT_THUNDERBALL},
        {kEnemySide, BT_SINBALL02, kEnemySide, BT_CRESCENT02},
        {kPlayerSide, BT_SUPERGUN, kEnemySide, BT_BULLET15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << c.from << " reused as " << c.to);
        ASSERT_EQ(pool->keptCount(), 0u);
        const CBullet* dropped = dropDirty(c.fromTag, c.from);
        ASSERT_EQ(pool->keptCount(), 1u);
        auto reused = create(c.toTag, c.to);
        ASSERT_EQ(reused.get(), dropped) << "the kept node is the one taken";
        auto fresh = create(c.toTag, c.to);
        ASSERT_NE(fresh.get(), dropped);
        EXPECT_EQ(describe(*reused), describe(*fresh));
        for (auto* bullet : {reused.get(), fresh.get()}) {
            bullet->setPosition({240, 400});
            layer->addChild(bullet, 30);
        }
        for (int frame = 1; frame <= 90; ++frame) {
            step();
            ASSERT_EQ(describe(*reused), describe(*fresh)) << "frame " << frame;
        }
        reused->removeFromParent();
        fresh->removeFromParent();
        reused = nullptr;
        fresh = nullptr;
        forgetLeavers();
        EXPECT_EQ(pool->keptCount(), 2u);
        // Both are taken again, so the next case starts from an empty pool.
        auto first = create(kPlayerSide, BT_DEFAULT), second = create(kPlayerSide, BT_DEFAULT);
        EXPECT_EQ(pool->keptCount(), 0u);
        held.push_back(first);
        held.push_back(second);
    }
}

// A bullet dropped before it was ever placed still has its update scheduled: the pool keeps it
// with none, and a kept bullet holds nothing of what it held (its target, its children).
TEST_F(BulletPoolTest, AKeptBulletHoldsNothing) {
    engine::Scheduler& scheduler = engine::Director::shared().getScheduler();
    const size_t entries = scheduler.entryCount();
    auto target = TestEnemy::make(10000, {240, 700});
    layer->addChild(target, 31);
    forgetLeavers();
    const int holders = target->referenceCount();
    engine::RefPtr<engine::Sprite> carrier;
    {
        auto rocket = fire(kPlayerSide, BULLET_DATA{BT_TRACKROCKET, 300, {0, 1}, 10, 0}, BT_TRACKROCKET, {240, 100});
        auto unplaced = create(kEnemySide, BT_TRACKROCKET);
        carrier = unplaced->getEffectNode();
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(scheduler.entryCount(), entries + 2);
        step(2);
        ASSERT_EQ(rocket->getTarget(), target.get());
        rocket->removeFromParent();
    }
    step();  // the removed entries are reaped
    forgetLeavers();
    EXPECT_EQ(pool->keptCount(), 2u);
    EXPECT_EQ(scheduler.entryCount(), entries);
    // The enemy rocket's explosion carrier went with its reset, and nothing holds the target.
    EXPECT_EQ(carrier->getParent(), nullptr);
    EXPECT_EQ(carrier->referenceCount(), 1);
    EXPECT_EQ(target->referenceCount(), holders) << "no kept bullet holds the target";
}

// Once the battle is over the pool destroys what it keeps, and what comes back later.
TEST_F(BulletPoolTest, AClosedPoolDestroysWhatItKeptAndWhatComesBack) {
    auto outliving = create(kEnemySide, BT_DEFAULT);
    create(kEnemySide, BT_DEFAULT);  // dropped at once: kept
    ASSERT_EQ(pool->keptCount(), 1u);
    const long live = engine::Ref::liveCount();
    engine::RefPtr<BulletPool> holder(pool);
    battle = nullptr;  // the battle ends
    EXPECT_TRUE(holder->isClosed());
    EXPECT_EQ(holder->keptCount(), 0u);
    EXPECT_LT(engine::Ref::liveCount(), live);
    const long before = engine::Ref::liveCount();
    outliving = nullptr;
    EXPECT_EQ(holder->keptCount(), 0u);
    EXPECT_EQ(engine::Ref::liveCount(), before - 1);
    pool = nullptr;
}
