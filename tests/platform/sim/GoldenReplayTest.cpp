#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/RunProgram.h"

#ifndef TESSARO_EXE
#define TESSARO_EXE ""
#endif

namespace fs = std::filesystem;

namespace {

// The golden replays of tests/replays: whole battles recorded by the simulator, replayed and
// compared digest by digest. Re-recorded by scripts/record-replays.sh after logic changes.
fs::path replayFolder() { return fs::path(TESSARO_FIXTURES_DIR).parent_path() / "replays"; }

std::vector<std::string> goldenReplays() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(replayFolder(), ec))
        if (entry.path().extension() == ".replay") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class GoldenReplay : public ::testing::TestWithParam<std::string> {};

} // namespace

TEST_P(GoldenReplay, PlaysBackDigestForDigest) {
    if (std::string(TESSARO_EXE).empty()) GTEST_SKIP() << "the tessaro program is not part of this build";
    const ProgramResult r = runProgram(shellQuote(TESSARO_EXE) + " --replay " + shellQuote(GetParam()) + " --verify");
    EXPECT_EQ(r.exitCode, 0) << r.output << "(after a change of game logic: scripts/record-replays.sh)";
    EXPECT_NE(r.output.find(" verified: "), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenReplay, ::testing::ValuesIn(goldenReplays()), testName);

// An empty or misplaced folder would otherwise pass by playing nothing back.
TEST(GoldenReplays, TheRecordedBattlesAreAllFound) {
    const std::vector<std::string> found = goldenReplays();
    ASSERT_FALSE(found.empty()) << "no .replay file in " << replayFolder();
    for (const char* name : {"endless-two-bosses", "level1-lost-revive-declined", "level1-won", "level6-boss-fight"}) {
        const fs::path expected = replayFolder() / (std::string(name) + ".replay");
        EXPECT_NE(std::find(found.begin(), found.end(), expected.string()), found.end())
            << expected << " is not among the golden replays";
    }
}
