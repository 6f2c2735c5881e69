// The frame in which a hit lands, pinned for the cases where it depends on the order in which
// the objects' updates were scheduled: a bullet sees every update scheduled before its own as
// already done this frame, and every hit before its own as already applied. Any change to how
// bullets are stored or updated must keep these frames.
#include <functional>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "game/player/CPlayerSprite.h"

using namespace battletest;
using engine::Vec2;

namespace {

constexpr int kPlayerSide = 40000;
constexpr int kEnemySide = 30000;
constexpr int kNever = -1;
constexpr int kMaxFrames = 240;

BULLET_DATA record(BULLET_KINDS kind, float speed, Vec2 direction, int attack) {
    return BULLET_DATA{kind, speed, direction, attack, 0.0f};
}

// Which of two objects has its update scheduled first.
enum class First { Shot, Other };

class HitFrameTest : public BattleTest {
protected:
    // Steps until `happened` holds; the number of that step (1 for the first), or kNever.
    static int frameWhen(const std::function<bool()>& happened) {
        for (int frame = 1; frame <= kMaxFrames; ++frame) {
            step();
            if (happened()) return frame;
        }
        return kNever;
    }

    // A still player shot of 50 damage, under an enemy rocket `gap` points above it diving at
    // 600 points per second: the frame the rocket is shot down.
    int shotAgainstRocket(float gap, First first) {
        const auto makeShot = [] { return CBullet::createBullet(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}, 50), BT_DEFAULT); };
        const auto makeRocket = [] {
            return CBullet::createBullet(kEnemySide, record(BT_TRACKROCKET, 600, {0, -1}, 5), BT_TRACKROCKET);
        };
        engine::RefPtr<CBullet> shot, rocket;
        if (first == First::Shot) {
            shot = makeShot();
            rocket = makeRocket();
        } else {
            rocket = makeRocket();
            shot = makeShot();
        }
        shot->setPosition({240, 100});
        rocket->setPosition({240, 100 + gap});
        layer->addChild(rocket, 30);
        layer->addChild(shot, 40);
        return frameWhen([&] { return rocket->getState() == CBullet::kExploding; });
    }

    // A still player shot under an enemy `gap` points above it that flies down at 600 points
    // per second by its own scheduled update: the frame of the first hit.
    int shotAgainstMovingEnemy(float gap, First first) {
        auto enemy = TestEnemy::make(10000, {240, 100 + gap}, {20, 20});
        TestEnemy* moving = enemy.get();
        const auto scheduleEnemy = [moving] {
            moving->schedule([moving](float dt) { moving->setPositionY(moving->getPositionY() - 600 * dt); }, "dive");
        };
        engine::RefPtr<CBullet> shot;
        if (first == First::Other) scheduleEnemy();
        shot = CBullet::createBullet(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}, 1), BT_DEFAULT);
        if (first == First::Shot) scheduleEnemy();
        shot->setPosition({240, 100});
        add(enemy, 31);
        layer->addChild(shot, 40);
        return frameWhen([&] { return !moving->hits.empty(); });
    }

    CPlayerSprite* addShieldedPlayer(Vec2 at) {
        auto plane = CPlayerSprite::createPlayer(PK_DEFAULT);
        plane->stopAllActions();
        plane->setVisible(true);
        plane->m_nState = CPlayerSprite::kActive;
        plane->m_nPowerLevel = 9;  // its own gun stays silent
        plane->setPosition(at);
        add(plane, 42);
        plane->addItem(IK_SHIELDTAKEN);
        return plane.get();
    }
};

// ---------------------------------------------------------------- scheduling order

TEST_F(HitFrameTest, ShotAgainstADivingRocketHitsInTheFrameItsOrderGives) {
    struct Case {
        float gap;
        int shotFirst, rocketFirst;
    };
    const Case cases[] = {
        {0, 1, 1}, {12, 1, 1}, {20, 2, 1}, {27, 2, 1}, {33, 3, 2}, {41, 4, 3}, {47, 4, 3}, {60, 6, 5},
    };
    for (const Case& c : cases) {
        for (const First first : {First::Shot, First::Other}) {
            SCOPED_TRACE(std::to_string(c.gap) + (first == First::Shot ? " shot first" : " rocket first"));
            layer->removeAllChildren();
            EXPECT_EQ(shotAgainstRocket(c.gap, first), first == First::Shot ? c.shotFirst : c.rocketFirst);
        }
    }
}

TEST_F(HitFrameTest, ShotAgainstAMovingEnemyHitsInTheFrameItsOrderGives) {
    struct Case {
        float gap;
        int shotFirst, enemyFirst;
    };
    const Case cases[] = {
        {0, 1, 1}, {15, 1, 1}, {21, 2, 1}, {26, 2, 1}, {34, 3, 2}, {45, 4, 3}, {52, 5, 4}, {70, 7, 6},
    };
    for (const Case& c : cases) {
        for (const First first : {First::Shot, First::Other}) {
            SCOPED_TRACE(std::to_string(c.gap) + (first == First::Shot ? " shot first" : " enemy first"));
            layer->removeAllChildren();
            EXPECT_EQ(shotAgainstMovingEnemy(c.gap, first), first == First::Shot ? c.shotFirst : c.enemyFirst);
        }
    }
}

// ---------------------------------------------------------------- hits that change targets

// Of two shots reaching an enemy that one hit destroys in the same frame, the one updated first
// takes it and the other flies on.
TEST_F(HitFrameTest, TwoShotsOnAOneHitEnemyOnlyTheFirstScheduledHits) {
    for (const bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left shot first" : "right shot first");
        layer->removeAllChildren();
        auto enemy = TestEnemy::make(10000, {240, 300}, {40, 40});
        enemy->onHit = [](TestEnemy* e) { e->hittable = false; };
        auto first = CBullet::createBullet(kPlayerSide, record(BT_DEFAULT, 600, {0, 1}, 3), BT_DEFAULT);
        auto second = CBullet::createBullet(kPlayerSide, record(BT_DEFAULT, 600, {0, 1}, 5), BT_DEFAULT);
        CBullet* left = leftFirst ? first.get() : second.get();
        CBullet* right = leftFirst ? second.get() : first.get();
        left->setPosition({234, 200});
        right->setPosition({246, 200});
        add(enemy, 31);
        // Child order is the other way round: the order of updates decides.
        layer->addChild(right, 40);
        layer->addChild(left, 40);
        const int frame = frameWhen([&] { return !enemy->hits.empty(); });
        EXPECT_EQ(frame, 8);
        EXPECT_EQ(enemy->hits, std::vector<int>{3});
        step();
        EXPECT_EQ(enemy->hits.size(), 1u);
        EXPECT_EQ(first->getParent(), nullptr);
        EXPECT_EQ(second->getState(), CBullet::kFlying);
    }
}

// A boss that one hit makes unhittable, as a stage change does.
class OneHitBoss : public TestBoss {
public:
    static engine::RefPtr<OneHitBoss> make(Vec2 at) {
        auto boss = engine::makeRef<OneHitBoss>();
        boss->setTag(12000);
        boss->setContentSize({200, 100});
        boss->setAnchorPoint({0.5f, 0.5f});
        boss->setPosition(at);
        return boss;
    }
    bool isCheck() override { return hits.empty(); }
};

// Shots updated one after another see the boss as the hit before them left it.
TEST_F(HitFrameTest, ShotsAfterAHitThatEndsABossStagePassIt) {
    data->m_curLevelData.mLevelId = 2;  // a boss that answers to hits
    auto boss = add(OneHitBoss::make({240, 400}), 34);
    std::vector<engine::RefPtr<CBullet>> shots;
    for (int i = 0; i < 4; ++i)
        shots.push_back(fire(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}, 2 + i), BT_DEFAULT, {200.0f + 20 * i, 400}, 40));
    step();
    EXPECT_EQ(boss->hits, std::vector<int>{2});
    EXPECT_EQ(shots[0]->getState(), CBullet::kRemoving);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(shots[size_t(i)]->getState(), CBullet::kFlying) << i;
}

// An enemy bullet turned by the shield changes side in place and then hits an enemy.
TEST_F(HitFrameTest, ReflectedBulletTurnsAndHitsInItsFrames) {
    CPlayerSprite* player = addShieldedPlayer({240, 300});
    ASSERT_TRUE(player->isShieldTaken());
    auto enemy = add(TestEnemy::make(10000, {260, 560}, {200, 40}), 31);
    auto bullet = fire(kEnemySide, record(BT_DEFAULT, 300, {0, -1}, 7), BT_DEFAULT, {252, 420});
    const int turned = frameWhen([&] { return bullet->getTag() == kPlayerSide; });
    const int hit = frameWhen([&] { return !enemy->hits.empty(); });
    EXPECT_EQ(turned, 12);
    EXPECT_EQ(hit, 35);
    EXPECT_EQ(enemy->hits, std::vector<int>{7});
}

// A player rocket fired straight up homes on the first enemy in child order and hits it.
TEST_F(HitFrameTest, HomingRocketHitsInItsFrame) {
    auto far = add(TestEnemy::make(10000, {80, 620}, {30, 30}), 31);
    auto nearer = add(TestEnemy::make(10000, {300, 300}, {30, 30}), 31);
    auto rocket = fire(kPlayerSide, record(BT_TRACKROCKET, 300, {0, 1}, 9), BT_TRACKROCKET, {240, 100}, 40);
    const int hit = frameWhen([&] { return !far->hits.empty() || !nearer->hits.empty(); });
    EXPECT_EQ(hit, 104);
    EXPECT_EQ(far->hits, std::vector<int>{9});
    EXPECT_TRUE(nearer->hits.empty());
    EXPECT_EQ(rocket->getState(), CBullet::kRemoving);
}

} // namespace
