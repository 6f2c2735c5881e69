#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/CampaignOptions.h"
#include "platform/sim/SimOptions.h"
#include "platform/sim/SweepOptions.h"

namespace {

using platform::sim::CampaignCommandLine;
using platform::sim::SimCommandLine;
using platform::sim::SweepCommandLine;

// Whether each mode takes `flag value`.
struct Verdicts {
    bool sim;
    bool sweep;
    bool campaign;
};

Verdicts verdictsOf(const std::string& flag, const std::string& value) {
    const bool sim = SimCommandLine::parse({"--level", "1", flag, value}).outcome == SimCommandLine::Outcome::Run;
    const bool sweep = SweepCommandLine::parse({"--sweep", "--levels", "1", "--planes", "0", "--refit", "0", flag, value})
                           .outcome == SweepCommandLine::Outcome::Run;
    const bool campaign = CampaignCommandLine::parse({"--campaign", flag, value}).outcome == CampaignCommandLine::Outcome::Run;
    return {sim, sweep, campaign};
}

// A flag every mode has takes the same values in every mode.
TEST(FlagLimitsTest, AFlagOfSeveralModesTakesTheSameValuesInEach) {
    struct Case {
        const char* flag;
        const char* value;
        bool taken;
        bool inSim;  // the single-run simulator has no --jobs
    };
    const Case cases[] = {
        {"--runs", "1", true, true},
        {"--runs", "1000000", true, true},
        {"--runs", "1000001", false, true},
        {"--runs", "0", false, true},
        {"--seed", "0", true, true},
        {"--seed", "-7", true, true},
        {"--seed", "1099511627776", true, true},
        {"--seed", "1099511627777", false, true},
        {"--seed", "-1099511627777", false, true},
        {"--seed", "9223372036854775807", false, true},
        {"--jobs", "256", true, false},
        {"--jobs", "257", false, false},
        {"--max-time", "86400", true, true},
        {"--max-time", "0", false, true},
        {"--config", "a.json", true, true},
        {"--config", "", false, true},
        {"--assets", "art", true, true},
        {"--pilot", "average,reaction=300", true, true},
        {"--pilot", "novice,bombs=count,greed=0", true, true},
        {"--pilot", "nobody", false, true},
        {"--pilot", "average,reaction=2001", false, true},
    };
    for (const Case& c : cases) {
        const Verdicts v = verdictsOf(c.flag, c.value);
        if (c.inSim) {
            EXPECT_EQ(v.sim, c.taken) << "sim " << c.flag << " " << c.value;
        }
        EXPECT_EQ(v.sweep, c.taken) << "sweep " << c.flag << " " << c.value;
        EXPECT_EQ(v.campaign, c.taken) << "campaign " << c.flag << " " << c.value;
    }
    for (const auto& mode : {SimCommandLine::parse({"--level", "1", "--without-art"}).outcome == SimCommandLine::Outcome::Run,
                             SweepCommandLine::parse({"--sweep", "--without-art"}).outcome == SweepCommandLine::Outcome::Run,
                             CampaignCommandLine::parse({"--campaign", "--without-art"}).outcome ==
                                 CampaignCommandLine::Outcome::Run})
        EXPECT_TRUE(mode) << "--without-art in every mode";
}

TEST(FlagLimitsTest, TheSweepsShardAndItsSizeAreChecked) {
    struct Case {
        std::vector<std::string> args;
        const char* says;  // null: taken
    };
    const Case cases[] = {
        {{"--shard", "3/8"}, nullptr},
        {{"--shard", "1/1"}, nullptr},
        {{"--shard", "0/8"}, "--shard takes I/N"},
        {{"--shard", "9/8"}, "--shard takes I/N"},
        {{"--shard", "8"}, "--shard takes I/N"},
        {{"--shard", "1/10001"}, "--shard takes I/N"},
        {{"--shard", "1/-2"}, "--shard takes I/N"},
        {{"--levels", "1", "--planes", "0", "--refit", "0", "--runs", "2", "--shard", "1/3"}, "more shards than missions"},
        {{"--refit", "0-20", "--runs", "1000000"}, "more than 100000000"},
        // Each reaction delay flies every combination again.
        {{"--levels", "1", "--planes", "0", "--refit", "0", "--runs", "2", "--reactions", "0,300", "--shard", "4/4"}, nullptr},
        {{"--levels", "1", "--planes", "0", "--refit", "0", "--runs", "2", "--reactions", "0,300", "--shard", "1/5"},
         "more shards than missions"},
        {{"--refit", "0-20", "--runs", "10000"}, nullptr},
        {{"--refit", "0-20", "--runs", "10000", "--reactions", "0,50,100,150,200,250,300"}, "more than 100000000"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--sweep"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = SweepCommandLine::parse(args);
        if (!c.says) {
            EXPECT_EQ(r.outcome, SweepCommandLine::Outcome::Run) << r.message;
            continue;
        }
        EXPECT_EQ(r.outcome, SweepCommandLine::Outcome::Error) << c.says;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
    }
    const auto shard = SweepCommandLine::parse({"--sweep", "--shard", "3/8", "--compare", "b.json"});
    EXPECT_EQ(shard.options.shard, 3);
    EXPECT_EQ(shard.options.shards, 8);
    EXPECT_EQ(shard.options.jobCount(), 2 * shard.options.missions()) << "a comparison flies every mission twice";
}

} // namespace
