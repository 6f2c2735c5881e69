#include <gtest/gtest.h>

#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/AddressSanitizer.h"
#include "engine/scene/Director.h"
#include "game/data/CGlobalData.h"
#include "game/data/GameKinds.h"
#include "platform/sim/Campaign.h"
#include "platform/sim/CampaignOptions.h"
#include "platform/sim/MissionStats.h"
#include "platform/sim/Simulator.h"
#include "platform/sim/StallReport.h"
#include "platform/sim/TempFolder.h"

// The game played through, in real battles: the autopilot wins every mission, beats boss after
// boss in the endless mission and plays a campaign from a fresh store. Unit tests prove the
// rules one by one; these prove they still fit together, and a failure names the mission, the
// boss and the part that held the battle up.
namespace {

using platform::sim::BossFight;
using platform::sim::BossPart;
using platform::sim::Campaign;
using platform::sim::CampaignOptions;
using platform::sim::CampaignResult;
using platform::sim::MissionStats;
using platform::sim::Refit;
using platform::sim::SimOptions;
using platform::sim::Simulator;
using platform::sim::StallReport;
using platform::sim::TempFolder;

constexpr int kEndlessLevel = 8;
constexpr int kEndlessBosses = 8;
// Generous beside the slowest fight we see (boss 7, under 3 minutes): a boss that takes
// longer has all but stalled the endless mission.
constexpr float kLongestBossFight = 400.0f;
// Waves before each boss (2 minutes) and its fight, with room to spare.
constexpr double kEndlessTimePerBoss = 450.0;

// Two planes with different weapons: the titan's and the ghost's (which also has the
// invincibility skill).
constexpr int kPlanes[] = {PK_TITAN, PK_GHOST};

// Under the sanitizers a battle runs some 30 times slower: every plane flies one seed there.
std::vector<int64_t> missionSeeds() {
    if (engine::kUnderAddressSanitizer) return {1};
    return {1, 2, 3};
}
std::vector<int64_t> endlessSeeds() {
    if (engine::kUnderAddressSanitizer) return {1};
    return {1, 2};
}

// The refit points that fill each of the plane's three bars to its cap.
Refit strongestRefit(int plane) {
    TempFolder store("tessaro-wholegame-refit");
    const CGlobalData* data = CGlobalData::resetForTests(store.path(), TESSARO_RESOURCES_DIR);
    const PLAYER_DATA& p = data->m_vPlayerData.at(static_cast<size_t>(plane));
    return {p.mMaxArmor - p.mBaseArmor, p.mMaxAttack - p.mBaseAttack, p.mMaxBonus - p.mBaseBonus};
}

MissionStats fly(int level, int plane, int64_t seed, int bosses = 0, double maxTime = 900.0) {
    SimOptions options;
    options.levels = {level};
    options.plane = plane;
    options.refit = strongestRefit(plane);
    options.bosses = bosses;
    options.maxTime = maxTime;
    Simulator simulator(options);
    std::string error;
    EXPECT_TRUE(simulator.prepareDocuments(error)) << error;
    MissionStats stats = simulator.fly(level, 1, seed, nullptr, false);
    engine::Director::shared().reset();
    return stats;
}

std::string flight(int plane, int64_t seed) {
    return std::string(" [") + playerKindName(plane) + ", seed " + std::to_string(seed) + "]";
}

const platform::sim::HitCount& bulletHits(const BossPart& part) {
    return part.hits[static_cast<size_t>(HitSource::Bullet)];
}

// Parts that could be hit and fell without a bullet landing on them: a battle that bombs
// alone won is no proof that the bullets still reach the boss.
std::string partsDownWithoutBullets(const MissionStats& stats) {
    std::string found;
    for (const BossFight& fight : stats.bossFights)
        for (const BossPart& part : fight.parts)
            if (part.openedAt && part.downAt && bulletHits(part).damage == 0)
                found += "mission " + std::to_string(stats.level) + ": boss " + std::to_string(fight.boss) + " " +
                         part.name + " fell with no bullet damage; ";
    return found;
}

std::string missionName(const ::testing::TestParamInfo<int>& param) { return "mission" + std::to_string(param.param); }

std::string bossKinds(const MissionStats& stats) {
    std::string kinds;
    for (const BossFight& fight : stats.bossFights) kinds += (kinds.empty() ? "" : ", ") + std::to_string(fight.boss);
    return kinds;
}

class MissionWon : public ::testing::TestWithParam<int> {};

} // namespace

// Every mission but the endless one, each plane, several seeds: won, its own boss met and
// beaten, every part of the boss brought down by bullets.
TEST_P(MissionWon, ByTheAutopilotInTheStrongestRefit) {
    const int level = GetParam();
    for (int plane : kPlanes) {
        for (int64_t seed : missionSeeds()) {
            const MissionStats stats = fly(level, plane, seed);
            const std::string where = flight(plane, seed);
            if (stats.outcome != "won") {
                ADD_FAILURE() << StallReport::explain(stats) << where;
                continue;
            }
            ASSERT_EQ(stats.bossFights.size(), 1u) << "mission " << level << ": bosses met: " << bossKinds(stats) << where;
            const BossFight& fight = stats.bossFights.front();
            EXPECT_EQ(fight.boss, level) << "mission " << level << " met boss " << fight.boss << where;
            EXPECT_TRUE(fight.beatenAt) << "mission " << level << " was won, but boss " << fight.boss
                                        << " was never seen beaten" << where;
            EXPECT_EQ(partsDownWithoutBullets(stats), "") << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMission, MissionWon, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 9), missionName);

// The endless mission sends a boss of a random level after every two minutes of waves: eight
// of them are beaten one after another, none of them taking long enough to count as a stall.
TEST(EndlessMission, BeatsEightBossesInARowWithoutAStall) {
    for (int plane : kPlanes) {
        for (int64_t seed : endlessSeeds()) {
            const MissionStats stats = fly(kEndlessLevel, plane, seed, kEndlessBosses, kEndlessBosses * kEndlessTimePerBoss);
            const std::string where = flight(plane, seed) + " bosses met: " + bossKinds(stats);
            std::cout << "endless" << where << "\n";
            ::testing::Test::RecordProperty(std::string("bosses_") + playerKindName(plane) + "_seed" + std::to_string(seed),
                                            bossKinds(stats));
            EXPECT_EQ(stats.outcome, "stopped") << StallReport::explain(stats) << where;
            EXPECT_GE(stats.bossesBeaten, kEndlessBosses) << where;
            for (size_t i = 0; i < stats.bossFights.size(); ++i) {
                const BossFight& fight = stats.bossFights[i];
                EXPECT_GE(fight.boss, 2) << where;
                EXPECT_LE(fight.boss, 7) << where;
                if (!fight.beatenAt) continue;  // the last one: the outcome says why
                EXPECT_LT(*fight.beatenAt - fight.arrivedAt, kLongestBossFight)
                    << "mission 8: boss " << fight.boss << " (number " << i + 1 << ") took "
                    << *fight.beatenAt - fight.arrivedAt << " s" << where;
            }
            EXPECT_EQ(partsDownWithoutBullets(stats), "") << where;
        }
    }
}

// A new player's game: from a fresh store, every mission in the wheel's order, retried when
// lost, with the points and planes the game hands out on the way.
TEST(CampaignFromAFreshStore, PlaysEveryMissionToItsEnd) {
    Campaign campaign{CampaignOptions{}};
    std::string error;
    ASSERT_TRUE(campaign.prepare(error)) << error;
    const CampaignResult result = campaign.play(1, 1);
    engine::Director::shared().reset();
    std::string stall;
    if (result.stalledAt && !result.missions.empty())
        stall = "the campaign stalled at mission " + std::to_string(*result.stalledAt) + " after " +
                std::to_string(result.missions.back().attempts) + " attempts; the last: " + result.missions.back().notWon;
    EXPECT_FALSE(result.stalledAt) << stall;
    ASSERT_EQ(result.missions.size(), std::size(Campaign::kOrder)) << stall;
    for (size_t i = 0; i < result.missions.size(); ++i) {
        EXPECT_EQ(result.missions[i].level, Campaign::kOrder[i]);
        EXPECT_TRUE(result.missions[i].won) << result.missions[i].notWon;
    }
    EXPECT_EQ(result.finished, static_cast<int>(std::size(Campaign::kOrder)));
}
