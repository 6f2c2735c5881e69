#include <gtest/gtest.h>

#include <functional>

#include "platform/headless/CommandLine.h"
#include "platform/headless/ControlTable.h"

using platform::CommandLine;
using platform::Options;
using Outcome = CommandLine::Outcome;

namespace {

struct Case {
    const char* name;
    std::vector<std::string> args;
    Outcome outcome;
    std::function<bool(const Options&)> check;  // for Run
    const char* messagePart = "";               // for Error and Help
};

const Case kCases[] = {
    {"nothing", {}, Outcome::Run,
     [](const Options& o) { return !o.headless && !o.level && !o.seed && o.screenshot.empty() && o.after == 0; }},
    {"battle jump", {"--headless", "--level", "3", "--plane", "7", "--seed", "-42"}, Outcome::Run,
     [](const Options& o) { return o.headless && o.level == 3 && o.plane == 7 && o.seed == -42; }},
    {"value after equals", {"--seed=9", "--lang=zh", "--frames=0"}, Outcome::Run,
     [](const Options& o) { return o.seed == 9 && o.lang == "zh" && o.frames == 0; }},
    {"screenshot", {"--screenshot", "out.png", "--after", "2.5", "--lang", "en"}, Outcome::Run,
     [](const Options& o) { return o.offscreen() && o.screenshot == "out.png" && o.after == 2.5 && o.lang == "en"; }},
    {"leap day", {"--today", "2024-02-29"}, Outcome::Run,
     [](const Options& o) { return o.today == platform::DateOption{2024, 2, 29}; }},
    {"switches and paths", {"--keep-running", "--no-ads", "--trace-input", "--data-dir", "/tmp/x", "--assets", "a",
                            "--input", "s.txt", "--screen", "menu"},
     Outcome::Run,
     [](const Options& o) {
         return o.keepRunning && o.noAds && o.traceInput && o.dataDir == "/tmp/x" && o.assetsDir == "a" &&
                o.input == "s.txt" && o.screen == "menu";
     }},
    {"last repeat wins", {"--level", "2", "--level", "5"}, Outcome::Run, [](const Options& o) { return o.level == 5; }},
    {"help", {"--level", "2", "--help"}, Outcome::Help, nullptr, "--help asks for the list of options, not a run"},
    {"unknown flag", {"--fullscreen"}, Outcome::Error, nullptr, "unknown option '--fullscreen'"},
    {"stray word", {"battle"}, Outcome::Error, nullptr, "unknown option"},
    {"missing value", {"--level"}, Outcome::Error, nullptr, "needs a value"},
    {"level too high", {"--level", "10"}, Outcome::Error, nullptr, "1 to 9"},
    {"level not a number", {"--level", "3x"}, Outcome::Error, nullptr, "--level"},
    {"plane negative", {"--plane", "-1"}, Outcome::Error, nullptr, "0 to 7"},
    {"seed not a number", {"--seed", "abc"}, Outcome::Error, nullptr, "--seed"},
    {"bad language", {"--lang", "fr"}, Outcome::Error, nullptr, "zh or en"},
    {"no such day", {"--today", "2023-02-29"}, Outcome::Error, nullptr, "YYYY-MM-DD"},
    {"date layout", {"--today", "2024-1-05"}, Outcome::Error, nullptr, "YYYY-MM-DD"},
    {"negative time", {"--screenshot", "a.png", "--after", "-1"}, Outcome::Error, nullptr, "--after"},
    {"time not finite", {"--screenshot", "a.png", "--after", "nan"}, Outcome::Error, nullptr, "--after"},
    {"after alone", {"--after", "3"}, Outcome::Error, nullptr, "--after needs --screenshot"},
    {"switch with value", {"--headless=yes"}, Outcome::Error, nullptr, "takes no value"},
    {"empty path", {"--data-dir", ""}, Outcome::Error, nullptr, "must not be empty"},
    {"flag taken for a file", {"--screenshot", "--headless"}, Outcome::Error, nullptr, "not the option '--headless'"},
    {"flag taken for a folder", {"--data-dir", "--level", "2"}, Outcome::Error, nullptr, "not the option '--level'"},
    {"such a name on purpose", {"--screenshot=--headless"}, Outcome::Run,
     [](const Options& o) { return o.screenshot == "--headless" && !o.headless; }},
    {"negative seed is a value", {"--seed", "-5"}, Outcome::Run, [](const Options& o) { return o.seed == -5; }},
};

} // namespace

TEST(CommandLine, ParsesEveryCase) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const CommandLine::Result r = CommandLine::parse(c.args);
        ASSERT_EQ(r.outcome, c.outcome) << r.message;
        if (c.check) {
            EXPECT_TRUE(c.check(r.options));
        }
        if (c.outcome != Outcome::Run) {
            EXPECT_NE(r.message.find(c.messagePart), std::string::npos) << r.message;
            EXPECT_FALSE(r.message.empty()) << "a caller that does not run says why";
        }
    }
}

TEST(CommandLine, APlaneWithoutAMissionIsNotedAsIgnored) {
    const struct {
        std::vector<std::string> args;
        bool noted;
    } cases[] = {{{"--plane", "3"}, true}, {{"--level", "2", "--plane", "3"}, false}, {{"--level", "2"}, false}};
    for (const auto& c : cases) {
        const CommandLine::Result r = CommandLine::parse(c.args);
        ASSERT_EQ(r.outcome, Outcome::Run);
        EXPECT_EQ(r.notes.size(), c.noted ? 1u : 0u) << c.args.size();
        if (c.noted) {
            EXPECT_NE(r.notes[0].find("--plane is ignored"), std::string::npos);
        }
    }
}

TEST(CommandLine, UsageExplainsEveryFlag) {
    const std::string usage = CommandLine::usage();
    for (const char* flag : {"--headless", "--level", "--plane", "--seed", "--data-dir", "--lang", "--today",
                             "--screenshot", "--after", "--keep-running", "--frames", "--input", "--assets",
                             "--no-ads", "--screen", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

TEST(CommandLine, UsageListsEveryControlWithItsKeysAndButtons) {
    const std::string usage = CommandLine::usage();
    for (const platform::ControlLine& line : platform::ControlTable::lines()) {
        SCOPED_TRACE(line.name);
        const size_t at = usage.find("\n  " + std::string(line.defaults) + " ");
        ASSERT_NE(at, std::string::npos);
        EXPECT_LT(usage.find(line.what, at), usage.find('\n', at + 1)) << "the keys and what they do share a line";
    }
    EXPECT_NE(usage.find(platform::ControlTable::kFileName), std::string::npos);
    EXPECT_NE(usage.find("Ctrl+Q"), std::string::npos);
}
