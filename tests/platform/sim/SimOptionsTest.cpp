#include <gtest/gtest.h>

#include <functional>

#include "platform/sim/SimOptions.h"

using platform::sim::SimCommandLine;
using platform::sim::SimOptions;
using Outcome = SimCommandLine::Outcome;

namespace {

struct Case {
    const char* name;
    std::vector<std::string> args;
    Outcome outcome;
    std::function<bool(const SimOptions&)> check;  // for Run
    const char* messagePart = "";                  // for Error
};

const Case kCases[] = {
    {"defaults", {"--level", "2"}, Outcome::Run,
     [](const SimOptions& o) {
         return o.levels == std::vector<int>{2} && o.plane == 0 && o.runs == 1 && o.seed == 1 && !o.refit &&
                !o.json && o.speed == 0 && o.pilot.name == "expert" && o.pilot.flies && !o.ads && o.bosses == 0;
     }},
    {"everything", {"--level=1,2,9", "--plane", "5", "--runs", "20", "--seed", "-7", "--refit", "2,3,0", "--json",
                    "--trace", "t.jsonl", "--speed", "max", "--pilot", "idle", "--ads", "--max-time", "30",
                    "--bosses", "2", "--assets", "a"},
     Outcome::Run,
     [](const SimOptions& o) {
         return o.levels == std::vector<int>{1, 2, 9} && o.plane == 5 && o.runs == 20 && o.seed == -7 && o.refit &&
                o.refit->armor == 2 && o.refit->attack == 3 && o.refit->bonus == 0 && o.json && o.trace == "t.jsonl" &&
                o.speed == 0 && o.pilot.name == "idle" && !o.pilot.flies && o.ads && o.maxTime == 30 && o.bosses == 2 && o.assetsDir == "a";
     }},
    {"real-time factor", {"--level", "1", "--speed", "2.5"}, Outcome::Run, [](const SimOptions& o) { return o.speed == 2.5; }},
    {"help", {"--level", "1", "--help"}, Outcome::Help, nullptr},
    {"no level", {"--runs", "3"}, Outcome::Error, nullptr, "needs --level"},
    {"level out of range", {"--level", "10"}, Outcome::Error, nullptr, "1 to 9"},
    {"level list with a gap", {"--level", "1,,2"}, Outcome::Error, nullptr, "--level"},
    {"level list trailing comma", {"--level", "1,"}, Outcome::Error, nullptr, "--level"},
    {"zero runs", {"--level", "1", "--runs", "0"}, Outcome::Error, nullptr, "--runs"},
    {"refit of two", {"--level", "1", "--refit", "1,2"}, Outcome::Error, nullptr, "--refit"},
    {"refit of four", {"--level", "1", "--refit", "1,2,3,4"}, Outcome::Error, nullptr, "--refit"},
    {"refit negative", {"--level", "1", "--refit", "1,-2,3"}, Outcome::Error, nullptr, "--refit"},
    {"speed word", {"--level", "1", "--speed", "fast"}, Outcome::Error, nullptr, "--speed"},
    {"speed zero", {"--level", "1", "--speed", "0"}, Outcome::Error, nullptr, "--speed"},
    {"time not finite", {"--level", "1", "--max-time", "inf"}, Outcome::Error, nullptr, "--max-time"},
    {"unknown pilot", {"--level", "1", "--pilot", "ace"}, Outcome::Error, nullptr, "novice, average, expert or idle"},
    {"unknown flag", {"--level", "1", "--fast"}, Outcome::Error, nullptr, "unknown sim option '--fast'"},
    {"switch with value", {"--level", "1", "--json=yes"}, Outcome::Error, nullptr, "takes no value"},
    {"missing value", {"--level", "1", "--trace"}, Outcome::Error, nullptr, "needs a value"},
    {"record with config", {"--level", "1", "--record", "r", "--config", "c"}, Outcome::Error, nullptr,
     "cannot be used with --config"},
};

} // namespace

TEST(SimCommandLine, ParsesEveryCase) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const SimCommandLine::Result r = SimCommandLine::parse(c.args);
        ASSERT_EQ(r.outcome, c.outcome) << r.message;
        if (c.outcome == Outcome::Run) {
            EXPECT_TRUE(c.check(r.options));
        }
        if (c.outcome == Outcome::Error) {
            EXPECT_NE(r.message.find(c.messagePart), std::string::npos) << r.message;
        }
    }
}

TEST(SimCommandLine, UsageNamesEveryFlag) {
    const std::string usage = SimCommandLine::usage();
    for (const char* flag : {"--level", "--plane", "--runs", "--seed", "--config", "--refit", "--json", "--trace",
                             "--speed", "--record", "--pilot", "--ads", "--max-time", "--bosses"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}
