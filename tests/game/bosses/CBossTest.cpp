/*
 * Steps the level-1 boss frame by frame and checks when its commandos appear, how they are set up
 * and when the level counts as passed. The fixture puts the boss on the layer, and stepNoting
 * records each enemy sprite with the frame of its first appearance. The timing checks work from
 * that record.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BossFixture.h"
#include "game/bosses/CBoss.h"
#include "game/enemies/CEnemySprite.h"

namespace {

class CBossTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        setLevel(1);
        // Cleared after the set-up, so the final check on the music sees only calls made from the
        // boss's creation on.
        audio->calls.clear();
        boss = CBoss::createBoss(BK_BOSS01);
        layer->addChild(boss, 34);
    }
    struct Sent {
        // Holding a reference keeps the address in use after a commando leaves the layer, so
        // stepNoting cannot mistake a new sprite for a noted one.
        engine::RefPtr<CEnemySprite> commando;
        int frame;
    };
    void stepNoting(int frames) {
        for (int i = 0; i < frames; ++i) {
            step();
            for (const auto& child : layer->getChildren()) {
                auto* enemy = dynamic_cast<CEnemySprite*>(child.get());
                if (!enemy || std::any_of(sent.begin(), sent.end(), [&](const Sent& s) { return s.commando.get() == enemy; }))
                    continue;
                sent.push_back({engine::RefPtr<CEnemySprite>(enemy), frame});
            }
        }
    }

    engine::RefPtr<CBoss> boss;
    std::vector<Sent> sent;
};

TEST_F(CBossTest, SendsTwentyThreeSpreadFiringCommandosOneASecondAfterThreeSeconds) {
    EXPECT_EQ(boss->getTag(), 12000);
    EXPECT_EQ(boss->getKind(), BK_BOSS01);
    EXPECT_EQ(boss->getState(), CBoss::kWaiting);
    EXPECT_EQ(boss->getCommandosLeft(), 23);
    // 235 frames lie past the 180-frame wait but just short of the first commando at about 240.
    stepNoting(60 * 4 - 5);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(boss->getState(), CBoss::kSending);
    stepNoting(60 * 24);
    ASSERT_EQ(sent.size(), 23u);
    EXPECT_EQ(airSent(), 23);
    EXPECT_EQ(boss->getCommandosLeft(), 0);

    const float lanes[] = {240, 100, 380};
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        const CEnemySprite* c = sent[i].commando.get();
        EXPECT_EQ(c->getWeapon(), EW_SPREAD);
        EXPECT_EQ(c->getSpawn().mAttitude, FA_TOP_DIVE);
        EXPECT_FLOAT_EQ(c->getSpawn().x, lanes[i % 3]);
        EXPECT_FLOAT_EQ(c->getSpawn().y, 730.0f);
        EXPECT_LE(c->getSpawn().mKind, EK_PLANE04);
        EXPECT_EQ(c->getSpawn().mKind, c->getData().mKind);
        EXPECT_EQ(c->getLocalZOrder(), 31);
        if (i > 0) {
            EXPECT_NEAR(sent[i].frame - sent[i - 1].frame, 60, 1) << "one a second";
        }
    }
    EXPECT_TRUE(audio->calls.empty()) << "the level-1 boss leaves the music alone";
}

TEST_F(CBossTest, PassesTheLevelFiveSecondsAfterTheLastCommandoWhateverFlies) {
    // 61 frames per commando allow one frame of drift each: 180 + 1403 + 30 = 1613.
    stepNoting(60 * 3 + 23 * 61 + 30);
    ASSERT_EQ(sent.size(), 23u);
    const int last = sent.back().frame;
    while (frame < last + 5 * 60 - 2) step();
    EXPECT_FALSE(data->m_bLevelPassed);
    step(4);
    EXPECT_TRUE(data->m_bLevelPassed);
    EXPECT_EQ(boss->getState(), CBoss::kFinished);
}

TEST(CBossKindsTest, ACommandosKindFollowsItsDraw) {
    struct Case {
        float r;
        ENEMY_KINDS kind;
    };
    // Each threshold is tried on both sides; a draw exactly on it belongs to the lower band.
    const Case cases[] = {{0.99f, EK_DEFAULT}, {0.76f, EK_DEFAULT}, {0.75f, EK_PLANE02}, {0.51f, EK_PLANE02},
                          {0.5f, EK_PLANE03},  {0.26f, EK_PLANE03}, {0.25f, EK_PLANE04}, {0.0f, EK_PLANE04}};
    for (const Case& c : cases) EXPECT_EQ(CBoss::commandoKind(c.r), c.kind) << c.r;
}

} // namespace
