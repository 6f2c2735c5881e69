#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "engine/scene/Director.h"
#include "game/data/CGlobalData.h"
#include "game/menus/RefitAttributeRow.h"
#include "platform/sim/Campaign.h"
#include "platform/sim/CampaignOptions.h"
#include "platform/sim/CampaignReport.h"
#include "platform/sim/PlaneChoice.h"
#include "platform/sim/Simulator.h"
#include "platform/sim/SpendPolicy.h"
#include "platform/sim/TempFolder.h"

namespace {

using platform::sim::Campaign;
using platform::sim::CampaignCommandLine;
using platform::sim::CampaignOptions;
using platform::sim::CampaignReport;
using platform::sim::CampaignResult;
using platform::sim::PlaneChoice;
using platform::sim::SpendPolicy;
using platform::sim::TempFolder;
using platform::sim::Videos;
using Kind = SpendPolicy::Kind;

// The game's data over a fresh store of its own, as on a first start.
class CampaignStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.ok());
        data = CGlobalData::resetForTests(store.path(), TESSARO_RESOURCES_DIR);
    }
    void TearDown() override { engine::Director::shared().reset(); }

    TempFolder store{"tessaro-campaign-test"};
    CGlobalData* data = nullptr;
};

TEST(SpendPolicyTest, EachPolicyPicksTheRowItsRuleNames) {
    struct Case {
        Kind kind;
        SpendPolicy::Points shown, caps;
        int expected;  // -1: every row is full
    };
    const SpendPolicy::Points caps{10, 10, 10};
    const Case cases[] = {
        {Kind::Balanced, {1, 1, 1}, caps, RA_ARMOR},     // ties go in row order
        {Kind::Balanced, {2, 1, 1}, caps, RA_ATTACK},
        {Kind::Balanced, {2, 2, 1}, caps, RA_BONUS},
        {Kind::Balanced, {1, 9, 4}, {1, 10, 10}, RA_BONUS},  // a full row is passed over
        {Kind::Attack, {5, 1, 1}, caps, RA_ATTACK},
        {Kind::Attack, {5, 10, 1}, caps, RA_ARMOR},
        {Kind::Attack, {10, 10, 1}, caps, RA_BONUS},
        {Kind::Armour, {1, 1, 1}, caps, RA_ARMOR},
        {Kind::Armour, {10, 1, 1}, caps, RA_ATTACK},
        {Kind::Armour, {10, 10, 10}, caps, -1},
        {Kind::Balanced, {12, 14, 12}, {12, 14, 12}, -1},
    };
    for (const Case& c : cases) {
        const auto row = SpendPolicy::nextRow(c.kind, c.shown, c.caps);
        EXPECT_EQ(row.value_or(-1), c.expected) << SpendPolicy::name(c.kind) << " shown " << c.shown[0] << ","
                                                << c.shown[1] << "," << c.shown[2];
    }
}

TEST(SpendPolicyTest, NamesReadBackAndOthersAreRefused) {
    for (Kind kind : {Kind::Balanced, Kind::Attack, Kind::Armour})
        EXPECT_EQ(SpendPolicy::parse(SpendPolicy::name(kind)), kind);
    EXPECT_FALSE(SpendPolicy::parse("armor"));
    EXPECT_FALSE(SpendPolicy::parse(""));
}

TEST_F(CampaignStore, SpendingStopsAtThePlanesCapsAndIsStored) {
    data->setSelectedPlayerID(PK_DEFAULT);  // bases 1, 1, 1; caps 10, 10, 10
    data->addPlayerPoint(30);
    EXPECT_EQ(SpendPolicy::spend(Kind::Attack, *data), 27);
    EXPECT_EQ(data->m_nPlayerPoint, 3);
    EXPECT_EQ(data->m_nPlayerAttack, 9);
    EXPECT_EQ(data->m_nPlayerArmor, 9);
    EXPECT_EQ(data->m_nPlayerBouns, 9);
    CGlobalData* reread = CGlobalData::resetForTests(store.path(), TESSARO_RESOURCES_DIR);
    EXPECT_EQ(reread->m_nPlayerPoint, 3) << "the refit dialog's rule stores every point placed";
    EXPECT_EQ(reread->m_nPlayerAttack, 9);
}

TEST_F(CampaignStore, BalancedSpendingKeepsTheBarsLevel) {
    data->setSelectedPlayerID(PK_HURRICANE);  // bases 1, 3, 1
    data->addPlayerPoint(6);
    EXPECT_EQ(SpendPolicy::spend(Kind::Balanced, *data), 6);
    // Armour and bonus catch up with attack first, then all three rise together.
    EXPECT_EQ(data->m_nPlayerArmor, 3);
    EXPECT_EQ(data->m_nPlayerAttack, 1);
    EXPECT_EQ(data->m_nPlayerBouns, 2);
}

TEST_F(CampaignStore, APlaneReplacesTheCurrentOneOnlyWhenItsBarsAddUpToMore) {
    struct Case {
        const char* name;
        std::vector<int> owned;
        int current;
        int refit;  // in every row
        int expected;
    };
    const Case cases[] = {
        {"the default alone", {}, PK_DEFAULT, 0, PK_DEFAULT},
        {"a stronger plane owned", {PK_HURRICANE, PK_WOLFANG}, PK_DEFAULT, 0, PK_WOLFANG},  // 3 < 5 < 8
        {"a plane not owned is never taken", {PK_HURRICANE}, PK_DEFAULT, 0, PK_HURRICANE},
        {"equal bars keep the current plane", {PK_TITAN, PK_GHOST}, PK_GHOST, 0, PK_GHOST},
        // With 9 points in each row the caps count: 10+10+10 against 10+12+10.
        {"caps decide once the points are placed", {PK_HURRICANE}, PK_DEFAULT, 9, PK_HURRICANE},
        {"a weaker plane is not taken", {PK_DEFAULT}, PK_EAGLEEYE, 0, PK_EAGLEEYE},
    };
    for (const Case& c : cases) {
        data = CGlobalData::resetForTests(store.path(), TESSARO_RESOURCES_DIR);
        for (int kind = 1; kind < kPlayerKindCount; ++kind)
            data->setPlayerOwn(static_cast<PLAYER_KINDS>(kind),
                               std::find(c.owned.begin(), c.owned.end(), kind) != c.owned.end() || kind == c.current);
        data->m_nPlayerArmor = data->m_nPlayerAttack = data->m_nPlayerBouns = c.refit;
        EXPECT_EQ(PlaneChoice::choose(*data, c.current), c.expected) << c.name;
    }
}

TEST_F(CampaignStore, MissionsComeInTheOrderTheWheelOpensThem) {
    struct Case {
        int unlock;
        std::vector<int> won;
        int expected;  // 0: none left
    };
    const Case cases[] = {
        {0, {}, 1},
        {0, {1}, 0},  // won but not opened: nothing to play
        {1, {1}, 2},
        {3, {1, 2, 3}, 4},
        {4, {1, 2, 3, 4}, 9},  // 9 opened with 4
        {4, {1, 2, 3, 4, 9}, 5},
        {6, {1, 2, 3, 4, 9, 5, 6}, 7},
        {6, {1, 2, 3, 4, 9, 5, 6, 7}, 0},  // the endless mission is not part of it
    };
    for (const Case& c : cases) {
        data->m_nLevelUnlock = c.unlock;
        EXPECT_EQ(Campaign::nextMission(c.won).value_or(0), c.expected) << "unlock " << c.unlock;
    }
}

TEST_F(CampaignStore, TheSignInLadderPaysItsDayAndComesRoundAfterSeven) {
    struct Case {
        int day, points, bombs, next;
    };
    const Case cases[] = {{1, 2, 0, 2}, {2, 0, 2, 3}, {4, 0, 3, 5}, {5, 4, 0, 6}, {7, 4, 0, 1}};
    for (const Case& c : cases) {
        const int points = data->m_nPlayerPoint, bombs = data->m_nSuperBombNum;
        EXPECT_EQ(Campaign::collectSignIn(*data, c.day), c.next) << "day " << c.day;
        EXPECT_EQ(data->m_nPlayerPoint - points, c.points) << "day " << c.day;
        EXPECT_EQ(data->m_nSuperBombNum - bombs, c.bombs) << "day " << c.day;
    }
}

// Every battle is called off after a few seconds, so nothing is ever won: the campaign retries
// the first mission until it stalls there, collecting one sign-in on each visit that falls on
// a day whose sign-in is not collected yet.
TEST(CampaignPlayTest, AMissionNeverWonStallsTheCampaignAfterItsAttempts) {
    struct Case {
        double days;
        int signIns;
        int pointsGiven;  // days 1, 3 and 5 pay 2, 2 and 4 points; 2 and 4 pay bombs
    };
    // Three attempts start on days 0, d and 2d; a visit every 2 days signs in once a visit
    // (days 1, 2 and 3 of the ladder: 2 points, bombs, 2 points), not once a day gone by.
    const Case cases[] = {{0.0, 1, 2}, {0.5, 2, 2}, {2.0, 3, 4}, {7.0, 3, 4}};
    for (const Case& c : cases) {
        CampaignOptions options;
        options.maxAttempts = 3;
        options.maxTime = 2.0;
        options.daysPerMission = c.days;
        Campaign campaign(options);
        std::string error;
        ASSERT_TRUE(campaign.prepare(error)) << error;
        const CampaignResult result = campaign.play(1, 5);
        engine::Director::shared().reset();
        ASSERT_EQ(result.missions.size(), 1u) << "days " << c.days;
        EXPECT_EQ(result.stalledAt, 1);
        EXPECT_EQ(result.finished, 0);
        EXPECT_EQ(result.attempts, 3);
        EXPECT_EQ(result.missions[0].attempts, 3);
        EXPECT_FALSE(result.missions[0].won);
        EXPECT_EQ(result.signIns, c.signIns) << "days " << c.days;
        EXPECT_EQ(result.missions[0].pointsGiven, c.pointsGiven) << "days " << c.days;
        EXPECT_EQ(result.missions[0].pointsSpent, c.pointsGiven) << "the default plane has room for them";
        EXPECT_DOUBLE_EQ(result.days, 3 * c.days);
        EXPECT_GT(result.playTime, 3 * 2.0 - 0.1);
    }
}

// Mission 1 is won in under 170 s of battle; mission 2 needs more, so the limit stalls it.
TEST(CampaignPlayTest, AWonMissionOpensTheNextAndTheSameSeedPlaysAlike) {
    CampaignOptions options;
    options.maxAttempts = 1;
    options.maxTime = 170.0;
    Campaign campaign(options);
    std::string error;
    ASSERT_TRUE(campaign.prepare(error)) << error;
    const CampaignResult first = campaign.play(1, 1);
    engine::Director::shared().reset();
    ASSERT_EQ(first.missions.size(), 2u) << "mission 1 is won by the autopilot with every seed we fly";
    EXPECT_TRUE(first.missions[0].won);
    EXPECT_EQ(first.missions[0].level, 1);
    EXPECT_EQ(first.missions[1].level, 2) << "opened by leaving mission 1's results";
    EXPECT_FALSE(first.missions[1].won);
    EXPECT_EQ(first.stalledAt, 2);
    EXPECT_EQ(first.finished, 1);
    EXPECT_GT(first.missions[0].stars, 0);
    EXPECT_EQ(first.missions[0].pointsEarned, first.missions[0].stars) << "a first clear turns stars into points";
    const CampaignResult again = campaign.play(1, 1);
    engine::Director::shared().reset();
    EXPECT_EQ(CampaignReport::line(again), CampaignReport::line(first));
}

// A plane nobody steers is lost; with videos accepted each revive offer is watched and the
// plane comes back, so it is still flying when the battle is called off.
TEST(CampaignPlayTest, AWatchedReviveVideoBringsTheLostPlaneBack) {
    struct Case {
        bool accept;
        const char* outcome;
    };
    for (const Case& c : {Case{false, "lost"}, Case{true, "timeout"}}) {
        platform::sim::SimOptions options;
        options.levels = {1};
        options.pilot = *platform::sim::PilotSkill::preset("idle");
        options.ads = true;
        options.acceptRevives = c.accept;
        options.maxTime = 150.0;
        platform::sim::Simulator simulator(options);
        TempFolder store("tessaro-revive-test");
        const platform::sim::MissionStats stats = simulator.flyOver(store.path(), 1, 1, 3);
        engine::Director::shared().reset();
        EXPECT_EQ(stats.outcome, c.outcome) << (c.accept ? "accepted" : "declined");
        // The first-run store holds one life besides the plane flying: two planes are lost
        // before the offer, and more once videos bring planes back.
        if (c.accept)
            EXPECT_GT(stats.livesUsed, 3) << "revived by videos more than once";
        else
            EXPECT_EQ(stats.livesUsed, 2);
    }
}

TEST(CampaignReportTest, ALineReadsBackAsTheSameCampaign) {
    CampaignResult r;
    r.run = 3;
    r.seed = 41;
    r.finished = 1;
    r.attempts = 4;
    r.playTime = 612.25;
    r.days = 2.5;
    r.signIns = 3;
    r.videosWatched = 2;
    r.stalledAt = 2;
    r.missions.push_back({1, 1, true, 163.25f, 3, 3, 2, 5, PK_DEFAULT, {2, 2, 1}, 2, 3, 0, 1});
    r.missions.push_back({2, 3, false, 449.0f, 0, 0, 1, 1, PK_HURRICANE, {3, 2, 1}, 0, 0, 4, 2, 3, 1, 6, 2.5});
    const auto back = CampaignReport::fromLine(CampaignReport::line(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(CampaignReport::line(*back), CampaignReport::line(r));
    EXPECT_EQ(back->stalledAt, 2);
    EXPECT_EQ(back->missions[1].plane, PK_HURRICANE);
    EXPECT_EQ(back->missions[0].refit.bonus, 1);
    EXPECT_EQ(back->missions[1].livesUsed, 4);
    EXPECT_EQ(back->missions[1].bombsUsed, 2);
    EXPECT_EQ(back->missions[1].bombOffers, 3);
    EXPECT_EQ(back->missions[1].reviveOffers, 1);
    EXPECT_EQ(back->missions[1].pointsUnspent, 6);
    EXPECT_EQ(back->missions[1].day, 2.5);
    for (const char* broken : {"", "{}", "[1]", R"({"run":1})", "{\"run\":"})
        EXPECT_FALSE(CampaignReport::fromLine(broken)) << broken;
}

TEST(CampaignReportTest, AStalledCampaignSaysWhyThroughItsLineAndInItsTable) {
    CampaignResult r;
    r.run = 1;
    r.seed = 1;
    r.stalledAt = 7;
    r.missions.push_back({7, 10, false});
    r.missions[0].notWon = "mission 7: boss 7 not beaten in 780 s (it came at 120 s): drone 3 took no bullet damage in 774 s";
    const auto back = CampaignReport::fromLine(CampaignReport::line(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->missions[0].notWon, r.missions[0].notWon);
    EXPECT_NE(CampaignReport::table(*back).find("  stalled at mission 7: " + r.missions[0].notWon + "\n"),
              std::string::npos)
        << CampaignReport::table(*back);
}

TEST(CampaignCommandLineTest, ReadsItsFlagsAndNamesTheOneAtFault) {
    const auto ok = CampaignCommandLine::parse(
        {"--campaign", "--runs", "4", "--seed=9", "--spend", "armour", "--days-per-mission", "0.5", "--ads", "accept",
         "--max-attempts", "2", "--jobs", "3", "--json"});
    ASSERT_EQ(ok.outcome, CampaignCommandLine::Outcome::Run) << ok.message;
    EXPECT_EQ(ok.options.runs, 4);
    EXPECT_EQ(ok.options.seed, 9);
    EXPECT_EQ(ok.options.spend, Kind::Armour);
    EXPECT_DOUBLE_EQ(ok.options.daysPerMission, 0.5);
    EXPECT_EQ(ok.options.ads, Videos::Accept);
    EXPECT_EQ(ok.options.maxAttempts, 2);
    EXPECT_EQ(ok.options.jobs, 3);
    EXPECT_TRUE(ok.options.json);

    struct Bad {
        std::vector<std::string> args;
        const char* named;
    };
    const Bad bad[] = {
        {{"--campaign", "--spend", "defence"}, "--spend"},
        {{"--campaign", "--ads"}, "--ads"},
        {{"--campaign", "--ads", "yes"}, "--ads"},
        {{"--campaign", "--days-per-mission", "-1"}, "--days-per-mission"},
        {{"--campaign", "--max-attempts", "0"}, "--max-attempts"},
        {{"--campaign", "--runs", "two"}, "--runs"},
        {{"--campaign", "--level", "3"}, "--level"},
        {{"--campaign=1"}, "--campaign"},
    };
    for (const Bad& b : bad) {
        const auto r = CampaignCommandLine::parse(b.args);
        EXPECT_EQ(r.outcome, CampaignCommandLine::Outcome::Error) << b.named;
        EXPECT_NE(r.message.find(b.named), std::string::npos) << r.message;
    }
    EXPECT_EQ(CampaignCommandLine::parse({"--campaign", "--help"}).outcome, CampaignCommandLine::Outcome::Help);
}

} // namespace
