/*
 * Runs the same tests over four bosses of one family, described in a table by their hit points,
 * targets, bar readings and damage pictures for each stage. A boss flies in, fights its stages
 * with a change between them, and after the last one explodes, is hidden and is then removed,
 * which is when the level is marked as passed. A bullet counts only while a stage is being fought
 * and only on the target. The expected numbers are written out in the table, so a change to a
 * boss's numbers has to be made here as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Boss3FamilySupport.h"
#include "game/bosses/CBossFive.h"
#include "game/bosses/CBossFour.h"
#include "game/bosses/CBossSix.h"
#include "game/bosses/CBossThree.h"

namespace {

struct Damage {
    int part;
    const char* frame;
};

// One boss's expected course. The length of hitPoints gives the number of stages; targets,
// barAtStart and damaged are indexed by the same stage and need an entry for each.
struct FamilyCase {
    const char* name;
    int level;
    std::function<engine::RefPtr<CBossThreeFamily>()> create;
    std::vector<int> hitPoints;                // by stage
    std::vector<int> targets;                  // target part by stage
    std::vector<float> barAtStart;             // the bar when each stage begins
    std::vector<std::vector<Damage>> damaged;  // pictures once each stage is over
    float entrySeconds;                        // until stage 1
    engine::Vec2 fightsFrom;                   // where stage 1 begins
    bool band;                                 // hit in a fixed band instead of the target part
};

void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

template <class T>
std::function<engine::RefPtr<CBossThreeFamily>()> maker() {
    // Creation waits until a test calls the function, since the table is built before the fixture
    // has set up the director and the assets. The pointer is handed on as the family's base type.
    return [] { return engine::RefPtr<CBossThreeFamily>(T::createBoss()); };
}

// The bar shows what is left of the sum of all stages. CBossThree has 5600 + 5600 + 6300 = 17500,
// so its second stage begins at 11900 / 17500 = 68 % and its third at 6300 / 17500 = 36 %.
const FamilyCase kFamily[] = {
    {"CBossThree", 3, maker<CBossThree>(), {5600, 5600, 6300},
     {CBossThree::kPartD, CBossThree::kPartB, CBossThree::kPartC}, {100.0f, 68.0f, 36.0f},
     {{{CBossThree::kPartA, "Boss03_Body01_02.png"}, {CBossThree::kPartD, "Boss03_Body04_02.png"}},
      {{CBossThree::kPartB, "Boss03_Body02_02.png"}},
      {{CBossThree::kPartC, "Boss03_Body03_02.png"}}},
     8.5f, {96.0f, 730.0f}, false},
    {"CBossFour", 4, maker<CBossFour>(), {15000, 20000}, {CBossFour::kPartB, CBossFour::kPartA},
     {100.0f, 100.0f * 20000 / 35000},
     {{{CBossFour::kPartB, "Boss04_Body02_02.png"}, {CBossFour::kBottomGun, "Boss04_Body03_02.png"}},
      {{CBossFour::kPartA, "Boss04_Body01_02.png"},
       {CBossFour::kLeftGun, "Boss04_Body03_02.png"},
       {CBossFour::kRightGun, "Boss04_Body03_02.png"}}},
     8.5f, {144.0f, 570.0f}, false},
    {"CBossFive", 5, maker<CBossFive>(), {15000, 15000, 15000},
     {CBossFive::kPartD, CBossFive::kPartB, CBossFive::kPartC}, {100.0f, 200.0f / 3, 100.0f / 3},
     {{{CBossFive::kPartA, "Boss05_Body01_02.png"}, {CBossFive::kPartD, "Boss05_Body04_02.png"}},
      {{CBossFive::kPartB, "Boss05_Body02_02.png"}},
      {{CBossFive::kPartC, "Boss05_Body03_02.png"}}},
     8.5f, {96.0f, 570.0f}, false},
    {"CBossSix", 6, maker<CBossSix>(), {27500, 27500}, {CBossSix::kPartDL, CBossSix::kPartDR}, {100.0f, 50.0f},
     {{{CBossSix::kPartDL, "Boss06_Body04_02.png"}, {CBossSix::kPartDR, "Boss06_Body04_02.png"}},
      {{CBossSix::kPartB, "Boss06_Body02_02.png"},
       {CBossSix::kPartC, "Boss06_Body03_02.png"},
       {CBossSix::kPartA, "Boss06_Body01_02.png"}}},
     8.0f, {240.0f, 570.0f}, true},
};

class FamilyStages : public Boss3To7Test, public ::testing::WithParamInterface<FamilyCase> {
protected:
    // Sets the level before the boss is made. The boss is still flying in on return, so a test
    // that needs a fight steps to kStage1 first.
    engine::RefPtr<CBossThreeFamily> enter() {
        const FamilyCase& c = GetParam();
        setLevel(c.level);
        auto boss = addBoss(c.create());
        return boss;
    }
    // The target part's box moved into the layer's coordinates.
    static engine::Rect expectedBox(const CBossThreeFamily& boss) {
        // A part's box is counted from the boss's lower left corner, while the boss's position is
        // its centre, so half the size is taken off: a boss of 200 by 100 at (240, 570) would have
        // its corner at (140, 520). Scale is left out, which fits the fighting scale of 1.
        engine::Rect box = boss.getTargetPart()->getBoundingBox();
        const engine::Size size = boss.getContentSize();
        box.origin += boss.getPosition() - engine::Vec2{size.width / 2, size.height / 2};
        return box;
    }
    // A point on the boss (a part's centre, or the boss's own centre) that the hit box misses.
    engine::Vec2 pointOffTheTarget(const CBossThreeFamily& boss, const engine::Rect& box) const {
        const engine::Size size = boss.getContentSize();
        const engine::Vec2 corner = boss.getPosition() - engine::Vec2{size.width / 2, size.height / 2};
        for (int i = 0; engine::Sprite* part = boss.getPart(i); ++i) {
            const engine::Vec2 at = corner + part->getPosition();
            if (!bulletWouldMeet(at, box)) return at;
        }
        ADD_FAILURE() << "every part lies under the hit box";
        return {};
    }
};

TEST_P(FamilyStages, ChangesStageAtItsThresholdsAndShowsItsDamage) {
    const FamilyCase& c = GetParam();
    auto boss = enter();
    EXPECT_EQ(boss->getTag(), 12000);
    EXPECT_EQ(boss->getStageState(), BossBase::kEntering);
    EXPECT_FALSE(boss->isCheck());
    EXPECT_FALSE(boss->getBaseSprite()->isVisible()) << "the base is hidden";
    // Far more than a stage holds, so damage that got through would show at once.
    boss->underAttack(1000000);
    EXPECT_EQ(boss->getHitPoints(), c.hitPoints[0]) << "nothing counts while it flies in";
    EXPECT_FLOAT_EQ(barPercent(), 100.0f);

    stepSeconds(c.entrySeconds - 0.1f);
    EXPECT_EQ(boss->getStageState(), BossBase::kEntering);
    // With an entry of 8.5 s the boss is still entering at 8.4 s and must be fighting within the
    // next 0.3 s, which pins the time from both sides.
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 0.3f));
    EXPECT_EQ(boss->getPhase(), BossBase::kPhaseFighting);
    EXPECT_FLOAT_EQ(boss->getScale(), 1.0f);
    EXPECT_NEAR(boss->getPositionX(), c.fightsFrom.x, 2.5f);
    EXPECT_NEAR(boss->getPositionY(), c.fightsFrom.y, 0.01f);

    const int stages = static_cast<int>(c.hitPoints.size());
    for (int s = 0; s < stages; ++s) {
        SCOPED_TRACE(::testing::Message() << "stage " << s + 1);
        const bool last = s == stages - 1;
        // Fighting and changing states alternate, so stage s, counted from 0, is kStage1 + 2 * s
        // and the change after it is kChanging1 + 2 * s.
        ASSERT_EQ(boss->getStageState(), BossBase::kStage1 + 2 * s);
        EXPECT_TRUE(boss->isCheck());
        EXPECT_EQ(boss->getTargetPart(), boss->getPart(c.targets[static_cast<size_t>(s)]));
        EXPECT_NEAR(barPercent(), c.barAtStart[static_cast<size_t>(s)], 1e-3);
        ASSERT_EQ(boss->getHitPoints(), c.hitPoints[static_cast<size_t>(s)]);

        boss->underAttack(boss->getHitPoints() - 1);
        EXPECT_EQ(boss->getStageState(), BossBase::kStage1 + 2 * s) << "1 hit point left";
        boss->underAttack(1);  // exactly 0 ends the stage
        for (const Damage& d : c.damaged[static_cast<size_t>(s)])
            EXPECT_TRUE(shows(boss->getPart(d.part), d.frame)) << d.frame;
        EXPECT_FALSE(boss->isCheck());
        if (last) {
            EXPECT_EQ(boss->getStageState(), BossBase::kDestroyed);
            EXPECT_EQ(boss->getPhase(), BossBase::kPhaseDying);
            EXPECT_FLOAT_EQ(barPercent(), 0.0f);
            break;
        }
        EXPECT_EQ(boss->getStageState(), BossBase::kChanging1 + 2 * s);
        // The next stage's hit points are filled in as soon as the change begins, so the bar
        // already stands at its next starting value while damage is still refused.
        EXPECT_EQ(boss->getHitPoints(), c.hitPoints[static_cast<size_t>(s) + 1]);
        EXPECT_NEAR(barPercent(), c.barAtStart[static_cast<size_t>(s) + 1], 1e-3);
        boss->underAttack(1000000);
        EXPECT_EQ(boss->getHitPoints(), c.hitPoints[static_cast<size_t>(s) + 1]) << "no damage while it changes";
        ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1 + 2 * (s + 1), 10.0f));
    }

    step(60);
    EXPECT_LT(boss->getScale(), 1.0f) << "shrinks while it explodes";
    ASSERT_TRUE(stepUntil([&] { return !boss->isVisible(); }, 10.0f));
    EXPECT_TRUE(onLayer(boss.get())) << "hidden first, removed a second later";
    EXPECT_FALSE(data->m_bLevelPassed);
    // The boss is still on the layer 0.9 s after it was hidden and has to be gone within 0.3 s
    // more. The level counts as passed with the removal, not with the last hit.
    stepSeconds(0.9f);
    EXPECT_TRUE(onLayer(boss.get()));
    ASSERT_TRUE(stepUntil([&] { return !onLayer(boss.get()); }, 0.3f));
    EXPECT_EQ(boss->getPhase(), BossBase::kPhaseRemoved);
    EXPECT_TRUE(data->m_bLevelPassed);
    EXPECT_FALSE(data->m_bReloadSchedule);
    EXPECT_FALSE(barFrame->isVisible());
    EXPECT_FALSE(barFill->isVisible());
}

TEST_P(FamilyStages, OnlyABulletOnTheTargetCounts) {
    const FamilyCase& c = GetParam();
    auto boss = enter();
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 10.0f));
    constexpr int kAttack = 250;
    const int stages = static_cast<int>(c.hitPoints.size());
    for (int s = 0; s < stages; ++s) {
        SCOPED_TRACE(::testing::Message() << "stage " << s + 1);
        const engine::Rect box = boss->getCurBoundbox();
        if (c.band) {
            EXPECT_EQ(box.size, CBossSix::kBandSize);
            // The band's centre lies at 0.385 of a height of 275, so (0.385 - 0.5) * 275 puts it
            // 31.625 below the boss's centre.
            const engine::Vec2 centre = boss->getPosition() + engine::Vec2{0.0f, (0.385f - 0.5f) * 275.0f};
            EXPECT_NEAR(box.getMidX(), centre.x, 0.01f);
            EXPECT_NEAR(box.getMidY(), centre.y, 0.01f);
        } else {
            EXPECT_EQ(box, expectedBox(*boss));
        }
        const int hitPoints = boss->getHitPoints();
        clearEscorts();  // so no escort flying over the boss takes the bullet
        auto miss = shootAt(pointOffTheTarget(*boss, box), kAttack);
        step();
        EXPECT_EQ(boss->getHitPoints(), hitPoints) << "a bullet beside the target passes";
        EXPECT_EQ(miss->getState(), CBullet::kFlying);
        // Taken away so that it cannot meet the target in a later step and spoil the hit point
        // count.
        miss->removeFromParent();

        // The box is read again because the boss may have moved during the last step.
        auto hit = shootAt(centreOf(boss->getCurBoundbox()), kAttack);
        step();
        EXPECT_EQ(boss->getHitPoints(), hitPoints - kAttack);
        EXPECT_EQ(hit->getState(), CBullet::kRemoving);
        EXPECT_TRUE(boss->getChildByTag(BossBase::kHitFlashTag)) << "the hit overlay plays";

        boss->underAttack(boss->getHitPoints());
        if (s + 1 < stages) {
            // While the stage changes, a bullet on the old target passes.
            clearEscorts();
            // Aimed at the box saved at the start of the stage, as the target may already be
            // another one.
            auto during = shootAt(centreOf(box), kAttack);
            step();
            EXPECT_EQ(during->getState(), CBullet::kFlying);
            during->removeFromParent();
            ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1 + 2 * (s + 1), 10.0f));
        }
    }
}

TEST_P(FamilyStages, AHitTintsTheTintedPartsRed) {
    auto boss = enter();
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 10.0f));
    std::vector<engine::Sprite*> tinted;
    // CBossSix is hit through its band and reddens three parts that are not its target parts; the
    // others redden the target itself.
    if (GetParam().band)
        tinted = {boss->getPart(CBossSix::kPartA), boss->getPart(CBossSix::kPartB), boss->getPart(CBossSix::kPartC)};
    else
        tinted = {boss->getTargetPart()};
    boss->underAttack(10);
    for (engine::Sprite* part : tinted) EXPECT_EQ(part->getColor(), engine::Color3B::red());
    // Six frames make just 0.1 s, so the seventh is past it despite rounding.
    step(7);
    for (engine::Sprite* part : tinted) EXPECT_EQ(part->getColor(), engine::Color3B::white()) << "after 0.1 s";
    EXPECT_TRUE(boss->isFlashRestored());

    // A stage-ending hit leaves no red behind.
    boss->underAttack(boss->getHitPoints());
    for (engine::Sprite* part : tinted) EXPECT_EQ(part->getColor(), engine::Color3B::white());
}

TEST_P(FamilyStages, EscortsKeepComingThroughTheStageChange) {
    auto boss = enter();
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 10.0f));
    boss->underAttack(boss->getHitPoints());
    const int before = airSent();
    // 362 frames hold two escorts wherever the timer stood when the stage ended, provided the
    // change does not stop or reset it.
    step(2 * 181);  // an escort comes on the frame its timer passes 3 s, every 181 frames
    EXPECT_EQ(boss->getStageState(), BossBase::kChanging1);
    EXPECT_EQ(airSent() - before, 2);
}

INSTANTIATE_TEST_SUITE_P(Bosses, FamilyStages, ::testing::ValuesIn(kFamily),
                         [](const auto& param) { return std::string(param.param.name); });

// With level 8 set, the boss's removal sets m_bReloadSchedule and leaves m_bLevelPassed false, the
// reverse of what the stage test expects on the bosses' own levels.
TEST_F(Boss3To7Test, OnTheEndlessLevelTheSchedulesRestartInsteadOfPassing) {
    setLevel(8);
    data->m_nEndlessLevel = 6;
    auto boss = addBoss(CBossSix::createBoss());
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage1, 10.0f));
    // Exactly one stage's hit points from the table, so each of the two calls ends one stage.
    boss->underAttack(27500);
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage2, 10.0f));
    boss->underAttack(27500);
    ASSERT_TRUE(stepUntil([&] { return !onLayer(boss.get()); }, 12.0f));
    EXPECT_FALSE(data->m_bLevelPassed);
    EXPECT_TRUE(data->m_bReloadSchedule);
}

} // namespace
