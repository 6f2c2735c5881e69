#include <gtest/gtest.h>

#include "platform/headless/CommandLine.h"
#include "platform/sim/ReplayOptions.h"

using platform::CommandLine;
using platform::sim::ReplayOptions;

namespace {

using Args = std::vector<std::string>;

struct KeepCase {
    const char* name;
    Args args;
    Args kept;
};

const KeepCase kKeepCases[] = {
    {"game options in both spellings", {"--level", "3", "--plane=2", "--seed", "-7", "--lang=zh", "--today", "2027-01-04",
                                        "--no-ads", "--screen", "menu", "--headless"},
     {"--level", "3", "--plane=2", "--seed", "-7", "--lang=zh", "--today", "2027-01-04", "--no-ads", "--screen", "menu",
      "--headless"}},
    {"files, folders, the window and printing go",
     {"--screenshot", "a.png", "--after=2", "--data-dir", "/home/me", "--assets", "art", "--keep-running",
      "--trace-input", "--stats", "--input=moves.txt", "--frames", "60", "--level", "1"},
     {"--level", "1"}},
    // A folder the player named "--level", written with '=' as the runtime asks for such a name.
    {"a value that looks like an option", {"--data-dir=--level", "--seed", "1"}, {"--seed", "1"}},
};

} // namespace

TEST(ReplayOptions, TheRecorderKeepsGameOptionsOnly) {
    for (const KeepCase& c : kKeepCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplayOptions::keep(c.args), c.kept);
        // What a recording keeps of a command line the runtime runs, a replay may carry.
        ASSERT_EQ(CommandLine::parse(c.args).outcome, CommandLine::Outcome::Run);
        const auto refusal = ReplayOptions::check(ReplayOptions::keep(c.args));
        EXPECT_FALSE(refusal) << refusal->why;
    }
}

TEST(ReplayOptions, CheckNamesTheWordAtFault) {
    const struct {
        const char* name;
        Args args;
        size_t index;
        const char* why;
    } cases[] = {
        {"a refused option after game options", {"--level", "1", "--data-dir", "x"}, 2,
         "'--data-dir' is not a game option a replay may carry"},
        {"a bad value", {"--no-ads", "--today", "2027-02-29"}, 2, "--today must be a real day"},
        {"a missing value", {"--lang"}, 0, "--lang needs a value"},
        {"the help", {"--help"}, 0, "'--help' is not a game option"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refusal = ReplayOptions::check(c.args);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->index, c.index);
        EXPECT_EQ(refusal->why.rfind(c.why, 0), 0u) << refusal->why;
    }
}

TEST(ReplayOptions, PlaybackLeavesHowTheSessionRanToThePlayer) {
    EXPECT_EQ(ReplayOptions::forPlayback({"--headless", "--level", "2", "--screenshot", "x.png", "--no-ads"}),
              (Args{"--level", "2", "--no-ads"}));
}
