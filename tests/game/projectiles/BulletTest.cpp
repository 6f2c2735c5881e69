#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/BulletMath.h"

using namespace battletest;
using engine::Vec2;

namespace {

constexpr int kPlayerSide = 40000;
constexpr int kEnemySide = 30000;

BULLET_DATA record(BULLET_KINDS kind, float speed, Vec2 direction, int attack = 10, float param = 0) {
    return BULLET_DATA{kind, speed, direction, attack, param};
}

std::string shownFrame(const engine::Sprite* sprite) {
    for (const auto& name : engine::SpriteFrameCache::shared().frameNames())
        if (sprite->getSpriteFrame() && engine::SpriteFrameCache::shared().getSpriteFrameByName(name) == sprite->getSpriteFrame())
            return name;
    return "";
}

class BulletTest : public BattleTest {
protected:
    // An active battle plane at `at` whose own gun stays silent, so it never hits test enemies.
    CPlayerSprite* addPlayer(Vec2 at) {
        auto plane = CPlayerSprite::createPlayer(PK_DEFAULT);
        plane->stopAllActions();
        plane->setVisible(true);
        plane->m_nState = CPlayerSprite::kActive;
        plane->m_nPowerLevel = 9;
        plane->setPosition(at);
        return add(plane, 42);
    }
};

// ---------------------------------------------------------------- heading and turning

TEST(BulletMathTest, HeadingIsClockwiseFromUp) {
    struct Case {
        Vec2 v;
        float heading;
    };
    const Case cases[] = {
        {{0, 1}, 0},      {{1, 1}, 45},    {{1, 0}, 90},    {{1, -1}, 135}, {{0, -1}, 180},
        {{-1, -1}, 225},  {{-1, 0}, -90},  {{-1, 1}, -45},  {{1, -0.0f}, 90}, {{3, -3 * 1.7320508f}, 150},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(BulletMath::heading(c.v), c.heading, 1e-3) << c.v.x << "," << c.v.y;
}

TEST(BulletMathTest, TurningIsClockwiseOnScreen) {
    const Vec2 right = BulletMath::turnClockwise({0, 1}, 90);
    EXPECT_NEAR(right.x, 1, 1e-6);
    EXPECT_NEAR(right.y, 0, 1e-6);
    const Vec2 down = BulletMath::turnClockwise({0, -1}, 25);  // a down shot turned 25 degrees
    EXPECT_NEAR(down.x, -std::sin(25 * 3.14159265 / 180), 1e-6);
    EXPECT_NEAR(down.y, -std::cos(25 * 3.14159265 / 180), 1e-6);
    // A rotation and the direction it flies agree with the heading rule.
    const Vec2 dir = BulletMath::directionOfRotation(135);
    EXPECT_NEAR(BulletMath::heading(dir), 135, 1e-3);
}

TEST(BulletMathTest, QuickBoxTestNeverMissesAnExactHit) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(0, 480), size(0, 120), angle(-400, 400), scale(-2, 2), unit(0, 1);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        auto node = engine::Node::create();
        node->setContentSize({size(rng), size(rng)});
        node->setAnchorPoint({unit(rng), unit(rng)});
        node->setPosition({pos(rng), pos(rng)});
        node->setRotation(i % 3 ? angle(rng) : 0.0f);
        node->setScale(scale(rng), scale(rng));
        const engine::Rect box{pos(rng), pos(rng), size(rng), size(rng)};
        const bool exact = box.intersectsRect(node->getBoundingBox());
        if (exact) {
            ASSERT_TRUE(BulletMath::mayMeet(box, *node)) << i;
            ++hits;
        }
        // A point clear of the exact box, the quick test says no as well.
        engine::Rect clear = node->getBoundingBox();
        clear.origin.x += clear.size.width + 1;
        ASSERT_FALSE(BulletMath::mayMeet(clear, *node)) << i;
    }
    EXPECT_GT(hits, 1000);
}

// ---------------------------------------------------------------- looks

TEST_F(BulletTest, EveryLookHasItsPictureTurnAndScale) {
    struct Case {
        BULLET_KINDS look;
        const char* firstFrame;
        float rotation;  // -1: random in [0, 360)
        float scale;
    };
    const Vec2 dir = Vec2{1, 1}.normalized();
    const Case cases[] = {
        {BT_DEFAULT, "Bullet_01.png", 45, 1},         {BT_BULLET02, "Bullet_02.png", 45, 1},
        {BT_BULLET03, "Bullet_03.png", 45, 1},        {BT_BULLET04, "Bullet_04.png", 45, 1},
        {BT_FIREBALL, "Bullet05_01.png", 0, 1},       {BT_TRACKROCKET, "Bullet06_01.png", 0, 1},
        {BT_SUPERGUN, "Bullet07_01.png", 0, 1},       {BT_LASER, "Bullet08_01.png", 45, 1},
        {BT_THUNDERBALL, "Bullet09_01.png", 180, 0.3f}, {BT_BULLET10, "Bullet_10.png", 45, 1},
        {BT_SINBALL01, "Bullet11_01.png", 0, 1},      {BT_SINBALL02, "Bullet11_01.png", 0, 1},
        {BT_CRESCENT01, "Bullet13_01.png", -1, 1},    {BT_CRESCENT02, "Bullet13_01.png", -1, 1},
        {BT_BULLET15, "Bullet_15.png", 45, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        auto bullet = CBullet::createBullet(kPlayerSide, record(c.look, 100, dir), c.look);
        EXPECT_EQ(shownFrame(bullet.get()), c.firstFrame);
        EXPECT_EQ(bullet->getState(), CBullet::kFlying);
        EXPECT_EQ(bullet->getAnchorPoint(), Vec2(0.5f, 0.5f));
        if (c.rotation < 0) {
            EXPECT_GE(bullet->getRotation(), 0);
            EXPECT_LT(bullet->getRotation(), 360);
        } else {
            EXPECT_NEAR(bullet->getRotation(), c.rotation, 1e-3);
        }
        EXPECT_FLOAT_EQ(bullet->getScale(), c.scale);
        EXPECT_EQ(bullet->getEffectNode(), nullptr);
    }
}

TEST_F(BulletTest, EnemyRocketIsTurnedGrowsAndCarriesAnExplosion) {
    auto rocket = fire(kEnemySide, record(BT_TRACKROCKET, 0, {0, -1}), BT_TRACKROCKET, {240, 400});
    EXPECT_NEAR(rocket->getRotation(), 180, 1e-3);
    EXPECT_FLOAT_EQ(rocket->getScale(), 0.5f);
    ASSERT_NE(rocket->getEffectNode(), nullptr);
    EXPECT_EQ(rocket->getEffectNode()->getParent(), rocket.get());
    step(120);
    EXPECT_FLOAT_EQ(rocket->getScale(), 1.0f);
}

TEST_F(BulletTest, AnimatedLooksLoopTheirFrames) {
    auto ball = fire(kPlayerSide, record(BT_FIREBALL, 0, {0, 1}), BT_FIREBALL, {240, 400});
    std::vector<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        step();
        seen.push_back(shownFrame(ball.get()));
    }
    EXPECT_EQ(seen[3], "Bullet05_01.png");
    EXPECT_EQ(seen[9], "Bullet05_02.png");   // 0.1 s per frame
    EXPECT_EQ(seen[27], "Bullet05_01.png");  // four frames, then again
}

// ---------------------------------------------------------------- motion

TEST_F(BulletTest, StraightBulletsMoveBySpeedAndSpinKindsTurn) {
    struct Case {
        BULLET_KINDS kind;
        float spinPerFrame;
    };
    const Case cases[] = {{BT_DEFAULT, 0}, {BT_BULLET03, 6}, {BT_BULLET04, 6}, {BT_SINBALL01, 6},
                          {BT_CRESCENT01, 18}, {BT_LASER, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto bullet = fire(kPlayerSide, record(c.kind, 600, {0, 1}), BT_DEFAULT, {240, 100});
        const float r0 = bullet->getRotation();
        step();
        EXPECT_NEAR(bullet->getPositionY(), 110, 1e-3);
        EXPECT_NEAR(bullet->getRotation() - r0, c.spinPerFrame, 1e-3);
        bullet->removeFromParent();
    }
}

TEST_F(BulletTest, SineBallsSwingAroundTheirStart) {
    auto plus = fire(kPlayerSide, record(BT_SINBALL01, 450, {0, 1}, 10, 45), BT_SINBALL01, {200, 100});
    auto minus = fire(kPlayerSide, record(BT_SINBALL02, 450, {0, 1}, 10, 45), BT_SINBALL02, {200, 100});
    for (int frame = 1; frame <= 40; ++frame) {
        step();
        const double age = (frame - 1) / 60.0;  // the age before this frame's update
        const double swing = std::sin(age * 6.28 * 450 / 360) * 45;
        ASSERT_NEAR(plus->getPositionX(), 200 + swing, 1e-2) << frame;
        ASSERT_NEAR(minus->getPositionX(), 200 - swing, 1e-2) << frame;
    }
}

TEST_F(BulletTest, CrescentDriftGrowsWithAgeNotWithFrameTime) {
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(dt);
        auto right = fire(kPlayerSide, record(BT_CRESCENT01, 0, {0, 1}, 10, 1), BT_CRESCENT01, {240, 400});
        auto left = fire(kPlayerSide, record(BT_CRESCENT02, 0, {0, 1}, 10, 1), BT_CRESCENT02, {240, 400});
        const int frames = static_cast<int>(std::lround(0.5f / dt));
        step(frames, dt);  // now half a second old
        const float rightX = right->getPositionX(), leftX = left->getPositionX();
        step(1, dt);
        EXPECT_NEAR(right->getPositionX() - rightX, 0.5f, 1e-3);
        EXPECT_NEAR(left->getPositionX() - leftX, -0.5f, 1e-3);
        right->removeFromParent();
        left->removeFromParent();
    }
}

TEST_F(BulletTest, OffScreenBulletIsRemovedOneFrameLater) {
    // Bullet_01 is 8 x 18: beyond y = 800 + 18 it is off screen.
    auto bullet = fire(kPlayerSide, record(BT_DEFAULT, 60, {0, 1}), BT_DEFAULT, {240, 818.5f});
    auto inside = fire(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}), BT_DEFAULT, {240, 817.5f});
    step();
    EXPECT_EQ(bullet->getState(), CBullet::kRemoving);
    EXPECT_NEAR(bullet->getPositionY(), 819.5f, 1e-3);  // it still moved
    EXPECT_EQ(bullet->getParent(), layer.get());
    step();
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_EQ(inside->getParent(), layer.get());
}

// ---------------------------------------------------------------- homing

TEST_F(BulletTest, EnemyRocketTurnsAt120ThenAt6DegreesPerSecond) {
    CPlayerSprite* player = addPlayer({240, 100});
    // A rocket that does not move turns on the spot toward the player below it.
    auto rocket = fire(kEnemySide, record(BT_TRACKROCKET, 0, {1, 0}), BT_TRACKROCKET, {240, 600});
    EXPECT_NEAR(rocket->getRotation(), 90, 1e-3);
    step();
    EXPECT_EQ(rocket->getTarget(), player);
    EXPECT_FLOAT_EQ(rocket->getTurnRate(), 120);
    EXPECT_NEAR(rocket->getRotation(), 92, 1e-3);
    step(238);  // 3.98 s: settled on the player
    EXPECT_FLOAT_EQ(rocket->getTurnRate(), 120);
    step(3);    // past 4 s
    EXPECT_FLOAT_EQ(rocket->getTurnRate(), 6);
    player->setPosition({470, 600});  // now straight to its right (heading 90)
    const float before = rocket->getRotation();
    step();
    EXPECT_NEAR(before - rocket->getRotation(), 0.1f, 1e-3);
    const Vec2 dir = rocket->getData().mDirection;
    EXPECT_NEAR(dir.x, std::sin(rocket->getRotation() * 3.14159265 / 180), 1e-5);
    EXPECT_NEAR(dir.y, std::cos(rocket->getRotation() * 3.14159265 / 180), 1e-5);
}

TEST_F(BulletTest, PlayerRocketFliesStraightThenHomesOnTheFirstEnemyInChildOrder) {
    auto rocket = fire(kPlayerSide, record(BT_TRACKROCKET, 120, {0, 1}), BT_TRACKROCKET, {240, 100}, 40);
    step(10);
    EXPECT_EQ(rocket->getTarget(), nullptr);
    EXPECT_NEAR(rocket->getPositionX(), 240, 1e-3);
    EXPECT_NEAR(rocket->getPositionY(), 120, 1e-3);

    auto far = add(TestEnemy::make(10000, {40, 700}), 31);
    auto nearOne = add(TestEnemy::make(10000, {250, 200}), 31);
    auto heli = add(TestEnemy::make(13000, {400, 300}), 31);
    (void)nearOne;
    (void)heli;
    step();
    EXPECT_EQ(rocket->getTarget(), far);
    EXPECT_EQ(rocket->getTargetTag(), 10000);
    EXPECT_LT(rocket->getRotation(), 0);  // turning left toward it

    far->hittable = false;  // the next qualifying child takes over
    step();
    EXPECT_EQ(rocket->getTarget(), nearOne);
    nearOne->removeFromParent();  // gone from the battle: not a target any more
    step();
    EXPECT_EQ(rocket->getTarget(), heli);
    EXPECT_EQ(rocket->getTargetTag(), 13000);
}

TEST_F(BulletTest, RocketTurnRulesByTargetKind) {
    struct Case {
        int tag;
        float expectedTurn;  // first frame, the target straight to the right (diff 90)
    };
    // Air: 90 x dt x 4 = 6; ground and helicopter: 2 x 90 x dt = 3.
    const Case cases[] = {{10000, 6}, {11000, 3}, {13000, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        auto enemy = add(TestEnemy::make(c.tag, {420, 400}, {2, 2}), 31);  // box origin (419, 399)
        auto rocket = fire(kPlayerSide, record(BT_TRACKROCKET, 0, {0, 1}), BT_TRACKROCKET, {240, 399}, 40);
        step();
        EXPECT_NEAR(rocket->getRotation(), c.expectedTurn, 1e-3);
        rocket->removeFromParent();
        enemy->removeFromParent();
        step();
    }
}

TEST_F(BulletTest, ThunderBallHomesFourSecondsAt60DegreesPerSecond) {
    auto enemy = add(TestEnemy::make(10000, {240, 700}), 31);
    enemy->hittable = true;
    auto ball = fire(kPlayerSide, record(BT_THUNDERBALL, 0, {0, 1}), BT_THUNDERBALL, {240, 400}, 40);
    step();
    EXPECT_EQ(ball->getTarget(), enemy);
    EXPECT_NEAR(std::fabs(ball->getRotation() - 180), 1.0f, 1e-3);  // 60 deg/s from 180
    step(300);
    const float settled = ball->getRotation();
    step(10);
    EXPECT_FLOAT_EQ(ball->getRotation(), settled);  // after 4 s it flies straight
}

// ---------------------------------------------------------------- hits

TEST_F(BulletTest, PlayerBulletHitsTheFirstHittableEnemyWithAFlash) {
    auto first = add(TestEnemy::make(10000, {240, 400}), 31);
    auto second = add(TestEnemy::make(10000, {240, 400}), 31);
    auto bullet = fire(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}, 17), BT_DEFAULT, {250, 410}, 40);
    step();
    EXPECT_EQ(first->hits, std::vector<int>{17});
    EXPECT_TRUE(second->hits.empty());
    EXPECT_EQ(bullet->getState(), CBullet::kRemoving);
    engine::Node* flash = first->getChildByTag(EnemyBase::kHitFlashTag);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getPosition(), Vec2(30, 30));  // the bullet's position in the enemy's frame
    EXPECT_EQ(flash->getAnchorPoint(), Vec2(0, 0));
    step();
    EXPECT_EQ(bullet->getParent(), nullptr);
    step(10);  // four flash frames at 0.015 s
    EXPECT_EQ(first->getChildByTag(EnemyBase::kHitFlashTag), nullptr);
}

TEST_F(BulletTest, EnemiesThatCannotBeHitLetBulletsPass) {
    auto ghost = add(TestEnemy::make(11000, {240, 400}), 11);
    ghost->hittable = false;
    auto heli = add(TestEnemy::make(13000, {240, 400}), 31);
    auto bullet = fire(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}, 5), BT_DEFAULT, {240, 400}, 40);
    step();
    EXPECT_TRUE(ghost->hits.empty());
    EXPECT_EQ(heli->hits, std::vector<int>{5});
}

// The enemy is changed after a bullet's test has seen it; a still shot moved to where only the
// old box or only the new one would be met must go by the new one.
TEST_F(BulletTest, ShotsGoByTheBoxAnEnemyHasNowWhateverChangedIt) {
    struct Case {
        const char* change;
        engine::Size size;
        std::function<void(engine::Node&)> apply;
        Vec2 shot;
        bool hits;
    };
    // Old box of a 40 x 40 enemy at (240, 400): x 220..260, y 380..420; the shot is 8 x 18.
    const Case cases[] = {
        {"moved", {40, 40}, [](engine::Node& n) { n.setPosition({300, 400}); }, {285, 400}, true},
        {"moved", {40, 40}, [](engine::Node& n) { n.setPosition({300, 400}); }, {250, 400}, false},
        {"grown", {40, 40}, [](engine::Node& n) { n.setScale(2.0f); }, {275, 400}, true},
        {"shrunk", {40, 40}, [](engine::Node& n) { n.setScale(0.5f); }, {222, 400}, false},
        {"turned", {80, 20}, [](engine::Node& n) { n.setRotation(90.0f); }, {240, 370}, true},
        {"turned", {80, 20}, [](engine::Node& n) { n.setRotation(90.0f); }, {210, 400}, false},
        {"resized", {40, 40}, [](engine::Node& n) { n.setContentSize({80, 40}); }, {275, 400}, true},
        {"re-anchored", {40, 40}, [](engine::Node& n) { n.setAnchorPoint({0, 0}); }, {270, 430}, true},
        {"re-anchored", {40, 40}, [](engine::Node& n) { n.setAnchorPoint({0, 0}); }, {225, 385}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.change) + (c.hits ? ", hit" : ", missed"));
        auto enemy = add(TestEnemy::make(10000, {240, 400}, c.size), 31);
        auto shot = fire(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}, 7), BT_DEFAULT, {240, 700}, 40);
        step();  // the shot's test has seen the enemy as it was, far from it
        ASSERT_TRUE(enemy->hits.empty());
        // Moved, not added: an add may make the layer's index start afresh.
        c.apply(*enemy);
        shot->setPosition(c.shot);
        step();
        EXPECT_EQ(enemy->hits, c.hits ? std::vector<int>{7} : std::vector<int>{});
        enemy->removeFromParent();
        shot->removeFromParent();
    }
}

TEST_F(BulletTest, BossIsHitOnlyOnLevelsWithABossInterface) {
    struct Case {
        int level;
        int endless;
        bool hit;
    };
    const Case cases[] = {{1, 0, false}, {2, 0, true}, {5, 0, true}, {7, 0, true}, {8, 3, true},
                          {8, 1, false}, {8, 0, false}, {9, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level * 10 + c.endless);
        data->m_curLevelData.mLevelId = c.level;
        data->m_nEndlessLevel = c.endless;
        auto boss = add(TestBoss::make({240, 600}), 34);
        auto bullet = fire(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}, 12), BT_DEFAULT, {240, 600}, 40);
        step();
        EXPECT_EQ(boss->hits.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            engine::Node* flash = boss->getChildByTag(BossBase::kHitFlashTag);
            ASSERT_NE(flash, nullptr);
            EXPECT_EQ(flash->getPosition(), Vec2(100, 50 - 15));
        }
        bullet->removeFromParent();
        boss->removeFromParent();
    }
}

TEST_F(BulletTest, DroneIsHitWithoutAFlash) {
    auto drone = add(TestDrone::make({240, 600}), 34);
    auto bullet = fire(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}, 9), BT_DEFAULT, {240, 600}, 40);
    step();
    EXPECT_EQ(drone->hits, std::vector<int>{9});
    EXPECT_EQ(drone->getChildrenCount(), 0u);
    EXPECT_EQ(bullet->getState(), CBullet::kRemoving);
}

TEST_F(BulletTest, EnemyRocketIsShotDownByMoreThanItsThirtyPoints) {
    for (int damage : {30, 31}) {
        SCOPED_TRACE(damage);
        auto rocket = fire(kEnemySide, record(BT_TRACKROCKET, 0, {0, -1}), BT_TRACKROCKET, {240, 400});
        fire(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}, damage), BT_DEFAULT, {240, 400}, 40);
        step();
        if (damage == 30) {
            EXPECT_EQ(rocket->getHealthPoint(), 0);
            EXPECT_EQ(rocket->getState(), CBullet::kFlying);
        } else {
            EXPECT_EQ(rocket->getState(), CBullet::kExploding);
            EXPECT_EQ(shownFrame(rocket.get()), "Bullet06_EX.png");
            step(40);  // eight explosion frames at 0.066 s
            EXPECT_EQ(rocket->getParent(), nullptr);
        }
        for (auto* b : bullets(kPlayerSide)) b->removeFromParent();
        rocket->removeFromParent();
    }
}

TEST_F(BulletTest, PlainEnemyBulletsCannotBeShot) {
    auto shot = fire(kEnemySide, record(BT_DEFAULT, 0, {0, -1}), BT_DEFAULT, {240, 400});
    auto mine = fire(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}, 50), BT_DEFAULT, {240, 400}, 40);
    step();
    EXPECT_EQ(shot->getState(), CBullet::kFlying);
    EXPECT_EQ(mine->getState(), CBullet::kFlying);
}

TEST_F(BulletTest, EnemyBulletHitsALivingPlayer) {
    CPlayerSprite* player = addPlayer({240, 300});
    player->m_curData.mArmor = 0;
    const int hp = player->m_curData.mHealthPoint;
    auto shot = fire(kEnemySide, record(BT_DEFAULT, 0, {0, -1}, 7), BT_DEFAULT, {240, 300});
    step();
    EXPECT_EQ(player->m_curData.mHealthPoint, hp - 7);
    EXPECT_EQ(shot->getState(), CBullet::kRemoving);

    player->m_nState = CPlayerSprite::kDestroyed;
    auto late = fire(kEnemySide, record(BT_DEFAULT, 0, {0, -1}, 7), BT_DEFAULT, {240, 300});
    step();
    EXPECT_EQ(late->getState(), CBullet::kFlying);
}

TEST_F(BulletTest, ShieldReflectsBulletsFromAboveOnly) {
    CPlayerSprite* player = addPlayer({240, 300});
    player->addItem(IK_SHIELDTAKEN);
    ASSERT_TRUE(player->isShieldTaken());
    auto enemy = add(TestEnemy::make(10000, {240, 500}, {200, 40}), 31);

    auto above = fire(kEnemySide, record(BT_DEFAULT, 300, {0, -1}, 7), BT_DEFAULT, {250, 340});
    auto below = fire(kEnemySide, record(BT_DEFAULT, 300, {0, 1}, 7), BT_DEFAULT, {240, 250});
    auto tooFar = fire(kEnemySide, record(BT_DEFAULT, 0, {0, -1}, 7), BT_DEFAULT, {240, 365});
    const int hp = player->m_curData.mHealthPoint;
    step();
    EXPECT_EQ(above->getTag(), kPlayerSide);
    EXPECT_EQ(above->getState(), CBullet::kFlying);
    const Vec2 away = (above->getPosition() - player->getPosition()).normalized();
    const Vec2 dir = above->getData().mDirection;
    EXPECT_GT(dir.y, 0.9f);
    EXPECT_NEAR(dir.x, away.x, 0.05f);
    EXPECT_EQ(tooFar->getTag(), kEnemySide);

    step(10);  // the bullet from below reaches the plane's box and hits
    EXPECT_EQ(below->getTag(), kEnemySide);
    EXPECT_LT(player->m_curData.mHealthPoint, hp);
    step(50);  // the reflected one flies up into the enemy
    EXPECT_EQ(enemy->hits, std::vector<int>{7});
}

// A crowd of targets over the whole screen and beyond its sides, turned and of all sizes, some
// not hittable: every player bullet hits exactly the first child in child order whose box its
// own box meets, as a walk of every child finds it.
TEST_F(BulletTest, InACrowdEachBulletHitsTheFirstMeetingTargetInChildOrder) {
    std::mt19937 rng(5);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const int tags[] = {10000, 11000, 13000};
    const int zs[] = {11, 31, 34};
    std::vector<TestEnemy*> enemies;
    std::vector<TestDrone*> drones;
    for (int i = 0; i < 60; ++i) {
        auto enemy = TestEnemy::make(tags[rng() % 3], {uniform(-150, 630), uniform(-50, 850)},
                                     {uniform(4, 140), uniform(4, 90)});
        enemy->setRotation(rng() % 4 == 0 ? uniform(0, 360) : 0);
        enemy->hittable = rng() % 5 != 0;
        enemies.push_back(add(enemy, zs[rng() % 3]));
        if (i % 20 == 0) drones.push_back(add(TestDrone::make({uniform(0, 480), uniform(0, 800)}), 34));
    }
    std::vector<CBullet*> bullets;
    for (int i = 0; i < 400; ++i) {
        const BULLET_KINDS look = rng() % 2 ? BT_DEFAULT : BT_CRESCENT01;
        bullets.push_back(fire(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}, i + 1), look,
                               {uniform(0, 480), uniform(0, 800)}, 40).get());
    }
    // Bullets that stand still and targets that take hits without dying: each bullet's hit is
    // the one its box finds now.
    std::map<const engine::Node*, std::vector<int>> expected;
    for (CBullet* bullet : bullets) {
        const engine::Rect box = bullet->getBoundingBox();
        for (const auto& child : layer->getChildren()) {
            auto* enemy = dynamic_cast<TestEnemy*>(child.get());
            auto* drone = dynamic_cast<TestDrone*>(child.get());
            if (enemy && enemy->hittable && box.intersectsRect(enemy->getBoundingBox())) {
                expected[enemy].push_back(bullet->getData().mAttack);
                break;
            }
            if (drone && box.intersectsRect(drone->getCurBoundbox())) {
                expected[drone].push_back(bullet->getData().mAttack);
                break;
            }
        }
    }
    step();
    size_t hit = 0;
    for (TestEnemy* enemy : enemies) {
        EXPECT_EQ(enemy->hits, expected[enemy]);
        hit += enemy->hits.size();
    }
    for (TestDrone* drone : drones) {
        EXPECT_EQ(drone->hits, expected[drone]);
        hit += drone->hits.size();
    }
    EXPECT_GT(hit, 100u);
    EXPECT_LT(hit, bullets.size());
}

// The shield's reach is a half disc above the plane, far wider than the plane's own box.
TEST_F(BulletTest, ShieldReachesSixtyFourPointsAboveThePlaneAtAnyAngle) {
    CPlayerSprite* player = addPlayer({240, 300});
    player->addItem(IK_SHIELDTAKEN);
    const struct {
        Vec2 offset;
        bool turned;
    } cases[] = {
        {{-55, 20}, true}, {{55, 20}, true}, {{-30, 56}, true}, {{0, 63}, true}, {{62, 1}, true},
        {{-60, 30}, false}, {{0, 65}, false}, {{45, -5}, false}, {{-63, -1}, false},
    };
    for (const auto& c : cases) {
        auto bullet = fire(kEnemySide, record(BT_DEFAULT, 0, {0, -1}, 1), BT_DEFAULT, player->getPosition() + c.offset);
        step();
        EXPECT_EQ(bullet->getTag(), c.turned ? kPlayerSide : kEnemySide) << c.offset.x << ", " << c.offset.y;
        bullet->removeFromParent();
    }
}

TEST_F(BulletTest, HitsThatRemoveNodesAreSafe) {
    auto enemy = add(TestEnemy::make(10000, {240, 400}), 31);
    add(TestEnemy::make(10000, {240, 400}), 31);
    // The first hit clears the whole battle layer, every bullet included.
    enemy->onHit = [this](TestEnemy*) { layer->removeAllChildren(); };
    for (int i = 0; i < 20; ++i) fire(kPlayerSide, record(BT_DEFAULT, 0, {0, 1}, 1), BT_DEFAULT, {240, 400}, 40);
    step(3);
    EXPECT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

} // namespace
