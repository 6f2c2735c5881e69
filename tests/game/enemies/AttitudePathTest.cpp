#include <cmath>

#include "EnemyTestSupport.h"
#include "game/enemies/FlyPath.h"

namespace {

using enemytest::boxCentre;
using enemytest::EnemyTest;
using engine::Vec2;

// Picture centre of each ordinary path: at the start, half way (1.5 s) and at the end (3 s).
// The arcs swing a picture 84 x 67 about a pivot at the spawn point, |anchor x - 0.5| x 84 away.
struct PathCase {
    FLYING_ATTITUDE attitude;
    Vec2 spawn;
    Vec2 start;
    Vec2 middle;
    Vec2 end;
    int frame;  // visible banking picture of five (2 is level flight)
};

const PathCase kPaths[] = {
    {FA_TOP_DIVE, {200, 730}, {200, 730}, {200, 315}, {200, -100}, 2},
    {FA_LEFT_CROSS, {-100, 565}, {-100, 565}, {240, 565}, {580, 565}, 2},
    {FA_RIGHT_CROSS, {580, 565}, {580, 565}, {240, 565}, {-100, 565}, 2},
    {FA_TOPLEFT_DIAGONAL, {0, 730}, {0, 730}, {290, 315}, {580, -100}, 4},
    {FA_TOPRIGHT_DIAGONAL, {480, 730}, {480, 730}, {190, 315}, {-100, -100}, 0},
    {FA_LEFT_ARC1, {-100, 365}, {-100, 701}, {236, 365}, {-100, 29}, 0},
    {FA_RIGHT_ARC1, {580, 365}, {580, 701}, {244, 365}, {580, 29}, 4},
    {FA_LEFT_ARC2, {-100, 365}, {-100, 29}, {236, 365}, {-100, 701}, 4},
    {FA_RIGHT_ARC2, {580, 365}, {580, 29}, {244, 365}, {580, 701}, 0},
    {FA_TOP_ARC1, {240, 730}, {72, 730}, {240, 562}, {408, 730}, 4},
    {FA_TOP_ARC2, {240, 730}, {408, 730}, {240, 562}, {72, 730}, 0},
    {FA_BOTTOMLEFT_ARC, {-100, 0}, {-100, 504}, {256.38f, 356.38f}, {404, 0}, 0},
    {FA_BOTTOMRIGHT_ARC, {580, 0}, {580, 504}, {223.62f, 356.38f}, {76, 0}, 4},
    {FA_TOPRIGHT_ARC, {580, 730}, {160, 730}, {283.02f, 433.02f}, {580, 310}, 4},
    {FA_TOPLEFT_ARC, {-100, 730}, {320, 730}, {196.98f, 433.02f}, {-100, 310}, 0},
};

void expectNear(Vec2 actual, Vec2 expected, float tolerance, const char* when, int attitude) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << when << ", attitude " << attitude;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << when << ", attitude " << attitude;
}

class AttitudePathTest : public EnemyTest {};

TEST_F(AttitudePathTest, EveryOrdinaryPathEndsWhereItsRowSaysAndLeavesUnpaid) {
    for (const PathCase& c : kPaths) {
        auto enemy = spawn(EK_DEFAULT, c.attitude, c.spawn);
        expectNear(boxCentre(enemy.get()), c.start, 0.01f, "at the start", c.attitude);
        EXPECT_EQ(enemy->getCurrentFrame(), c.frame) << c.attitude;
        EXPECT_TRUE(enemy->getFrames()[static_cast<size_t>(c.frame)]->isVisible()) << c.attitude;

        step(90);
        expectNear(boxCentre(enemy.get()), c.middle, 0.5f, "half way", c.attitude);
        // The last frame before the end is within one step of the end point.
        step(89);
        expectNear(boxCentre(enemy.get()), c.end, 9.0f, "one frame before the end", c.attitude);
        ASSERT_TRUE(onLayer(enemy.get())) << c.attitude;
        step(1);
        EXPECT_FALSE(onLayer(enemy.get())) << "removed at the end of its path, attitude " << c.attitude;
    }
    EXPECT_EQ(data->m_nScore, 0) << "leaving pays nothing";
    EXPECT_EQ(data->m_vDesAirCount[EK_DEFAULT], 0);
    EXPECT_EQ(data->m_fLastDropTime, 0.0f) << "leaving drops nothing";
    EXPECT_TRUE(childrenTagged(10000).empty());
}

TEST_F(AttitudePathTest, SpeedTimedPathsTakeTheirHeightOverTheMoveSpeed) {
    struct Case {
        ENEMY_KINDS kind;
        FLYING_ATTITUDE attitude;
        ENEMY_WEAPON weapon;
        Vec2 spawn;
        Vec2 end;
        int frames;  // (y + 100) / move speed, in steps
        float scale;
        float fireInterval;
    };
    const Case cases[] = {
        // 700 points of height at 200 per second, although it crosses 680 sideways.
        {EK_AIRMINE, FA_MINELAYER, EW_NONE, {580, 600}, {-100, 600}, 210, 1.0f, 1.1f},
        {EK_MINE, FA_MINE, EW_NONE, {300, 500}, {300, -100}, 360, 1.0f, 50.0f},
        {EK_ARMOR, FA_ARMORED, EW_NONE, {240, 200}, {240, -100}, 180, 1.5f, 0.8f},
    };
    for (const Case& c : cases) {
        auto enemy = spawn(c.kind, c.attitude, c.spawn, c.weapon);
        EXPECT_FLOAT_EQ(enemy->getScale(), c.scale) << c.attitude;
        EXPECT_FLOAT_EQ(enemy->getFireInterval(), c.fireInterval) << c.attitude;
        step(c.frames - 1);
        expectNear(enemy->getPosition(), c.end, 4.0f, "one frame before the end", c.attitude);
        ASSERT_TRUE(onLayer(enemy.get())) << c.attitude;
        step(1);
        EXPECT_FALSE(onLayer(enemy.get())) << c.attitude;
    }
}

TEST_F(AttitudePathTest, AttitudesWithoutAPathStayPut) {
    for (int attitude : {15, 16, 21, -1}) {
        const Vec2 at{240, 400};
        auto enemy = spawn(EK_DEFAULT, static_cast<FLYING_ATTITUDE>(attitude), at, EW_NONE);
        step(300);
        EXPECT_TRUE(onLayer(enemy.get())) << attitude;
        EXPECT_EQ(enemy->getPosition(), at) << attitude;
        EXPECT_EQ(enemy->getRotation(), 0.0f) << attitude;
        enemy->removeFromParent();
    }
}

TEST_F(AttitudePathTest, AMoveSpeedOfZeroLeavesASpeedTimedPathStill) {
    // A tuning miss must not turn into an endless or instant flight.
    const FLY_PATH& mine = FlyPath::pathOf(FA_MINE);
    EXPECT_FALSE(FlyPath::durationOf(mine, FLY_DATA{FA_MINE, 10, 300, 0, EK_MINE}, 0.0f).has_value());
    EXPECT_FALSE(FlyPath::durationOf(mine, FLY_DATA{FA_MINE, 10, 300, 0, EK_MINE}, -5.0f).has_value());
    EXPECT_FLOAT_EQ(*FlyPath::durationOf(mine, FLY_DATA{FA_MINE, 10, 300, 0, EK_MINE}, 80.0f), 5.0f);
}

TEST_F(AttitudePathTest, ASmallPictureSetBanksAsFarAsItHasPictures) {
    // The ghost's set has two pictures: level flight is index 1.
    struct Case {
        FLYING_ATTITUDE attitude;
        int frame;
    };
    for (const Case c : {Case{FA_TOP_DIVE, 1}, Case{FA_TOPLEFT_DIAGONAL, 1}, Case{FA_TOPRIGHT_DIAGONAL, 0}}) {
        auto ghost = spawn(EK_GHOST, c.attitude, {240, 600});
        EXPECT_EQ(ghost->getCurrentFrame(), c.frame) << c.attitude;
        int visible = 0;
        for (const auto& frame : ghost->getFrames()) visible += frame->isVisible() ? 1 : 0;
        EXPECT_EQ(visible, 1) << c.attitude;
        ghost->removeFromParent();
    }
}

} // namespace
