#include "EnemyTestSupport.h"
#include "game/enemies/EnemyReward.h"

namespace {

using enemytest::EnemyTest;

class EnemyRewardTest : public EnemyTest {
protected:
    // Kills a still enemy with the battle clock `gap` seconds after the last drop and lets its
    // explosion end; true when the kill dropped.
    bool killWithGap(float gap) {
        data->m_fGameTime = 100.0f;
        data->m_fLastDropTime = 100.0f - gap;
        auto enemy = spawn(EK_DEFAULT, static_cast<FLYING_ATTITUDE>(15), {240, 400}, EW_NONE);
        enemy->underAttack(100);
        step(14);
        EXPECT_FALSE(onLayer(enemy.get()));
        return data->m_fLastDropTime == data->m_fGameTime;
    }
};

TEST_F(EnemyRewardTest, AKillFiveAndAHalfSecondsAfterTheLastDropCannotDropSixCan) {
    int dropsAtFiveAndAHalf = 0;
    int dropsAtSix = 0;
    for (int kill = 0; kill < 20; ++kill) {
        dropsAtFiveAndAHalf += killWithGap(5.5f) ? 1 : 0;
        dropsAtSix += killWithGap(6.0f) ? 1 : 0;
    }
    EXPECT_EQ(dropsAtFiveAndAHalf, 0) << "trunc(5.5) = 5 is not above 5";
    EXPECT_GT(dropsAtSix, 0);
    EXPECT_LT(dropsAtSix, 20) << "a drop comes with chance 0.7 only";
}

TEST_F(EnemyRewardTest, TheDropClockCountsWholeSecondsEitherWay) {
    struct Case {
        float gameTime;
        float lastDrop;
        bool mayDrop;
    };
    const Case cases[] = {
        {10.0f, 4.0f, true}, {10.0f, 4.01f, false}, {4.0f, 10.0f, true}, {4.0f, 9.5f, false}, {0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        int drops = 0;
        for (int attempt = 0; attempt < 20; ++attempt) {
            data->m_fGameTime = c.gameTime;
            data->m_fLastDropTime = c.lastDrop;
            if (EnemyReward::dropItem(layer.get(), {240, 400})) {
                ++drops;
                EXPECT_EQ(data->m_fLastDropTime, c.gameTime) << "a drop restarts the shared clock";
            } else {
                EXPECT_EQ(data->m_fLastDropTime, c.lastDrop);
            }
        }
        EXPECT_EQ(drops > 0, c.mayDrop) << c.gameTime << " after " << c.lastDrop;
    }
}

} // namespace
