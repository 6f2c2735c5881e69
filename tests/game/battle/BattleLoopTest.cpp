/*
 * Runs a real battle layer frame by frame and checks what each frame does to its spawn queues,
 * clocks, rewards, scenery and bosses. A test starts a level, often with its queues emptied, then
 * writes the layer's clock, state or score directly, steps some frames and reads back the layer
 * and the shared `data`. Those writes must follow the start, which creates the layer and fills it
 * from the level. Setting the level clock to the boss time brings the boss on the next frame, so
 * no test has to play through the waves.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "game/battle/BattleFixture.h"
#include "game/battle/SpawnFactory.h"
#include "game/bosses/CBossSeven.h"
#include "game/bosses/CDrone.h"
#include "game/enemies/CEnemySprite.h"
#include "game/projectiles/CBullet.h"
#include "game/projectiles/TargetIndex.h"

using gameworld::kDt;
using gameworld::stepFrames;

namespace {

int sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }

TEST_F(BattleTest, SetUpCopiesTheLevelAndStartsTheWaves) {
    // The full start is used because the air queue is checked below; the quiet one would have
    // emptied it. Level 3 is stored by the fixture as level ID 2, while the layer counts from 1.
    startBattle(3);
    EXPECT_EQ(layer->m_nGameState, BS_WAVES);
    EXPECT_EQ(layer->m_nLevelId, 3);
    EXPECT_EQ(layer->m_nScheduleLevel, 3);
    EXPECT_FLOAT_EQ(layer->m_fMapSpeed, data->m_curLevelData.mMapSpeed);
    EXPECT_FLOAT_EQ(layer->m_fBossTime, data->m_curLevelData.mBossTime);
    EXPECT_EQ(layer->m_szUIPrefix, "CN_");
    EXPECT_EQ(CGameLayer::getInstance(), layer.get());
    EXPECT_FALSE(layer->m_vFlyQueue.empty()) << "the level's air schedule was not taken";
}

TEST_F(BattleTest, TheInstanceIsClearedWithTheLayer) {
    startBattle(1);
    scene->removeAllChildren();
    // The fixture holds its own reference, so taking the layer out of the scene does not destroy
    // it. Dropping this last one does, and that clears the instance.
    layer = nullptr;
    EXPECT_EQ(CGameLayer::getInstance(), nullptr);
}

// A queue gives up at most one record per frame, even when several are due. The air and ground
// queues do so independently, so the first frame takes one from each.
TEST_F(BattleTest, RecordsOfOneTimeSpawnOnConsecutiveFrames) {
    startQuietBattle(1);
    layer->m_vFlyQueue = {air(EK_DEFAULT, 1.0f), air(EK_PLANE02, 1.0f), air(EK_PLANE03, 9.0f)};
    layer->m_vLandQueue = {ground(AK_DEFAULT, 1.0f), ground(AK_GREENGUN01, 1.0f)};
    layer->m_fLevelTime = 1.0f;

    stepFrames(1);
    EXPECT_EQ(layer->m_vFlyQueue.size(), 2u);
    EXPECT_EQ(layer->m_vLandQueue.size(), 1u);
    EXPECT_EQ(data->m_vAirCount[EK_DEFAULT], 1);
    EXPECT_EQ(data->m_vAirCount[EK_PLANE02], 0);
    EXPECT_EQ(data->m_vArmyCount[0], 1);
    EXPECT_EQ(data->m_vArmyCount[1], 0);
    EXPECT_EQ(childrenAtZ(BattleZ::kAirEnemy), 1u);
    EXPECT_EQ(childrenAtZ(BattleZ::kGroundUnit), 1u);

    stepFrames(1);
    EXPECT_EQ(layer->m_vFlyQueue.size(), 1u);
    EXPECT_TRUE(layer->m_vLandQueue.empty());
    EXPECT_EQ(data->m_vAirCount[EK_PLANE02], 1);
    EXPECT_EQ(data->m_vArmyCount[1], 1);
    EXPECT_EQ(childrenAtZ(BattleZ::kAirEnemy), 2u);
    EXPECT_EQ(childrenAtZ(BattleZ::kGroundUnit), 2u);
    EXPECT_NE(layer->getChildByTag(BattleTag::kAirEnemy), nullptr);
    EXPECT_NE(layer->getChildByTag(BattleTag::kGroundUnit), nullptr);

    // Twelve frames after 1.0 the clock stands near 1.2, far from the 9.0 of the last record,
    // which must still wait.
    stepFrames(10);
    EXPECT_EQ(layer->m_vFlyQueue.size(), 1u) << "a later record left early";
}

TEST_F(BattleTest, AMineRecordIsConsumedAndCountedButMakesNoNode) {
    startQuietBattle(1);
    EXPECT_EQ(SpawnFactory::airRowFor(EK_MINE).node, SpawnFactory::AirNode::None);
    // A kind with no row of its own gets the same empty answer as the mine, so a bad record is
    // dropped from the queue instead of blocking those behind it.
    EXPECT_EQ(SpawnFactory::airRowFor(99).node, SpawnFactory::AirNode::None);
    layer->m_vFlyQueue = {air(EK_MINE, 0.0f), air(static_cast<ENEMY_KINDS>(99), 0.0f)};
    const size_t children = layer->getChildrenCount();
    // Two frames, because each takes one record.
    stepFrames(2);
    EXPECT_TRUE(layer->m_vFlyQueue.empty());
    EXPECT_EQ(layer->getChildrenCount(), children);
    // The mine is handed to the tally, which keeps only kinds 0..7.
    EXPECT_EQ(sum(data->m_vAirCount), 0);
}

struct AirSpawnCase {
    ENEMY_KINDS kind;
    int tag;
    int weapon;  // -1: not an air enemy
};

class AirSpawnTest : public BattleTest, public ::testing::WithParamInterface<AirSpawnCase> {};

TEST_P(AirSpawnTest, EachKindBecomesItsNodeWithItsWeapon) {
    startQuietBattle(1);
    layer->m_vFlyQueue = {air(GetParam().kind, 0.0f)};
    stepFrames(1);
    engine::Node* spawned = nullptr;
    // The search goes by z order because the tag is one of the things under test: a helicopter has
    // its own. The queue held a single record, so at most one child matches.
    for (const auto& child : layer->getChildren())
        if (child->getLocalZOrder() == BattleZ::kAirEnemy) spawned = child.get();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->getTag(), GetParam().tag);
    // A helicopter is not a CEnemySprite, so the cast and the weapon check are skipped for it.
    if (GetParam().weapon >= 0) {
        auto* enemy = dynamic_cast<CEnemySprite*>(spawned);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->getWeapon(), GetParam().weapon);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AirSpawnTest,
                         ::testing::Values(AirSpawnCase{EK_DEFAULT, BattleTag::kAirEnemy, EW_DEFAULT},
                                           AirSpawnCase{EK_PLANE04, BattleTag::kAirEnemy, EW_DEFAULT},
                                           AirSpawnCase{EK_HELI02, BattleTag::kHelicopter, -1},
                                           AirSpawnCase{EK_AIRMINE, BattleTag::kAirEnemy, EW_MINELAYER},
                                           AirSpawnCase{EK_ARMOR, BattleTag::kAirEnemy, EW_AIMED},
                                           AirSpawnCase{EK_GHOST, BattleTag::kAirEnemy, EW_DEFAULT}));

TEST_F(BattleTest, SchedulesWaitForTheLevelClockToPassTheirTime) {
    startQuietBattle(1);
    layer->m_fLevelTime = 0.25f;
    // Built with the same float addition the clock will make, so after one frame the two are
    // exactly equal. A record is due when the clock is greater than its time, so equality must
    // leave it queued and the second frame releases it.
    const float due = 0.25f + kDt;
    layer->m_vFlyQueue = {air(EK_DEFAULT, due)};
    layer->m_vLandQueue = {ground(AK_DEFAULT, due)};
    stepFrames(1);  // the clock reaches the time but does not pass it
    EXPECT_EQ(layer->m_vFlyQueue.size(), 1u);
    EXPECT_EQ(layer->m_vLandQueue.size(), 1u);
    stepFrames(1);
    EXPECT_TRUE(layer->m_vFlyQueue.empty());
    EXPECT_TRUE(layer->m_vLandQueue.empty());
}

// A large jump in score is paid out over several frames. Both kinds of milestone advance in the
// same frame, each by one: after frame 0 there is one of each, after frame 1 two of each, then the
// points stop and the bombs go on to five.
TEST_F(BattleTest, EndlessMilestonesAdvanceAtMostOnePerFrame) {
    startQuietBattle(8);
    const int bombs = data->m_nSuperBombNum;
    const int points = data->m_nPlayerPoint;
    data->m_nScore = 250000;  // five bomb milestones, two point milestones at once

    // The last two frames repeat the final totals to show that a milestone already paid is not
    // paid again.
    const int expectedBombs[] = {1, 2, 3, 4, 5, 5, 5};
    const int expectedPoints[] = {1, 2, 2, 2, 2, 2, 2};
    for (int frame = 0; frame < 7; ++frame) {
        stepFrames(1);
        EXPECT_EQ(layer->m_nEndlessBombMilestone, expectedBombs[frame]) << "frame " << frame;
        EXPECT_EQ(layer->m_nEndlessPointMilestone, expectedPoints[frame]) << "frame " << frame;
        EXPECT_EQ(data->m_nSuperBombNum, bombs + expectedBombs[frame]);
        EXPECT_EQ(data->m_nPlayerPoint, points + expectedPoints[frame]);
    }
    EXPECT_TRUE(data->getPlayerOwn(PK_WOLFANG));
    EXPECT_TRUE(data->getPlayerOwn(PK_EAGLEEYE));
    EXPECT_FALSE(data->getPlayerOwn(PK_KINGKONG));
    EXPECT_FALSE(data->getPlayerOwn(PK_TITAN));
}

TEST_F(BattleTest, MilestonesBelongToTheEndlessLevelOnly) {
    startQuietBattle(7);
    const int bombs = data->m_nSuperBombNum;
    // More than twice the score that paid five bombs in level 8, yet three frames here pay none.
    data->m_nScore = 600000;
    stepFrames(3);
    EXPECT_EQ(data->m_nSuperBombNum, bombs);
    EXPECT_FALSE(data->getPlayerOwn(PK_TITAN));
}

class ExtraLifeTest : public BattleTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExtraLifeTest, TheExtraLifeIsGivenOncePerBattleInAnyState) {
    startQuietBattle(2);
    const int lives = data->m_nLifeNumber;
    // The state is forced after the start, so the same score steps run in the waves, after landing
    // and in the results.
    layer->m_nGameState = GetParam();
    // One point below the mark gives nothing and exactly 20000 gives the life, so the limit is
    // inclusive. The new count must reach the stored defaults in the same frame.
    data->m_nScore = 19999;
    stepFrames(1);
    EXPECT_EQ(data->m_nLifeNumber, lives);

    data->m_nScore = 20000;
    stepFrames(1);
    EXPECT_EQ(data->m_nLifeNumber, lives + 1);
    EXPECT_EQ(data->m_pUserDefault->getIntegerForKey("LifeNumber"), lives + 1);

    // Past twice the mark, so a rule that paid a life for every 20000 points would show up here.
    data->m_nScore = 45000;
    stepFrames(3);
    EXPECT_EQ(data->m_nLifeNumber, lives + 1);
}

// BS_RESULTS stands for the count-up, which can carry the score past the mark.
INSTANTIATE_TEST_SUITE_P(States, ExtraLifeTest, ::testing::Values(int(BS_WAVES), int(BS_LANDED), int(BS_RESULTS)));

TEST_F(BattleTest, MapTilesAreRecycledToTheTopAndAlwaysCoverTheScreen) {
    startQuietBattle(1);
    ASSERT_EQ(layer->m_vMapSprites.size(), 2u);
    engine::Sprite* first = layer->m_vMapSprites[0].get();
    engine::Sprite* second = layer->m_vMapSprites[1].get();
    // Positions are tile centres. With a height of 800 the first tile covers 0 to 800 and the
    // second 800 to 1600, so they start edge to edge with the window filled.
    EXPECT_EQ(first->getPosition(), engine::Vec2(240, 400));
    EXPECT_EQ(second->getPosition(), engine::Vec2(240, 1200));
    EXPECT_EQ(first->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(first->getContentSize().height, 800.0f);

    // A shift of 800.5 takes the first centre from 400 to -400.5, just beyond the limit, and the
    // second from 1200 to 399.5. The first is put back 800 above the second, at 1199.5, and moves
    // to the end of the list, so index 0 stays the lower tile.
    layer->moveMap(800.5f / layer->m_fMapSpeed);  // the first tile passes y = -400
    EXPECT_EQ(layer->m_vMapSprites[0].get(), second);
    EXPECT_EQ(layer->m_vMapSprites[1].get(), first);
    EXPECT_FLOAT_EQ(first->getPositionY(), second->getPositionY() + 800.0f);

    // Over a long flight the two tiles keep the window covered.
    for (int frame = 0; frame < 1500; ++frame) {
        layer->moveMap(kDt);
        // The extremes of both tiles together must span 0 to 800. A gap between the tiles would
        // not show in them; the next test looks at the seam.
        float bottom = 1e9f, top = -1e9f;
        for (const auto& tile : layer->m_vMapSprites) {
            bottom = std::min(bottom, tile->getPositionY() - 400.0f);
            top = std::max(top, tile->getPositionY() + 400.0f);
        }
        ASSERT_LE(bottom, 0.0f) << "frame " << frame;
        ASSERT_GE(top, 800.0f) << "frame " << frame;
    }
}

// Where the tiles meet, the lower one's top and the upper one's bottom are the same number, or
// a row of pixels whose centre falls between them shows neither (a dark line in a scaled window).
TEST_F(BattleTest, TheMapTilesMeetOnOneEdgeAtEverySpeedOverALongFlight) {
    for (int level : {1, 2, 3, 4, 9}) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        startQuietBattle(level);
        ASSERT_EQ(layer->m_vMapSprites.size(), 2u);
        for (int frame = 0; frame < 3000; ++frame) {
            layer->moveMap(kDt);
            // Index 0 is the lower tile even after a recycle, so its top always faces the bottom
            // of index 1. The comparison is exact on purpose: a tolerance would accept the very
            // gap that draws the dark line.
            const float top = layer->m_vMapSprites[0]->getBoundingBox().getMaxY();
            const float bottom = layer->m_vMapSprites[1]->getBoundingBox().getMinY();
            ASSERT_EQ(top, bottom) << "frame " << frame << ", speed " << layer->m_fMapSpeed;
        }
    }
}

struct MapCase {
    int level;
    const char* picture;
};

class MapPictureTest : public BattleTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapPictureTest, LevelsUseTheFourMapsInTurn) {
    startQuietBattle(GetParam().level);
    auto expected = engine::SpriteFrameCache::shared().getSpriteFrameByName(GetParam().picture);
    ASSERT_NE(expected, nullptr);
    for (const auto& tile : layer->m_vMapSprites) EXPECT_TRUE(tile->isFrameDisplayed(expected.get()));
}

// The four maps repeat, so level 5 is back at the first and level 7 shows the third: (7 - 1) % 4 +
// 1 = 3. Level 9 leaves the cycle and has a picture of its own.
INSTANTIATE_TEST_SUITE_P(Levels, MapPictureTest,
                         ::testing::Values(MapCase{1, "LevelMap01.png"}, MapCase{4, "LevelMap04.png"},
                                           MapCase{5, "LevelMap01.png"}, MapCase{7, "LevelMap03.png"},
                                           MapCase{9, "LevelMap09.png"}));

TEST_F(BattleTest, OnlyTheFirstBigCloudMovesAndTheCloudsTakeTurns) {
    startQuietBattle(1);
    auto& big = layer->m_vBigClouds;
    // The hand-over below needs a second cloud to index.
    ASSERT_GE(big.size(), 2u);
    EXPECT_EQ(layer->m_vSmallClouds.size(), 32u);
    std::vector<engine::Vec2> before;
    for (const auto& cloud : big) before.push_back(cloud.pSprite->getPosition());

    stepFrames(1);
    EXPECT_FLOAT_EQ(big[0].pSprite->getPositionY(), before[0].y - big[0].fSpeed * kDt);
    for (size_t i = 1; i < big.size(); ++i) EXPECT_EQ(big[i].pSprite->getPosition(), before[i]) << i;

    // The first cloud leaves the bottom: it is redrawn above the top and the second takes over.
    const float height = big[0].pSprite->getContentSize().height;
    // At minus half its height the cloud's top edge lies on the bottom of the screen, so the next
    // move takes it out of sight.
    big[0].pSprite->setPositionY(-height / 2);
    stepFrames(1);
    EXPECT_FALSE(big[0].bActive);
    EXPECT_TRUE(big[1].bActive);
    EXPECT_FLOAT_EQ(big[0].pSprite->getPositionY(), 800.0f + height);
    // The cloud gets a new speed for its next turn, from 300 up to but not including 600.
    EXPECT_GE(big[0].fSpeed, 300.0f);
    EXPECT_LT(big[0].fSpeed, 600.0f);

    const engine::Vec2 firstParked = big[0].pSprite->getPosition();
    stepFrames(1);
    // A parked cloud keeps its place above the top until its turn comes, while the active one
    // sinks.
    EXPECT_EQ(big[0].pSprite->getPosition(), firstParked);
    EXPECT_LT(big[1].pSprite->getPositionY(), before[1].y);

    // After the last cloud the first one comes again.
    big[1].bActive = false;
    // Set after the second cloud is switched off: with just two clouds, back() is that same cloud
    // and must end up active. Far below the screen, it leaves on the next frame and the turn wraps
    // round to index 0.
    big.back().bActive = true;
    big.back().pSprite->setPositionY(-1000.0f);
    stepFrames(1);
    EXPECT_TRUE(big[0].bActive);
}

TEST_F(BattleTest, SmallCloudsAllDriftAndReenterAboveTheTop) {
    startQuietBattle(1);
    auto& small = layer->m_vSmallClouds;
    std::vector<float> before;
    for (const auto& cloud : small) before.push_back(cloud.pSprite->getPositionY());
    stepFrames(1);
    // Every small cloud moves on the same frame, each at its own speed, unlike the big ones.
    for (size_t i = 0; i < small.size(); ++i)
        EXPECT_FLOAT_EQ(small[i].pSprite->getPositionY(), before[i] - small[i].fSpeed * kDt) << i;

    const float height = small[3].pSprite->getContentSize().height;
    small[3].pSprite->setPositionY(-height / 2);
    stepFrames(1);
    // A small cloud stays active when it wraps. Its new height lies anywhere in an 800 span above
    // the top, so clouds that leave together need not come back together.
    EXPECT_TRUE(small[3].bActive);
    EXPECT_GE(small[3].pSprite->getPositionY(), 800.0f + height);
    EXPECT_LT(small[3].pSprite->getPositionY(), 1600.0f + height);
}

TEST_F(BattleTest, TheWarningPrecedesTheBossByThreeSeconds) {
    startQuietBattle(2);
    layer->m_fLevelTime = layer->m_fBossTime - 3.0f;
    stepFrames(1);
    ASSERT_NE(layer->m_pWarning, nullptr);
    EXPECT_EQ(layer->m_pWarning->getParent(), layer.get());
    EXPECT_EQ(layer->m_pWarnFrame->getParent(), layer.get());
    EXPECT_TRUE(layer->m_bWarningShown);
    // An extra reference keeps the sprite alive once the layer lets go of it, so its parent can
    // still be asked for after the boss arrives.
    engine::RefPtr<engine::Sprite> warning = layer->m_pWarning;

    // With the frame already stepped this makes 181 frames from three seconds before the boss
    // time, one more than the wait itself, so the clock is past the time and not merely at it.
    stepFrames(180);
    EXPECT_EQ(layer->m_nGameState, BS_BOSS);
    EXPECT_EQ(warning->getParent(), nullptr);
    EXPECT_FALSE(layer->m_bWarningShown);
    engine::Node* boss = layer->getChildByTag(BattleTag::kBoss);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getLocalZOrder(), BattleZ::kBoss);
}

class BossArrivalTest : public BattleTest, public ::testing::WithParamInterface<int> {};

TEST_P(BossArrivalTest, EveryLevelSendsItsBossAtTheBossTime) {
    startQuietBattle(GetParam());
    // One step from here puts the clock past the boss time, whatever that time is for the level.
    layer->m_fLevelTime = layer->m_fBossTime;
    stepFrames(1);
    EXPECT_EQ(layer->m_nGameState, BS_BOSS);
    engine::Node* boss = layer->getChildByTag(BattleTag::kBoss);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getLocalZOrder(), BattleZ::kBoss);
}

// The end of Range is excluded, so this runs levels 1 to 9.
INSTANTIATE_TEST_SUITE_P(Levels, BossArrivalTest, ::testing::Range(1, 10));

// The targets on the layer that the bullets' index has not listed.
std::vector<engine::Node*> unlisted(CGameLayer& layer) {
    TargetIndex* index = TargetIndex::on(&layer);
    std::vector<engine::Node*> missing;
    for (const auto& child : layer.getChildren()) {
        if (!TargetIndex::isTarget(child.get())) continue;
        // The player is looked for in its own list and any other target among the foes, so one
        // filed on the wrong side counts as missing too.
        const auto& list = child->getTag() == BattleTag::kPlayer ? index->players() : index->foes();
        if (std::none_of(list.begin(), list.end(), [&](const auto& node) { return node == child; }))
            missing.push_back(child.get());
    }
    return missing;
}

class BossTargetsTest : public BattleTest, public ::testing::WithParamInterface<int> {};

// Bosses add drones, wings and escorts from their entry and their callbacks: every one of them is
// a target the moment it is on the layer.
TEST_P(BossTargetsTest, EverythingABossPutsOnTheLayerIsListedForTheBullets) {
    startQuietBattle(GetParam());
    TargetIndex::on(layer.get())->foes();  // in use, as the bullets of a battle keep it
    layer->m_fLevelTime = layer->m_fBossTime;
    // Looks once a second for half a minute, so that parts added long after the entry are caught
    // as well.
    for (int second = 0; second < 30; ++second) {
        stepFrames(60);
        const auto missing = unlisted(*layer);
        // The message is built only when the assertion fails, so front() is not called on an empty
        // list.
        ASSERT_TRUE(missing.empty()) << "level " << GetParam() << " at " << second + 1 << " s: a child tagged "
                                     << missing.front()->getTag() << " is no target";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BossTargetsTest, ::testing::Range(1, 10));

TEST_F(BattleTest, PlayerBulletsWearDownEveryDroneOfTheSeventhBoss) {
    startQuietBattle(7);
    // Asking for the foes before the boss exists puts the index in use, so the drones have to be
    // picked up as later arrivals.
    TargetIndex::on(layer.get())->foes();
    layer->m_fLevelTime = layer->m_fBossTime;
    stepFrames(1);
    auto* boss = dynamic_cast<CBossSeven*>(layer->getChildByTag(BattleTag::kBoss));
    ASSERT_NE(boss, nullptr);
    stepFrames(8 * 60);  // risen, and the drones can be hit
    for (int i = 0; i < CBossSeven::kDroneCount; ++i) {
        CDrone* drone = boss->getDrone(i);
        ASSERT_TRUE(drone->isCheck()) << "drone " << i;
        const int before = drone->getHealthPoint();
        // Read afresh for each drone, because the frame stepped for the previous one may have
        // moved them. The bullet is placed at the centre of the box so that a single frame is
        // enough for the hit.
        const engine::Rect box = drone->getCurBoundbox();
        auto bullet = CBullet::createBullet(BattleTag::kPlayerBullet, BULLET_DATA{BT_DEFAULT, 0.0f, {0, 1}, 10, 0}, BT_DEFAULT);
        bullet->setPosition(box.getMidX(), box.getMidY());
        layer->addChild(bullet, BattleZ::kPlayerBullet);
        stepFrames(1);
        EXPECT_LT(drone->getHealthPoint(), before) << "drone " << i << " took no bullet damage";
    }
}

// Level 8 borrows the schedule of one of the levels 2 to 7. The boss must come from that same
// level, so the number recorded at its arrival is compared with the one chosen at the start.
TEST_F(BattleTest, TheEndlessBossLevelIsTheScheduleLevel) {
    startQuietBattle(8);
    EXPECT_GE(layer->m_nScheduleLevel, 2);
    EXPECT_LE(layer->m_nScheduleLevel, 7);
    layer->m_fLevelTime = layer->m_fBossTime;
    stepFrames(1);
    EXPECT_EQ(layer->m_nGameState, BS_BOSS);
    EXPECT_EQ(data->m_nEndlessLevel, layer->m_nScheduleLevel);
}

TEST_F(BattleTest, TheItemClockRunsInTheWavesAndTheBossFightOnly) {
    startQuietBattle(1);
    stepFrames(30);
    EXPECT_NEAR(layer->m_fItemDropTime, 30 * kDt, 1e-4);
    // One frame takes the clock to about 10.016. It restarts from 0 and not from the 0.016 left
    // over, so the frame after it reads exactly one step.
    layer->m_fItemDropTime = 9.999f;
    stepFrames(1);  // passes 10 s: the drop, and the remainder is dropped
    EXPECT_FLOAT_EQ(layer->m_fItemDropTime, 0.0f);
    stepFrames(1);
    EXPECT_FLOAT_EQ(layer->m_fItemDropTime, kDt);

    // The clock carries on across the change of state: one step from the waves and six from the
    // boss fight make seven.
    layer->m_nGameState = BS_BOSS;
    stepFrames(6);
    EXPECT_NEAR(layer->m_fItemDropTime, 7 * kDt, 1e-5);
    EXPECT_FLOAT_EQ(data->m_fLastDropTime, data->m_fGameTime);

    // Once landed the clock stands still, so six more frames leave it at seven steps.
    layer->m_nGameState = BS_LANDED;
    stepFrames(6);
    EXPECT_NEAR(layer->m_fItemDropTime, 7 * kDt, 1e-5);
}

} // namespace
