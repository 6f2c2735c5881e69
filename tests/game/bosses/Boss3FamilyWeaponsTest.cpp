/*
 * Checks how often, where from, which way and how many at a time the bosses of levels 3 to 6
 * shoot. bossInStage brings a boss to the wanted stage and empties the shot record, so that what
 * follows belongs to that stage. The tests then step the layer, pick shots by attack and speed,
 * group them by frame with volleys and turn those frames into distances with gaps. For rage, a
 * measured hit takes the boss just below its limit, and the record is emptied once more before
 * counting. Sixty frames make one second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "Boss3FamilySupport.h"
#include "game/bosses/BossShot.h"
#include "game/bosses/CBossFive.h"
#include "game/bosses/CBossFour.h"
#include "game/bosses/CBossSix.h"
#include "game/bosses/CBossThree.h"
#include "game/projectiles/BulletMath.h"

namespace {

// Degrees in a radian, 180 / pi.
constexpr float kDegrees = 57.29578f;

// The angle of `v` counter-clockwise from (-1, -1), where the streams start.
float sweepAngle(engine::Vec2 v) {
    // The cross product gives the sine part and the dot product the cosine part, so atan2 keeps
    // the sign. Straight down (0, -1) gives 0.707 and 0.707, that is 45 degrees; (1, -1) gives 90,
    // the far end of the quarter circle.
    const engine::Vec2 start = engine::Vec2{-1.0f, -1.0f}.normalized();
    return std::atan2(start.x * v.y - start.y * v.x, start.dot(v)) * kDegrees;
}

// The size of the angle in degrees without its sign. The vectors need not be unit length, because
// their lengths cancel out inside atan2.
float angleBetween(engine::Vec2 a, engine::Vec2 b) {
    return std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.dot(b)) * kDegrees);
}

// Shared helpers for picking shots out of the record and for bringing a boss to a given stage.
class FamilyWeapons : public Boss3To7Test {
protected:
    using Pred = std::function<bool(const Shot&)>;
    // Captures by value because the predicate outlives the parameters. The speed is compared
    // exactly, so it must be the very constant the weapon uses, not a computed value.
    static Pred by(int attack, float speed) {
        return [=](const Shot& s) { return s.data.mAttack == attack && s.data.mSpeed == speed; };
    }
    // Frames on which shots matching `pred` came, with how many came on each.
    std::map<int, int> volleys(const Pred& pred) const {
        // The map sorts by frame, which gaps relies on to get positive distances.
        std::map<int, int> found;
        for (const Shot& shot : shotsWhere(pred)) ++found[shot.frame];
        return found;
    }
    // Distances in frames between neighbouring volleys: volleys on frames 1 and 62 give {61}. With
    // n volleys there are n - 1 gaps, so comparing with a one-element list also proves that
    // exactly two volleys came.
    static std::vector<int> gaps(const std::map<int, int>& volleys) {
        std::vector<int> result;
        // -1 means that no volley has been seen yet; the first one has nothing to be measured
        // from.
        int last = -1;
        for (const auto& [at, count] : volleys) {
            if (last >= 0) result.push_back(at - last);
            last = at;
        }
        return result;
    }
    // Adds the boss and fights it forward, emptying the hit points of one stage after another
    // until stageState is reached. That value must be a fighting stage, since the loop has no
    // other way out.
    template <class T>
    engine::RefPtr<T> bossInStage(engine::RefPtr<T> boss, int stageState) {
        addBoss(boss);
        // Fighting stages lie two states apart with a changing state between them, hence the step
        // of 2.
        for (int state = BossBase::kStage1;; state += 2) {
            // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a
            // value.
            EXPECT_TRUE(stepUntilStage(boss.get(), state, 12.0f));
            if (state == stageState) break;
            boss->underAttack(boss->getHitPoints());
        }
        // Drops the shots of the entry and of earlier stages, so counts begin with the wanted
        // stage.
        forgetShots();
        return boss;
    }
    // A part's position counts from the lower left corner of the boss, while the boss's own
    // position is its centre, so half the size comes off first. No scale or rotation is taken into
    // account.
    static engine::Vec2 partInLayer(const CBossThreeFamily& boss, int part) {
        const engine::Size size = boss.getContentSize();
        return boss.getPosition() - engine::Vec2{size.width / 2, size.height / 2} + boss.getPart(part)->getPosition();
    }
};

TEST_F(FamilyWeapons, BossThreeFansFromTheFirstFrameOfStageOneUntilItEnds) {
    setLevel(3);
    auto boss = bossInStage(CBossThree::createBoss(), BossBase::kStage1);
    step();
    const auto fans = shotsWhere([](const Shot& s) { return s.data.mAttack == 12 && s.data.mKind == BT_DEFAULT; });
    ASSERT_EQ(fans.size(), 8u) << "a fan on the first frame of stage 1";
    for (size_t i = 0; i < fans.size(); ++i) {
        // Eight directions spread evenly in x from -0.8 to 0.8: the step is 1.6 / 7 = 0.22857143,
        // so i = 7 gives 0.8. They are normalized afterwards, so the angles between them are not
        // equal.
        const engine::Vec2 expected = engine::Vec2{0.22857143f * static_cast<float>(i) - 0.8f, -1.0f}.normalized();
        EXPECT_NEAR(fans[i].data.mDirection.x, expected.x, 1e-5);
        EXPECT_NEAR(fans[i].data.mDirection.y, expected.y, 1e-5);
        EXPECT_NEAR(fans[i].start.y, boss->getPositionY() - 0.4f * 429.0f, 0.01f);
        EXPECT_EQ(fans[i].z, 30);
    }
    // The first fan came on the single step above; 61 more frames are just enough for the second.
    step(61);
    EXPECT_EQ(gaps(volleys(by(12, 150.0f))), std::vector<int>{61}) << "one fan a second";

    boss->underAttack(boss->getHitPoints());
    forgetShots();
    // 180 frames would hold at least two more fans at 61 frames apart, so an empty record means
    // they really stopped.
    step(180);
    EXPECT_TRUE(shotsWhere(by(12, 150.0f)).empty()) << "the fans stop with stage 1";
}

TEST_F(FamilyWeapons, BossThreeStreamsFromBInSixSteps) {
    setLevel(3);
    auto boss = bossInStage(CBossThree::createBoss(), BossBase::kStage2);
    stepSeconds(4.9f);
    const auto stream = shotsWhere(by(12, 150.0f));
    ASSERT_GE(stream.size(), 48u);
    // Read after the shooting, so the comparison below also needs the boss to have held its place
    // through stage 2.
    const engine::Vec2 b = partInLayer(*boss, CBossThree::kPartB);
    for (size_t i = 0; i < 48; ++i) {
        SCOPED_TRACE(i);
        // Eight shots go out in one direction before the stream turns by 18 degrees: shots 0 to 7
        // at 0, 8 to 15 at 18, 40 to 47 at 90. 48 shots make one full sweep.
        EXPECT_NEAR(sweepAngle(stream[i].data.mDirection), 18.0f * static_cast<float>(i / 8 % 6), 1e-3);
        EXPECT_NEAR(stream[i].start.x, b.x, 0.01f);
        EXPECT_NEAR(stream[i].start.y, b.y, 0.01f);
    }
    const auto rockets = volleys(by(22, 250.0f));
    // A single gap also says that exactly two rockets left within the 4.9 s.
    EXPECT_EQ(gaps(rockets), std::vector<int>{121}) << "a rocket every 2 s";
}

TEST_F(FamilyWeapons, BossThreeStageThreeStreamsFinerAndFasterInRage) {
    setLevel(3);
    auto boss = bossInStage(CBossThree::createBoss(), BossBase::kStage3);
    stepSeconds(4.1f);
    auto stream = shotsWhere(by(12, 150.0f));
    ASSERT_GE(stream.size(), 16u);
    // Here the stream turns with every shot: 8 directions over 90 degrees are 90 / 7 = 12.86
    // degrees apart. Shot 7 is at 90 and shot 8 starts over at 0, so 16 shots cover two sweeps.
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(sweepAngle(stream[i].data.mDirection), 90.0f / 7 * static_cast<float>(i % 8), 1e-3);
    for (int gap : gaps(volleys(by(12, 150.0f)))) EXPECT_EQ(gap, 7);
    for (int gap : gaps(volleys(by(22, 250.0f)))) EXPECT_EQ(gap, 121);

    // Stage 3 starts with 6300 points, so a hit of 2801 leaves 3499; the limit is 3500.
    boss->underAttack(6300 - 3499);  // 3499 of 17500 is just below 20 %
    ASSERT_TRUE(boss->isRage());
    forgetShots();
    stepSeconds(2.1f);
    stream = shotsWhere(by(12, 150.0f));
    // 17 shots are one more than a sweep of 16, so the return to the start is in the record as
    // well.
    ASSERT_GE(stream.size(), 17u);
    for (size_t i = 1; i < stream.size(); ++i) {
        // Compares neighbours instead of absolute angles, so it does not matter where in its sweep
        // the stream stood when the record was emptied. The jump back from 90 to 0 is negative and
        // is skipped; the others are 90 / 15 = 6 degrees.
        const float step = sweepAngle(stream[i].data.mDirection) - sweepAngle(stream[i - 1].data.mDirection);
        if (step > 0) {
            EXPECT_NEAR(step, 6.0f, 1e-3) << "16 directions over the quarter circle";
        }
    }
    for (int gap : gaps(volleys(by(12, 150.0f)))) EXPECT_EQ(gap, 3) << "every 0.05 s";
    const auto rockets = volleys(by(22, 250.0f));
    // Two volleys at the least, so that the loop below has a gap to check.
    EXPECT_GE(rockets.size(), 2u);
    for (int gap : gaps(rockets)) EXPECT_EQ(gap, 61) << "a rocket every second";
}

TEST_F(FamilyWeapons, BossFourPairsAndRingsThenDenserRingsInRage) {
    setLevel(4);
    auto boss = bossInStage(CBossFour::createBoss(), BossBase::kStage1);
    step();
    const auto pairs = shotsWhere(by(14, 150.0f));
    // Three directions from two muzzles. Shots i / 2 share a direction and i % 2 picks the muzzle,
    // so shots 0 and 1 are the pair flying to the lower left.
    ASSERT_EQ(pairs.size(), 6u);
    const float gunWidth = boss->getPart(CBossFour::kBottomGun)->getContentSize().width;
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Beside the bottom gun, on the boss's lower edge (the boss has swept on since).
        EXPECT_NEAR(pairs[i].start.x - pairs[i % 2].start.x, 0.0f, 1e-4);
        EXPECT_NEAR(pairs[1].start.x - pairs[0].start.x, 0.6f * gunWidth, 1e-3);
        EXPECT_NEAR(pairs[i].start.y, boss->getPositionY() - 145.0f, 0.01f);
        // i / 2 runs through 0, 1, 2, which makes x -1, 0 and 1: lower left, straight down, lower
        // right.
        const engine::Vec2 expected = engine::Vec2{static_cast<float>(i / 2) - 1.0f, -1.0f}.normalized();
        EXPECT_NEAR(pairs[i].data.mDirection.x, expected.x, 1e-5);
    }
    stepSeconds(4.1f);
    const auto rings = volleys(by(14, 300.0f));
    ASSERT_EQ(rings.size(), 2u);
    for (const auto& [at, count] : rings) EXPECT_EQ(count, 8);
    EXPECT_EQ(gaps(rings), std::vector<int>{121});

    boss->underAttack(boss->getHitPoints());
    ASSERT_TRUE(stepUntilStage(boss.get(), BossBase::kStage2, 12.0f));
    forgetShots();
    stepSeconds(4.1f);
    for (const auto& [at, count] : volleys(by(14, 300.0f))) EXPECT_EQ(count, 8);
    // Leaves 6999 of the 20000 points of stage 2, enough for rage. The record is emptied after it
    // so that rings of 8 and of 16 don't mix.
    boss->underAttack(20000 - 6999);
    ASSERT_TRUE(boss->isRage());
    forgetShots();
    stepSeconds(2.1f);
    const auto rageRings = volleys(by(14, 300.0f));
    ASSERT_GE(rageRings.size(), 2u);
    for (const auto& [at, count] : rageRings) EXPECT_EQ(count, 16);
    for (int gap : gaps(rageRings)) EXPECT_EQ(gap, 61);
    // The stream leaves from the lower edge of the left gun at a speed of its own.
    const auto stream =
        shotsWhere([](const Shot& s) { return s.data.mAttack == 14 && s.z == 35 && s.data.mSpeed < 300.0f; });
    // The stream's speed varies from shot to shot, so by() can't select it; the upper bound of 300
    // keeps the rings out.
    ASSERT_FALSE(stream.empty());
    const engine::Sprite* gun = boss->getPart(CBossFour::kLeftGun);
    const engine::Vec2 gunEdge =
        partInLayer(*boss, CBossFour::kLeftGun) - engine::Vec2{0.0f, gun->getContentSize().height / 2};
    for (const Shot& s : stream) {
        EXPECT_NEAR(s.start.x, gunEdge.x, 0.01f);
        EXPECT_NEAR(s.start.y, gunEdge.y, 0.01f);
        // The speeds lie in a half-open range, 150 included and 250 not.
        EXPECT_GE(s.data.mSpeed, 150.0f);
        EXPECT_LT(s.data.mSpeed, 250.0f);
    }
}

TEST_F(FamilyWeapons, BossFiveTurretLasersLagThePlayerByTheTurn) {
    setLevel(5);
    // The player stands on the layer before the boss comes, so the turrets have something to aim
    // at from the start.
    auto player = placePlayer({100.0f, 100.0f});
    auto boss = bossInStage(CBossFive::createBoss(), BossBase::kStage2);
    // The aim and the muzzle are worked out from this position, so the boss must not move during
    // the test.
    const engine::Vec2 at = boss->getPosition();
    stepSeconds(2.0f);
    EXPECT_EQ(boss->getPosition(), at) << "stage 2 holds its place";
    auto lasers = shotsWhere(by(88, 350.0f));
    ASSERT_GE(lasers.size(), 3u);
    // The last laser is taken because the turret needs time to turn; by then it should point at
    // the player.
    const Shot& settled = lasers.back();
    EXPECT_LT(angleBetween(settled.data.mDirection, BossShot::aimDirection(at, player->getPosition())), 0.1f);
    EXPECT_EQ(settled.z, 35);
    EXPECT_EQ(settled.data.mKind, BT_LASER);
    // At rotation 0 the laser's picture points straight down, so turning (0, -1) clockwise by its
    // rotation gives the way it faces.
    const engine::Vec2 faces = BulletMath::turnClockwise({0.0f, -1.0f}, settled.bullet->getRotation());
    EXPECT_LT(angleBetween(settled.data.mDirection, faces), 1e-3) << "the laser turned as the turret";
    // The muzzle lies 60 units from the boss's centre along the line of fire, so it moves round
    // with the turret.
    const engine::Vec2 muzzle = at + settled.data.mDirection * 60.0f;
    EXPECT_NEAR(settled.start.x, muzzle.x, 0.01f);
    EXPECT_NEAR(settled.start.y, muzzle.y, 0.01f);

    // A jump to the side puts the turret off target: the first laser must still miss by more than
    // 5 degrees, while the last one is on the player again.
    player->setPosition(400.0f, 100.0f);
    forgetShots();
    stepSeconds(2.0f);
    lasers = shotsWhere(by(88, 350.0f));
    ASSERT_GE(lasers.size(), 3u);
    const engine::Vec2 toPlayer = BossShot::aimDirection(at, player->getPosition());
    EXPECT_GT(angleBetween(lasers[0].data.mDirection, toPlayer), 5.0f) << "still turning";
    EXPECT_LT(angleBetween(lasers.back().data.mDirection, toPlayer), 0.1f);
}

TEST_F(FamilyWeapons, BossFiveRocketPairsGrowToFourInRage) {
    setLevel(5);
    auto boss = bossInStage(CBossFive::createBoss(), BossBase::kStage3);
    stepSeconds(2.1f);
    for (const auto& [at, count] : volleys(by(26, 250.0f))) EXPECT_EQ(count, 2);
    // Stage 3 starts with 15000 points; the limit is 9000, so 8999 is the highest value that
    // brings rage.
    boss->underAttack(15000 - 8999);  // 8999 of 45000: below 20 %
    ASSERT_TRUE(boss->isRage());
    forgetShots();
    stepSeconds(2.1f);
    const auto volleysInRage = volleys(by(26, 250.0f));
    ASSERT_EQ(volleysInRage.size(), 2u);
    for (const auto& [at, count] : volleysInRage) EXPECT_EQ(count, 4);
    // The rockets of rage leave straight to the right, wherever the player is.
    for (const Shot& s : shotsWhere(by(26, 250.0f))) EXPECT_EQ(s.data.mDirection, engine::Vec2(1.0f, 0.0f));
}

TEST_F(FamilyWeapons, BossSixFansFourTimesThenRestsAndKeepsItsTurretsThroughTheChange) {
    setLevel(6);
    placePlayer({240.0f, 100.0f});
    auto boss = bossInStage(CBossSix::createBoss(), BossBase::kStage1);
    stepSeconds(5.0f);
    const auto fans = volleys(by(18, 150.0f));
    // Six fans give five gaps, so reading the first four below stays inside the list.
    ASSERT_GE(fans.size(), 6u);
    for (const auto& [at, count] : fans) EXPECT_EQ(count, 12) << "6 directions from two muzzles";
    // 0.2 s apart, then 1.7 s to the next round (a frame either way as the steps fall).
    const std::vector<int> gapsSeen = gaps(fans);
    const int expected[] = {12, 12, 12, 102};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(gapsSeen[i], expected[i], 1);
    // Single gaps may be a frame off, but a whole round must come out exactly: 3 * 12 + 102 = 138
    // frames.
    EXPECT_EQ(gapsSeen[0] + gapsSeen[1] + gapsSeen[2] + gapsSeen[3], 138) << "2.3 s a round";

    boss->underAttack(boss->getHitPoints());
    forgetShots();
    // 3 s are longer than a round of 2.3 s, so a fan would have shown up if they went on.
    stepSeconds(3.0f);
    EXPECT_EQ(boss->getStageState(), BossBase::kChanging1);
    EXPECT_TRUE(shotsWhere(by(18, 150.0f)).empty()) << "the fans stop with stage 1";
    EXPECT_GE(volleys(by(28, 150.0f)).size(), 2u) << "the turrets fire on";
}

TEST_F(FamilyWeapons, BossSixRingsComeTwiceAsOftenAndTwiceAsDenseInRage) {
    setLevel(6);
    auto boss = bossInStage(CBossSix::createBoss(), BossBase::kStage2);
    stepSeconds(3.1f);
    auto rings = volleys(by(18, 300.0f));
    ASSERT_GE(rings.size(), 3u);
    for (const auto& [at, count] : rings) EXPECT_EQ(count, 16);
    for (int gap : gaps(rings)) EXPECT_EQ(gap, 61);
    // Stage 2 starts with 27500 points; the hit of 16501 leaves one point less than the limit of
    // 11000.
    boss->underAttack(27500 - 10999);  // 10999 of 55000: below 20 %
    ASSERT_TRUE(boss->isRage());
    forgetShots();
    stepSeconds(2.1f);
    rings = volleys(by(18, 300.0f));
    ASSERT_GE(rings.size(), 4u);
    for (const auto& [at, count] : rings) EXPECT_EQ(count, 32);
    // Half of the second between rings outside rage, and with 32 shots instead of 16.
    for (int gap : gaps(rings)) EXPECT_EQ(gap, 30);
    for (int gap : gaps(volleys(by(28, 250.0f)))) EXPECT_EQ(gap, 61) << "a rocket every second";
}

} // namespace
