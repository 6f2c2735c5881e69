/*
 * Runs the built program as a separate process and checks its exit code and output. The fixture
 * gives each test a data folder named after the process id and removes it afterwards. Without a
 * program path in the build, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/RunProgram.h"

#ifndef TESSARO_EXE
// Empty means that the build has no program to run; SetUp turns this into a skip.
#define TESSARO_EXE ""
#endif

namespace fs = std::filesystem;

namespace {

class TessaroProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(TESSARO_EXE).empty()) GTEST_SKIP() << "the tessaro program is not part of this build";
        dataDir = fs::temp_directory_path() / ("tessaro-exe-" + std::to_string(::getpid()));
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // The program path and data folder are quoted, but args goes to the shell as it is, so that it
    // can hold several flags. Callers must quote paths inside it themselves.
    ProgramResult tessaro(const std::string& args) {
        return runProgram(shellQuote(TESSARO_EXE) + " --data-dir " + shellQuote(dataDir.string()) + " " + args);
    }

    fs::path dataDir;
};

} // namespace

TEST_F(TessaroProgram, HeadlessRunsTheGivenFrames) {
    const ProgramResult r = tessaro("--headless --frames 30 --seed 1 --lang en");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("30 frames"), std::string::npos) << r.output;
}

TEST_F(TessaroProgram, HeadlessTracesScriptedInput) {
    const fs::path script = dataDir / "input.txt";
    fs::create_directories(dataDir);
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_TRUE(f);
        // The "up" gives no place, so the touch is expected to end where the move left it, at 250,
        // 210.
        std::fputs("2 down 240 200\n3 move 250 210\n4 up\n5 key 6\n", f);
        std::fclose(f);
    }
    const ProgramResult r = tessaro("--headless --frames 10 --trace-input --input " + shellQuote(script.string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const char* line : {"touch began 0 240.0 200.0", "touch moved 0 250.0 210.0", "touch ended 0 250.0 210.0",
                             "key released 6"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

TEST_F(TessaroProgram, HelpAndBadFlags) {
    const ProgramResult help = tessaro("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--screenshot FILE"), std::string::npos);

    const ProgramResult unknown = tessaro("--warp 9");
    // Code 2 marks a start refused for its input, be it a flag or a script that cannot be read.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("unknown option '--warp'"), std::string::npos);
    EXPECT_NE(unknown.output.find("Usage:"), std::string::npos);

    const ProgramResult badScript = tessaro("--headless --input /nonexistent/input.txt");
    EXPECT_EQ(badScript.exitCode, 2);
}
